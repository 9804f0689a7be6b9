/*
 * Sets the simulated registers of a supply and checks what the driver's polls make of them: the
 * state, the readings, the health of sensors and fans, the raw registers, the log and the trace. A
 * test starts the driver, changes registers and waits; polls are normally a second apart, so one
 * second covers one poll. With the validity check on, a poll is screened before it is judged, and
 * the count of garbled polls carries over to the next. The outcome therefore depends on the order
 * of the polls, not just on the last registers.
 */
#include <filesystem>

#include "platform/spoorlog/reader.h"
#include "tests/support/rig.h"
#include "tests/support/trace_directory.h"

namespace Testing {
namespace {

class Poll : public Rig {
 protected:
  void startWith(std::string_view settings) {
    supply(1, settings);
    startAndAwaitFirstPoll();
  }

  /// The values below `prefix`, with blanks between them.
  std::string values(const std::string& prefix, const Lines& paths) {
    std::string text;
    for (const std::string& path : paths) {
      text += (text.empty() ? "" : " ") + get(prefix + path);
    }
    return text;
  }

  std::string readings() {
    return values("status/",
                  {"inputVoltageSensor/voltage", "inputCurrentSensor/current", "inputPower",
                   "outputVoltageSensor/voltage", "outputCurrentSensor/current", "outputPower"});
  }

  std::string sensorHealth() {
    return values("status/", {"inputVoltageSensor/hwStatus", "inputCurrentSensor/hwStatus",
                              "outputVoltageSensor/hwStatus", "outputCurrentSensor/hwStatus"});
  }

