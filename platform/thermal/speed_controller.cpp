#include "platform/thermal/speed_controller.h"

#include <algorithm>
#include <cmath>

namespace FanDriver {
namespace {

constexpr U8 fullSpeed = 100;
constexpr double stableBand = 3;

// The duty cycle moves in whole points, so chasing a smaller error would only make the fan hunt.
constexpr double deadBand = 1;

U8 wholePercent(double percent) {
  return static_cast<U8>(std::lround(std::clamp<double>(percent, 0, fullSpeed)));
}

}  // namespace

void SpeedControllerBase::doSetTargetFanSpeed(U8 percent) {
  target_ = std::min(percent, fullSpeed);
}

U8 SpeedControllerBase::pwmPercent() const {
  const double limit = std::max(compensationLimit_, 0);
  return wholePercent(target_ + std::clamp(correction_, -limit, limit));
}

// A reading is one command behind. Comparing it with the duty cycle that caused it, rather than
// with the target, keeps the same error from being corrected twice, which would overshoot.
void SpeedControllerBase::correct(double speed, U8 duty) {
  if (std::abs(target_ - speed) <= deadBand) {
    return;
  }
  const double limit = std::max(compensationLimit_, 0);
  const double shortfall = duty - speed;
  correction_ = std::clamp(correction_ + p() * (shortfall - correction_), -limit, limit);
}

void RpmSpeedControllerBase::handleRpm(const Units::Rpm& rpm) {
  const double share = fullSpeed * rpm.value() / maxRpm_.value();
  const bool measurable = std::isfinite(share);
  std::shift_right(history_.begin(), history_.end(), 1);
  history_.front() = measurable ? share : 0;
  readings_ = std::min(readings_ + 1, historySize);

  // The first reading is of a fan that this controller has not commanded yet.
  const std::optional<U8> cause = std::exchange(dutyInForce_, pwmPercent());
  if (cause && measurable) {
    correct(share, *cause);
  }
}

U8 RpmSpeedControllerBase::fanSpeed() const { return wholePercent(history_.front()); }

bool RpmSpeedControllerBase::speedStable() const {
  return readings_ == historySize && std::ranges::all_of(history_, [&](double speed) {
           return std::abs(speed - targetFanSpeed()) <= stableBand;
         });
}

}  // namespace FanDriver
