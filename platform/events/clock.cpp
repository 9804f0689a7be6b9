/*
 * Makes a timer behave as a reactor on the clock: a deadline arms the loop's timer, and its expiry
 * is passed on as a change of `timeId`.
 */
#include "platform/events/clock.h"

#include "platform/generic/declare.h"

namespace Vek {

void Clock::NotifieeConst::timeMinIs(double deadline) {
  timeMin_ = deadline;
  if (delivering()) {
    timer_.deadlineIs(deadline);
  } else {
    // `timeMin_` is kept, so `onDeliveryChange` can arm the timer again with the same deadline.
    timer_.disarm();
  }
}

void Clock::NotifieeConst::expire() {
  // Cleared before `receive`, so that a deadline set within `onTime` is not overwritten.
  timeMin_ = infinity;
  receive({timeId});
}

const Ptr<ActivityManagerConfig>& activityManager() {
  // Created at the first call and shared by all callers.
  static const auto manager = make<ActivityManagerConfig>("activityManager");
  return manager;
}

namespace {

const auto declaredActivity =
    Declare<ActivityConfig>("Vek::ActivityConfig").constructor<Name>({"name"});

const auto declaredClock =
    Declare<Clock>("Vek::Clock").constructor<Name>({"name"}).attribute("time", &Clock::time);

}  // namespace
}  // namespace Vek
