// What a device record makes the driver send, and what happens when the record is taken over again.
#include "tests/support/rig.h"

namespace Testing {
namespace {

// Addresses are the record's offset plus a register number: 0x5800 + 0x10 here and 0x5800 + 0x03
// below.
const std::string unprotect = "1 write 0x5810 0x00";
const std::string clearFaults = "1 write 0x5803 0x00";
// The space in front lets this be appended to other settings.
const std::string limits =
    " tempSensor/1/envConfig/warningThreshold=55 tempSensor/1/envConfig/criticalThreshold=70";

class Configuration : public Rig {
 protected:
  // The driver configures itself when the record becomes ready, so the flag has to go down before
  // it can go up again.
  void reconfigure() {
    set("record/ready", "false");
    set("record/ready", "true");
  }

  /// What a new supply without fans is sent before its first poll.
  Lines initialisationOf(const std::string& settings) {
    // An empty fan list keeps the fan loop's traffic out of the result, and one second ends well
    // before the first poll at about five.
    supply(1, "fans= " + settings);
    wait(1);
    return takeBus();
  }
};

// The critical limit is sent with five degrees added: 70 becomes 75, or 0x4b, while the warning
// stays at 55, or 0x37. In direct encoding they are (2 * 75 + 3) * 10 = 1530, or 0x05fa, and (2 *
// 55 + 3) * 10 = 1130, or 0x046a. A warning alone, or a threshold on sensor 2, writes neither. The
// last case adds 0x1234 + 0x10 = 0x1244 and sets bit 59 of the address for the extra delay.
TEST_F(Configuration, LimitsAreWrittenOnlyWhenSensorOneHasACriticalThreshold) {
  const std::pair<std::string, Lines> cases[] = {
      {"", {unprotect}},
      {"tempSensor/1/envConfig/warningThreshold=55", {unprotect}},
      {"tempSensor/1/envConfig=\"\"", {unprotect}},
      {"tempSensors=2 tempSensor/2/envConfig/criticalThreshold=70", {unprotect}},
      {limits, {unprotect, "1 write 0x584f 0x004b", "1 write 0x5851 0x0037", clearFaults}},
      // (2 * degrees + 3) * 10
      {limits + " overTemperatureLimitEncoding=direct m=2 b=3 r=1 clearFaultsSendByte=true",
       {unprotect, "1 write 0x584f 0x05fa", "1 write 0x5851 0x046a", "1 write 0x5803"}},
      {"deviceOffset=0x1234 extraDelays=true", {"1 write 0x800000000001244 0x00"}},
  };
  start();
  for (const auto& [settings, expected] : cases) {
    EXPECT_EQ(initialisationOf(settings), expected) << settings;
  }
}

// Clearing the faults resets the status registers, so a clear before the last read would lose what
// that read should have found.
TEST_F(Configuration, APollReadsEveryRegisterBeforeItClearsTheFaults) {
  supply(1, "fans= tempSensors=1,2,4");
  startAndAwaitFirstPoll();
  wait(1);
  EXPECT_THAT(takeBus(),
              ElementsAre("1 read 0x588d 0x001e", "1 read 0x588e 0x001e", "1 read 0x5890 0x22ee",
                          "1 read 0x5820 0x17", "1 read 0x5888 0x00e6", "1 read 0x5889 0xf005",
                          "1 read 0x588b 0x1800", "1 read 0x588c 0x0014", "1 read 0x5896 0x00f0",
                          "1 read 0x5897 0x010e", "1 read 0x5879 0x0000", "1 read 0x587a 0x00",
                          "1 read 0x587b 0x00", "1 read 0x587c 0x00", "1 read 0x587d 0x00",
                          "1 read 0x587e 0x00", "1 read 0x587f 0x00", "1 read 0x5880 0x00",
                          "1 read 0x5881 0x00", clearFaults));
}

// One address from each source is looked for: 0x4f from the initialisation, 0x79 from the poll and
// 0x3b from the fan loop. The three build their requests separately, so each has to pass the flag
// on.
TEST_F(Configuration, ExtraDelaysAreAskedForInEveryKindOfRequest) {
  const std::string delayed = " 0x8000000000058";
  supply(1, "extraDelays=true" + limits);
  start();
  wait(5.5);
  EXPECT_THAT(takeBus(),
              AllOf(Each(HasSubstr(delayed)), Contains(HasSubstr(delayed + "4f")),
                    Contains(HasSubstr(delayed + "79")), Contains(HasSubstr(delayed + "3b"))));
}

TEST_F(Configuration, TheSecondFanStatusIsReadWhenThereIsAFanThreeOrFour) {
  const std::string secondFanStatus = "1 read 0x5882 0x00";
  const std::pair<std::string, Lines> cases[] = {
      {"1,2", {clearFaults}},
      {"1,3", {secondFanStatus, clearFaults}},
      {"4", {secondFanStatus, clearFaults}},
  };
  start();
  for (const auto& [fans, expected] : cases) {
    supply(1, "fans=" + fans);
    // Long enough for the first poll at five seconds and too short for the second at six.
    wait(5.5);
    const Lines sent = takeBus();
    const auto first = std::ranges::find(sent, "1 read 0x5881 0x00");
    // Guards the iterators below: the register must have been found and as many lines as expected
    // must follow it. If it is missing, the difference is 0 and the test stops here.
    ASSERT_GT(sent.end() - first, std::ssize(expected)) << fans;
    EXPECT_EQ(Lines(first + 1, first + 1 + std::ssize(expected)), expected) << fans;
  }
}

// The coefficients go to every record, but an encoding goes only to the one it is named for, which
// the inner loop checks against all the others.
TEST_F(Configuration, EachRecordTakesTheCoefficientsAndItsOwnEncoding) {
  const std::pair<std::string, std::string> records[] = {
      {"tempSensorEncoding", "tempSensorStatus/1"}, {"fanSpeedEncoding", "fanSpeedSensorStatus/1"},
      {"fanCommandEncoding", "fanHwConfig/1"},      {"inputVoltageEncoding", "inputVoltage"},
      {"inputCurrentEncoding", "inputCurrent"},     {"inputPowerEncoding", "inputPower"},
      {"outputCurrentEncoding", "outputCurrent"},   {"outputPowerEncoding", "outputPower"},
  };
  start();
  for (const auto& [setting, chosen] : records) {
    supply(1, "m=2 b=3 r=1 " + setting + "=direct");
    EXPECT_THAT(get("driver/" + chosen), HasSubstr("m=2,b=3,r=1,"));
    for (const auto& other : records) {
      EXPECT_EQ(get("driver/" + other.second + "/encoding"),
                other.second == chosen ? "direct" : "linear11")
          << setting << " " << other.second;
    }
  }
  // The exponent is there before any speed has been read. It means steps of 2^4 = 16, so that
  // 12000 rpm is sent as 750.
  EXPECT_EQ(get("driver/fanSpeedSensorStatus/1/exponent"), "4");
}

TEST_F(Configuration, BothOverTemperatureBitsAreDampenedForTheRecordsDuration) {
  supply(1, "overTempDampeningDuration=7");
  start();
  EXPECT_EQ(get("driver/overTempFaultDampener/dampeningDuration"), "7");
  EXPECT_EQ(get("driver/overTempFaultDampener/warnDampening"), "true");
  EXPECT_EQ(get("driver/overTempFaultDampener/faultDampening"), "true");
}

TEST_F(Configuration, ARecordIsLeftAloneUntilItIsReady) {
  supply(1, "fans= ready=false");
  traceLevels({1});
  start();
  // A timeout that arrives early must not start a poll, as the driver has no list of registers
  // yet.
  call("driver/handleTimeout");
  wait(10);
  EXPECT_THAT(takeTrace(), IsSupersetOf({"PowerSupply1 handleConstructed( 1 )",
                                         "PowerSupply1 handleState(unconfigured)",
                                         "PowerSupply1  handleConfigured(0)"}));
  EXPECT_THAT(takeBus(), IsEmpty());

  set("record/ready", "true");
  wait(1);
  EXPECT_THAT(takeBus(), ElementsAre(unprotect));
  set("record/ready", "false");
  // Taking the flag away again does not stop a driver that is already configured.
  EXPECT_EQ(get("driver/state"), "polling");
}

// The output voltage's value and exponent come from the device: 6144 is 0x1800 from 0x588b, and 23
// is 0x17 from 0x5820. A new pass must keep them and take over only the coefficients, or the
// voltage would be wrong until the next poll.
TEST_F(Configuration, ASecondPassReplacesBothListsAndKeepsTheOutputVoltageFormat) {
  supply(1, "fans=");
  startAndAwaitFirstPoll();
  wait(1);
  const std::size_t pollLength = takeBus().size();

  set("record/deviceOffset", "0x6000");
  set("record/m", "7");
  reconfigure();
  EXPECT_EQ(get("driver/outputVoltage"), "value=6144,m=7,b=0,r=0,exponent=23,encoding=linear16");
  // The pass starts the five-second wait afresh, so only the initialisation falls into this time.
  wait(4.9);
  EXPECT_THAT(takeBus(), ElementsAre("1 write 0x6010 0x00"));
  wait(0.2);
  // The same number of lines as before shows that the new list replaced the old one; had it been
  // appended, both offsets would appear.
  EXPECT_THAT(takeBus(), AllOf(SizeIs(pollLength), Each(HasSubstr(" 0x60"))));
}

TEST_F(Configuration, APassDuringTheInitialisationStartsItAgain) {
  supply(1, "fans=");
  start();
  ASSERT_EQ(get("driver/state"), "initializing");
  reconfigure();
  wait(1);
  // The first request had not reached the bus when the second pass began, so a single write is
  // left.
  EXPECT_THAT(takeBus(), ElementsAre(unprotect));
  wait(5);
  EXPECT_EQ(get("status/state"), "ok");
}

// The second value fails because five degrees are added and 2005 does not fit the signed 11-bit
// mantissa, which ends at 1023.
TEST_F(Configuration, APassThatRaisesLeavesTheSupplyFullyWatched) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"record/fanCommandEncoding", "9", "Invalid encoding 9"},
      {"record/tempSensor/1/envConfig/criticalThreshold", "2000", "Mantissa 2005"},
  };
  start();
  for (const auto& [path, value, error] : cases) {
    for (const std::string state : {"polling", "initializing"}) {
      SCOPED_TRACE(Message() << path << " while " << state);
      supply(1);
      wait(6.012);  // The second poll is on the bus, so no timer runs.
      if (state == "initializing") {
        reconfigure();
      }
      set(path, value);
      set("driver/clearFaults", "7");
      reconfigure();
      // Shows that the pass had begun to overwrite the driver's fields before it raised.
      EXPECT_EQ(get("driver/clearFaults"), "0");
      EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr(error)));
      // The state from before the pass has to survive it. If the raise left the driver between
      // states, no later event would bring it back to polling.
      EXPECT_EQ(get("driver/state"), state);

      set("sim/1/STATUS_WORD", "0x0848");
      // A polling driver notices the changed status within its one-second interval. One that was
      // initialising first has the five seconds before its first poll ahead of it.
      wait(state == "polling" ? 1 : 6);
      EXPECT_EQ(get("status/state"), "powerLoss");
      takeErrors();  // The fan loop meets the same encoding.
    }
  }
}

}  // namespace
}  // namespace Testing
