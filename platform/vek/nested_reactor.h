// Reactors that belong to another reactor and run its handlers, and the attribute that holds one.
// An owner detaches a nested reactor when it lets go of it, so one that somebody else still holds
// can never reach an owner that is gone.
#pragma once

#include "platform/vek/reactor.h"

namespace Vek {

template <class Base, class Owner>
class NestedReactor : public Base {
 public:
  using NotifierPtr = Ptr<typename Base::Notifier>;

  NestedReactor(const Ptr<ActivityConfig>& activity, const NotifierPtr& notifier, Owner* owner)
      : owner_(owner) {
    this->watch(notifier, activity);
  }

  /// The name of what it watches.
  const Name& name() const override {
    return this->notifier() ? this->notifier()->name() : Base::name();
  }

  /// Null once the reactor is detached.
  Owner* owner() const { return owner_; }

  virtual void ownerIs(Owner* owner) {
    const Owner* const former = std::exchange(owner_, owner);
    if (former && former != owner && this->notifier()) {
      this->onNotifierLeft(*this->notifier());
    }
  }

 protected:
  /// Runs a handler of the owner, unless this reactor is marked for deletion or detached.
  template <class... A>
  void deliver(std::type_identity_t<void (Owner::*)(const A&...)> handler, const A&... arguments) {
    if (owner_ && !this->vekMarkedForDeletion()) {
      const Ptr<Owner> keepAlive(owner_);
      (owner_->*handler)(arguments...);
    }
  }

 private:
  Owner* owner_;
};

/// Makes a nested reactor in its owner's activity, switched on.
template <class R, class Owner, class... Key>
Ptr<R> makeNested(Owner& owner, const typename R::NotifierPtr& notifier, const Key&... key) {
  Ptr<R> reactor = make<R>(owner.vekFwkActivity(), notifier, key..., &owner);
  reactor->hasNotificationActiveIs(true);
  return reactor;
}

/// Points a nested reactor at `notifier`, or has `makeNew` make one when there is none. Either way
/// it then takes its owner's mark. Nothing happens to one that watches `notifier` already.
template <class R, class MakeNew>
void pointOrMake(const Reactor& owner, Ptr<R> reactor, const typename R::NotifierPtr& notifier,
                 const MakeNew& makeNew) {
  if (!reactor) {
    reactor = makeNew();
  } else if (reactor->notifier() == notifier.get()) {
    return;
  }
  reactor->notifierIs(notifier);
  reactor->vekDoZombieReactors(owner.vekMarkedForDeletion());
}

/// What a nested reactor watches; empty when there is no reactor.
template <class R>
typename R::NotifierPtr notifierOf(const Ptr<R>& reactor) {
  return reactor ? reactor->notifier() : nullptr;
}

/// Ends the service of a nested reactor that its owner has removed, and returns what it watched.
template <class R>
typename R::NotifierPtr retire(const Ptr<R>& reactor) {
  if (reactor) {
    reactor->vekDoZombieReactors(true);
    reactor->ownerIs(nullptr);
    reactor->hasNotificationActiveIs(false);
  }
  return notifierOf(reactor);
}

/// An attribute that owns one nested reactor, or none.
template <class R>
class OwnedReactor {
 public:
  using NotifierPtr = typename R::NotifierPtr;

  OwnedReactor() = default;
  OwnedReactor(const OwnedReactor&) = delete;
  OwnedReactor& operator=(const OwnedReactor&) = delete;
  ~OwnedReactor() { del(); }

  const Ptr<R>& get() const { return reactor_; }
  NotifierPtr notifier() const { return notifierOf(reactor_); }

  /// Creates the reactor with the owner's `makeNew`, re-points it, or drops it for no notifier.
  template <class Owner>
  void notifierIs(const NotifierPtr& notifier, Owner& owner,
                  Ptr<R> (Owner::*makeNew)(const NotifierPtr&)) {
    if (notifier) {
      pointOrMake(owner, reactor_, notifier, [&] { return reactor_ = (owner.*makeNew)(notifier); });
    } else {
      del();
    }
  }

  /// Retires the reactor, and returns it.
  Ptr<R> drop() {
    Ptr<R> former = std::exchange(reactor_, nullptr);
    retire(former);
    return former;
  }
  /// The same, but returns what it watched.
  NotifierPtr del() { return notifierOf(drop()); }

  void visit(const std::function<void(Reactor&)>& visitor) const {
    if (reactor_) {
      visitor(*reactor_);
    }
  }

 private:
  Ptr<R> reactor_;
};

}  // namespace Vek
