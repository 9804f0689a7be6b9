/*
 * Checks how raw PMBus words become physical values and back, using the reading, command and
 * status register types without a bus. Most readings are built straight from a word, while other
 * objects are created by type name in an ObjectTree, where values travel as text. The expected
 * numbers follow from the bits of each word, so a changed rule for rounding, clamping or refusing
 * shows up here.
 */
#include <cmath>

#include "encoding/readings.h"
#include "encoding/status_registers.h"
#include "platform/generic/object_tree.h"
#include "tests/support/recorder.h"

namespace Testing {
namespace {

using namespace HalPmbusPowerSupply;

template <class T>
T holding(U16 word, PmbusEncoding encoding = PmbusEncoding::linear11) {
  T reading;
  reading.value = word;
  reading.encoding = encoding;
  return reading;
}

TEST(Readings, DisplayValuesAreNeverNegativeOrNotANumber) {
  constexpr U16 minusOne = 0x07FF;
  EXPECT_EQ(holding<InputVoltageSensor>(minusOne).volts().value(), -1);
  EXPECT_EQ(holding<InputVoltageSensor>(minusOne).voltsUserDisplay().value(), 0);
  EXPECT_EQ(holding<OutputPowerSensor>(minusOne).wattsUserDisplay().value(), 0);
  // Unlike volts and watts, which are raised to 0, a current is displayed by its magnitude: -1 A
  // becomes 1.
  EXPECT_EQ(holding<OutputCurrentSensor>(minusOne).ampsUserDisplay().value(), 1);

  const auto zeroOverZero = holding<InputCurrentSensor>(0, PmbusEncoding::direct);
  EXPECT_TRUE(std::isnan(zeroOverZero.amps().value()));
  EXPECT_EQ(zeroOverZero.ampsUserDisplay().value(), 0);
}

TEST(Readings, ASpeedThatDoesNotFitIsZero) {
  // The top five bits are a signed exponent, the low eleven a signed mantissa: 0xF807 is 7 * 2^-1
  // = 3.5, cut to 3. 1023 * 64 still fits sixteen bits, but 513 * 128 = 65664 does not, and has to
  // give 0 instead of wrapping to 128.
  const std::pair<U16, U16> cases[] = {
      {0xF807, 3},      // 3.5
      {0x07FE, 0},      // -2
      {0x33FF, 65472},  // 1023 * 64
      {0x3A01, 0},      // 513 * 128
  };
  for (const auto& [word, rpm] : cases) {
    EXPECT_EQ(holding<FanSpeedSensorStatus>(word).rpm(), rpm) << word;
  }
  EXPECT_EQ(holding<FanSpeedSensorStatus>(1, PmbusEncoding::direct).rpm(), 0);  // Infinity.
}

TEST(Commands, AFailedEncodingKeepsTheWord) {
  TemperatureLimitConfig limit;
  limit.temperatureIs(Units::Celsius(85));
  // The exponent is refused as 248, and the word 0x55, left from 85 degrees, has to survive the
  // failed call.
  limit.exponent = 0xF8;
  EXPECT_THAT([&] { limit.temperatureIs(Units::Celsius(1)); },
              raises<Vek::RangeException>(HasSubstr("Exponent 248")));
  EXPECT_EQ(limit.value, 0x0055);
}

TEST(Commands, DutyCycleEndsAtOneHundred) {
  FanSpeedConfig command;
  command.dutyCycleIs(DutyCycle(100));
  EXPECT_EQ(command.value, 0x0064);

  const auto refused = raises<Vek::RangeException>(
      "DutyCycle::value < DutyCycle::min or > DutyCycle::max not allowed");
  EXPECT_THAT([] { return DutyCycle(101); }, refused);
  // Cut to eight bits, 256 would be 0, so the range has to be checked on the full number.
  EXPECT_THAT([] { return Vek::valueFromStrep<DutyCycle>("256"); }, refused);
  EXPECT_THROW(Vek::valueFromStrep<DutyCycle>("1.5"), Vek::RangeException);
}

TEST(Readings, TextFormCarriesAllSixFields) {
  const std::string text = "value=1,m=2,b=3,r=4,exponent=5,encoding=direct";
  auto reading = Vek::valueFromStrep<TempSensorStatus>(text);
  EXPECT_EQ(Vek::valueToStrep(reading), text);
  EXPECT_THROW(Vek::valueFromStrep<TempSensorStatus>("value=1,m=2"), Vek::RangeException);

  const TempSensorStatus before = reading;
  reading.encoding = PmbusEncoding::direct16;
  EXPECT_NE(reading, before);
}

TEST(Readings, TheBaseTypesCanBeMadeByName) {
  Vek::ObjectTree tree;
  for (const auto& [kind, attribute] :
       {std::pair("", "value"), {"Voltage", "value"}, {"Current", "amps"}, {"Power", "watts"}}) {
    tree.rootIs("r",
                tree.create(Vek::format("HalPmbusPowerSupply::Pmbus%sSensorStatus", kind), {}));
    tree.set("r/value", "7");
    EXPECT_EQ(tree.get(std::string("r/") + attribute), "7") << kind;
  }
}

TEST(StatusRegisters, NamedBitsAreReadAndWrittenOneByOne) {
  Vek::ObjectTree tree;
  tree.rootIs("fans", tree.create("HalPmbusPowerSupply::StatusFans_1_2", {}));
  tree.set("fans/value", "0x01");
  tree.set("fans/fan1Fault", "true");
  // Setting a set bit again must neither toggle it nor add it twice: 0x80 + 0x01 stays 129.
  // Clearing it leaves the 1 written before.
  tree.set("fans/fan1Fault", "true");
  EXPECT_EQ(tree.get("fans"), "129");
  EXPECT_EQ(tree.get("fans/fan2Fault"), "false");
  tree.set("fans/fan1Fault", "false");
  EXPECT_EQ(tree.get("fans"), "1");
}

}  // namespace
}  // namespace Testing
