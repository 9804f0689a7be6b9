// Keeps a brief over-temperature from counting. The warning and the fault bit are each timed from
// the call that first saw them set, and start afresh once seen clear.
#pragma once

#include <optional>

#include "platform/vek/entity.h"

namespace Hardware::TempUtils {

class WarningFaultDampener final : public Vek::Entity {
 public:
  enum class Answer : U8 { none, warnPending, faultPending, warnActive, faultActive };

  using Entity::Entity;

  double dampeningDuration() const { return duration_; }
  void dampeningDurationIs(double seconds) { duration_ = seconds; }

  // A bit that is not dampened is active at once.
  bool warnDampening() const { return warning_.dampened; }
  void warnDampeningIs(bool on) { warning_.dampened = on; }
  bool faultDampening() const { return fault_.dampened; }
  void faultDampeningIs(bool on) { fault_.dampened = on; }

  /// No bit counts as having stood before `time`.
  void initTime(double time) { initTime_ = time; }

  /// About the fault bit when that is set, else about the warning bit.
  Answer dampenWithWarnFaultStatus(bool warning, bool fault);

 private:
  struct Bit {
    bool dampened = false;
    std::optional<double> setSince;
  };

  /// Records the bit's present value and tells whether it has stood long enough.
  bool observe(Bit& bit, bool set) const;

  double duration_ = 0;
  double initTime_ = 0;
  Bit warning_;
  Bit fault_;
};

}  // namespace Hardware::TempUtils
