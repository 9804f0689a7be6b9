// The PMBus power-supply configuration: the device records by slot, and the relays by name.
#pragma once

#include "platform/hardware/pmbus_device.h"

namespace Hardware::PowerSupply::Pmbus {

/// Ties an entry of the software fuse to the supply that it switches.
class PowerFuseRelay final : public Vek::Entity {
 public:
  using NotifieeConst = Vek::ReactorOn<PowerFuseRelay>;

  using Entity::Entity;

  const Vek::String8& fuseName() const { return fuseName_; }
  void fuseNameIs(const Vek::String8& value) { fuseName_ = value; }
  const Vek::Ptr<SmbusOrim::OrimDesc>& orimDesc() const { return orimDesc_; }
  void orimDescIs(const Vek::Ptr<SmbusOrim::OrimDesc>& value) { orimDesc_ = value; }

 private:
  Vek::String8 fuseName_;
  Vek::Ptr<SmbusOrim::OrimDesc> orimDesc_;
};

class Config final : public Vek::Entity {
 public:
  class NotifieeConst;
  using Notifiee = Vek::Writing<NotifieeConst>;
  static constexpr Vek::AttributeId powerSupplyId = firstDerivedId;
  static constexpr Vek::AttributeId powerFuseRelayId = firstDerivedId + 1;

  using Entity::Entity;

  // The mutators replace an entry in one change, and remove it for an empty reference. An entry
  // whose own slot or name is not the key raises `Vek::RangeException`.

  Vek::Ptr<PmbusDevice> powerSupply(U32 slot) const { return powerSupply_.find(slot); }
  std::size_t powerSupplies() const { return powerSupply_.size(); }
  auto powerSupplyIterator() const { return powerSupply_.iterator(*this); }
  void powerSupplyIs(U32 slot, const Vek::Ptr<PmbusDevice>& device);
  void powerSupplyDel(U32 slot) { powerSupplyIs(slot, nullptr); }

  Vek::Ptr<PowerFuseRelay> powerFuseRelay(const Vek::Name& key) const { return relay_.find(key); }
  auto powerFuseRelayIterator() const { return relay_.iterator(*this); }
  void powerFuseRelayIs(const Vek::Name& key, const Vek::Ptr<PowerFuseRelay>& relay);
  void powerFuseRelayDel(const Vek::Name& key) { powerFuseRelayIs(key, nullptr); }

 private:
  template <class Key, class T, class OwnKey>
  void entryIs(Vek::Collection<Key, T>& entries, Vek::AttributeId id, const Key& key,
               const Vek::Ptr<T>& entry, OwnKey ownKey);

  Vek::Collection<U32, PmbusDevice> powerSupply_;
  Vek::Collection<Vek::Name, PowerFuseRelay> relay_;
};

/// Each collection has a callback for one entry and one for the collection as a whole.
class Config::NotifieeConst : public Vek::ReactorOn<Config> {
 public:
  virtual void onPowerSupply(U32 /*slot*/) {}
  virtual void onPowerSupplyvekImmediate() {}
  virtual void onPowerFuseRelay(const Vek::Name& /*name*/) {}
  virtual void onPowerFuseRelayvekImmediate() {}

 private:
  void onAttribute(const Vek::Change& change) final;
};

}  // namespace Hardware::PowerSupply::Pmbus
