/*
 * Checks when a supply driver writes a register dump to the trace, what the dump contains and how
 * polls ration it. The tests plant register words under sim/, let the driver poll and then read
 * the level 2 trace back. Some compare the raw trace lines, while the tests about rationing use
 * takeDumps, which shrinks a block to one word. Taking the trace empties it, so the order of
 * setting, waiting and taking matters.
 */
#include "tests/support/rig.h"

namespace Testing {
namespace {

class RegisterDump : public Rig {
 protected:
  // The first evaluation still falls into the wait that follows, which is why the first test finds
  // "unknown -> ok" in its trace.
  void startTracing() {
    startAndAwaitFirstPoll();
    traceLevels({2});
  }

  /// The reasons since the last call, and "block" for each register block.
  Lines takeDumps() {
    Lines dumps;
    for (const std::string& line : takeTrace()) {
      // Lines of a block have two spaces after the supply's name and reasons have one, so after
      // this cut a leading space marks a block line.
      const std::string text = line.substr(line.find(' ') + 1);
      if (text == " BEGIN register dump ") {
        dumps.emplace_back("block");
      } else if (!text.starts_with(' ')) {
        dumps.push_back(text);
      }
    }
    return dumps;
  }

  // Relies on one second holding one poll. A longer wait would mix the reasons of several polls.
  Lines dumpsOfPollWith(std::string_view statusWord) {
    set("sim/1/STATUS_WORD", statusWord);
    wait(1);
    return takeDumps();
  }
};

TEST_F(RegisterDump, TheBlockShowsEveryRegisterRawAndEveryReadingAsDisplayed) {
  supply(7, "fans=1,3 tempSensors=1,3");
  // Counting up from 0x1a gives each register its own value, so that swapped registers would show.
  int value = 0x19;
  for (const std::string name :
       {"VOUT", "IOUT", "INPUT", "TEMPERATURE", "CML", "OTHER", "FANS_1_2", "FANS_3_4"}) {
    set("sim/7/STATUS_" + name, std::to_string(++value));
  }
  set("sim/7/STATUS_WORD", "0x0041");
  set("sim/7/READ_VOUT", "0x1801");
  set("sim/7/READ_IOUT", "0x07fe");  // -2
  set("sim/7/READ_POUT", "0x07fe");
  set("sim/7/READ_TEMPERATURE_3", "0x07fe");
  startTracing();
  wait(1);
  // The word 0x07fe is displayed in three ways: as 2 A, 0 W and -2 C. READ_IIN is 0xf005, mantissa
  // 5 with exponent -2, so 5 / 4 = 1.25.
  const Lines expected = {
      "PowerSupply7 Power event just occurred: unknown -> ok",
      "PowerSupply7  BEGIN register dump ",
      "PowerSupply7   STATUS_WORD (0x79): 0x0041",
      "PowerSupply7   STATUS_VOUT (0x7a): 0x001a",
      "PowerSupply7   STATUS_IOUT (0x7b): 0x001b",
      "PowerSupply7   STATUS_INPUT (0x7c): 0x001c",
      "PowerSupply7   STATUS_TEMP (0x7d): 0x001d",
      "PowerSupply7   STATUS_CML (0x7e): 0x001e",
      "PowerSupply7   STATUS_OTHER (0x7f): 0x001f",
      "PowerSupply7   STATUS_FANS_1_2 (0x81): 0x0020",
      "PowerSupply7   STATUS_FANS_3_4 (0x82): 0x0021",
      "PowerSupply7   READ_VIN (0x88): 230 V (0x00e6)",
      "PowerSupply7   READ_IIN (0x89): 1.25 A (0xf005)",
      "PowerSupply7   READ_PIN (0x97): 270 W (0x010e)",
      "PowerSupply7   READ_VOUT (0x8b): 12.001953125 V (0x1801)",
      "PowerSupply7   READ_IOUT (0x8c): 2 A (0x07fe)",
      "PowerSupply7   READ_POUT (0x96): 0 W (0x07fe)",
      "PowerSupply7   READ_TEMPERATURE_1: 30 C (0x001e)",
      "PowerSupply7   READ_TEMPERATURE_3: -2 C (0x07fe)",
      "PowerSupply7  END register dump",
  };
  EXPECT_EQ(takeTrace(), expected);
}

TEST_F(RegisterDump, FansAndSensorsThatASupplyLacksAreLeftOut) {
  supply(1, "fans=1,2 tempSensors=");
  startTracing();
  wait(1);
  // Of the 20 lines in the test above, FANS_3_4 and two temperature readings drop out. STATUS_TEMP
  // stays and does not match the pattern.
  EXPECT_THAT(takeTrace(), AllOf(SizeIs(17), Each(Not(ContainsRegex("FANS_3_4|TEMPERATURE")))));
}

TEST_F(RegisterDump, APollGivesEveryReasonButOnlyOneBlock) {
  supply(1, "checkRegisterValidity=true validRegisterValues/STATUS_WORD=0,0x0848");
  startTracing();
  dumpsOfPollWith("0");
  EXPECT_THAT(dumpsOfPollWith("0"), IsEmpty());
  // Two invalid polls in a row are only reported; the third fails the supply.
  for (int dropped = 0; dropped < 2; ++dropped) {
    EXPECT_THAT(dumpsOfPollWith("1"),
                ElementsAre("Power supply reported invalid register values", "block"));
  }
  EXPECT_THAT(
      dumpsOfPollWith("1"),
      ElementsAre("Power supply failed after consistently reporting invalid register values",
                  "block", "Power event just occurred: ok -> failed"));
  EXPECT_THAT(dumpsOfPollWith("1"), IsEmpty());
  set("driver/dumpRegisters", "true");
  // The block follows the first reason of the poll, and later reasons come without another.
  EXPECT_THAT(dumpsOfPollWith("0x0848"),
              ElementsAre("Power supply recovered from reporting invalid register values", "block",
                          "Power event just occurred: failed -> powerLoss",
                          "dumpRegisters flag is enabled"));
  EXPECT_THAT(dumpsOfPollWith("0x0848"), ElementsAre("dumpRegisters flag is enabled", "block"));
}

TEST_F(RegisterDump, BetweenPollsAllDriversShareOneBlockEvenIfNobodySawIt) {
  supply(1);
  supply(2);
  startAndAwaitFirstPoll();
  wait(2);
  // Tracing is still off, yet this call uses up the block, so "late" is traced alone. The next
  // poll allows a new one.
  call("driver/doRegisterDump", "reason=unseen");
  traceLevels({2});
  call("agent/reactor/powerSupplyDriver/2/doRegisterDump", "reason=late");
  wait(1);
  call("agent/reactor/powerSupplyDriver/2/doRegisterDump", "reason=first");
  EXPECT_THAT(takeDumps(), ElementsAre("late", "first", "block"));
}

TEST_F(RegisterDump, AReadingThatCannotBeDecodedDoesNotSpoilThePoll) {
  supply(1, "inputVoltageEncoding=9");
  set("sim/1/STATUS_WORD", "0x0848");
  startTracing();
  wait(1);
  EXPECT_THAT(takeTrace(), Contains("PowerSupply1  END register dump"));
  EXPECT_EQ(get("driver/debugPrevState"), "powerLoss");
}

}  // namespace
}  // namespace Testing