  std::string stateAfterPollWith(std::string_view statusWord) {
    set("sim/1/STATUS_WORD", statusWord);
    wait(1);
    return get("status/state");
  }
};

TEST_F(Poll, AHealthySupplyIsPublishedOkWithItsReadings) {
  startWith("fans= b=7000");
  traceLevels({1, 8});
  wait(1);
  EXPECT_EQ(get("status/state"), "ok");
  // The input power has a register of its own: 270 is not 230 x 1.25 = 287.5.
  EXPECT_EQ(readings(), "230 1.25 270 12 20 240");
  EXPECT_EQ(sensorHealth(), "1 1 1 1");
  EXPECT_THAT(takeLog(), IsEmpty());
  EXPECT_THAT(
      takeTrace(),
      ElementsAre(
          "PowerSupply1 handlePollComplete(running)", "PowerSupply1 handlePollComplete(succeeded)",
          StartsWith("PowerSupply1 >> TempSensor[1]: "),
          "PowerSupply1 >> TempSensor[1](degrees C): 30",
          "PowerSupply1 >> InputVoltage(volts):  230", "PowerSupply1 >> InputCurrent(amps) :  1.25",
          "PowerSupply1 >> InputPower(watts) :  270", "PowerSupply1 >> OutputVoltage(volts):  12",
          "PowerSupply1 >> OutputCurrent(amps):  20", "PowerSupply1 >> OutputPower(watts) :  240",
          "PowerSupply1 state: ok"));

  for (const std::string name : {"VIN", "PIN", "IOUT", "POUT"}) {
    set("sim/1/READ_" + name, "0x07fe");  // -2
  }
  set("sim/1/VOUT_MODE", "0x40");  // DIRECT: 6144 less the offset b.
  wait(1);
  // Negative readings are published as 0, among them the output voltage with 6144 - 7000 = -856.
  // The output current is the exception: it loses its sign, so -2 becomes 2. The input current was
  // not changed.
  EXPECT_EQ(readings(), "0 1.25 0 0 2 0");
}

TEST_F(Poll, TheOutputVoltageFollowsVoutModeOnEveryPoll) {
  startWith("m=512");
  // READ_VOUT stays at 6144. With the upper three bits of the mode clear, the lower five are a
  // signed exponent: 0x16 means 2^-10 and gives 6, 0x18 means 2^-8 and gives 24. Other modes
  // divide by m, 6144 / 512 = 12, even 0x36 and 0x96, whose lower bits equal those of 0x16.
  for (const auto& [mode, volts] :
       {std::pair("0x16", "6"), {"0x40", "12"}, {"0x18", "24"}, {"0x36", "12"}, {"0x96", "12"}}) {
    set("sim/1/VOUT_MODE", mode);
    wait(1);
    EXPECT_EQ(get("status/outputVoltageSensor/voltage"), volts) << mode;
  }
  set("sim/1/READ_VOUT", "0x9000");
  // Mode 0x96 is still set, so 0x9000 is 36864 / 512 = 72.
  wait(1);
  EXPECT_EQ(get("status/outputVoltageSensor/voltage"), "72") << "the top bit is no sign";
}

TEST_F(Poll, RawRegistersArePublishedAndThatOfFans3And4OnlyWithSuchAFan) {
  supply(2, "fans=1,2");
  startWith("fans=1,3");
  int value = 0;
  for (const std::string name : {"WORD", "VOUT", "IOUT", "INPUT", "TEMPERATURE", "CML", "OTHER",
                                 "MFR_SPECIFIC", "FANS_1_2", "FANS_3_4"}) {
    set("sim/1/STATUS_" + name, std::to_string(++value));
  }
  set("config/powerSupply/2/pmbusStatus/statusFans3_4", "99");
  wait(1);
  EXPECT_EQ(values("record/pmbusStatus/status", {"Word", "Vout", "Iout", "Input", "Temp", "Cml",
                                                 "Other", "Mfr", "Fans1_2", "Fans3_4"}),
            "1 2 3 4 5 6 7 8 9 10");
  // Supply 2 has fans 1 and 2 only, so its polls must leave the 99 written by the test alone.
  EXPECT_EQ(get("config/powerSupply/2/pmbusStatus/statusFans3_4"), "99");
}

TEST_F(Poll, AFaultZeroesTheReadingsAndIsJudgedPowerLossOrFailure) {
  // Neighbouring rows differ in the bit that decides. Without 0x0008 in the word, 0x0840 is a
  // failure and not a power loss. Bit 0x40 of STATUS_IOUT makes a failure of 0x0848, while 0xbf,
  // the other seven bits together, does not. The differentiator makes a failure of a word that has
  // both 0x0400 and 0x0001, as 0x0c49 has; 0x0c48 and 0x0849 each lack one of them.
  const struct {
    const char* word;
    const char* iout;
    const char* differentiator;
    const char* state;
  } cases[] = {
      {"0x2848", "0", "false", "powerLoss"}, {"0x0840", "0", "false", "failed"},
      {"0x0848", "0x40", "false", "failed"}, {"0x0848", "0xbf", "false", "powerLoss"},
      {"0x0c49", "0", "true", "failed"},     {"0x0c49", "0", "false", "powerLoss"},
      {"0x0c48", "0", "true", "powerLoss"},  {"0x0849", "0", "true", "powerLoss"},
  };
  startWith("");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.iout + " " + c.differentiator);
    // A clean poll has to separate the rows: a fault straight after a power loss is forgiven once,
    // so a failed row would otherwise come out ok.
    EXPECT_EQ(stateAfterPollWith("0"), "ok");
    set("record/fanFailureAndPowerLossDifferentiator", c.differentiator);
    set("sim/1/STATUS_IOUT", c.iout);
    EXPECT_EQ(stateAfterPollWith(c.word), c.state);
    EXPECT_EQ(readings(), "0 0 0 0 0 0");
    EXPECT_EQ(sensorHealth(), "1 1 1 1");
  }
}

TEST_F(Poll, TheJudgementOfAFaultIsTraced) {
  startWith("fans= tempSensors= powerLossMask=0x0a48");
  set("sim/1/STATUS_WORD", "0x0848");
  traceLevels({0, 1});
  wait(1);
  const Lines trace = takeTrace();
  // Stops the test if the trace is too short, as end() - 4 would then lie before its beginning.
  ASSERT_GE(trace.size(), 4);
  EXPECT_THAT(Lines(trace.end() - 4, trace.end()),
              ElementsAre("PowerSupply1 status shows fault: 2120",
                          "PowerSupply1 fanFailureAndPowerLossDifferentiator feature off",
                          "check if STATUS_WORD = 0x0848 & 0x0A48 is a powerLoss condition",
                          "check if power supply shutdown due to fault"));
}

