/*
 * Two supplies share the load here, and a driver has to tell from both output currents that its
 * own supply has stopped carrying its part. The fixture makes supply 1 weak and supply 2 strong;
 * successive polls then raise a count in the record of supply 1 until the third confirmation fails
 * it. Where single steps matter, the driver of supply 2 is removed and the test writes that
 * supply's record itself, so the peer's values stay put between polls.
 */
#include "tests/support/rig.h"

namespace Testing {
namespace {

constexpr const char* detecting = "fans= outputCurrentFailureDetection=true";
constexpr const char* count = "record/outputCurrentSignaledFailureCount";
constexpr const char* suspicion = "record/outputCurrentSignaledPotentialFailure";

/// Supply 1 gives half an ampere and supply 2 carries the load.
class OutputCurrent : public Rig {
 protected:
  // The readings are PMBus linear numbers, a signed five-bit exponent above a signed eleven-bit
  // mantissa: 0xf801 is 1 x 2^-1 = 0.5 and 0xf031 is 49 x 2^-2 = 12.25.
  OutputCurrent() {
    supply(1, detecting);
    supply(2, detecting);
    set("sim/1/READ_IOUT", "0xf801");
    set("sim/2/READ_IOUT", "0xf031");  // 12.25 A
  }

  /// Leaves supply 2 without a driver, so that the test alone writes its record.
  void startWithPeerAt(std::string_view amps, std::string_view pollInterval) {
    startAndAwaitFirstPoll();
    // Has to precede the writes below: a driver still polling supply 2 would overwrite the current
    // with its own reading.
    del("agent/reactor/powerSupplyDriver/2");
    peerCurrentIs(amps);
    set("config/powerSupply/2/pollInterval", pollInterval);
  }

  void peerCurrentIs(std::string_view amps) {
    set("config/powerSupply/2/powerSupplyEnvStatus/outputCurrentSensor/current", amps);
  }
};

TEST_F(OutputCurrent, ASupplyThatShedsItsLoadIsFailedForGoodAndBothCalmDown) {
  startAndAwaitFirstPoll();
  wait(3);
  EXPECT_EQ(get("status/state"), "failed");
  EXPECT_EQ(get("config/powerSupply/2/powerSupplyEnvStatus/state"), "ok");
  EXPECT_EQ(get("record/pollInterval"), "1");
  EXPECT_EQ(get("config/powerSupply/2/pollInterval"), "1");

  set("sim/1/READ_IOUT", "20");
  wait(1);
  EXPECT_EQ(get("status/state"), "failed");
  set("sim/1/STATUS_WORD", "0x0848");
  wait(1);
  EXPECT_EQ(get("status/state"), "failed");
  // The load is the sum of both currents, 0.50 + 12.25 = 12.75. One message is expected for the
  // whole test, since later polls of the failed supply repeat nothing.
  EXPECT_THAT(takeLog(), ElementsAre("Power supply 1 has failed because the reported output "
                                     "current (0.50A) is outside the valid range. Overall system "
                                     "load is 12.75A."));
}

TEST_F(OutputCurrent, TheThirdConfirmationDeclaresTheFailure) {
  startWithPeerAt("12.25", "0");
  wait(0.525);  // Two polls, back to back.
  ASSERT_EQ(get(count), "2");
  EXPECT_EQ(get("status/state"), "ok");
  set("config/powerSupply/2/outputCurrentSignaledPotentialFailure", "true");
  traceLevels({7});
  wait(0.009);
  EXPECT_EQ(get("status/state"), "failed");
  EXPECT_EQ(get(suspicion), "false");
  // Two further seconds add no lines to the trace, so a supply once failed is not judged again.
  wait(2);
  EXPECT_THAT(
      takeTrace(),
      ElementsAre("PowerSupply1 Peer supply failed.", "PowerSupply1 OutputCurrent: 0.5",
                  "PowerSupply1 PeerOutputCurrent: 12.25", "PowerSupply1 System load: 12.75A",
                  "PowerSupply1 Register readings are outside the valid range.",
                  "PowerSupply1 Peer poll is recent.",
                  "PowerSupply1 Declaring the power supply failed."));
}

TEST_F(OutputCurrent, AStalePeerConfirmsNothingAndAPlausibleReadingClearsTheCount) {
  // Suspicion holds at an own current of 190 / 100 = 1.90 A beside a peer's 11.6 A; a hundredth
  // more on the one side or less on the other clears the count, and so does nan. The count is
  // preset to 2, so one confirmation would already fail the supply, but no driver polls supply 2
  // and none comes.
  const struct {
    const char* ownCentiamps;
    const char* peerAmps;
    bool suspicious;
  } cases[] = {
      {"190", "11.6", true}, {"191", "11.6", false}, {"190", "11.59", false}, {"0", "nan", false}};
  supply(1, std::string(detecting) + " outputCurrentEncoding=direct m=100");
  startWithPeerAt("0", "0.5");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ownCentiamps) + " " + c.peerAmps);
    set(count, "2");
    set("sim/1/READ_IOUT", c.ownCentiamps);
    peerCurrentIs(c.peerAmps);
    wait(1.1);
    EXPECT_EQ(get(suspicion), c.suspicious ? "true" : "false");
    EXPECT_EQ(get("record/pollInterval"), c.suspicious ? "0" : "1");
    EXPECT_EQ(get(count), c.suspicious ? "2" : "0");
    EXPECT_EQ(get("status/state"), "ok");
  }
}

