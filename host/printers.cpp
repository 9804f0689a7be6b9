/*
 * Formats times, bus transfers and the state of the supplies as text. `statusTable` collects a row
 * of headings and one row from `rowOf` for each configured supply, then `alignColumn` pads every
 * column to its widest cell. Readings go through `cell`, which puts a dash or `fail` where a
 * sensor is not good. `columns` sets the number and order of the cells for all of these.
 */
#include "host/printers.h"

#include <algorithm>
#include <cmath>

#include "host/chassis.h"

namespace Host {
namespace {

using Environment::HwStatus;
using Vek::format;

struct Column {
  const char* heading;
  bool flushLeft = false;
};

// `rowOf` must list its cells in this order. `Row` takes its size from here, so a new column needs
// a cell there at the same place.
constexpr Column columns[] = {
    {"Slot"},  {"State", true}, {"In V"},  {"In A"},         {"In W"},
    {"Out V"}, {"Out A"},       {"Out W"}, {"Temp C", true}, {"Fans %", true},
};

using Row = std::array<std::string, std::size(columns)>;

/// A number only from a sensor that is good: a stale reading must not look like a fresh one.
template <class Sensor, class Quantity>
std::string cell(const Vek::Ptr<Sensor>& sensor, Quantity (Sensor::*reading)() const,
                 int decimals) {
  // A missing sensor and one of unknown health look alike. `fail` is left for any other status
  // that is not ok.
  if (!sensor || sensor->hwStatus() == HwStatus::unknown) {
    return "-";
  }
  return sensor->hwStatus() == HwStatus::ok ? format("%.*f", decimals, (*sensor.*reading)().value())
                                            : "fail";
}

template <class Components, class Reading>
std::string cells(const Components& components, Reading reading) {
  std::vector<std::string> texts;
  for (const auto& component : components) {
    texts.push_back(cell(component.envStatus(), reading, 0));
  }
  // One cell holds all components: a good fan at 60 and a failed one give "60 fail".
  return texts.empty() ? "none" : Vek::join(texts, " ");
}

Row rowOf(const Pmbus::PmbusDevice& record) {
  using namespace Environment::Power;
  const SupplyStatus& supply = *record.powerSupplyEnvStatus();
  const auto volts = [](const auto& rail) { return cell(rail, &VoltageRailStatus::voltage, 1); };
  const auto amps = [](const auto& sensor) {
    return cell(sensor, &CurrentSensorStatus::current, 2);
  };
  // Power has no health of its own; it is as fresh as the current.
  const auto watts = [](Units::Watts power, const auto& current) {
    // Shows a dash even when the current sensor has failed; the cell for the current is the one
    // that says `fail`.
    return current && current->hwStatus() == HwStatus::ok ? format("%.0f", power.value()) : "-";
  };
  return {
      std::to_string(record.slot()),
      stringValue(supply.state()),
      volts(supply.inputVoltageSensor()),
      amps(supply.inputCurrentSensor()),
      watts(supply.inputPower(), supply.inputCurrentSensor()),
      volts(supply.outputVoltageSensor()),
      amps(supply.outputCurrentSensor()),
      watts(supply.outputPower(), supply.outputCurrentSensor()),
      cells(record.tempSensorIterator(), &Environment::Temperature::TempSensorStatus::temperature),
      cells(record.fanIterator(), &Environment::Cooling::FanStatus::speed)};
}

void alignColumn(std::vector<Row>& rows, std::size_t index) {
  std::size_t width = 0;
  for (const Row& row : rows) {
    width = std::max(width, row[index].size());
  }
  for (Row& row : rows) {
    std::string& text = row[index];
    // Blanks at the end make the text flush left, blanks at the front flush right: in a width of
    // 5, "12.0" becomes " 12.0". The loop above found the greatest size, so the difference is
    // never negative.
    text.insert(columns[index].flushLeft ? text.size() : 0, width - text.size(), ' ');
  }
}

}  // namespace

std::string timeText(double seconds) {
  // Bus time comes in half milliseconds. Going by way of microseconds rounds every half up, where
  // printf would follow the last bit of a long sum.
  const double microseconds = std::round(seconds * 1e6);
  // 0.0025 seconds are 2500 microseconds; 2.5 rounds to 3, which prints as 0.003.
  return format("%.3f", std::round(microseconds / 1e3) / 1e3);
}

std::string transferText(U32 slot, const Hardware::OrimOp& operation, bool acknowledged) {
  const bool read = operation.opcode == Hardware::OrimOp::Opcode::read;
  // The cast makes the argument fit `%jx` whatever integer type the address has.
  const std::string text = format("%u %s 0x%04jx", slot, read ? "read" : "write",
                                  static_cast<std::uintmax_t>(operation.address));
  // Returns before the data, because a refused read has put nothing into the buffer.
  if (!acknowledged) {
    return text + " nack";
  }
  // Two digits a byte, zeros included: 0x1e prints as 0x1e for length 1 and as 0x001e for length
  // 2.
  const int digits = 2 * static_cast<int>(operation.length);
  return digits == 0 ? text : text + format(" 0x%0*x", digits, dataOf(operation));
}

std::string statusTable(const Pmbus::Config& config) {
  if (config.powerSupplies() == 0) {
    return "No power supplies are configured.\n";
  }
  // The headings are the first row, so they count towards the widths as well.
  std::vector<Row> rows(1);
  std::ranges::transform(columns, rows.front().begin(), &Column::heading);
  for (const Pmbus::PmbusDevice& record : config.powerSupplyIterator()) {
    rows.push_back(rowOf(record));
  }
  for (std::size_t index = 0; index < std::size(columns); ++index) {
    alignColumn(rows, index);
  }
  std::string table;
  for (const Row& row : rows) {
    const std::string line = Vek::join(row, "  ");
    // Drops the padding after the last cell. For a line of blanks alone the search gives `npos`,
    // and adding 1 wraps to 0, an empty line.
    table += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return table;
}

}  // namespace Host
