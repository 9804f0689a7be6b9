// A driver's life: construction, the tree of reactors that it owns, clean-up and teardown.
#include "driver/driver.h"

#include "driver/fan_reactor.h"

namespace Korvane {

// The record, clock and requests are attached before constructedIs, because that call runs
// straight on into handleConfigured, which builds the operation lists and starts the
// initialisation. The dampener follows at the end, and it takes its duration from the record.
Driver::Driver(const Ptr<Vek::ActivityConfig>& vekFwkActivity, const Ptr<PmbusDevice>& notifier,
               Ptr<Pmbus::Config> pmbusConfig, const Ptr<const Vek::Clock>& clock,
               const Ptr<OrimRequest>& initializeRequest, const Ptr<OrimRequest>& statusPollRequest)
    : pmbusConfig_(std::move(pmbusConfig)) {
  watch(notifier, vekFwkActivity);
  clockIs(clock);
  initializeRequestIs(initializeRequest);
  statusPollRequestIs(statusPollRequest);
  constructedIs(true);
  handleInitialized();
}

// Marking comes first, so that no handler sees the cancellations. The members that own a reactor or
// the dampener detach it themselves.
Driver::~Driver() {
  vekDoZombieReactors(true);
  doCleanup();
  // Comes after doCleanup, which walks the fan reactors to cancel their requests and would find
  // none once they had been removed.
  fanConfigReactorDelAll();
}

Ptr<Driver> driverFactory(const Ptr<Vek::ActivityConfig>& vekFwkActivity,
                          const Ptr<PmbusDevice>& notifier, const Ptr<Pmbus::Config>& pmbusConfig,
                          const Ptr<const Vek::Clock>& clock,
                          const Ptr<OrimRequest>& initializeRequest,
                          const Ptr<OrimRequest>& statusPollRequest) {
  auto driver = Vek::make<Driver>(vekFwkActivity, notifier, pmbusConfig, clock, initializeRequest,
                                  statusPollRequest);
  driver->hasNotificationActiveIs(true);
  return driver;
}

// A repeated true returns early, so the first configuration is not run twice from here. False
// passes silently while the flag is still false and raises once it is true.
void Driver::constructedIs(bool value) {
  if (value == constructed_) {
    return;
  }
  if (!value) {
    Vek::throwRangeException("a driver that is constructed stays constructed");
  }
  constructed_ = true;
  handleConstructed();
}

void Driver::handleConstructed() {
  DRIVER_TRACE(1, "handleConstructed( " << int{constructed()} << " )");
  VEK_ASSERT(constructed());
  if (state() == DriverState::unconfigured) {
    // The initial state comes from the member's initialiser, not through stateIs, so its handler
    // is called by hand here.
    handleState();
    handleConfigured();
  }
}

// Can run again without losing the dampener, because overTempFaultDampenerIs returns the present
// one for the same name. Without a record the duration is left as it is.
void Driver::handleInitialized() {
  const Ptr<Dampener> dampener = overTempFaultDampenerIs("overTempFaultDampener");
  if (notifier()) {
    dampener->dampeningDurationIs(device().overTempDampeningDuration);
  }
  dampener->initTime(Vek::now());
  dampener->warnDampeningIs(true);
  dampener->faultDampeningIs(true);
}

void Driver::onReady() {
  // The destructor sets this mark first, so a record that becomes ready during teardown does not
  // start a new initialisation.
  if (!vekMarkedForDeletion()) {
    handleConfigured();
  }
}

void Driver::doCleanup() {
  pollsUnderWay_ = false;
  runStateIs(initializeRequest(), RunState::cancel);
  runStateIs(statusPollRequest(), RunState::cancel);
  for (const VekFanConfigReactor& fan : vekFanConfigReactorIterator()) {
    fan.doCleanup();
  }
  // An alarm at infinity never comes due, which disarms the timer.
  armIn(clock_, Vek::infinity);
}

const Vek::Name& Driver::name() const { return notifier() ? device().name() : Reactor::name(); }

U32 Driver::slot() const { return notifier() ? device().slot() : 0; }

U64 Driver::idPromOffset() const { return notifier() ? device().idPromOffset : 0; }

// The wish for pauses travels inside the offset as bit 59. A device offset of 0x2000 with extra
// delays gives 0x0800000000002000; without them it stays 0x2000.
U64 Driver::pmbusDeviceOffset() const {
  if (!notifier()) {
    return 0;
  }
  return device().deviceOffset | (device().extraDelays ? bug30005ExtraDelaysMask : 0);
}

Ptr<Hardware::PowerSupply::HwPmbusPowerStatus> Driver::pmbusStatus() const {
  return notifier() ? device().pmbusStatus() : nullptr;
}

Ptr<Environment::Power::SupplyStatus> Driver::powerSupplyEnvStatus() const {
  return notifier() ? device().powerSupplyEnvStatus() : nullptr;
}

void Driver::clockIs(const Ptr<const Vek::Clock>& clock) {
  clock_.notifierIs(clock, *this, &Driver::newClock);
  resumePolling();
}

void Driver::initializeRequestIs(const Ptr<OrimRequest>& request) {
  initializeRequest_.notifierIs(request, *this, &Driver::newInitializeRequest);
  resumePolling();
}

void Driver::statusPollRequestIs(const Ptr<OrimRequest>& request) {
  statusPollRequest_.notifierIs(request, *this, &Driver::newStatusPollRequest);
  resumePolling();
}

Ptr<Driver::VekClock> Driver::newClock(const Ptr<const Vek::Clock>& clock) {
  return Vek::makeNested<VekClock>(*this, clock);
}

Ptr<Driver::VekInitializeRequest> Driver::newInitializeRequest(const Ptr<OrimRequest>& request) {
  return Vek::makeNested<VekInitializeRequest>(*this, request);
}

Ptr<Driver::VekStatusPollRequest> Driver::newStatusPollRequest(const Ptr<OrimRequest>& request) {
  return Vek::makeNested<VekStatusPollRequest>(*this, request);
}

// The same name keeps the present dampener. Another name replaces it by a new one, on which the
// settings from handleInitialized have to be made again.
Ptr<Driver::Dampener> Driver::overTempFaultDampenerIs(const Vek::Name& name) {
  if (overTempFaultDampener() && overTempFaultDampener()->name() == name) {
    return overTempFaultDampener();
  }
  return overTempFaultDampener_.replace(*this, Vek::make<Dampener>(name));
}

// Visits the same reactors for any kind of cascade. The dampener is held as an entity, not a
// reactor, and is left out.
void Driver::forEachOwned(Cascade /*cascade*/, const Visitor& visit) {
  clock_.visit(visit);
  initializeRequest_.visit(visit);
  statusPollRequest_.visit(visit);
  for (VekFanConfigReactor& fan : vekFanConfigReactorIterator()) {
    visit(fan);
  }
}

}  // namespace Korvane