TEST_F(Poll, AFaultAfterAPowerLossIsForgivenForOnePoll) {
  startWith("");
  EXPECT_EQ(stateAfterPollWith("0x0848"), "powerLoss");
  EXPECT_EQ(stateAfterPollWith("0x0848"), "powerLoss");
  // 0x0800 is a fault but no power loss. The first one after a loss is published as ok, though
  // with zeroed readings; the second in a row is a failure.
  EXPECT_EQ(stateAfterPollWith("0x0800"), "ok");
  EXPECT_EQ(readings(), "0 0 0 0 0 0");
  EXPECT_EQ(stateAfterPollWith("0x0800"), "failed");
}

TEST_F(Poll, GarbledPollsAreDroppedTwiceAndThenFailTheSupplyUntilAValidOne) {
  startWith("checkRegisterValidity=true validRegisterValues/STATUS_WORD=0");
  EXPECT_EQ(stateAfterPollWith("0"), "ok");
  set("sim/1/READ_VIN", "110");
  // Word 1 is not in the list of valid values. The first two such polls are dropped whole, so
  // neither the new 110 volts nor the word reaches the records; the third publishes them and fails
  // the supply.
  EXPECT_EQ(stateAfterPollWith("1"), "ok");
  EXPECT_EQ(stateAfterPollWith("1"), "ok");
  EXPECT_EQ(readings(), "230 1.25 270 12 20 240");
  EXPECT_EQ(get("record/pmbusStatus/statusWord"), "0");
  EXPECT_THAT(takeLog(), IsEmpty());

  EXPECT_EQ(stateAfterPollWith("1"), "failed");
  EXPECT_EQ(readings(), "110 1.25 270 12 20 240");
  EXPECT_THAT(takeLog(), ElementsAre("Power supply 1  returned unexpected status information "
                                     "multiple times."));
  wait(10);  // Longer than the message's rate limit.
  EXPECT_EQ(stateAfterPollWith("0x0848"), "failed") << "garbled registers prove no power loss";
  EXPECT_THAT(takeLog(), IsEmpty());

  EXPECT_EQ(stateAfterPollWith("0"), "ok");
  EXPECT_THAT(takeLog(), ElementsAre("Power supply 1 is returning expected status information."));
  wait(10);
  // A valid poll sets the count back, so four garbled polls out of six never make three in a row,
  // and nothing is logged.
  for (const char* word : {"1", "1", "0", "1", "1", "0"}) {
    EXPECT_EQ(stateAfterPollWith(word), "ok");
  }
  EXPECT_THAT(takeLog(), IsEmpty());

  set("record/checkRegisterValidity", "false");
  EXPECT_EQ(stateAfterPollWith("0x0848"), "powerLoss");
}

TEST_F(Poll, ASupplyThatIsGarbledOnAndOffIsLoggedOnceInFiveSeconds) {
  supply(7, "checkRegisterValidity=true validRegisterValues/STATUS_WORD=0");
  startAndAwaitFirstPoll();
  // A round lasts four seconds and yields a failure message after its third garbled poll and a
  // recovery message one poll later. The second round repeats both after four seconds, within the
  // limit of five, and is silent; the third comes eight seconds after the first and is logged
  // again.
  for (const std::size_t messages : {2U, 0U, 2U}) {
    set("sim/7/STATUS_WORD", "1");
    wait(3);
    set("sim/7/STATUS_WORD", "0");
    wait(1);
    EXPECT_THAT(takeLog(), AllOf(SizeIs(messages), Each(StartsWith("Power supply 7 "))));
  }
}

