// The registers of the latest poll, as a block of trace lines. Readings are decoded inside the
// trace statements, so a dump costs nothing while its level is off and cannot raise while it is on.
#include "driver/driver.h"

namespace Korvane {
namespace {

// One row per status register. The value is copied when the table is built, and `shown` defaults
// to true so that only the row for fans 3 and 4 has to give a condition.
struct StatusLine {
  const char* label;
  U16 value;
  bool shown = true;
};

// A decoded reading with its raw word. `displayValue` is a function that the dump calls with the
// driver inside the trace statement; decoding it while building the table would spend the work
// even with tracing off. `unit` ends in an opening parenthesis, which the loop closes after the
// hex word.
struct ReadingLine {
  const char* label;
  DisplayValue displayValue;
  const char* unit;
  U16 word;
};

// Pads to four digits whatever the register's width, so a status byte of 5 prints as 0x0005.
Vek::String8 hex(U16 value) { return Vek::format("0x%04x", value); }

}  // namespace

// One flag for all drivers, not one for each: after one supply has dumped, the others stay silent
// while it is true.
bool registersAlreadyDumped = false;

// The reason is traced on every call, even when the dump itself is skipped.
void Driver::doRegisterDump(const Vek::String8& reason) {
  DRIVER_TRACE(2, reason);
  // The notifier is tested first, so a call without a device returns before the exchange and does
  // not use up the dump.
  if (!notifier() || std::exchange(registersAlreadyDumped, true)) {
    return;
  }
  const StatusLine statusLines[] = {
      {"  STATUS_WORD (0x79): ", baseStatus_.value},
      {"  STATUS_VOUT (0x7a): ", outputVoltageStatus_.value},
      {"  STATUS_IOUT (0x7b): ", outputCurrentStatus_.value},
      {"  STATUS_INPUT (0x7c): ", inputStatus_.value},
      {"  STATUS_TEMP (0x7d): ", temperatureStatus_.value},
      {"  STATUS_CML (0x7e): ", commsLogicMemStatus_.value},
      {"  STATUS_OTHER (0x7f): ", otherStatus_.value},
      {"  STATUS_FANS_1_2 (0x81): ", fanStatus_1_2_.value},
      {"  STATUS_FANS_3_4 (0x82): ", fanStatus_3_4_.value, hasFan3Or4()},
  };
  const ReadingLine readingLines[] = {
      {"  READ_VIN (0x88): ", inputVolts, " V (", inputVoltage_.value},
      {"  READ_IIN (0x89): ", inputAmps, " A (", inputCurrent_.value},
      {"  READ_PIN (0x97): ", inputWatts, " W (", inputPower_.value},
      {"  READ_VOUT (0x8b): ", outputVolts, " V (", outputVoltage_.value},
      {"  READ_IOUT (0x8c): ", outputAmps, " A (", outputCurrent_.value},
      {"  READ_POUT (0x96): ", outputWatts, " W (", outputPower_.value},
  };

  DRIVER_TRACE(2, " BEGIN register dump ");
  for (const StatusLine& line : statusLines) {
    if (line.shown) {
      DRIVER_TRACE(2, line.label << hex(line.value));
    }
  }
  for (const ReadingLine& line : readingLines) {
    DRIVER_TRACE(2, line.label << line.displayValue(*this) << line.unit << hex(line.word) << ")");
  }
  // Indexed by sensor id, so `tempSensorStatus_` needs an entry for every sensor that the device
  // iterates over.
  for (const auto& sensor : device().tempSensorIterator()) {
    const Psu::TempSensorStatus& reading = tempSensorStatus_[sensor.id()];
    DRIVER_TRACE(2, "  READ_TEMPERATURE_" << sensor.id() << ": " << reading.temperature() << " C ("
                                          << hex(reading.value) << ")");
  }
  DRIVER_TRACE(2, " END register dump");
}

}  // namespace Korvane
