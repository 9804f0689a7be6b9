/*
 * Checks when a trace statement builds its text, and what remains of the line when building it
 * raises.
 */
#include <sstream>

#include "encoding/module.h"
#include "tests/support/recorder.h"

namespace Testing {
namespace {

using namespace HalPmbusPowerSupply;
using Trace = Recorder;

TEST_F(Trace, TextIsBuiltOnlyForItsLevelOrTheCoverageStream) {
  int built = 0;
  traceLevels({1});
  VEK_TRACE(1, "on " << ++built);
  VEK_TRACE(2, "off " << ++built);
  std::ostringstream coverage;
  tracing.coverageStreamIs(&coverage);
  // The coverage stream takes this line although level 2 is off. The count is 2 because the
  // statement before it never ran its `++built`.
  VEK_TRACE(2, "covered " << ++built);
  EXPECT_THAT(takeTrace(), ElementsAre("on 1"));
  EXPECT_EQ(coverage.str(), "covered 2\n");
}

TEST_F(Trace, AnExceptionEndsTheLineAndGoesNoFurther) {
  const auto broken = []() -> int { throw Vek::RangeException("no reading"); };
  traceLevels({0});
  VEK_TRACE(0, "reads " << broken() << " V");
  EXPECT_THAT(takeTrace(), ElementsAre("reads no reading"));
}

}  // namespace
}  // namespace Testing
