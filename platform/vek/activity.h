// Activities. A reactor that is given one does not react inside the call that changes its notifier:
// the activity's state machine has it handle its notifications on a later turn of the loop.
#pragma once

#include <vector>

#include "platform/vek/entity.h"
#include "platform/vek/event_loop.h"

namespace Vek {

class ActivitySm;

class ActivityConfig final : public Entity {
 public:
  using Entity::Entity;

 private:
  friend class ActivitySm;
  friend Ptr<ActivitySm> vekActivitySmFor(const Ptr<ActivityConfig>& activity);

  ActivitySm* machine_ = nullptr;  // Lives as long as a reactor is in the activity.
};

class ActivitySm final : public PtrInterface {
 public:
  explicit ActivitySm(Ptr<ActivityConfig> activity);
  ~ActivitySm() override;

  const Ptr<ActivityConfig>& activity() const { return activity_; }

  /// Queues a call of the reactor's `handleNotification`, unless one is queued.
  void redispatch(Reactor& reactor);
  void withdraw(Reactor& reactor) { std::erase(waiting_, &reactor); }

 private:
  void serveNext();

  Ptr<ActivityConfig> activity_;
  std::vector<Reactor*> waiting_;
  Timer nextTurn_{[this] { serveNext(); }};
};

/// The one state machine of `activity`; empty for no activity.
Ptr<ActivitySm> vekActivitySmFor(const Ptr<ActivityConfig>& activity);

}  // namespace Vek
