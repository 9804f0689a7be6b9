// The event loop's time as an entity, so that a timer can be a reactor like any other.
#pragma once

#include "platform/vek/event_loop.h"
#include "platform/vek/reactor.h"

namespace Vek {

class Clock final : public Entity {
 public:
  class NotifieeConst;
  static constexpr AttributeId timeId = firstDerivedId;

  using Entity::Entity;

  double time() const { return now(); }
};

class Clock::NotifieeConst : public ReactorOn<Clock> {
 public:
  /// `onTime` runs once, from the loop, when the clock has reached `deadline`; infinity disarms. A
  /// deadline that passes while delivery is off fires when delivery is back.
  void timeMinIs(double deadline);
  bool armed() const { return timeMin_ < infinity; }

  virtual void onTime() {}

 private:
  void onAttribute(const Change& /*change*/) final { onTime(); }
  void onDeliveryChange() final { timeMinIs(timeMin_); }
  void expire();

  double timeMin_ = infinity;
  Timer timer_{[this] { expire(); }};
};

class ActivityManagerConfig final : public Entity {
 public:
  using Entity::Entity;

  const Ptr<const Clock>& clock() const { return clock_; }

 private:
  Ptr<const Clock> clock_ = make<Clock>("clock");
};

const Ptr<ActivityManagerConfig>& activityManager();

}  // namespace Vek
