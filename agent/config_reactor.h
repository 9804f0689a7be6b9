// Keeps one driver for every configured slot and one relay reactor for every configured relay, as
// the configuration's entries come, go and are replaced.
//
// Nothing here catches an exception: a driver or relay whose construction raises is not entered.
#pragma once

#include "driver/driver.h"
#include "platform/environment/software_fuse.h"

namespace Korvane {

class ConfigReactor final : public Pmbus::Config::Notifiee {
 public:
  class VekPowerFuseRelay;
  using FusePtr = Ptr<const Power::SoftwareFuse>;
  using RelayPtr = Ptr<const Pmbus::PowerFuseRelay>;
  using PowerSupplyDriverIterator = Vek::Iterator<U32, Driver>;
  using PowerFuseRelayIterator = Vek::Iterator<Vek::Name, VekPowerFuseRelay>;

  /// Makes and starts the drivers, then the relays. Either argument may be empty.
  ConfigReactor(const Ptr<Pmbus::Config>& config, FusePtr powerFuse);
  ~ConfigReactor() override;

  Ptr<Pmbus::Config> config() const { return notifier(); }
  /// Drivers of slots that the new configuration lacks stay; its relays replace the old ones.
  void configIs(const Ptr<Pmbus::Config>& config) { notifierIs(config); }
  const FusePtr& powerFuse() const { return powerFuse_; }

  // ---- Drivers

  void onPowerSupply(U32 slot) override;
  void onPowerSupplyvekImmediate() override;
  void handlePowerSupply(U32 slot);
  void handlePowerSupply();

  Ptr<Driver> powerSupplyDriver(U32 slot) const { return drivers_.find(slot); }
  PowerSupplyDriverIterator powerSupplyDriverIterator() const { return drivers_.iterator(*this); }

  /// Makes the driver of the record's slot, or points the existing one at the record. If that one
  /// was made with other arguments, raises `Vek::NameInUseException` afterwards.
  Ptr<Driver> powerSupplyDriverIs(const Ptr<Vek::ActivityConfig>& activity,
                                  const Ptr<PmbusDevice>& record,
                                  const Ptr<Pmbus::Config>& pmbusConfig,
                                  const Ptr<const Vek::Clock>& clock,
                                  const Ptr<OrimRequest>& initializeRequest,
                                  const Ptr<OrimRequest>& statusPollRequest);

  // Removal only releases the driver; it neither cleans it up nor switches it off.
  Ptr<Driver> powerSupplyDriverDel(U32 slot) { return drivers_.remove(slot); }
  Ptr<Driver> powerSupplyDriverDel(const PowerSupplyDriverIterator& position);
  void powerSupplyDriverDelAll();

  // ---- Relays

  void onPowerFuseRelay(const Vek::Name& name) override;
  void onPowerFuseRelayvekImmediate() override;

  Ptr<VekPowerFuseRelay> vekPowerFuseRelay(const Vek::Name& name) const;
  PowerFuseRelayIterator powerFuseRelayIterator() const;
  RelayPtr powerFuseRelay(const Vek::Name& name) const;
  void powerFuseRelayIs(const RelayPtr& relay);

  // The supply stays as the relay's last command left it.
  RelayPtr powerFuseRelayDel(const Vek::Name& name);
  RelayPtr powerFuseRelayDel(const PowerFuseRelayIterator& position);
  void powerFuseRelayDelAll();

 private:
  Ptr<Driver> newPowerSupplyDriver(const Ptr<Vek::ActivityConfig>& activity,
                                   const Ptr<PmbusDevice>& record,
                                   const Ptr<Pmbus::Config>& pmbusConfig,
                                   const Ptr<const Vek::Clock>& clock,
                                   const Ptr<OrimRequest>& initializeRequest,
                                   const Ptr<OrimRequest>& statusPollRequest);
  void dismissDriver(U32 slot);
  Ptr<VekPowerFuseRelay> newPowerFuseRelay(const RelayPtr& relay);
  void forEachOwned(Cascade cascade, const Visitor& visit) override;

  FusePtr powerFuse_;
  Vek::Collection<U32, Driver> drivers_;
  Vek::Collection<Vek::Name, VekPowerFuseRelay> relays_;
};

/// The bus of a device record or a relay. Raises `Vek::RangeException` when it has no descriptor.
template <class Record>
Ptr<Hardware::Orim> orimOf(const Record& record) {
  if (!record.orimDesc()) {
    Vek::throwRangeException(record.name() + " has no hardware-access descriptor (orimDesc)");
  }
  return record.orimDesc()->orim();
}

}  // namespace Korvane
