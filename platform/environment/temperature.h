// A temperature sensor's configured thresholds and its published status.
#pragma once

#include "platform/environment/hw_status.h"
#include "platform/environment/units.h"

namespace Environment::Temperature {

/// Degrees Celsius. A critical threshold of minus infinity means that there are no limits.
class TempSensorConfig final : public Vek::Entity {
 public:
  using Entity::Entity;

  double warningThreshold() const { return warningThreshold_; }
  // Neither setter compares the two thresholds, so their order is up to the caller.
  void warningThresholdIs(double value) { warningThreshold_ = value; }
  double criticalThreshold() const { return criticalThreshold_; }
  void criticalThresholdIs(double value) { criticalThreshold_ = value; }

 private:
  // Both start at minus infinity, so a new sensor has no limits until its critical threshold is
  // set.
  double warningThreshold_ = -Vek::infinity;
  double criticalThreshold_ = -Vek::infinity;
};

class TempSensorStatus final : public HealthStatus {
 public:
  using HealthStatus::HealthStatus;

  Units::Celsius temperature() const { return temperature_; }
  // Does not raise the maximum; the publisher compares and writes `maxTemperature` and
  // `maxTemperatureTime` itself.
  void temperatureIs(Units::Celsius value) { temperature_ = value; }
  Units::Celsius maxTemperature() const { return maxTemperature_; }
  void maxTemperatureIs(Units::Celsius value) { maxTemperature_ = value; }
  double maxTemperatureTime() const { return maxTemperatureTime_; }
  void maxTemperatureTimeIs(double value) { maxTemperatureTime_ = value; }

 private:
  Units::Celsius temperature_;
  // Lies below every real reading, so the first one compared with it becomes the maximum, even at
  // -40 degrees.
  Units::Celsius maxTemperature_{-Vek::infinity};
  double maxTemperatureTime_ = 0;
};

}  // namespace Environment::Temperature
