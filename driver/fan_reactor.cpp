/*
 * Runs a fan's control loop through one reusable bus request that reads the speed and writes the
 * next command. A tick enters doPoll, which puts the controller's duty cycle into the driver's
 * buffer and starts the request; a successful completion enters handleFanConfigComplete, which
 * feeds the reading to the controller, publishes the speed and arms the next tick. New target
 * speeds arrive separately through handleSpeed and reach the fan with a later tick. The buffers,
 * zero counts, failure flags and bus error count live in the driver, so the handlers need an
 * owner, and the set-up must have run before they act.
 */
#include "driver/fan_reactor.h"

#define FAN_TRACE(level, pieces) VEK_TRACE(level, name() << " " << pieces)

namespace Korvane {
namespace {

using FanReactor = Driver::VekFanConfigReactor;
using Hardware::PowerSupply::Fan;

/// How many percentage points the controller may add to or take from the target.
constexpr int compensationLimit = 12;

// Not a run of codes: the configuration register of fans 3 and 4 lies in between.
constexpr Command fanCommands[] = {Command::fanCommand1, Command::fanCommand2, Command::fanCommand3,
                                   Command::fanCommand4};

}  // namespace

FanReactor::VekFanConfigReactor(const Ptr<Vek::ActivityConfig>& activity,
                                const FanConfigPtr& config, FanId id, Driver* driver)
    : NestedReactor(activity, config, driver), id_(id) {
  handleInitialized();
}

void FanReactor::handleInitialized() {
  if (initialized() || !driver()) {
    return;
  }
  FAN_TRACE(3, "void Korvane::Driver::VekFanConfigReactor::handleInitialized()");
  fanClockIs(Vek::activityManager()->clock());
  buildRequest();
  const Ptr<Fan> fan = listedFan();
  const Units::Rpm maxRpm(fan ? fan->maxRpm() : 0);
  FAN_TRACE(4, "Setting speed controller with maxRpm=" << maxRpm);
  speedControllerIs("speedController", maxRpm)->compensationLimitIs(compensationLimit);
  // operable() tests this flag, so it is raised before the two calls below, which would otherwise
  // return at once. The target is set first, so that the first duty cycle can be computed from it.
  initializedIs(true);
  handleSpeed();
  doPoll();
}

void FanReactor::buildRequest() {
  Driver& d = *driver();
  if (!d.notifier() || !d.device().orimDesc()) {
    return;
  }
  const Ptr<OrimRequest> request = d.device().orimDesc()->orim()->newRequest();
  fanPollAndConfigRequestIs(request);
  request->runState(RunState::reset);
  // The speed is read ahead of the write, so a cycle reports the effect of earlier commands.
  // Lifting the write protection and clearing latched faults also precede the write. The id must
  // be 1 to 4: fan 3 takes fanCommands[2], which is fanCommand3.
  append(*request, d, d.pmbusDeviceOffset(),
         {
             Transfer::read(nth(Command::readFanSpeed1, id_.value()),
                            d.fanSpeedSensorStatus().buffer(id_).value),
             d.liftWriteProtection(),
             d.clearLatchedFaults(),
             Transfer::write(fanCommands[id_.value() - 1], d.fanHwConfig().buffer(id_).value),
         });
}

void FanReactor::onSpeed() {
  if (!vekMarkedForDeletion()) {
    handleSpeed();
  }
}

void FanReactor::handleSpeed() {
  if (!operable() || !notifier()) {
    return;
  }
  FAN_TRACE(3, "void Korvane::Driver::VekFanConfigReactor::handleSpeed()");
  const Environment::FanSpeed speed = notifier()->speed();
  FAN_TRACE(4, "Set new target fan speed (percent) to " << speed);
  speedController()->doSetTargetFanSpeed(static_cast<U8>(speed.value()));
}

void FanReactor::doPoll() {
  if (!operable()) {
    return;
  }
  FAN_TRACE(4, "doPoll()");
  driver()->fanHwConfig().buffer(id_).dutyCycleIs(Psu::DutyCycle(speedController()->pwmPercent()));
  startCycle();
}

void FanReactor::doResume() const {
  const bool runs =
      isArmed(clock_) || statusOf(fanPollAndConfigRequest()) == RequestStatus::running;
  if (!runs && operable() && listedFan()) {
    startCycle();
    // A tick brings the command up to date. That can raise, which must hold up neither the poll's
    // verdict nor this cycle's reading.
    armIn(clock_, 0);
  }
}

void FanReactor::startCycle() const {
  const DriverState state = driver()->state();
  // With accessFailed included, fan cycles go on probing a supply that has stopped answering, and
  // a success then returns the driver to polling.
  if (state == DriverState::polling || state == DriverState::accessFailed) {
    runStateIs(fanPollAndConfigRequest(), RunState::start);
  }
}

void FanReactor::handleFanConfigComplete() {
  if (!operable()) {
    return;
  }
  const RequestStatus status = statusOf(fanPollAndConfigRequest());
  FAN_TRACE(3, "handleFanConfigComplete(" << status << ")");
  // A cancelled request returns before the timer is armed, so a clean-up is not undone by its own
  // completion.
  if (status == RequestStatus::running || status == RequestStatus::cancelled) {
    return;
  }
  if (status == RequestStatus::failed) {
    driver()->handleRequestFailure();
    runStateIs(fanPollAndConfigRequest(), RunState::start);
  } else if (status == RequestStatus::succeeded) {
    // A fan that answers is a sign of life of the whole supply.
    driver()->sequentialBusErrorsIs(0);
    driver()->stateIs(DriverState::polling);
  }
  // Looked up again on completion, since the record may have dropped the fan meanwhile. Returning
  // here arms no timer, which ends the loop.
  const Ptr<Fan> fan = listedFan();
  if (!fan) {
    return;
  }
  if (status == RequestStatus::succeeded) {
    takeReading(*fan);
  }
  armIn(clock_, driver()->device().pollInterval());
}

void FanReactor::takeReading(const Fan& fan) {
  const Psu::FanSpeedSensorStatus& reading = driver()->fanSpeedSensorStatus()[id_];
  const U16 rpm = reading.rpm();
  FAN_TRACE(4, "Current RPM is=" << Units::Rpm(rpm));
  // Comes before fanSpeed() and speedStable() are read below, so that what is published can take
  // this reading into account.
  speedController()->handleRpm(Units::Rpm(rpm));
  if (!driver()->ignoresZeroFanSpeed()) {
    countZeroReadings(rpm == 0);
  }
  fan.envStatus()->speedIs(Environment::FanSpeed(speedController()->fanSpeed()));
  FAN_TRACE(1, ">> : " << reading);
  FAN_TRACE(1, ">> (RPM) : " << rpm);
  FAN_TRACE(1, ">> (DC) : " << (fan.maxRpm() == 0 ? 0 : rpm / fan.maxRpm()));
  fan.envStatus()->speedStableIs(speedController()->speedStable());
}

// Starting from 0, two zero readings bring the count to 2 and leave the flag as it was; the third
// makes it 3 and marks the fan failed. One reading above 0 clears both.
void FanReactor::countZeroReadings(bool stopped) const {
  Driver& d = *driver();
  if (!stopped) {
    d.fanSpeedZeroCountIs(id_, 0);
    d.fanFailedIs(id_, false);
    return;
  }
  if (d.fanSpeedZeroCount()[id_] < maxFanSpeedZeroReads) {
    d.fanSpeedZeroCountIs(id_, static_cast<U8>(d.fanSpeedZeroCount()[id_] + 1));
  }
  if (d.fanSpeedZeroCount()[id_] >= maxFanSpeedZeroReads) {
    d.fanFailedIs(id_, true);
  }
}

// Dereferences the driver, so callers first make sure that there is one, as operable() does.
Ptr<Fan> FanReactor::listedFan() const {
  return driver()->notifier() ? driver()->device().fan(id_) : nullptr;
}

void FanReactor::ownerIs(Driver* driver) {
  if (driver != owner()) {
    doCleanup();  // The request's buffers stay behind in the former driver.
  }
  NestedReactor::ownerIs(driver);
}

void FanReactor::fanClockIs(const Ptr<const Vek::Clock>& clock) {
  clock_.notifierIs(clock, *this, &FanReactor::newFanClock);
}

void FanReactor::fanPollAndConfigRequestIs(const Ptr<OrimRequest>& request) {
  request_.notifierIs(request, *this, &FanReactor::newFanPollAndConfigRequest);
}

Ptr<FanReactor::VekFanClock> FanReactor::newFanClock(const Ptr<const Vek::Clock>& clock) {
  return Vek::makeNested<VekFanClock>(*this, clock);
}

Ptr<FanReactor::VekFanPollAndConfigRequest> FanReactor::newFanPollAndConfigRequest(
    const Ptr<OrimRequest>& request) {
  return Vek::makeNested<VekFanPollAndConfigRequest>(*this, request);
}

// A changed name or maximum speed brings a new controller, on which the caller sets the
// compensation limit and the target again, as handleInitialized does.
Ptr<SpeedController> FanReactor::speedControllerIs(const Vek::Name& name, Units::Rpm maxRpm) {
  const Ptr<SpeedController>& present = speedController();
  if (present && present->name() == name && present->maxRpm() == maxRpm) {
    return present;
  }
  return controller_.replace(*this, newSpeedController(name, maxRpm));
}

Ptr<SpeedController> FanReactor::newSpeedController(const Vek::Name& name, Units::Rpm maxRpm) {
  return speedControllerFactory(name, maxRpm);
}

void FanReactor::forEachOwned(Cascade cascade, const Visitor& visit) {
  if (cascade != Cascade::activity) {  // The loop stays in the activity in which it was set up.
    request_.visit(visit);
    clock_.visit(visit);
  }
}

}  // namespace Korvane