TEST_F(Poll, SixRegistersAreScreenedUpToTheFirstInvalidOneAndOneWithoutAListIsValid) {
  startWith("checkRegisterValidity=true validRegisterValues/STATUS_CML=7");
  // The registers get 10 to 14 in the order of screening, which the trace shows in hex as a to e.
  // STATUS_CML is not screened, so its list has no effect.
  int value = 9;
  for (const std::string name : {"VOUT", "IOUT", "TEMPERATURE", "FANS_1_2", "INPUT"}) {
    set("sim/1/STATUS_" + name, std::to_string(++value));
  }
  traceLevels({0});
  EXPECT_EQ(stateAfterPollWith("0"), "ok");
  EXPECT_THAT(
      takeTrace(),
      ElementsAre("check if 0 is valid for STATUS_WORD", "check if a is valid for STATUS_VOUT",
                  "check if b is valid for STATUS_IOUT", "check if c is valid for STATUS_TEMP",
                  "check if d is valid for STATUS_FANS_1_2", "check if e is valid for STATUS_INPUT",
                  "invalidRegisterValueCount : 0"));

  set("record/validRegisterValues/STATUS_VOUT", "0,11");
  wait(1);
  // The 10 in STATUS_VOUT is not in its new list, so the screening ends there and the remaining
  // four registers are not looked at.
  EXPECT_THAT(takeTrace(),
              ElementsAre("check if 0 is valid for STATUS_WORD",
                          "check if a is valid for STATUS_VOUT", "invalidRegisterValueCount : 1"));
}

TEST_F(Poll, ABrokenTemperatureSensorIsGivenUpOnItsThirdReadingEvenBesideAGoodOne) {
  const auto sensor = [&](const std::string& id) {
    return values("record/tempSensor/" + id + "/envStatus/",
                  {"hwStatus", "temperature", "maxTemperature"});
  };
  startWith("tempSensors=1,2");
  wait(1);
  set("sim/1/READ_TEMPERATURE_1", "151");
  wait(2);
  EXPECT_EQ(sensor("1"), "1 30 30");
  traceLevels({1});
  wait(1);
  EXPECT_THAT(takeTrace(), Contains("PowerSupply1 Unreasonable temperature 151 returned by temp "
                                    "sensor 1 count 3"));
  // The third bad reading marks the sensor as failed and withdraws its temperature. The maximum
  // stays at 30, as rejected readings do not enter it.
  EXPECT_EQ(sensor("1"), "2 -inf 30");
  EXPECT_EQ(sensor("2"), "1 30 30");

  traceLevels({});
  wait(270);
  // By now there have been 2 + 1 + 270 = 273 bad readings; the count stops at 255 instead of
  // wrapping round to a small number that would look like a good sensor.
  EXPECT_EQ(values("driver/invalidTemperatureCount/", {"1", "2"}), "255 0");
  set("sim/1/READ_TEMPERATURE_1", "25");
  wait(2);
  EXPECT_EQ(sensor("1"), "1 25 30");
  EXPECT_EQ(get("driver/invalidTemperatureCount/1"), "0");
}

TEST_F(Poll, TheMaximumTemperatureIsDatedByItsLatestOccurrence) {
  startWith("");
  for (const char* degrees : {"30", "40", "40", "39"}) {
    set("sim/1/READ_TEMPERATURE_1", degrees);
    wait(1);
  }
  EXPECT_EQ(get("record/tempSensor/1/envStatus/maxTemperature"), "40");
  // The two polls that read 40 are a second apart, so a tolerance of 0.1 tells the later from the
  // earlier.
  EXPECT_NEAR(std::stod(get("record/tempSensor/1/envStatus/maxTemperatureTime")), 7, 0.1);
}

TEST_F(Poll, EachFanIsJudgedByItsOwnBits) {
  const auto fans = [&](const std::string& name) {
    return values("record/fan/", {"1/envStatus/" + name, "2/envStatus/" + name,
                                  "3/envStatus/" + name, "4/envStatus/" + name});
  };
  startWith("fans=1,2,3,4 slotConfig/slot/1/ignoreZeroFanSpeed=true");
  set("sim/1/STATUS_FANS_1_2", "0x84");
  set("sim/1/STATUS_FANS_3_4", "0x48");
  traceLevels({8});
  wait(1);
  // In each register 0x80 and 0x08 are the fault and the override of the odd fan, 0x40 and 0x04
  // those of the even one. So 0x84 fails fan 1 and overrides fan 2, while 0x48 overrides fan 3 and
  // fails fan 4.
  EXPECT_EQ(fans("hwStatus"), "2 1 1 2");
  EXPECT_EQ(fans("fanSpeedOverriddenByHardware"), "false true true false");
  EXPECT_THAT(
      takeTrace(),
      ElementsAre("PowerSupply1 handlePoll fsobh is 0", "PowerSupply1 handlePoll fsobh is 1",
                  "PowerSupply1 handlePoll fsobh is 1", "PowerSupply1 handlePoll fsobh is 0",
                  "PowerSupply1 state: ok"));
  set("sim/1/STATUS_FANS_1_2", "0x48");
  set("sim/1/STATUS_FANS_3_4", "0x84");
  wait(1);
  EXPECT_EQ(fans("hwStatus"), "1 2 2 1");
  EXPECT_EQ(fans("fanSpeedOverriddenByHardware"), "true false false true");
}

