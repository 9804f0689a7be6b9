#include "tests/support/rig.h"

namespace Testing {
namespace {

TEST_F(Rig, PublishesAHealthySupply) {
  supply(1);
  startAndAwaitFirstPoll();
  wait(1);
  EXPECT_EQ(get("status/state"), "ok");
}

}  // namespace
}  // namespace Testing
