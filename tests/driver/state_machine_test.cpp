// When the driver polls, and how it gives up a supply that does not answer.
#include "tests/support/rig.h"

namespace Testing {
namespace {

using DriverState = Korvane::Driver::DriverState;

const std::string givenUp = "Power supply 1 has failed (not accessible over smbus).";

class StateMachine : public Rig {
 protected:
  // Counts polls by their read of register 0x79, STATUS_WORD. Only a read answered with 0 matches,
  // so a failed poll is not counted.
  std::ptrdiff_t pollsDuring(double seconds) {
    // Drops the traffic from before the wait.
    takeBus();
    wait(seconds);
    return std::ranges::count(takeBus(), "1 read 0x5879 0x0000");
  }

  std::string stateAfter(double seconds) {
    wait(seconds);
    return get("driver/state");
  }
};

// The bus takes 0.5 ms for the initialisation and 9 ms for a poll.
TEST_F(StateMachine, PollsFiveSecondsAfterTheInitialisationAndThenAnIntervalAfterEachPoll) {
  supply(1, "fans= slotConfig/defaultPollInterval=2");
  start();
  traceLevels({1, 2});
  wait(1);
  EXPECT_THAT(takeTrace(), ElementsAre("PowerSupply1  handleInitializeComplete(succeeded)",
                                       "PowerSupply1 handleState(polling)",
                                       "PowerSupply1 Power events logging is on"));
  set("driver/state", "polling");  // No change, so the first poll is not put off.
  EXPECT_THAT(takeTrace(), IsEmpty());

  // Initialised at 0.5 ms, the driver polls from 5.0005 s to 5.0095 s, which ends between the
  // checks at 5.009 and 5.010. The interval runs from the end of a poll, so the next one ends at
  // 7.0185 s, between 7.018 and 7.019.
  EXPECT_EQ(pollsDuring(4.009), 0);
  EXPECT_EQ(pollsDuring(0.001), 1);
  EXPECT_EQ(pollsDuring(2.008), 0);
  EXPECT_EQ(pollsDuring(0.001), 1);

  set("sim/1/failNext", "1");  // The interval follows a failed poll too.
  // The failed poll takes its 9 ms as well, up to 9.0275 s. The next one therefore ends at 11.0365
  // s, between 11.036 and 11.037.
  EXPECT_EQ(pollsDuring(4.017), 0);
  EXPECT_EQ(pollsDuring(0.001), 1);
}

TEST_F(StateMachine, TenFailedInitialisationsAreForgiven) {
  supply(1, "fans=");
  set("sim/1/failNext", "10");
  start();
  traceLevels({5});
  // Ten failures and one success at 0.5 ms each take 5.5 ms.
  EXPECT_EQ(stateAfter(0.006), "polling");  // The retries follow without delay.
  EXPECT_THAT(takeTrace(), AllOf(SizeIs(10), Contains("PowerSupply1 PMBus request failed; "
                                                      "numBusErrors: 10 sequentialBusErrors: 10")));
  // Success clears the run of errors but not the total.
  EXPECT_EQ(get("driver/sequentialBusErrors"), "0");
  EXPECT_EQ(get("driver/numBusErrors"), "10");
  EXPECT_THAT(takeLog(), IsEmpty());
}

TEST_F(StateMachine, TheEleventhFailedInitialisationGivesTheSupplyUpUntilItIsConfiguredAgain) {
  supply(1, "fans=1,3 tempSensors=1,2");
  set("sim/1/failNext", "11");
  start();
  EXPECT_EQ(stateAfter(60), "accessFailed");
  // Eleven writes in a whole minute show that no retry follows once the supply is given up.
  EXPECT_EQ(takeBus(), Lines(11, "1 write 0x5810 nack"));
  EXPECT_THAT(takeLog(), ElementsAre(givenUp));
  // Temperature sensors are marked with 3, the fans and the other sensors with 2.
  const std::pair<const char*, const char*> published[] = {
      {"status/state", "failed"},
      {"record/tempSensor/1/envStatus/hwStatus", "3"},
      {"record/tempSensor/2/envStatus/hwStatus", "3"},
      {"record/fan/1/envStatus/hwStatus", "2"},
      {"record/fan/3/envStatus/hwStatus", "2"},
      {"status/inputVoltageSensor/hwStatus", "2"},
      {"status/inputCurrentSensor/hwStatus", "2"},
      {"status/outputVoltageSensor/hwStatus", "2"},
      {"status/outputCurrentSensor/hwStatus", "2"},
  };
  for (const auto& [path, value] : published) {
    EXPECT_EQ(get(path), value) << path;
  }

  call("driver/handleConfigured");
  // The planned failures are used up, so the initialisation succeeds. Six seconds cover the
  // five-second delay and the first poll, which publishes ok.
  EXPECT_EQ(stateAfter(6), "polling");
  EXPECT_EQ(get("status/state"), "ok");
}

TEST_F(StateMachine, TheEleventhFailedPollGivesTheSupplyUpButPollingGoesOn) {
  supply(1, "fans=");
  startAndAwaitFirstPoll();
  wait(1);
  set("sim/1/responding", "false");
  EXPECT_EQ(stateAfter(10), "polling");
  EXPECT_EQ(get("status/state"), "ok");
  EXPECT_THAT(takeLog(), IsEmpty());

  EXPECT_EQ(stateAfter(1), "accessFailed");
  EXPECT_EQ(get("status/state"), "failed");
  EXPECT_THAT(takeLog(), ElementsAre(givenUp));
  // Further failures flip the state: a poll that fails in accessFailed leads back to polling, and
  // the next failure to accessFailed again. One look at the state does not tell whether the supply
  // answers.
  EXPECT_EQ(stateAfter(1), "polling");
  EXPECT_EQ(stateAfter(1), "accessFailed");

  set("sim/1/responding", "true");
  EXPECT_EQ(stateAfter(1), "accessFailed");  // Only a fan's answer changes the driver's state.
  // The published state recovers with an answered poll, whatever the driver's own state is.
  EXPECT_EQ(get("status/state"), "ok");
  EXPECT_EQ(get("record/tempSensor/1/envStatus/hwStatus"), "1");
}

TEST_F(StateMachine, ADeadBusIsLoggedOnceInFiveMinutes) {
  supply(7, "fans=");
  startAndAwaitFirstPoll();
  set("sim/7/responding", "false");
  // The first message comes after about 11 s, so the next is due near 311 s. The first wait ends
  // before that, the second at 320 s.
  for (const double seconds : {305, 15}) {  // It is first given up after eleven.
    wait(seconds);
    EXPECT_THAT(takeLog(), ElementsAre("Power supply 7 has failed (not accessible over smbus)."));
  }
}

TEST_F(StateMachine, FanFailuresCountTowardTheLimitAndAFanThatAnswersRevivesTheDriver) {
  supply(1);
  startAndAwaitFirstPoll();
  wait(1);
  call("driver/vekFanConfigReactor/1/doPoll");
  set("sim/1/responding", "false");
  // Only a failing poll tests the limit, so the fan's 50 errors in 101 ms leave the state alone.
  EXPECT_EQ(stateAfter(0.101), "polling");
  EXPECT_EQ(get("driver/sequentialBusErrors"), "50");  // Retried at once: 2 ms each.

  EXPECT_EQ(stateAfter(0.9), "accessFailed");  // By the first poll that fails.
  set("sim/1/responding", "true");
  // The fan is still being retried, so its answer arrives long before the next poll.
  EXPECT_EQ(stateAfter(0.01), "polling");
  EXPECT_EQ(get("driver/sequentialBusErrors"), "0");
}

TEST_F(StateMachine, OnlyTheFourStatesExist) {
  using Korvane::DriverStateInstance;
  EXPECT_EQ(DriverStateInstance(3), DriverState::accessFailed);
  EXPECT_EQ(DriverStateInstance("polling"), DriverState{2});
  EXPECT_THAT([] { DriverStateInstance(4); },
              raises<Vek::RangeException>(EndsWith("Driver::DriverState")));
  // Names must match in case.
  EXPECT_THAT([] { DriverStateInstance("Polling"); },
              raises<Vek::RangeException>(EndsWith("DriverState")));
  // A value without a name is printed as its type and number.
  EXPECT_EQ(Vek::valueToStrep(DriverState{7}), "Driver::DriverState(7)");
}

}  // namespace
}  // namespace Testing
