/*
 * Tests the simulated power supply from both of its sides: as a device, through bus requests to
 * its registers, and as a script sees it, through paths such as "sim/1/..." and "record/...". The
 * fixture puts a supply with four fans into slot 1, and read() and write() reduce a transfer to a
 * register code and a word. Time is simulated and moves only in wait(), so a started request ends
 * only once a test waits.
 */
#include "tests/support/rig.h"

namespace Testing {
namespace {

using Hardware::OrimOp;
using Hardware::OrimRequest;

/// No agent runs here: the tests use the bus themselves.
class SupplySimulation : public Rig {
 protected:
  SupplySimulation() { supply(1, "fans=1,2,3,4"); }

  Vek::Ptr<OrimRequest> newRequest(U32 slot = 1) {
    return chassis.config()->powerSupply(slot)->orimDesc()->orim()->newRequest();
  }

  // Runs one operation to its end and tells whether it succeeded. `data` has to stay valid
  // throughout, which the wait before the return ensures for the callers' local variables. One
  // second is ample for an operation of half a millisecond.
  bool transfer(OrimOp::Opcode opcode, U64 address, void* data, U8 length) {
    const auto request = newRequest();
    // A write without data has length 0, but the last but one argument must still be at least 1.
    request->doMakeOp(opcode, address, data, length, 1, std::max<U8>(length, 1), 0);
    request->runState(OrimRequest::RunState::start);
    wait(1);
    return request->status() == OrimRequest::Status::succeeded;
  }

