#include "agent/config_reactor.h"

#include "agent/power_fuse_relay.h"
#include "platform/generic/type.h"

namespace Korvane {
namespace {

template <class T>
void requireSameArgument(const Vek::String8& attribute, const Ptr<T>& passed, const Ptr<T>& held) {
  if (passed != held) {
    Vek::throwNameInUseException(
        "Reinstantiating the pointer interface where constructor parameter attribute _" +
        attribute + " has a different value of " + Vek::valueToStrep(passed) +
        " than the current value of " + Vek::valueToStrep(held) + " not allowed");
  }
}

}  // namespace

ConfigReactor::ConfigReactor(const Ptr<Pmbus::Config>& config, FusePtr powerFuse)
    : powerFuse_(std::move(powerFuse)) {
  watch(config, nullptr);
  if (config) {
    handlePowerSupply();
    onPowerFuseRelayvekImmediate();
  }
}

ConfigReactor::~ConfigReactor() {
  vekDoZombieReactors(true);
  powerSupplyDriverDelAll();
  powerFuseRelayDelAll();
}

void ConfigReactor::forEachOwned(Cascade cascade, const Visitor& visit) {
  // A driver follows the delivery switch only: it marks itself when its last reference goes.
  if (cascade == Cascade::delivery) {
    for (Driver& driver : powerSupplyDriverIterator()) {
      visit(driver);
    }
  }
  for (VekPowerFuseRelay& relay : powerFuseRelayIterator()) {
    visit(relay);
  }
}

void ConfigReactor::onPowerSupply(U32 slot) {
  if (!vekMarkedForDeletion()) {
    handlePowerSupply(slot);
  }
}

void ConfigReactor::onPowerSupplyvekImmediate() {
  if (!vekMarkedForDeletion()) {
    handlePowerSupply();
  }
}

void ConfigReactor::handlePowerSupply() {
  VEK_TRACE(1, "ConfigReactor::handlePowerSupply()");
  if (!config()) {
    return;
  }
  for (const PmbusDevice& record : config()->powerSupplyIterator()) {
    handlePowerSupply(record.slot());
  }
}

void ConfigReactor::handlePowerSupply(U32 slot) {
  VEK_TRACE(1, "ConfigReactor::handlePowerSupply(" << slot << ")");
  if (!config()) {
    return;
  }
  const Ptr<PmbusDevice> record = config()->powerSupply(slot);
  if (!record) {
    return dismissDriver(slot);
  }
  const Ptr<Driver> present = powerSupplyDriver(slot);
  if (present && present->notifier() == record.get() && present->pmbusConfig() == config()) {
    return;
  }
  // A swapped supply gets a new driver: the old one's requests and fans belong to the old record.
  const Ptr<Hardware::Orim> orim = orimOf(*record);
  dismissDriver(slot);
  const Ptr<OrimRequest> statusPollRequest = orim->newRequest();
  const Ptr<OrimRequest> initializeRequest = orim->newRequest();
  powerSupplyDriverIs(nullptr, record, config(), Vek::activityManager()->clock(), initializeRequest,
                      statusPollRequest);
}

void ConfigReactor::dismissDriver(U32 slot) {
  if (const Ptr<Driver> driver = powerSupplyDriver(slot)) {
    driver->doCleanup();
    powerSupplyDriverDel(slot);
  }
}

Ptr<Driver> ConfigReactor::powerSupplyDriverIs(const Ptr<Vek::ActivityConfig>& activity,
                                               const Ptr<PmbusDevice>& record,
                                               const Ptr<Pmbus::Config>& pmbusConfig,
                                               const Ptr<const Vek::Clock>& clock,
                                               const Ptr<OrimRequest>& initializeRequest,
                                               const Ptr<OrimRequest>& statusPollRequest) {
  if (!record) {
    Vek::throwRangeException("powerSupplyDriverIs needs a device record as its notifier");
  }
  Ptr<Driver> driver = powerSupplyDriver(record->slot());
  if (!driver) {
    return newPowerSupplyDriver(activity, record, pmbusConfig, clock, initializeRequest,
                                statusPollRequest);
  }
  driver->vekFwkActivityIs(activity);
  driver->notifierIs(record);
  requireSameArgument("pmbusConfig", pmbusConfig, driver->pmbusConfig());
  requireSameArgument("clock", clock, driver->clock());
  requireSameArgument("initializeRequest", initializeRequest, driver->initializeRequest());
  requireSameArgument("statusPollRequest", statusPollRequest, driver->statusPollRequest());
  return driver;
}

Ptr<Driver> ConfigReactor::newPowerSupplyDriver(const Ptr<Vek::ActivityConfig>& activity,
                                                const Ptr<PmbusDevice>& record,
                                                const Ptr<Pmbus::Config>& pmbusConfig,
                                                const Ptr<const Vek::Clock>& clock,
                                                const Ptr<OrimRequest>& initializeRequest,
                                                const Ptr<OrimRequest>& statusPollRequest) {
  return drivers_.insert(record->slot(), driverFactory(activity, record, pmbusConfig, clock,
                                                       initializeRequest, statusPollRequest));
}

Ptr<Driver> ConfigReactor::powerSupplyDriverDel(const PowerSupplyDriverIterator& position) {
  return position ? powerSupplyDriverDel(position.key()) : nullptr;
}

void ConfigReactor::powerSupplyDriverDelAll() {
  for (auto position = powerSupplyDriverIterator(); position; ++position) {
    powerSupplyDriverDel(position);
  }
}

void ConfigReactor::onPowerFuseRelay(const Vek::Name& name) {
  if (!config()) {
    return;
  }
  if (const RelayPtr relay = config()->powerFuseRelay(name)) {
    powerFuseRelayIs(relay);
  } else {
    powerFuseRelayDel(name);
  }
}

void ConfigReactor::onPowerFuseRelayvekImmediate() {
  if (!config()) {
    return;
  }
  for (const Pmbus::PowerFuseRelay& relay : config()->powerFuseRelayIterator()) {
    powerFuseRelayIs(&relay);
  }
  for (auto position = powerFuseRelayIterator(); position; ++position) {
    if (!config()->powerFuseRelay(position.key())) {
      powerFuseRelayDel(position);
    }
  }
}

Ptr<ConfigReactor::VekPowerFuseRelay> ConfigReactor::vekPowerFuseRelay(
    const Vek::Name& name) const {
  return relays_.find(name);
}

ConfigReactor::PowerFuseRelayIterator ConfigReactor::powerFuseRelayIterator() const {
  return relays_.iterator(*this);
}

ConfigReactor::RelayPtr ConfigReactor::powerFuseRelay(const Vek::Name& name) const {
  return Vek::notifierOf(vekPowerFuseRelay(name));
}

void ConfigReactor::powerFuseRelayIs(const RelayPtr& relay) {
  if (!relay) {
    Vek::throwRangeException(
        "null _powerFuseRelay parameter to mutator for Korvane::ConfigReactor::powerFuseRelay not allowed\"");
  }
  Vek::pointOrMake(*this, vekPowerFuseRelay(relay->name()), relay,
                   [&] { return newPowerFuseRelay(relay); });
}

Ptr<ConfigReactor::VekPowerFuseRelay> ConfigReactor::newPowerFuseRelay(const RelayPtr& relay) {
  return relays_.insert(relay->name(), Vek::makeNested<VekPowerFuseRelay>(*this, relay));
}

ConfigReactor::RelayPtr ConfigReactor::powerFuseRelayDel(const Vek::Name& name) {
  return Vek::retire(relays_.remove(name));
}

ConfigReactor::RelayPtr ConfigReactor::powerFuseRelayDel(const PowerFuseRelayIterator& position) {
  return position ? powerFuseRelayDel(position.key()) : nullptr;
}

void ConfigReactor::powerFuseRelayDelAll() {
  for (auto position = powerFuseRelayIterator(); position; ++position) {
    powerFuseRelayDel(position);
  }
}

}  // namespace Korvane
