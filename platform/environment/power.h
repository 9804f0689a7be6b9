// What is published of a power supply: its state, its power, and its four electrical sensors.
#pragma once

#include "platform/environment/hw_status.h"
#include "platform/environment/units.h"

namespace Environment::Power {

// Health and voltage are set separately, and neither setter touches the other, so a failed rail
// keeps its last voltage until a new one is written.
class VoltageRailStatus final : public HealthStatus {
 public:
  using HealthStatus::HealthStatus;

  Units::Volts voltage() const { return voltage_; }
  void voltageIs(Units::Volts value) { voltage_ = value; }

 private:
  Units::Volts voltage_;
};

class CurrentSensorStatus final : public HealthStatus {
 public:
  using HealthStatus::HealthStatus;

  Units::Amps current() const { return current_; }
  void currentIs(Units::Amps value) { current_ = value; }

 private:
  Units::Amps current_;
};

class SupplyStatus final : public Vek::Entity {
 public:
  // The order must match `names` in the `Text` specialisation at the end of the header; a new
  // state needs its name at the same position.
  enum class State : U8 { unknown, powerLoss, failed, ok };

  using Entity::Entity;

  State state() const { return state_; }
  void stateIs(State value) { state_ = value; }
  Units::Watts inputPower() const { return inputPower_; }
  void inputPowerIs(Units::Watts value) { inputPower_ = value; }
  Units::Watts outputPower() const { return outputPower_; }
  void outputPowerIs(Units::Watts value) { outputPower_ = value; }

  // A new status has all four sensors.
  const Vek::Ptr<VoltageRailStatus>& inputVoltageSensor() const { return inputVoltageSensor_; }
  // Replaces the sensor object rather than its readings. Whoever still holds the former pointer
  // keeps seeing the former sensor, which this supply no longer refers to.
  void inputVoltageSensorIs(const Vek::Ptr<VoltageRailStatus>& to) { inputVoltageSensor_ = to; }
  const Vek::Ptr<CurrentSensorStatus>& inputCurrentSensor() const { return inputCurrentSensor_; }
  void inputCurrentSensorIs(const Vek::Ptr<CurrentSensorStatus>& to) { inputCurrentSensor_ = to; }
  const Vek::Ptr<VoltageRailStatus>& outputVoltageSensor() const { return outputVoltageSensor_; }
  void outputVoltageSensorIs(const Vek::Ptr<VoltageRailStatus>& to) { outputVoltageSensor_ = to; }
  const Vek::Ptr<CurrentSensorStatus>& outputCurrentSensor() const { return outputCurrentSensor_; }
  void outputCurrentSensorIs(const Vek::Ptr<CurrentSensorStatus>& to) { outputCurrentSensor_ = to; }

 private:
  State state_ = State::unknown;
  // Both powers start at 0 W while the state is `unknown`, so a zero is a measurement only after
  // something has been published.
  Units::Watts inputPower_;
  Units::Watts outputPower_;
  // `name()` can be used here because the `Entity` base is constructed before the members. All
  // four sensors get the supply's own name, so they are told apart by the attribute that holds
  // them, not by name.
  Vek::Ptr<VoltageRailStatus> inputVoltageSensor_ = Vek::make<VoltageRailStatus>(name());
  Vek::Ptr<CurrentSensorStatus> inputCurrentSensor_ = Vek::make<CurrentSensorStatus>(name());
  Vek::Ptr<VoltageRailStatus> outputVoltageSensor_ = Vek::make<VoltageRailStatus>(name());
  Vek::Ptr<CurrentSensorStatus> outputCurrentSensor_ = Vek::make<CurrentSensorStatus>(name());
};

Vek::String8 stringValue(SupplyStatus::State state);

}  // namespace Environment::Power

// Stands outside the namespace above because a specialisation of `Vek::Text` has to be declared in
// a namespace that encloses the template.
template <>
struct Vek::Text<Environment::Power::SupplyStatus::State>
    : EnumText<Environment::Power::SupplyStatus::State> {
  static constexpr std::string_view names[] = {"unknown", "powerLoss", "failed", "ok"};
};