TEST_F(OutputCurrent, ASupplyWithoutInputIsNotSuspected) {
  set("sim/1/STATUS_WORD", "0x0848");
  startAndAwaitFirstPoll();
  wait(3);
  EXPECT_EQ(get("status/state"), "powerLoss");
  // The currents are as far apart as in the other tests, so it is the power loss that keeps the
  // count at 0.
  EXPECT_EQ(get(count), "0");
}

TEST_F(OutputCurrent, TheDetectionNeedsExactlyTwoSuppliesThatBothAskForIt) {
  const auto stateAfterAWhile = [&] {
    wait(3);
    return get("status/state");
  };
  startAndAwaitFirstPoll();
  for (const std::string slot : {"1", "2"}) {
    const std::string flag = "config/powerSupply/" + slot + "/outputCurrentFailureDetection";
    set(flag, "false");
    EXPECT_EQ(stateAfterAWhile(), "ok");
    set(flag, "true");
    EXPECT_EQ(stateAfterAWhile(), "failed");
  }
  // With three supplies there is no single peer to compare with, and with one there is none at
  // all; either way the failure is lifted.
  supply(3, detecting);
  EXPECT_EQ(stateAfterAWhile(), "ok");
  del("config/powerSupply/3");
  EXPECT_EQ(stateAfterAWhile(), "failed");
  del("config/powerSupply/2");
  EXPECT_EQ(stateAfterAWhile(), "ok");
}

TEST_F(OutputCurrent, ThePeerIsTheOtherSupplyWhateverTheirSlots) {
  del("config/powerSupply/1");
  del("config/powerSupply/2");
  supply(3, detecting);
  supply(7, detecting);
  set("sim/3/READ_IOUT", "0");
  startAndAwaitFirstPoll();
  wait(3);
  EXPECT_THAT(takeLog(), ElementsAre(StartsWith("Power supply 3 has failed because")));
}

TEST_F(OutputCurrent, TheFailureIsDumpedBeforeTheChangeOfState) {
  startAndAwaitFirstPoll();
  wait(1);
  traceLevels({2});
  wait(2);
  const Lines trace = takeTrace();
  ASSERT_THAT(trace, Contains("PowerSupply1   READ_IOUT (0x8c): 0.5 A (0xf801)").Times(1));
  EXPECT_EQ(trace.front(),
            "PowerSupply1 Power supply failed bacause the reported output current is outside the "
            "valid range");
  EXPECT_EQ(trace.back(), "PowerSupply1 Power event just occurred: ok -> failed");
}

}  // namespace
}  // namespace Testing
