/*
 * Carries a change from an entity to a callback. `receive` drops it while delivery is off, lets
 * `vekOnAttribute` hold it back when there is an activity, and otherwise dispatches it at once;
 * `handleNotification` later dispatches what was held. The notifier, the registration and the
 * delivery switch are set separately, and `receive` needs all three. Switch, mark and activity
 * pass down through `forEachOwned`.
 */
#include "platform/vek/reactor.h"

#include <algorithm>

#include "platform/vek/event_loop.h"

namespace Vek {

Reactor::~Reactor() {
  if (registered_ && notifier_) {
    notifier_->remove(*this);
  }
  if (actsm_) {
    actsm_->withdraw(*this);
  }
}

void Reactor::watch(const Ptr<const Entity>& notifier, const Ptr<ActivityConfig>& activity) {
  actsmIs(vekActivitySmFor(activity));
  pointAt(notifier);
  isRegisteredNotifieeIs(true);
}

void Reactor::notifierIs(const Ptr<const PtrInterface>& candidate) {
  const Ptr<const Entity> notifier = accept(candidate.get());
  if (notifier == notifier_) {
    return;
  }
  pointAt(notifier);
  if (notifier) {
    onAttribute(Change{});
  }
  isRegisteredNotifieeIs(true);
}

void Reactor::pointAt(const Ptr<const Entity>& notifier) {
  const bool registered = registered_;
  // Must come before the exchange, because unregistering acts on the current `notifier_`. Held
  // changes are then dropped, since they speak of the former entity.
  isRegisteredNotifieeIs(false);
  heldBack_.clear();
  const Ptr<const Entity> former = std::exchange(notifier_, notifier);
  isRegisteredNotifieeIs(registered);
  if (former) {
    onNotifierLeft(*former);
  }
}

void Reactor::isRegisteredNotifieeIs(bool on) {
  if (std::exchange(registered_, on) == on || !notifier_) {
    return;
  }
  if (on) {
    notifier_->add(*this);
  } else {
    notifier_->remove(*this);
  }
  onDeliveryChange();
}

void Reactor::hasNotificationActiveIs(bool on) {
  if (std::exchange(active_, on) == on) {
    return;
  }
  if (!on) {
    // A reactor that was unregistered at this moment is not registered by switching it on again.
    registeredWhenSwitchedOff_ = registered_;
  }
  if (registeredWhenSwitchedOff_) {
    isRegisteredNotifieeIs(on);
  }
  onDeliveryChange();
  forEachOwned(Cascade::delivery, [on](Reactor& owned) { owned.hasNotificationActiveIs(on); });
}

void Reactor::vekDoZombieReactors(bool on) {
  if (marked_ == on) {
    return;
  }
  if (notifier_) {
    hasNotificationActiveIs(!on);
  }
  forEachOwned(Cascade::mark, [on](Reactor& owned) { owned.vekDoZombieReactors(on); });
  vekMarkedForDeletionIs(on);
}

Ptr<ActivityConfig> Reactor::vekFwkActivity() const {
  return actsm_ ? actsm_->activity() : nullptr;
}

void Reactor::vekFwkActivityIs(const Ptr<ActivityConfig>& activity) {
  if (activity == vekFwkActivity()) {
    return;
  }
  actsmIs(vekActivitySmFor(activity));
  forEachOwned(Cascade::activity, [&](Reactor& owned) { owned.vekFwkActivityIs(activity); });
}

void Reactor::actsmIs(const Ptr<ActivitySm>& machine) {
  if (machine == actsm_) {
    return;
  }
  if (actsm_) {
    actsm_->withdraw(*this);
  }
  actsm_ = machine;
  // What the former activity held back must not be lost with it.
  for (const Change& change : std::exchange(heldBack_, {})) {
    // `actsm_` is the new machine by now: with delivery on, the change is held back again for it,
    // or dispatched at once if there is none.
    receive(change);
  }
}

void Reactor::receive(const Change& change) {
  if (delivering() && !vekOnAttribute(change)) {
    dispatch(change);
  }
}

bool Reactor::vekOnAttribute(const Change& change) {
  if (!actsm_) {
    return false;
  }
  // Keeps one change per attribute: keys 3 and 5 of the same attribute merge into one change
  // without a key, while key 3 twice stays key 3.
  const auto earlier = std::ranges::find(heldBack_, change.attribute, &Change::attribute);
  if (earlier == heldBack_.end()) {
    heldBack_.push_back(change);
  } else if (earlier->key != change.key) {
    earlier->key = {};  // Changes of several entries become one of the whole collection.
  }
  actsm_->redispatch(*this);
  return true;
}

void Reactor::handleNotification(ActivityConfig* /*activity*/) {
  const Ptr<Reactor> keepAlive(this);
  for (const Change& change : std::exchange(heldBack_, {})) {
    // Tested for each change, because an earlier callback may have switched delivery off. Changes
    // that arrive meanwhile go into the emptied list, not into this walk.
    if (delivering()) {
      dispatch(change);
    }
  }
}

void Reactor::dispatch(const Change& change) {
  // The callback may release the last outside reference, and the handler below still uses this
  // object.
  const Ptr<Reactor> keepAlive(this);
  try {
    switch (change.attribute) {
      case Entity::isNondestructingId:
        return onIsNondestructing();
      case Entity::zeroReferencesId:
        return onZeroReferences();
      default:
        return onAttribute(change);
    }
  } catch (const std::exception& exception) {
    onNotificationException(exception);
  }
}

void Reactor::onNotificationException(const std::exception& exception) {
  EventLoop::current().report(exception);
}

}  // namespace Vek
