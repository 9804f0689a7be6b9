/*
 * Queues reactors and serves them one per firing of `nextTurn_`, which is set when the queue stops
 * being empty and again while reactors are left.
 */
#include "platform/vek/activity.h"

#include <algorithm>

#include "platform/vek/reactor.h"

namespace Vek {

ActivitySm::ActivitySm(Ptr<ActivityConfig> activity) : activity_(std::move(activity)) {
  activity_->machine_ = this;
}

ActivitySm::~ActivitySm() { activity_->machine_ = nullptr; }

void ActivitySm::redispatch(Reactor& reactor) {
  if (waiting_.empty()) {
    nextTurn_.deadlineIs(now());
  }
  if (std::ranges::find(waiting_, &reactor) == waiting_.end()) {
    waiting_.push_back(&reactor);
  }
}

void ActivitySm::serveNext() {
  if (waiting_.empty()) {
    return;
  }
  Reactor& reactor = *waiting_.front();
  // The reactor leaves the queue before it is called, so a `redispatch` from inside its handler
  // queues it anew.
  withdraw(reactor);
  if (!waiting_.empty()) {
    nextTurn_.deadlineIs(now());
  }
  reactor.handleNotification(activity_.get());
}

Ptr<ActivitySm> vekActivitySmFor(const Ptr<ActivityConfig>& activity) {
  if (!activity) {
    return nullptr;
  }
  // The constructor enters a new machine in `machine_`, where the next call finds it.
  return activity->machine_ ? activity->machine_ : make<ActivitySm>(activity);
}

}  // namespace Vek
