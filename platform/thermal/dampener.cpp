/*
 * Turns raw warning and fault bits into an answer that tells pending from active. No timer runs
 * here: time is looked at only during a call, so a pending bit turns active only when a later call
 * asks.
 */
#include "platform/thermal/dampener.h"

#include <algorithm>

#include "platform/generic/declare.h"

namespace Hardware::TempUtils {

bool WarningFaultDampener::observe(Bit& bit, bool set) const {
  if (!set) {
    bit.setSince.reset();
    return false;
  }
  // Seen first at 100 with `initTime_` at 130, a bit counts from 130; dampened for a duration of
  // 10, it is active from 140.
  bit.setSince = std::max(bit.setSince.value_or(Vek::now()), initTime_);
  return !bit.dampened || Vek::now() - *bit.setSince >= duration_;
}

WarningFaultDampener::Answer WarningFaultDampener::dampenWithWarnFaultStatus(bool warning,
                                                                             bool fault) {
  // Both bits are observed before either is answered for, so the warning's time runs on behind a
  // fault.
  const bool warningStands = observe(warning_, warning);
  const bool faultStands = observe(fault_, fault);
  if (fault) {
    return faultStands ? Answer::faultActive : Answer::faultPending;
  }
  if (warning) {
    return warningStands ? Answer::warnActive : Answer::warnPending;
  }
  return Answer::none;
}

namespace {

using D = WarningFaultDampener;

const auto declared =
    Vek::Declare<D>("Hardware::TempUtils::WarningFaultDampener")
        .attribute("dampeningDuration", &D::dampeningDuration, &D::dampeningDurationIs)
        .attribute("warnDampening", &D::warnDampening, &D::warnDampeningIs)
        .attribute("faultDampening", &D::faultDampening, &D::faultDampeningIs);

}  // namespace
}  // namespace Hardware::TempUtils
