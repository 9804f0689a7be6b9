// A reactor watches one entity, its notifier, and runs a callback when that changes. This base is
// all the machinery: registration, the delivery switch, the mark for deletion, held-back delivery,
// and the passing of these down to the reactors that one owns.
//
// An exception that leaves a callback is reported and goes no further. One raised while a reactor
// catches up with a new notifier goes to the caller of `notifierIs`.
#pragma once

#include <functional>
#include <vector>

#include "platform/vek/activity.h"
#include "platform/vek/entity.h"

namespace Vek {

class Reactor : public PtrInterface {
 public:
  ~Reactor() override;

  /// Points the reactor at `candidate` (one of the wrong type counts as empty), runs its callbacks
  /// once as if everything had changed, and registers. Does nothing for the present notifier.
  void notifierIs(const Ptr<const PtrInterface>& candidate);

  bool isRegisteredNotifiee() const { return registered_; }
  void isRegisteredNotifieeIs(bool on);

  /// Delivery starts off; whoever makes a reactor switches it on. Switching off unregisters, and
  /// switching on restores the registration.
  bool hasNotificationActive() const { return active_; }
  void hasNotificationActiveIs(bool on);

  /// Callbacks test the mark before they run a handler.
  bool vekMarkedForDeletion() const { return marked_; }
  void vekMarkedForDeletionIs(bool on) { marked_ = on; }
  /// Marks the reactor and those that it owns, and switches them off; or undoes that.
  void vekDoZombieReactors(bool on);

  /// A reactor with an activity gets its notifications on a later turn of the loop.
  Ptr<ActivityConfig> vekFwkActivity() const;
  void vekFwkActivityIs(const Ptr<ActivityConfig>& activity);
  ActivitySm* actsm() const { return actsm_.get(); }
  const ActivitySm* vekactsmConst() const { return actsm(); }
  void actsmIs(const Ptr<ActivitySm>& machine);

  /// Delivers the notifications that were held back.
  void handleNotification(ActivityConfig* activity);

 protected:
  /// What an owner passes down.
  enum class Cascade { delivery, mark, activity };
  using Visitor = std::function<void(Reactor&)>;

  Reactor() = default;

  const Entity* watched() const { return notifier_.get(); }
  bool delivering() const { return active_ && registered_ && notifier_; }

  /// What a constructor does: takes the activity and the notifier, and registers. No callback runs.
  void watch(const Ptr<const Entity>& notifier, const Ptr<ActivityConfig>& activity);

  /// The way in for a notification: delivered now, held back, or dropped while delivery is off.
  void receive(const Change& change);

  /// `candidate` if it is of the type that this reactor watches, else null.
  virtual const Entity* accept(const PtrInterface* candidate) const = 0;

  /// Calls the change callbacks that `change` concerns.
  virtual void onAttribute(const Change& /*change*/) {}
  virtual void onIsNondestructing() {}
  virtual void onZeroReferences() {}
  virtual void onNotificationException(const std::exception& exception);

  /// Visits the owned reactors that are to receive `cascade`, in the order in which they get it.
  virtual void forEachOwned(Cascade /*cascade*/, const Visitor& /*visit*/) {}

  /// Holds `change` back and answers true when the reactor has an activity.
  virtual bool vekOnAttribute(const Change& change);

  /// `delivering()` may have changed.
  virtual void onDeliveryChange() {}

  /// The reactor will not act on `former` again.
  virtual void onNotifierLeft(const Entity& /*former*/) {}

 private:
  friend class Entity;

  void pointAt(const Ptr<const Entity>& notifier);
  void dispatch(const Change& change);

  Ptr<const Entity> notifier_;
  Ptr<ActivitySm> actsm_;
  std::vector<Change> heldBack_;
  bool registered_ = false;
  bool registeredWhenSwitchedOff_ = false;
  bool active_ = false;
  bool marked_ = false;
};

/// The base of `T::NotifieeConst`, which adds the change callbacks of `T`. With `Base`, it narrows
/// the notifiee of a base class of `T`.
template <class T, class Base = Reactor>
class ReactorOn : public Base {
 public:
  using Notifier = const T;

  /// Null when the reactor watches nothing.
  const T* notifier() const { return static_cast<const T*>(this->watched()); }

 private:
  const Entity* accept(const PtrInterface* candidate) const override {
    return dynamic_cast<const T*>(candidate);
  }
};

/// `T::Notifiee`: a `T::NotifieeConst` that may also write to its notifier.
template <class NotifieeConst>
class Writing : public NotifieeConst {
 public:
  using Notifier = std::remove_const_t<typename NotifieeConst::Notifier>;

  Notifier* notifier() const { return const_cast<Notifier*>(NotifieeConst::notifier()); }
};

}  // namespace Vek
