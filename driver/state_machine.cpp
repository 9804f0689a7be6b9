// The driver's states, its poll timer, and the counting of bus errors.
#include <algorithm>

#include "driver/fan_reactor.h"
#include "driver/messages.h"

namespace Korvane {

using DriverState = Driver::DriverState;

// Stores the new state before calling `handleState`, which reads it back through `state()`.
// Setting the current state again does nothing, so it neither rearms the timer nor restarts a
// request.
void Driver::stateIs(DriverState state) {
  if (std::exchange(state_, state) != state) {
    handleState();
  }
}

// Runs the entry action of the state just entered. Every case returns, so the assertion at the end
// is reached only by a value outside the enumeration.
void Driver::handleState() {
  DRIVER_TRACE(1, "handleState(" << state() << ")");
  VEK_ASSERT(constructed());
  switch (state()) {
    case DriverState::unconfigured:
      // An infinite deadline parks the timer, so no poll starts until something sets a finite one.
      return armIn(clock_, Vek::infinity);
    case DriverState::initializing:
      // Giving up later dereferences these four sensors unchecked, so they have to exist before
      // the first request runs.
      if (notifier()) {
        VEK_ASSERT(powerSupplyEnvStatus()->inputVoltageSensor());
        VEK_ASSERT(powerSupplyEnvStatus()->inputCurrentSensor());
        VEK_ASSERT(powerSupplyEnvStatus()->outputVoltageSensor());
        VEK_ASSERT(powerSupplyEnvStatus()->outputCurrentSensor());
      }
      return runStateIs(initializeRequest(), RunState::start);
    case DriverState::polling:
      return armIn(clock_, firstPollDelay());
    case DriverState::accessFailed:
      return publishInaccessible();
  }
  VEK_ASSERT(0);
}

// Starts one poll. Only `unconfigured` is turned away, so a timeout in `accessFailed` still starts
// the status request.
void Driver::handleTimeout() {
  VEK_ASSERT(constructed());
  if (state() == DriverState::unconfigured) {
    return;
  }
  armIn(clock_, Vek::infinity);  // The poll's completion sets the next deadline.
  // Lets `resumePolling` arm the timer from now on. Before the first timeout it does nothing, and
  // the first deadline stays with `handleState`.
  pollsUnderWay_ = true;
  keepInitializing();
  runStateIs(statusPollRequest(), RunState::start);
}

/// The fans wait for the initialisation, so one that was reset or cancelled has to run again.
void Driver::keepInitializing() const {
  if (state() == DriverState::initializing) {
    runStateIs(initializeRequest(), RunState::start);
  }
}

/// Only a completion arms the timer. This makes up for one that will not come, because whoever let
/// go of a request cancelled it, or because a request or the clock was away.
void Driver::resumePolling() {
  // A timer that is already armed is left alone, so repeated calls cannot keep pushing the next
  // poll back.
  if (pollsUnderWay_ && notifier() && !isArmed(clock_)) {
    armIn(clock_, device().pollInterval());
  }
}

// Only counts. Callers follow it with `giveUpIfInaccessible`, which judges the sequential count;
// the total is for information.
void Driver::handleRequestFailure() {
  numBusErrorsInc(1);
  sequentialBusErrorsInc(1);
  DRIVER_TRACE(5, "PMBus request failed; numBusErrors: "
                      << numBusErrors() << " sequentialBusErrors: " << sequentialBusErrors());
}

// Moves on to polling, retries or gives up, depending on how the request ended. A cancelled
// request is no bus error and leaves both counts as they are; a status not named here, such as the
// idle of an absent request, is ignored.
void Driver::handleInitializeComplete() {
  const RequestStatus status = statusOf(initializeRequest());
  VEK_ASSERT(constructed());
  DRIVER_TRACE(1, " handleInitializeComplete(" << status << ")");
  if (status == RequestStatus::failed) {
    handleRequestFailure();
    if (!giveUpIfInaccessible()) {
      runStateIs(initializeRequest(), RunState::start);
    }
  } else if (status == RequestStatus::succeeded) {
    // Errors from earlier attempts must not count towards giving up once the supply has answered.
    sequentialBusErrorsIs(0);
    for (const VekFanConfigReactor& fan : vekFanConfigReactorIterator()) {
      runStateIs(fan.fanPollAndConfigRequest(), RunState::start);
    }
    stateIs(DriverState::polling);
    DRIVER_TRACE(2, "Power events logging is on");
  } else if (status == RequestStatus::cancelled) {
    resumePolling();
  }
}

// Returns true once the supply is given up, which tells the caller not to retry. The maximum
// itself is still tolerated: with a maximum of 3, the fourth failure in a row gives up.
bool Driver::giveUpIfInaccessible() {
  if (sequentialBusErrors() <= maxSequentialBusErrors) {
    return false;
  }
  stateIs(DriverState::accessFailed);
  if (notifier()) {
    Vek::log(HARDWARE_POWER_SUPPLY_FAILED, slot(), "not accessible over smbus");
  }
  return true;
}

// Reached through `handleState` on entering `accessFailed`. Temperature sensors become
// inaccessible, while the supply, its fans and its electrical sensors become failed.
void Driver::publishInaccessible() {
  const auto supply = powerSupplyEnvStatus();
  if (!supply) {
    return;
  }
  supply->stateIs(SupplyState::failed);
  for (const auto& sensor : device().tempSensorIterator()) {
    sensor.envStatus()->hwStatusIs(HwStatus::inaccessible);
  }
  for (const auto& fan : device().fanIterator()) {
    fan.envStatus()->hwStatusIs(HwStatus::failed);
  }
  supply->inputVoltageSensor()->hwStatusIs(HwStatus::failed);
  supply->inputCurrentSensor()->hwStatusIs(HwStatus::failed);
  supply->outputVoltageSensor()->hwStatusIs(HwStatus::failed);
  supply->outputCurrentSensor()->hwStatusIs(HwStatus::failed);
}

// The range check relies on `accessFailed` being the last enumerator; a state added after it would
// be refused here and printed as a bare number.
DriverState DriverStateInstance(U32 number) {
  if (DriverState{number} > DriverState::accessFailed) {
    Vek::throwRangeException("Driver::DriverState");
  }
  return DriverState{number};
}

// The position in `names` is the state's value, so a match at index 2 gives state 2. The names
// must therefore keep the order of the enumerators.
DriverState DriverStateInstance(const Vek::String8& name) {
  const auto& names = Vek::Text<DriverState>::names;
  const auto* const found = std::ranges::find(names, name);
  if (found == std::end(names)) {
    Vek::throwRangeException("DriverState");
  }
  return static_cast<DriverState>(found - std::begin(names));
}

}  // namespace Korvane

namespace Vek {

using Korvane::DriverState;

String8 Text<DriverState>::print(DriverState state) {
  return state > DriverState::accessFailed
             ? format("Driver::DriverState(%d)", static_cast<int>(state))
             : EnumText::print(state);
}

// Tries a number first, then a name. Both helpers throw on bad input, so the result is never empty
// and callers have to expect an exception instead.
std::optional<DriverState> Text<DriverState>::parse(std::string_view text) {
  const std::optional<U32> number = Text<U32>::parse(text);
  return number ? Korvane::DriverStateInstance(*number)
                : Korvane::DriverStateInstance(String8(text));
}

}  // namespace Vek
