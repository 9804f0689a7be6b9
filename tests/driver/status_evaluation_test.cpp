/*
 * Checks how the status registers read in a poll turn into trace lines, log messages, counters and
 * the verdict that the supply is faulty. Most tests work through poll, which fills the simulated
 * registers, waits for the driver to read them and returns the results as an Outcome. STATUS_WORD
 * acts as a directory: its summary bits decide which other registers are evaluated. The filters
 * and the temperature dampener remember earlier polls, so the order of polls within a test
 * matters. The last test replays one random history with and without tracing.
 */
#include <algorithm>
#include <map>
#include <random>

#include "tests/support/rig.h"

namespace Testing {
namespace {

using Registers = std::map<std::string, unsigned>;

// poll writes each register named here. One left out of the list would keep its bits from one poll
// to the next.
const Lines registerNames = {"WORD", "VOUT",  "IOUT",         "INPUT",    "TEMPERATURE",
                             "CML",  "OTHER", "MFR_SPECIFIC", "FANS_1_2", "FANS_3_4"};

struct Outcome {
  /// The evaluation's own trace lines, without their prefix.
  Lines trace;
  Lines log;
  // Judged by the output power being published as 0.
  bool faulty;
};

/// Polls lie 400 seconds apart, so that the log's rate limit hides no poll's messages.
class StatusEvaluation : public Rig {
 protected:
  // Only configures the supply, so a test can start the driver before or after this call.
  void slowSupply(const std::string& settings) {
    supply(1, "pollInterval=400 slotConfig/defaultPollInterval=400 " + settings);
  }

  void startWith(const std::string& settings) {
    slowSupply(settings);
    start();
    traceLevels({1});
  }

  /// One poll, with 0 in the status registers that are not named.
  Outcome poll(Registers registers) {
    // The map is a copy because operator[] inserts a 0 for a missing name, and the caller may use
    // its own map for further polls.
    for (const std::string& name : registerNames) {
      set("sim/1/STATUS_" + name, std::to_string(registers[name]));
    }
    // As long as the interval, so that it holds one poll.
    wait(400);
    Lines trace;
    for (const std::string& line : takeTrace()) {
      for (const std::string kind : {"WARNING: ", "FAULT: ", "Consecutive "}) {
        if (line.starts_with("PowerSupply1 " + kind)) {
          trace.push_back(line.substr(line.find(kind)));
        }
      }
    }
    return {trace, takeLog(), get("status/outputPower") == "0"};
  }

  /// One poll with bits in one register. The trace line of its summary bit is left out.
  Outcome pollWith(const std::string& name, unsigned summaryBit, unsigned bits) {
    Registers registers{{"WORD", summaryBit}};
    // For WORD itself this replaces the summary bit, which its table row gives as 0.
    registers[name] = bits;
    Outcome outcome = poll(registers);
    // STATUS_WORD is evaluated first, so the line of the summary bit stands at the front.
    if (summaryBit != 0 && !outcome.trace.empty()) {
      outcome.trace.erase(outcome.trace.begin());
    }
    return outcome;
  }

