#include <sstream>

#include "host/interpreter.h"
#include "platform/spoorlog/spoorlog.h"
#include "tests/support/recorder.h"
#include "tests/support/trace_directory.h"

// The address sanitizer's allocator calls these hooks. Weak, so that a build without it links.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(
    void (*onAllocate)(const volatile void*, std::size_t), void (*onFree)(const volatile void*));

namespace Testing {
namespace {

std::size_t allocations = 0;

// The agent runs for years, so its steady state must not wear on the heap.
TEST(Cost, AHealthyCycleAllocatesNothing) {
  if (!__sanitizer_install_malloc_and_free_hooks) {
    GTEST_SKIP() << "needs the address sanitizer";
  }
  __sanitizer_install_malloc_and_free_hooks(
      [](const volatile void*, std::size_t) { ++allocations; }, [](const volatile void*) {});
  const TraceDirectory traces;

  std::ostringstream output;
  Host::Interpreter host({"test"}, output, output);
  host.play("supply 1 fans=1,2,3,4 tempSensors=1,2,3 outputCurrentFailureDetection=true");
  host.play("supply 2 checkRegisterValidity=true outputCurrentFailureDetection=true");
  host.play("start");
  host.play("wait 10");
  const std::size_t duringStartUp = std::exchange(allocations, 0);
  Vek::EventLoop::current().runFor(100);
  EXPECT_EQ(allocations, 0);

  EXPECT_GT(duringStartUp, 0);
  EXPECT_NE(Spoorlog::theTraceFile, nullptr);
  host.play("get config/powerSupply/2/powerSupplyEnvStatus/state");
  EXPECT_EQ(output.str(), "110.000 value config/powerSupply/2/powerSupplyEnvStatus/state ok\n");
}

}  // namespace
}  // namespace Testing