TEST_F(Poll, AStalledFanIsFailedUnlessItsSlotAllowsThat) {
  const auto healthAfterAPoll = [&] {
    wait(1);
    return values("record/fan/", {"1/envStatus/hwStatus", "3/envStatus/hwStatus"});
  };
  startWith("fans=1,3 fan/3/envConfig/speed=0");
  EXPECT_EQ(healthAfterAPoll(), "1 2");
  set("record/slotConfig/slot/1/ignoreZeroFanSpeed", "true");
  EXPECT_EQ(healthAfterAPoll(), "1 1");
  del("record/slotConfig/slot/1");
  EXPECT_EQ(healthAfterAPoll(), "1 2");
}

TEST_F(Poll, OnlyAJudgedPollRestoresTheSlotsPollInterval) {
  startWith("fans= checkRegisterValidity=true validRegisterValues/STATUS_WORD=0");
  set("record/slotConfig/defaultPollInterval", "3");
  set("sim/1/failNext", "1");
  wait(1);
  stateAfterPollWith("1");
  // The garbled poll got through on the bus and so clears the error count, but it is not judged
  // and leaves the interval at 1. The valid poll after it brings in the slot's 3 seconds.
  EXPECT_EQ(values("", {"record/pollInterval", "driver/sequentialBusErrors"}), "1 0");
  EXPECT_EQ(stateAfterPollWith("0"), "ok");
  takeBus();
  wait(2);
  EXPECT_THAT(takeBus(), IsEmpty());
  wait(1);
  EXPECT_THAT(takeBus(), Not(IsEmpty()));
}

TEST_F(Poll, AReadingThatCannotBeDecodedIsReportedAndThePollingGoesOn) {
  startWith("outputCurrentEncoding=9");
  wait(3);
  EXPECT_THAT(takeErrors(), SizeIs(3));
  EXPECT_EQ(get("status/state"), "unknown");
  // Each of the three polls raises one error at the output current. The values decoded before it
  // are published, while the current and the output power stay at 0 and the state is not reached.
  // A power loss is still recognised.
  EXPECT_EQ(readings(), "230 1.25 270 12 0 0");
  EXPECT_EQ(stateAfterPollWith("0x0848"), "powerLoss");
}

TEST_F(Poll, EveryJudgedPollLeavesItsOutputPowerInTheRingBuffer) {
  const TraceDirectory traces;
  supply(2);
  set("sim/2/READ_POUT", "0xf803");
  startWith("checkRegisterValidity=true validRegisterValues/STATUS_WORD=0,0x0848");
  for (const char* word : {"0", "1", "0x0848"}) {
    stateAfterPollWith(word);
  }

  Lines texts;
  for (const auto& file : std::filesystem::directory_iterator(traces.path)) {
    for (const Spoorlog::Message& message : Spoorlog::readMessages(file)) {
      texts.push_back(message.text);
    }
  }
  // Three rounds, with 0xf803 read as 3 x 2^-1 = 1.5 W for supply 2. The garbled second poll of
  // supply 1 leaves no message, and its power loss in the third leaves 0 W, the zeroed reading.
  EXPECT_THAT(texts, ElementsAre("PowerSupply1 Pout 240 W", "PowerSupply2 Pout 1.5 W",
                                 "PowerSupply2 Pout 1.5 W", "PowerSupply1 Pout 0 W",
                                 "PowerSupply2 Pout 1.5 W"));
}

}  // namespace
}  // namespace Testing