  /// The CML, VOUT, VIN and fan counters.
  std::string counters() {
    return get("record/consecutiveCmlFaults") + " " + get("record/consecutiveVoutFaults") + " " +
           get("record/consecutiveVinFaults") + " " + get("record/consecutiveFanWarnings");
  }
};

// Ends with a space because tests append further settings directly.
const std::string allFilters = "cmlFaultFilter=true voltageFaultFilter=true fanWarningFilter=true ";
const std::string fanFailure = "fan failure predicted.";

struct RegisterRules {
  std::string name;
  // The bit of STATUS_WORD that makes the driver look at the register. STATUS_WORD itself needs
  // none and has 0.
  unsigned summaryBit;
  // Bits that make the supply faulty when set alone. The others may still be traced or logged.
  unsigned faultMask;
  // The order of the lines when the tried bits are set together. A tried bit that is missing here
  // has no line.
  std::vector<unsigned> tracedBitsInOrder;
  // The log text after "Power supply 1 ". A bit without an entry must log nothing.
  std::map<unsigned, std::string> messageByBit{};
  unsigned bitsToTry = 0xff;
};

// The mask 0x9d of VOUT stands for bits 0, 2, 3, 4 and 7, so bits 5 and 6 are logged but do not
// fail the supply. INPUT has the mask 0: its bits are traced, and some logged, without a verdict.
// MFR_SPECIFIC has no row because its value is traced as one number.
const RegisterRules registerRules[] = {
    {"WORD", 0, 0x09b0, {15, 5, 14, 4, 13, 3, 2, 1, 9, 12, 10, 6, 7, 8, 11}, {}, 0xffff},
    {"VOUT",
     0x8000,
     0x9d,
     {0, 1, 2, 3, 4, 5, 6, 7},
     {{5, "output undervoltage detected (latest reading 12V)."},
      {6, "output overvoltage detected (latest reading 12V)."}}},
    {"IOUT",
     0x4000,
     0xde,
     {0, 1, 2, 3, 4, 5, 6, 7},
     {{0, "output overpower detected (latest reading 240W)."},
      {5, "output overcurrent detected (latest reading 20A)."}}},
    {"INPUT",
     0x2000,
     0,
     {0, 1, 2, 3, 4, 5, 6, 7},
     {{0, "input overpower detected (latest reading 270W)."},
      {1, "input overcurrent detected (latest reading 1.25A)."},
      {5, "input undervoltage detected (latest reading 230V)."},
      {6, "input overvoltage detected (latest reading 230V)."}}},
    {"TEMPERATURE", 0x0004, 0x10, {4, 5}, {}, 0x3f},  // The dampener has the other two.
    {"CML", 0x0002, 0xfb, {0, 1, 3, 4, 5, 6, 7}},
    {"OTHER", 0x0200, 0x3e, {1, 2, 3, 4, 5}},
    {"FANS_1_2",
     0x0400,
     0xc2,
     {2, 3, 1, 7, 6, 0, 4, 5},
     {{0, fanFailure}, {4, fanFailure}, {5, fanFailure}}},
    {"FANS_3_4", 0x0400, 0xc0, {3, 2, 7, 6, 4, 5}, {{4, fanFailure}, {5, fanFailure}}},
};

// Sets the bits one at a time to learn the verdict, message and trace line of each, then all
// together to learn the order of the lines.
TEST_F(StatusEvaluation, EachBitHasItsVerdictItsMessageAndItsPlaceInTheTrace) {
  startWith("fans=1,3");
  for (const RegisterRules& rules : registerRules) {
    SCOPED_TRACE(rules.name);
    unsigned faultMask = 0;
    std::map<std::string, unsigned> bitByLine;
    std::map<unsigned, std::string> messageByBit;
    // Ends after the highest bit to try: 0x3f gives bits 0 to 5, 0xffff bits 0 to 15.
    for (unsigned bit = 0; rules.bitsToTry >> bit != 0; ++bit) {
      const Outcome outcome = pollWith(rules.name, rules.summaryBit, 1U << bit);
      faultMask |= outcome.faulty ? 1U << bit : 0;
      for (const std::string& line : outcome.trace) {
        bitByLine[line] = bit;
      }
      for (const std::string& message : outcome.log) {
        messageByBit[bit] += message.substr(std::string_view("Power supply 1 ").size());
      }
    }
    std::vector<unsigned> order;
    for (const std::string& line : pollWith(rules.name, rules.summaryBit, rules.bitsToTry).trace) {
      // A line that no single bit produced makes at throw, so a line that arises only from a
      // combination fails the test.
      order.push_back(bitByLine.at(line));
    }
    EXPECT_EQ(faultMask, rules.faultMask);
    EXPECT_EQ(messageByBit, rules.messageByBit);
    EXPECT_EQ(order, rules.tracedBitsInOrder);
  }
}

TEST_F(StatusEvaluation, ARegisterIsEvaluatedInItsTurnAndOnlyWhenTheStatusWordPointsToIt) {
  // Listed in the order of evaluation. Either of two bits leads to VOUT, IOUT and INPUT, such as
  // 0x8000 or 0x0020 to VOUT. The manufacturer's 0x82 is traced in decimal, as 130.
  const std::vector<std::pair<unsigned, std::string>> linesBySummaryBits = {
      {0x8020, "FAULT: Output over voltage fault"},
      {0x4010, "FAULT: Output overcurrent fault"},
      {0x2008, "FAULT: Input overvoltage fault"},
      {0x0004, "WARNING: Undertemperature warning"},
      {0x0002, "FAULT: Memory fault"},
      {0x0200, "FAULT: Input A fuse fault"},
      {0x1000, "FAULT: Manufacturer-specific fault: 130"},
      {0x0400, "FAULT: Fan 4 fault"},
      {0x0400, "WARNING: Airflow warning"},
  };
  // These bits stay set through all polls, so STATUS_WORD alone decides which of them are seen.
  Registers registers = {{"VOUT", 0x80},         {"IOUT", 0x80},     {"INPUT", 0x80},
                         {"TEMPERATURE", 0x20},  {"CML", 0x10},      {"OTHER", 0x20},
                         {"MFR_SPECIFIC", 0x82}, {"FANS_1_2", 0x01}, {"FANS_3_4", 0x40}};
  startWith("fans=4");
  // Rounds 0 to 15 set a single bit, and round 16 sets them all to show the order.
  for (unsigned bit = 0; bit <= 16; ++bit) {
    const unsigned word = registers["WORD"] = bit < 16 ? 1U << bit : 0xffff;
    Lines expected;
    for (const auto& [summaryBits, line] : linesBySummaryBits) {
      if ((word & summaryBits) != 0) {
        expected.push_back(line);
      }
    }
    Lines trace = poll(registers).trace;
    std::erase_if(trace, [](const auto& line) { return Value(line, HasSubstr("(StatusWord)")); });
    EXPECT_EQ(trace, expected) << "STATUS_WORD " << word;
  }
}

TEST_F(StatusEvaluation, AnyManufacturerBitIsAFault) {
  startWith("");
  // Bit 12 is not in STATUS_WORD's own fault mask 0x09b0, so the verdict must come from the
  // manufacturer's register.
  EXPECT_TRUE(poll({{"WORD", 0x1000}, {"MFR_SPECIFIC", 0x01}}).faulty);
}

TEST_F(StatusEvaluation, ASupplyWithoutInputIsNotWarnedOfUndervoltage) {
  startWith("");
  // 0x2848 is the power loss word 0x0848 plus 0x2000, which points to INPUT. Of the bits there,
  // 0x20 for undervoltage is held back and 0x02 for overcurrent is still logged.
  const Outcome outcome = poll({{"WORD", 0x2848}, {"INPUT", 0x22}});
  EXPECT_THAT(outcome.trace, Not(Contains("WARNING: Input undervoltage warning")));
  EXPECT_THAT(outcome.log, ElementsAre(HasSubstr("input overcurrent")));
}

TEST_F(StatusEvaluation, AFilteredRegisterCountsOnlyBeyondItsOwnMaximum) {
  startWith(allFilters +
            "maxConsecutiveVoutFaults=1 maxConsecutiveVinFaults=2 maxConsecutiveFanWarnings=3 "
            "maxConsecutiveCmlFaults=4");
  // 0xa402 combines 0x8000, 0x2000, 0x0400 and 0x0002, which point to VOUT, INPUT, the fans and
  // CML. Their four summary lines are the wildcards in the trace below.
  const Registers trouble = {
      {"WORD", 0xa402}, {"VOUT", 0x40}, {"INPUT", 0x40}, {"CML", 0x10}, {"FANS_1_2", 0x20}};
  const Outcome first = poll(trouble);
  EXPECT_THAT(first.trace,
              ElementsAre(_, _, _, _, "Consecutive VOUT faults: 1", "Consecutive VIN faults: 1",
                          "Consecutive CML faults: 1", "Consecutive fan warnings: 1"));
  EXPECT_THAT(first.log, IsEmpty());
  // A message gets out once its counter exceeds its maximum: VOUT with 1 on the second poll, VIN
  // with 2 on the third, the fans with 3 on the fourth. CML with 4 follows on the fifth and is the
  // only one of them to make the supply faulty.
  EXPECT_THAT(poll(trouble).log, ElementsAre(HasSubstr("output overvoltage")));
  EXPECT_THAT(poll(trouble).log, ElementsAre(_, HasSubstr("input overvoltage")));
  const Outcome fourth = poll(trouble);
  EXPECT_THAT(fourth.log, ElementsAre(_, _, HasSubstr(fanFailure)));
  EXPECT_FALSE(fourth.faulty);
  EXPECT_TRUE(poll(trouble).faulty);
}

TEST_F(StatusEvaluation, EachFilterObeysItsOwnSwitch) {
  const std::pair<std::string, std::string> countersBySwitch[] = {
      {"cmlFaultFilter", "1 0 0 0"},
      {"voltageFaultFilter", "0 1 1 0"},
      {"fanWarningFilter", "0 0 0 1"},
  };
  start();
  for (const auto& [name, expected] : countersBySwitch) {
    slowSupply(name + "=true");
    // VOUT, INPUT and CML read 0 here: the summary bit is enough for their counters, while the fan
    // counter needs a bit in a fan register.
    poll({{"WORD", 0xa402}, {"FANS_1_2", 0x01}});
    EXPECT_EQ(counters(), expected) << name;
  }
}

TEST_F(StatusEvaluation, FiltersHoldBackNeitherTheStatusWordNorAFanFault) {
  startWith(allFilters + "maxConsecutiveVoutFaults=9 maxConsecutiveFanWarnings=9");
  EXPECT_TRUE(poll({{"WORD", 0x8020}}).faulty);
  // 0xa0 joins the filtered warning 0x20 with the fault 0x80, which counts at once.
  EXPECT_TRUE(poll({{"WORD", 0x0400}, {"FANS_1_2", 0xa0}}).faulty);
}

TEST_F(StatusEvaluation, CountersStartAfreshWhenTheirTroubleIsSeenToBeGone) {
  const Registers trouble = {{"WORD", 0xa402}, {"FANS_1_2", 0x01}};
  const auto countersAfter = [&](const Registers& registers) {
    poll(registers);
    return counters();
  };
  startWith(allFilters);
  EXPECT_EQ(countersAfter(trouble), "1 1 1 1");
  EXPECT_EQ(countersAfter({{"WORD", 0x0001}}), "0 0 0 1") << "the fans were not looked at";
  EXPECT_EQ(countersAfter(trouble), "1 1 1 2");
  EXPECT_EQ(countersAfter({{"WORD", 0xa402}}), "2 2 2 0");
  set("record/voltageFaultFilter", "false");
  // With their filter off, the two voltage counters stand still at 2.
  EXPECT_EQ(countersAfter(trouble), "3 2 2 1");
  // A status word of 0 clears all four, including the fan counter and those whose filter is off.
  EXPECT_EQ(countersAfter({}), "0 0 0 0");
}

TEST_F(StatusEvaluation, OverTemperatureCountsOnlyAfterItHasStoodWithoutABreak) {
  const Registers warm = {{"WORD", 0x0004}, {"TEMPERATURE", 0x40}};
  const Registers hot = {{"WORD", 0x0004}, {"TEMPERATURE", 0xc0}};
  startWith("");
  // At first sight the warning is only traced. Still standing 400 seconds later, it is logged, and
  // its trace line is not repeated.
  EXPECT_THAT(poll(warm),
              FieldsAre(ElementsAre(_, "WARNING: Overtemperature warning"), IsEmpty(), false));
  EXPECT_THAT(poll(warm), FieldsAre(SizeIs(1), ElementsAre(HasSubstr("overheating")), false));
  // The change from warm to hot starts a new period. So does a poll whose status word lacks
  // 0x0004, even though TEMPERATURE still reads 0xc0.
  for (const unsigned wordWithoutTemperature : {0U, 1U}) {
    EXPECT_THAT(poll(hot),
                FieldsAre(ElementsAre(_, "FAULT: Overtemperature fault"), IsEmpty(), false));
    poll({{"WORD", wordWithoutTemperature}, {"TEMPERATURE", 0xc0}});
  }
  EXPECT_FALSE(poll(hot).faulty);
  EXPECT_THAT(poll(hot), FieldsAre(SizeIs(1), IsEmpty(), true));
}

TEST_F(StatusEvaluation, TheOverheatMessageQuotesTheHottestSensorAsLastPublished) {
  const auto expectDetail = [&](const std::string& detail) {
    EXPECT_THAT(poll({{"WORD", 0x0004}, {"TEMPERATURE", 0x40}}).log,
                ElementsAre("Power supply 1 is overheating (" + detail + ")"));
  };
  startWith("tempSensors=1,2 overTempDampeningDuration=0");
  set("record/tempSensor/2/envStatus/temperature", "71.26");
  // The value was planted in the record, not in the simulated sensor, and is quoted with one
  // decimal.
  expectDetail("sensor 2 reads 71.3C");
  // Sensor 1 has to go first, as its reading would beat -inf.
  del("record/tempSensor/1");
  set("record/tempSensor/2/envStatus/temperature", "-inf");
  expectDetail("sensor 2 reading N/A");
  del("record/tempSensor/2");
  expectDetail("Temperature reading is not available for this model");
}

TEST_F(StatusEvaluation, EachOfTheTenWarningsNamesItsSlotOnceInFiveMinutes) {
  // Two bits each in VOUT and IOUT, four in INPUT and one each in TEMPERATURE and FANS_1_2 make
  // the ten warnings.
  const Registers warnings = {{"WORD", 0xe404}, {"VOUT", 0x60},        {"IOUT", 0x21},
                              {"INPUT", 0x63},  {"TEMPERATURE", 0x40}, {"FANS_1_2", 0x20}};
  supply(7, "overTempDampeningDuration=0");
  for (const auto& [name, bits] : warnings) {
    set("sim/7/STATUS_" + name, std::to_string(bits));
  }
  startAndAwaitFirstPoll();
  // Polls follow each other quickly here, so the rate limit is at work: the messages of the first
  // poll may return only in the last two seconds.
  for (const double seconds : {300, 2}) {
    wait(seconds);
    EXPECT_THAT(takeLog(), AllOf(SizeIs(10), Each(StartsWith("Power supply 7 "))));
  }
}

TEST_F(StatusEvaluation, TracingChangesNothingThatIsPublishedCountedOrLogged) {
  const auto history = [&] {
    slowSupply(allFilters +
               "fans=1,3 maxConsecutiveVoutFaults=1 maxConsecutiveCmlFaults=1 "
               "checkRegisterValidity=true");
    start();
    // The fixed seed gives both runs the same registers.
    std::mt19937 random(1);
    const auto sparseBits = [&](unsigned mask) {
      const auto some = random();
      // A bit must be set in both draws, which is so for about one in four.
      return static_cast<unsigned>(some & random() & mask);
    };
    Lines seen;
    for (int round = 0; round < 100; ++round) {
      Registers registers;
      for (const std::string& name : registerNames) {
        registers[name] = sparseBits(name == "WORD" ? 0xffff : 0xff);
      }
      set("sim/1/READ_TEMPERATURE_1", std::to_string(sparseBits(0x3ff)));
      std::ranges::copy(poll(registers).log, std::back_inserter(seen));
      seen.push_back(counters());
      for (const char* path :
           {"status/state", "status/outputPower", "record/fan/3/envStatus/hwStatus",
            "record/tempSensor/1/envStatus/temperature", "driver/invalidTemperatureCount/1"}) {
        seen.push_back(get(path));
      }
    }
    // The second run has to begin with a newly started driver, as the first did.
    stop();
    return seen;
  };
  const Lines untraced = history();
  // Guards against a history so uniform that comparing it would show little.
  EXPECT_THAT(untraced, IsSupersetOf({"ok", "failed"}));
  traceLevels({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(history(), untraced);
}

}  // namespace
}  // namespace Testing
