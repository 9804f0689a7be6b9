#include "encoding/readings.h"

#include <cmath>

#include "encoding/module.h"
#include "platform/generic/declare.h"

namespace HalPmbusPowerSupply {

Units::Celsius TempSensorStatus::temperature() const {
  VEK_TRACE(9, "-> TempSensorStatus: " << value);
  return Units::Celsius(decoded());
}

U16 FanSpeedSensorStatus::rpm() const {
  VEK_TRACE(9, "-> FanSpeedSensorStatus: " << value);
  const double speed = std::trunc(decoded());
  return speed >= 0 && speed <= std::numeric_limits<U16>::max() ? static_cast<U16>(speed) : U16{0};
}

Units::Amps PmbusCurrentSensorStatus::amps() const { return Units::Amps(std::fabs(decoded())); }

namespace {

/// Calls `visit(name, member)` for each of the six fields.
template <class Visit>
void forEachField(const Visit& visit) {
  visit("value", &PmbusSensorStatus::value);
  visit("m", &PmbusSensorStatus::m);
  visit("b", &PmbusSensorStatus::b);
  visit("r", &PmbusSensorStatus::r);
  visit("exponent", &PmbusSensorStatus::exponent);
  visit("encoding", &PmbusSensorStatus::encoding);
}

template <class T>
Vek::Declare<T> declare(const Vek::Name& name) {
  Vek::Declare<T> type("HalPmbusPowerSupply::" + name);
  forEachField([&](const char* field, auto member) { type.field(field, member); });
  if constexpr (std::derived_from<T, PmbusVoltageSensorStatus>) {
    type.attribute("volts", &T::volts).attribute("voltsUserDisplay", &T::voltsUserDisplay);
  }
  if constexpr (std::derived_from<T, PmbusCurrentSensorStatus>) {
    type.attribute("amps", &T::amps).attribute("ampsUserDisplay", &T::ampsUserDisplay);
  }
  if constexpr (std::derived_from<T, PmbusPowerSensorStatus>) {
    type.attribute("watts", &T::watts).attribute("wattsUserDisplay", &T::wattsUserDisplay);
  }
  return type;
}

const std::tuple declared{
    declare<PmbusSensorStatus>("PmbusSensorStatus"),
    declare<PmbusVoltageSensorStatus>("PmbusVoltageSensorStatus"),
    declare<PmbusCurrentSensorStatus>("PmbusCurrentSensorStatus"),
    declare<PmbusPowerSensorStatus>("PmbusPowerSensorStatus"),
    declare<TempSensorStatus>("TempSensorStatus")
        .attribute("temperature", &TempSensorStatus::temperature),
    declare<TemperatureLimitConfig>("TemperatureLimitConfig")
        .attribute("temperature", nullptr, &TemperatureLimitConfig::temperatureIs),
    declare<FanSpeedSensorStatus>("FanSpeedSensorStatus")
        .attribute("rpm", &FanSpeedSensorStatus::rpm),
    declare<FanSpeedConfig>("FanSpeedConfig")
        .attribute("dutyCycle", nullptr, &FanSpeedConfig::dutyCycleIs),
    declare<InputVoltageSensor>("InputVoltageSensor"),
    declare<InputCurrentSensor>("InputCurrentSensor"),
    declare<InputPowerSensor>("InputPowerSensor"),
    declare<OutputVoltageSensor>("OutputVoltageSensor"),
    declare<OutputCurrentSensor>("OutputCurrentSensor"),
    declare<OutputPowerSensor>("OutputPowerSensor"),
    Vek::Declare<DutyCycle>("HalPmbusPowerSupply::DutyCycle")
        .attribute("value", &DutyCycle::value, [](DutyCycle& self, DutyCycle to) { self = to; })
        .constant("min", DutyCycle::min)
        .constant("max", DutyCycle::max),
};

}  // namespace

Vek::String8 printSensorStatus(const PmbusSensorStatus& status) {
  std::vector<Vek::String8> fields;
  forEachField([&](const Vek::Name& name, auto member) {
    fields.push_back(name + "=" + Vek::valueToStrep(status.*member));
  });
  return Vek::join(fields, ",");
}

std::optional<PmbusSensorStatus> parseSensorStatus(std::string_view text) {
  const std::vector<std::string_view> pieces = Vek::split(text, ',');
  PmbusSensorStatus status;
  auto next = pieces.begin();
  bool complete = true;
  forEachField([&](const Vek::Name& name, auto member) {
    complete = complete && next != pieces.end() && next->starts_with(name + "=");
    if (complete) {
      using Field = std::decay_t<decltype(status.*member)>;
      status.*member = Vek::valueFromStrep<Field>((next++)->substr(name.size() + 1));
    }
  });
  return complete && next == pieces.end() ? std::optional(status) : std::nullopt;
}

}  // namespace HalPmbusPowerSupply
