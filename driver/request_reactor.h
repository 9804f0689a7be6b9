// A nested reactor on a hardware request whose buffers lie in the driver. When it is removed or
// pointed elsewhere it cancels the request, whose outcome nobody would look at.
#pragma once

#include "driver/module.h"
#include "platform/vek/nested_reactor.h"

namespace Korvane {

template <class Owner>
class RequestReactor : public Vek::NestedReactor<OrimRequest::Notifiee, Owner> {
 public:
  using Vek::NestedReactor<OrimRequest::Notifiee, Owner>::NestedReactor;

 private:
  void onNotifierLeft(const Vek::Entity& former) final {
    const_cast<OrimRequest&>(static_cast<const OrimRequest&>(former)).runState(RunState::cancel);
  }
};

// A driver can be built without its clock or its requests; these let it carry on without them.

template <class ClockReactor>
void armIn(const Vek::OwnedReactor<ClockReactor>& clock, double seconds) {
  if (const Ptr<ClockReactor>& timer = clock.get()) {
    timer->timeMinIs(timer->notifier()->time() + seconds);
  }
}

template <class ClockReactor>
bool isArmed(const Vek::OwnedReactor<ClockReactor>& clock) {
  return clock.get() && clock.get()->armed();
}

inline void runStateIs(const Ptr<OrimRequest>& request, RunState state) {
  if (request) {
    request->runState(state);
  }
}

inline RequestStatus statusOf(const Ptr<OrimRequest>& request) {
  return request ? request->status() : RequestStatus::idle;
}

}  // namespace Korvane
