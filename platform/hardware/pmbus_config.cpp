#include "platform/hardware/pmbus_config.h"

#include "platform/generic/declare.h"

namespace Hardware::PowerSupply::Pmbus {

template <class Key, class T, class OwnKey>
void Config::entryIs(Vek::Collection<Key, T>& entries, Vek::AttributeId id, const Key& key,
                     const Vek::Ptr<T>& entry, OwnKey ownKey) {
  if (entry && std::invoke(ownKey, *entry) != key) {
    throw Vek::RangeException(entry->name() + " cannot be entered under " + Vek::valueToStrep(key));
  }
  if (entries.find(key) == entry) {
    return;
  }
  if (entry) {
    entries.insert(key, entry);
  } else {
    entries.remove(key);
  }
  notify({id, key});
}

void Config::powerSupplyIs(U32 slot, const Vek::Ptr<PmbusDevice>& device) {
  entryIs(powerSupply_, powerSupplyId, slot, device, &PmbusDevice::slot);
}

void Config::powerFuseRelayIs(const Vek::Name& key, const Vek::Ptr<PowerFuseRelay>& relay) {
  entryIs(relay_, powerFuseRelayId, key, relay, &PowerFuseRelay::name);
}

void Config::NotifieeConst::onAttribute(const Vek::Change& change) {
  if (change.concerns(powerSupplyId)) {
    const auto* const slot = std::get_if<U32>(&change.key);
    slot ? onPowerSupply(*slot) : onPowerSupplyvekImmediate();
  }
  if (change.concerns(powerFuseRelayId)) {
    const auto* const key = std::get_if<Vek::Name>(&change.key);
    key ? onPowerFuseRelay(*key) : onPowerFuseRelayvekImmediate();
  }
}

namespace {

const std::tuple declared{
    Vek::Declare<PowerFuseRelay>("Hardware::PowerSupply::Pmbus::PowerFuseRelay")
        .attribute("fuseName", &PowerFuseRelay::fuseName, &PowerFuseRelay::fuseNameIs)
        .attribute("orimDesc", &PowerFuseRelay::orimDesc, &PowerFuseRelay::orimDescIs),
    Vek::Declare<Config>("Hardware::PowerSupply::Pmbus::Config")
        .constructor<Vek::Name>({"name"})
        .collection("powerSupply", &Config::powerSupplyIterator, &Config::powerSupply,
                    &Config::powerSupplyIs, &Config::powerSupplyDel)
        .collection("powerFuseRelay", &Config::powerFuseRelayIterator, &Config::powerFuseRelay,
                    &Config::powerFuseRelayIs, &Config::powerFuseRelayDel),
};

}  // namespace
}  // namespace Hardware::PowerSupply::Pmbus
