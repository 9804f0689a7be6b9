// Readings and commands: a raw PMBus word together with what is needed to convert it. Nothing is
// cached. Accessors and setters raise what the conversion raises, and a setter that raises leaves
// the word as it was.
#pragma once

#include "encoding/encoder_decoder.h"
#include "platform/environment/units.h"
#include "platform/hardware/registers.h"
#include "platform/vek/bounded.h"

namespace HalPmbusPowerSupply {

struct DutyCycleRange {
  static constexpr const char* name = "DutyCycle";
  static constexpr U8 min = 0;
  static constexpr U8 max = 100;
};

/// A fan's duty cycle in percent.
using DutyCycle = Vek::Bounded<DutyCycleRange>;

struct PmbusSensorStatus : Hal::Reg16 {
  U16 m = 0;
  U16 b = 0;
  U8 r = 0;
  U8 exponent = 0;
  PmbusEncoding encoding = PmbusEncoding::linear11;

  bool operator==(const PmbusSensorStatus&) const = default;

 protected:
  double decoded() const { return EncoderDecoder::pmbusDecode(value, encoding, exponent, m, b, r); }
  void encode(double number) {
    value = EncoderDecoder::pmbusEncode(number, encoding, exponent, m, b, r);
  }

  /// What people are shown: never negative, minus zero or not-a-number.
  template <class Quantity>
  static Quantity forDisplay(Quantity reading) {
    return reading.value() > 0.0 ? reading : Quantity();
  }
};

struct TempSensorStatus : PmbusSensorStatus {
  Units::Celsius temperature() const;
};

struct TemperatureLimitConfig : PmbusSensorStatus {
  void temperatureIs(const Units::Celsius& limit) { encode(limit.value()); }
};

struct FanSpeedSensorStatus : PmbusSensorStatus {
  /// Truncated. A speed that 16 bits cannot hold gives 0: a stopped fan may read slightly negative.
  U16 rpm() const;
};

struct FanSpeedConfig : PmbusSensorStatus {
  void dutyCycleIs(DutyCycle dutyCycle) { encode(dutyCycle.value()); }
};

struct PmbusVoltageSensorStatus : PmbusSensorStatus {
  Units::Volts volts() const { return Units::Volts(decoded()); }
  Units::Volts voltsUserDisplay() const { return forDisplay(volts()); }
};

struct PmbusCurrentSensorStatus : PmbusSensorStatus {
  /// The magnitude, whichever way the supply counts its current.
  Units::Amps amps() const;
  Units::Amps ampsUserDisplay() const { return forDisplay(amps()); }
};

struct PmbusPowerSensorStatus : PmbusSensorStatus {
  Units::Watts watts() const { return Units::Watts(decoded()); }
  Units::Watts wattsUserDisplay() const { return forDisplay(watts()); }
};

struct InputVoltageSensor : PmbusVoltageSensorStatus {};
struct InputCurrentSensor : PmbusCurrentSensorStatus {};
struct InputPowerSensor : PmbusPowerSensorStatus {};
struct OutputVoltageSensor : PmbusVoltageSensorStatus {};
struct OutputCurrentSensor : PmbusCurrentSensorStatus {};
struct OutputPowerSensor : PmbusPowerSensorStatus {};

/// The text form: "value=30,m=1,b=0,r=0,exponent=0,encoding=linear11".
Vek::String8 printSensorStatus(const PmbusSensorStatus& status);
std::optional<PmbusSensorStatus> parseSensorStatus(std::string_view text);

}  // namespace HalPmbusPowerSupply

/// A duty cycle out of range raises the same text, whether it is read or constructed.
template <>
inline HalPmbusPowerSupply::DutyCycle Vek::valueFromStrep(std::string_view text) {
  using HalPmbusPowerSupply::DutyCycle;
  if (const std::optional<DutyCycle> dutyCycle = Text<DutyCycle>::parse(text)) {
    return *dutyCycle;
  }
  refuseText<DutyCycle>(text);
}

template <std::derived_from<HalPmbusPowerSupply::PmbusSensorStatus> T>
struct Vek::Text<T> {
  static Vek::String8 print(const T& status) { return printSensorStatus(status); }
  static std::optional<T> parse(std::string_view text) {
    const auto fields = HalPmbusPowerSupply::parseSensorStatus(text);
    if (!fields) {
      return std::nullopt;
    }
    T status;
    static_cast<HalPmbusPowerSupply::PmbusSensorStatus&>(status) = *fields;
    return status;
  }
  static Vek::String8 expected() { return "of the form " + print(T()); }
};
