// The loop that drives each fan of a supply.
#include "driver/fan_reactor.h"
#include "tests/support/rig.h"

namespace Testing {
namespace {

class Fans : public Rig {
 protected:
  /// Stops the clock between the first two fan cycles; each `wait(1)` then holds one more.
  void startFans(std::string_view settings = "") {
    // The first cycle runs in the first milliseconds and the second about one second later, so
    // half a second lies clear of both.
    supply(1, settings);
    start();
    wait(0.5);
  }

  /// The duty cycles that fan 1 was sent since the last look at the bus.
  std::vector<int> takeCommands() {
    const std::string prefix = "1 write 0x583b ";
    std::vector<int> commands;
    for (const std::string& line : takeBus()) {
      if (line.starts_with(prefix)) {
        commands.push_back(std::stoi(line.substr(prefix.size()), nullptr, 16));
      }
    }
    return commands;
  }

  int publishedSpeed() { return std::stoi(get("record/fan/1/envStatus/speed")); }
};

// The speeds are read at 0x90 to 0x93 without a gap, but the commands skip 0x3d between fans 2 and
// 3. The duty cycle is cut to whole percent: 55.9 is sent as 55, or 0x37. The limits 0 and 100
// pass unchanged.
TEST_F(Fans, EachFanIsReadAndThenCommandedAtItsOwnRegisters) {
  startFans(
      "fans=1,2,3,4 clearFaultsSendByte=true fan/2/envConfig/speed=55.9 "
      "fan/3/envConfig/speed=0 fan/4/envConfig/speed=100");
  const std::string unprotect = "1 write 0x5810 0x00";
  const std::string clear = "1 write 0x5803";
  EXPECT_THAT(takeBus(),
              ElementsAre(unprotect,  //
                          "1 read 0x5890 0x22ee", unprotect, clear, "1 write 0x583b 0x003c",
                          "1 read 0x5891 0x22ee", unprotect, clear, "1 write 0x583c 0x0037",
                          "1 read 0x5892 0x22ee", unprotect, clear, "1 write 0x583e 0x0000",
                          "1 read 0x5893 0x22ee", unprotect, clear, "1 write 0x583f 0x0064"));
}

TEST_F(Fans, TheLoopRunsAtThePollIntervalAndFollowsTheConfiguredSpeed) {
  startFans("pollInterval=2");
  EXPECT_THAT(takeCommands(), ElementsAre(60));
  set("record/fan/1/envConfig/speed", "80");
  // The interval counts from the end of a cycle: 0.0025 + 2 + 0.002 puts the next command at
  // 2.0045 s. The clock stands at 2.004 after this wait and at 2.005 after the next.
  wait(1.504);  // The first cycle ended at 2.5 ms, and a cycle takes 2 ms.
  EXPECT_THAT(takeCommands(), IsEmpty());
  wait(0.001);
  EXPECT_THAT(takeCommands(), ElementsAre(80));

  supply(1, "pollInterval=0.25");
  wait(0.9);
  // With the same arithmetic the commands fall at about 0.002, 0.254, 0.506 and 0.758 s, and the
  // fifth only after 1 s.
  EXPECT_THAT(takeCommands(), SizeIs(4));
}

// Once the speed is within reach of the target, the controller has to stop correcting. Ten equal
// commands in a row show that it does not swing around the target.
TEST_F(Fans, AFanThatRunsSlowOrFastSettlesAtItsTarget) {
  start();
  for (const char* gain : {"0.9", "1.1"}) {
    supply(1);
    set("sim/1/fanGain", gain);
    wait(5.5);
    EXPECT_EQ(get("record/fan/1/envStatus/speedStable"), "false") << gain;
    wait(15);
    EXPECT_NEAR(publishedSpeed(), 60, 2) << gain;
    takeBus();
    wait(10);
    const std::vector<int> commands = takeCommands();
    ASSERT_THAT(commands, SizeIs(10));
    EXPECT_THAT(commands, Each(commands.front())) << gain;
    EXPECT_EQ(get("record/fan/1/envStatus/speedStable"), "true") << gain;
  }
}

// The target of 60 may be raised to 60 + 12 = 72, and at half gain the fan then turns at 36
// percent. The limit holds however long the fan stays too slow.
TEST_F(Fans, AWeakFanIsPushedByTwelvePointsAtMost) {
  startFans();
  set("sim/1/fanGain", "0.5");
  wait(20);
  EXPECT_THAT(takeCommands(), AllOf(Each(Le(72)), Contains(72)));
  EXPECT_EQ(publishedSpeed(), 36);
}

// One reading above zero clears both the count and the failure, so the zeros must follow one
// another directly. The count stays at 3 while the fan stands still.
TEST_F(Fans, TheThirdZeroReadingInARowFailsThatFanUntilItTurnsAgain) {
  startFans("fans=1,3");
  const std::tuple<const char*, const char*, const char*> cycles[] = {
      {"0", "1", "false"}, {"0", "2", "false"}, {"1", "0", "false"}, {"0", "1", "false"},
      {"0", "2", "false"}, {"0", "3", "true"},  {"0", "3", "true"},  {"1", "0", "false"},
  };
  for (const auto& [rpm, count, failed] : cycles) {
    set("sim/1/READ_FAN_SPEED_3", rpm);
    wait(1);
    EXPECT_EQ(get("driver/fanSpeedZeroCount/3"), count);
    EXPECT_EQ(get("driver/fanFailed/3"), failed);
    EXPECT_EQ(get("driver/fanFailed/1"), "false");
  }
}

TEST_F(Fans, AFailedRequestIsNoReading) {
  startFans();
  set("sim/1/READ_FAN_SPEED_1", "0");
  wait(1);
  set("sim/1/responding", "false");
  wait(1);
  // The count neither rises nor returns to 0, so a supply that does not answer cannot make a fan
  // fail and cannot clear its zeros either.
  EXPECT_EQ(get("driver/fanSpeedZeroCount/1"), "1");
}

TEST_F(Fans, ASlotMayIgnoreZeroReadingsAndOneWithoutAnEntryDoesNot) {
  supply(7, "slotConfig/slot/7/ignoreZeroFanSpeed=true");
  startFans("slotConfig/slot/1/ignoreZeroFanSpeed=true");
  set("sim/1/fanGain", "0");
  set("sim/7/fanGain", "0");
  wait(10);
  EXPECT_EQ(publishedSpeed(), 0);
  EXPECT_EQ(get("driver/fanSpeedZeroCount/1"), "0");
  EXPECT_EQ(driver(7).fanSpeedZeroCount()[Korvane::FanId(1)], 0);

  // The setting is looked up at each reading, not only at configuration. Without the entry, the
  // next three zeros make the fan fail.
  del("record/slotConfig/slot/1");
  wait(3);
  EXPECT_EQ(get("driver/fanFailed/1"), "true");
}

TEST_F(Fans, TheSetUpAndEachCycleAreTracedUnderTheFansName) {
  supply(1, "fans=2 fan/2/maxRpm=0");
  traceLevels({3, 4});
  start();
  const std::string fan = "PowerSupply1Fan2 ";
  const std::string reactor = fan + "void Korvane::Driver::VekFanConfigReactor::";
  EXPECT_THAT(takeTrace(),
              ElementsAre(reactor + "handleInitialized()",
                          fan + "Setting speed controller with maxRpm=0", reactor + "handleSpeed()",
                          fan + "Set new target fan speed (percent) to 60", fan + "doPoll()"));
  // Lets the read finish. The raw value 8942 is 0x22ee: exponent 4 and mantissa 750, and 750 * 16
  // = 12000. A maximum of 0 rpm must not lead to a division, so the duty cycle comes out as 0.
  wait(0.001);
  traceLevels({1, 3, 4});
  wait(0.5);
  EXPECT_THAT(takeTrace(),
              ElementsAre(fan + "handleFanConfigComplete(succeeded)", fan + "Current RPM is=12000",
                          StartsWith(fan + ">> : value=8942,"), fan + ">> (RPM) : 12000",
                          fan + ">> (DC) : 0"));
}

TEST_F(Fans, AFanThatIsNoLongerListedEndsItsLoop) {
  startFans();
  takeBus();
  del("record/fan/1");
  wait(10);
  // The cycle already scheduled still runs and sends its command; after it the loop finds the fan
  // unlisted and sets no further timer.
  EXPECT_THAT(takeCommands(), SizeIs(1));
}

// The tick must not send a command while the supply is being initialised. The two refused writes
// are retried, and the cycle follows only after the third succeeds, at once and with the new
// speed: 70 is 0x46.
TEST_F(Fans, ATickDuringTheInitialisationPausesTheLoopUntilThatSucceeds) {
  startFans();
  takeBus();
  set("record/fan/1/envConfig/speed", "70");
  call("driver/handleConfigured");
  call("driver/vekFanConfigReactor/1/doPoll");
  set("sim/1/failNext", "2");
  wait(0.1);
  EXPECT_THAT(takeBus(),
              ElementsAre("1 write 0x5810 nack", "1 write 0x5810 nack", "1 write 0x5810 0x00",
                          "1 read 0x5890 0x22ee", "1 write 0x5810 0x00", "1 write 0x5803 0x00",
                          "1 write 0x583b 0x0046"));
}

// Each cause leaves the fan without a timer, and the loop cannot restart itself. The supply's next
// successful poll is what brings it back.
TEST_F(Fans, APollThatSucceedsStartsALoopThatHasPaused) {
  const std::pair<const char*, std::function<void()>> pauses[] = {
      {"an initialisation that gives up",
       [&] {
         set("sim/1/failNext", "11");
         call("driver/handleConfigured");
       }},
      {"a cancelled cycle",
       [&] {
         // Moves past the tick at 1.0025 s into the cycle, so that the cleanup cancels a request
         // under way.
         wait(0.001);
         call("driver/vekFanConfigReactor/1/doCleanup");
       }},
      {"a reading that raises",
       [&] {
         set("driver/fanSpeedSensorStatus/1/encoding", "9");
         wait(1);
         EXPECT_THAT(takeErrors(), SizeIs(1));
         set("driver/fanSpeedSensorStatus/1/encoding", "linear11");
       }},
  };
  start();
  for (const auto& [cause, pause] : pauses) {
    supply(1);
    wait(1.002);  // Half a millisecond before the fan's tick.
    pause();
    wait(0.1);
    // Drops commands from before the pause took effect. What counts afterwards comes from the
    // restarted loop.
    takeBus();
    set("record/fan/1/envConfig/speed", "100");
    set("sim/1/fanGain", "0");
    wait(20);
    // The fan stands still, so the controller pushes as far as it can, yet no command goes beyond
    // 100.
    EXPECT_THAT(takeCommands(), AllOf(Not(IsEmpty()), Each(100))) << cause;
    EXPECT_EQ(get("record/fan/1/envStatus/hwStatus"), "2") << cause;
  }
}

// A successful poll restarts the loop only if no initialisation is under way. Otherwise fan
// commands could go out before the supply accepts them.
TEST_F(Fans, APollDuringTheInitialisationLeavesTheLoopPaused) {
  startFans();
  takeBus();
  call("driver/initializeRequestDel");  // So the initialisation never ends.
  call("driver/handleConfigured");
  wait(10);
  EXPECT_EQ(get("status/state"), "ok");
  EXPECT_THAT(takeCommands(), IsEmpty());
}

TEST_F(Fans, TheLoopGoesOnWhileTheSupplyIsGivenUp) {
  startFans();
  set("driver/state", "accessFailed");
  wait(1);
  // The first cycle, still on the bus from `startFans`, and one more.
  EXPECT_THAT(takeCommands(), SizeIs(2));
}

TEST_F(Fans, ReconfigurationKeepsAFansListAndFollowsItsNewCoolingConfiguration) {
  // Serves only as a second source for a cooling configuration; it is not ready, so it sends
  // nothing.
  supply(2, "fan/1/envConfig/speed=30 ready=false");
  startFans();
  takeBus();
  set("record/deviceOffset", "0x6000");
  set("record/fan/1/envConfig", "config/powerSupply/2/fan/1/envConfig");
  call("driver/handleConfigured");
  EXPECT_EQ(get("driver/vekFanConfigReactor/1/speedController/targetFanSpeed"), "30");
  wait(0.1);
  // `takeCommands` looks at 0x583b, so a command found here was still sent to the old offset
  // although the record now says 0x6000.
  EXPECT_THAT(takeCommands(), ElementsAre(100));  // Until the controller is next asked.

  set("record/fan/1/envConfig", "");
  call("driver/handleConfigured");
  EXPECT_EQ(get("driver/vekFanConfigReactor/1"), "absent");
  wait(10);
  EXPECT_THAT(takeCommands(), IsEmpty());
}

// Name and maximum together identify a controller. Asking again with both unchanged returns the
// existing one with its state; a change of either replaces it, and the former one loses its parent
// even though it is still held here.
TEST_F(Fans, AControllerIsKeptUnlessItsNameOrMaximumChanges) {
  startFans();
  const auto fan = driver().vekFanConfigReactor(Korvane::FanId(1));
  const auto first = fan->speedController();
  first->pIs(0.1);
  EXPECT_EQ(first->p(), 0.7);
  EXPECT_EQ(fan->speedControllerIs("speedController", Units::Rpm(20000)), first);
  const auto second = fan->speedControllerIs("speedController", Units::Rpm(9000));
  EXPECT_NE(second, first);
  EXPECT_FALSE(first->parent());
  EXPECT_NE(fan->speedControllerIs("other", Units::Rpm(9000)), second);
}

}  // namespace
}  // namespace Testing
