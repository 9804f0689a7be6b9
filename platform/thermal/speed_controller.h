// Closed-loop fan control. The duty cycle is the target plus a correction, learnt from how far the
// fan falls short of what it is told. Every percentage stays within 0 to 100, whatever the reading
// and the maximum speed.
#pragma once

#include <array>

#include "platform/environment/units.h"
#include "platform/vek/reactor.h"

namespace FanDriver {

class SpeedControllerBase : public Vek::Entity {
 public:
  using Entity::Entity;

  /// The proportional gain: the share of an error that one reading corrects.
  virtual double p() const { return p_; }
  void pIs(double gain) { p_ = gain; }

  /// The largest correction, in percentage points.
  int compensationLimit() const { return compensationLimit_; }
  void compensationLimitIs(int points) { compensationLimit_ = points; }

  /// Percent of the maximum speed.
  U8 targetFanSpeed() const { return target_; }
  void doSetTargetFanSpeed(U8 percent);

  /// The duty cycle to command next.
  U8 pwmPercent() const;

 protected:
  /// Takes the speed, in percent, that was measured while `duty` was in force.
  void correct(double speed, U8 duty);

 private:
  double p_ = 0.5;
  double correction_ = 0;
  int compensationLimit_ = 0;
  U8 target_ = 0;
};

/// A controller whose readings are revolutions per minute.
class RpmSpeedControllerBase : public SpeedControllerBase {
 public:
  RpmSpeedControllerBase(Vek::Name name, Units::Rpm maxRpm)
      : SpeedControllerBase(std::move(name)), maxRpm_(maxRpm) {}

  Units::Rpm maxRpm() const { return maxRpm_; }

  /// Takes the reading of a cycle that read the speed and then commanded `pwmPercent()`.
  void handleRpm(const Units::Rpm& rpm);

  /// The latest reading as a percentage of the maximum.
  U8 fanSpeed() const;

  /// The last ten readings all lie within three points of the target.
  bool speedStable() const;

 private:
  static constexpr std::size_t historySize = 10;

  Units::Rpm maxRpm_;
  std::array<double, historySize> history_{};  // Percent, the newest first.
  std::size_t readings_ = 0;
  std::optional<U8> dutyInForce_;
};

}  // namespace FanDriver