  /// -1 when the transfer fails.
  int read(U64 code) {
    // Two bytes are requested whatever the register, so one that holds a single byte has to read
    // with a high byte of 0. A word is 0 to 65535 and cannot be mistaken for -1.
    U16 word = 0;
    return transfer(OrimOp::Opcode::read, 0x5800 + code, &word, 2) ? word : -1;
  }
  // The type of `data` sets the number of bytes on the bus. Literals therefore need write<U8> or
  // write<U16>, as a plain int would send four.
  template <class Raw>
  void write(U64 code, Raw data) {
    EXPECT_TRUE(transfer(OrimOp::Opcode::write, code, &data, sizeof data));
  }
};

TEST_F(SupplySimulation, ANewRecordHasTheDocumentedDefaults) {
  // Replaces the four-fan record of the fixture by one made without options, hence a single fan
  // below.
  supply(1);
  const std::pair<std::string, const char*> defaults[] = {
      {"name", "PowerSupply1"},
      {"powerSupplyEnvStatus/name", "PowerSupply1"},
      {"powerSupplyEnvStatus/state", "unknown"},
      {"ready", "true"},
      {"deviceOffset", "22528"},
      {"m", "1"},
      {"fan", "1"},
      {"fan/1/maxRpm", "20000"},
      {"fan/1/envConfig/name", "PowerSupply1Fan1"},
      {"fan/1/envConfig/speed", "60"},
      {"tempSensor", "1"},
      {"tempSensor/1/envConfig/warningThreshold", "-inf"},
      {"tempSensor/1/envConfig/criticalThreshold", "-inf"},
      {"tempSensor/1/envStatus/maxTemperature", "-inf"},
      {"pollInterval", "1"},
      {"slotConfig/defaultPollInterval", "1"},
      {"slotConfig/slot/1/ignoreZeroFanSpeed", "false"},
      {"powerLossMask", "2120"},
      {"powerLossValues", "2120"},
      {"validRegisterValues", ""},
      {"overTempDampeningDuration", "10"},
  };
  for (const auto& [path, value] : defaults) {
    EXPECT_EQ(get("record/" + path), value) << path;
  }
  EXPECT_THROW(set("record/name", "other"), Vek::RangeException);
  EXPECT_THROW(set("record/slot", "2"), Vek::RangeException);
}

TEST_F(SupplySimulation, ANewSupplyIsHealthyWhateverTheSlotHeldBefore) {
  set("sim/1/STATUS_WORD", "0x0848");
  set("sim/1/responding", "false");
  supply(1);
  // Looking up a code that is not listed inserts 0, so the loop also demands that the remaining
  // codes can be read and hold 0. 0x22ee is 750 * 2^4 = 12000 rpm, 60 percent of 20000.
  std::map<U64, int> expected{{0x01, 0x80},   {0x10, 0x80},   {0x20, 0x17},   {0x88, 0x00e6},
                              {0x89, 0xf005}, {0x8b, 0x1800}, {0x8c, 0x0014}, {0x8d, 0x001e},
                              {0x8e, 0x001e}, {0x8f, 0x001e}, {0x90, 0x22ee}, {0x91, 0x22ee},
                              {0x92, 0x22ee}, {0x93, 0x22ee}, {0x96, 0x00f0}, {0x97, 0x010e}};
  for (U64 code = 0; code < 256; ++code) {
    EXPECT_EQ(read(code), expected[code]) << "code " << code;
  }
}

TEST_F(SupplySimulation, WhatAScriptSetsStandsThroughClearFaults) {
  set("sim/1/STATUS_TEMPERATURE", "0x40");
  // Code 0x03 is written once with a data byte and once without, and neither form may clear what
  // the script set.
  write<U8>(0x03, 0);
  EXPECT_TRUE(transfer(OrimOp::Opcode::write, 0x03, nullptr, 0));
  EXPECT_EQ(read(0x7d), 0x40);
}

TEST_F(SupplySimulation, AFanTurnsAtItsCommandTimesItsGain) {
  // Speed is maxRpm * command / 100 * gain, stored with the smallest exponent that brings the
  // mantissa to 1023 or less. 20000 at 50 percent is 10000, and as 1250 * 8 is too large it
  // becomes 625 * 16, or 0x2271. A command of -1 percent gives -200, or 0x0738.
  const struct {
    const char* maxRpm;
    const char* gain;
    U16 command;
    U16 speed;
  } cases[] = {
      {"20000", "1", 50, 0x2271},      // 625 * 16
      {"20000", "0.5", 50, 0x1a71},    // 625 * 8
      {"20000", "1", 0xf805, 0x01f4},  // 2.5 percent
      {"20000", "0", 50, 0},           // Stalled.
      {"2047", "1", 50, 0x03ff},       // 1023.5 is truncated, and then fits.
      {"2048", "1", 50, 0x0a00},       // 512 * 2
      {"20000", "1e308", 50, 0x7bff},  // Saturated.
      {"20000", "1", 0x07ff, 0x0738},  // -1 percent
  };
  for (const auto& each : cases) {
    set("record/fan/1/maxRpm", each.maxRpm);
    set("sim/1/fanGain", each.gain);
    write(0x3b, each.command);
    EXPECT_EQ(read(0x90), each.speed) << each.command << " of " << each.maxRpm << " " << each.gain;
  }
  for (const char* gain : {"-0.1", "inf", "nan"}) {
    EXPECT_THROW(set("sim/1/fanGain", gain), Vek::RangeException) << gain;
  }
}

TEST_F(SupplySimulation, EachFanObeysOnlyItsOwnCommandAndOnlyOverTheBus) {
  set("record/fan/4/maxRpm", "10000");
  set("sim/1/FAN_COMMAND_1", "1");
  write<U16>(0x3c, 2);
  write<U16>(0x3e, 3);
  write<U16>(0x3f, 5);
  EXPECT_THAT((std::array{read(0x90), read(0x91), read(0x92), read(0x93)}),
              ElementsAre(0x22ee, 400, 600, 500));
}

TEST_F(SupplySimulation, SwitchedOffItHasNoOutputUntilSwitchedOnAgain) {
  // std::array{...} evaluates from left to right, so the registers are read in the order listed.
  const auto outputsStatusAndInput = [&] {
    return std::array{read(0x8b), read(0x8c), read(0x96), read(0x79), read(0x88)};
  };
  set("sim/1/STATUS_WORD", "0x0004");
  write<U8>(0x01, 0x40);
  // Switching off adds 0x0840 to the 0x0004 from the script. Switching on takes away just those
  // bits, and the input voltage is untouched throughout.
  EXPECT_THAT(outputsStatusAndInput(), ElementsAre(0, 0, 0, 0x0844, 230));
  write<U8>(0x01, 0x80);
  EXPECT_THAT(outputsStatusAndInput(), ElementsAre(0x1800, 20, 240, 0x0004, 230));
}

TEST_F(SupplySimulation, TransfersFailOnDemandAndThenChangeNothing) {
  set("sim/1/failNext", "2");
  EXPECT_THAT((std::array{read(0x88), read(0x88), read(0x88)}), ElementsAre(-1, -1, 230));
  set("sim/1/responding", "false");
  U8 off = 0x40;
  // Calls transfer() itself, because write() expects success. The register must still hold 0x80
  // afterwards.
  EXPECT_FALSE(transfer(OrimOp::Opcode::write, 0x01, &off, 1));
  set("sim/1/responding", "true");
  EXPECT_EQ(read(0x01), 0x80);
}

TEST_F(SupplySimulation, EachSlotsBusTakesHalfAMillisecondAnOperationAndNeverLess) {
  supply(2);
  const std::array requests{newRequest(1), newRequest(1), newRequest(2)};
  U8 mode = 0;
  // Request 0 gets three operations and so needs 1.5 ms. Request 1 has none but still takes 0.5
  // ms, after waiting for request 0 on the same bus. Request 2 is alone in slot 2 and ends first.
  for (int operation = 0; operation < 3; ++operation) {
    requests[0]->doMakeOp(OrimOp::Opcode::read, 0x20, &mode, 1, 1, 1, 0);
  }
  for (const auto& request : requests) {
    request->runState(OrimRequest::RunState::start);
  }
  // In the order of their ends, at 0.5, 1.5 and 2 ms.
  for (const auto& [index, end] : {std::pair(2U, 0.0005), {0U, 0.0015}, {1U, 0.002}}) {
    // Stops a microsecond before the end and then a microsecond after it. The ends are absolute
    // times, so nothing in this test may wait earlier, which rules out read() and transfer().
    wait(end - 1e-6 - Vek::now());
    EXPECT_EQ(requests[index]->status(), OrimRequest::Status::running) << end;
    wait(2e-6);
    EXPECT_EQ(requests[index]->status(), OrimRequest::Status::succeeded) << end;
  }
  EXPECT_EQ(mode, 0x17);
}

}  // namespace
}  // namespace Testing
