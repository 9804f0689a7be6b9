// The speed that the cooling system asks of a fan, and what is published of that fan.
#pragma once

#include "platform/environment/hw_status.h"
#include "platform/vek/bounded.h"
#include "platform/vek/reactor.h"

namespace Environment {

// The limits and the name that `Vek::Bounded` takes as its parameter to make `FanSpeed`.
struct FanSpeedRange {
  static constexpr const char* name = "FanSpeed";
  static constexpr double min = 0;
  static constexpr double max = 100;
};

/// Percent of a fan's maximum speed.
using FanSpeed = Vek::Bounded<FanSpeedRange>;

namespace Cooling {

class FanConfig final : public Vek::Entity {
 public:
  class NotifieeConst;
  static constexpr Vek::AttributeId speedId = firstDerivedId;

  using Entity::Entity;

  FanSpeed speed() const { return speed_; }
  // Passes `speedId` along with the value so that a change can be reported to reactors as this
  // attribute's.
  void speedIs(FanSpeed value) { store(speed_, value, speedId); }

 private:
  FanSpeed speed_;
};

class FanConfig::NotifieeConst : public Vek::ReactorOn<FanConfig> {
 public:
  virtual void onSpeed() {}

 private:
  // The change is not examined because speed is the one attribute this class adds. A second one
  // would need a test of the attribute id here, or `onSpeed` would run for both.
  void onAttribute(const Vek::Change& /*change*/) final { onSpeed(); }
};

// The setters assign without notifying, so a reader has to poll. `speedStable` starts false, and a
// speed written here does not reset it.
class FanStatus final : public HealthStatus {
 public:
  using HealthStatus::HealthStatus;

  FanSpeed speed() const { return speed_; }
  void speedIs(FanSpeed value) { speed_ = value; }
  bool speedStable() const { return speedStable_; }
  void speedStableIs(bool value) { speedStable_ = value; }
  bool fanSpeedOverriddenByHardware() const { return fanSpeedOverriddenByHardware_; }
  void fanSpeedOverriddenByHardwareIs(bool value) { fanSpeedOverriddenByHardware_ = value; }

 private:
  FanSpeed speed_;
  bool speedStable_ = false;
  bool fanSpeedOverriddenByHardware_ = false;
};

}  // namespace Cooling
}  // namespace Environment
