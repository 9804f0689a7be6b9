// The record of a power supply, however it is reached: its slot, its temperature sensors and fans,
// and the statuses into which its driver publishes. A status is always there; a configuration
// (`envConfig`, `slotConfig`) may be empty.
#pragma once

#include "platform/environment/cooling.h"
#include "platform/environment/power.h"
#include "platform/environment/temperature.h"
#include "platform/hardware/slot_config.h"

namespace Hardware::PowerSupply {

struct OneToFour {
  static constexpr U8 min = 1;
  static constexpr U8 max = 4;
};
struct FanIdRange : OneToFour {
  static constexpr const char* name = "FanId";
};
struct TempSensorIdRange : OneToFour {
  static constexpr const char* name = "TempSensorId";
};

using FanId = Vek::Bounded<FanIdRange>;
using TempSensorId = Vek::Bounded<TempSensorIdRange>;

/// A numbered component of a supply, with a configuration and a status of the same name.
template <class Id, class Config, class Status>
class Component : public Vek::Entity {
 public:
  Component(Vek::Name name, Id id) : Entity(std::move(name)), id_(id) {}

  Id id() const { return id_; }
  const Vek::Ptr<Config>& envConfig() const { return envConfig_; }
  void envConfigIs(const Vek::Ptr<Config>& value) { envConfig_ = value; }
  const Vek::Ptr<Status>& envStatus() const { return envStatus_; }

 private:
  Id id_;
  Vek::Ptr<Config> envConfig_ = Vek::make<Config>(name());
  Vek::Ptr<Status> envStatus_ = Vek::make<Status>(name());
};

using TempSensor = Component<TempSensorId, Environment::Temperature::TempSensorConfig,
                             Environment::Temperature::TempSensorStatus>;

class Fan final
    : public Component<FanId, Environment::Cooling::FanConfig, Environment::Cooling::FanStatus> {
 public:
  using Component::Component;

  U32 maxRpm() const { return maxRpm_; }
  void maxRpmIs(U32 value) { maxRpm_ = value; }

 private:
  U32 maxRpm_ = 0;
};

class Device : public Vek::Entity {
 public:
  class NotifieeConst;
  using SupplyStatus = Environment::Power::SupplyStatus;
  static constexpr Vek::AttributeId readyId = firstDerivedId;

  Device(Vek::Name name, U32 slot) : Entity(std::move(name)), slot_(slot) {}

  U32 slot() const { return slot_; }

  /// The record is complete.
  bool ready() const { return ready_; }
  void readyIs(bool value) { store(ready_, value, readyId); }

  const Vek::Ptr<SupplyStatus>& powerSupplyEnvStatus() const { return powerSupplyEnvStatus_; }

  const Vek::Ptr<PowerSupplySlot::Config>& slotConfig() const { return slotConfig_; }
  void slotConfigIs(const Vek::Ptr<PowerSupplySlot::Config>& value) { slotConfig_ = value; }

  Vek::Ptr<TempSensor> tempSensor(TempSensorId id) const { return tempSensor_.find(id); }
  auto tempSensorIterator() const { return tempSensor_.iterator(*this); }
  Vek::Ptr<TempSensor> newTempSensor(TempSensorId id);
  void tempSensorDel(TempSensorId id) { tempSensor_.remove(id); }

  /// The sensor with the highest published temperature, the lowest id among equals; 1 for none.
  TempSensorId hottestTempSensorId() const;

  Vek::Ptr<Fan> fan(FanId id) const { return fan_.find(id); }
  auto fanIterator() const { return fan_.iterator(*this); }
  auto fanIterator(FanId id) const { return fan_.iterator(*this, id); }
  Vek::Ptr<Fan> newFan(FanId id);
  void fanDel(FanId id) { fan_.remove(id); }

 private:
  U32 slot_;
  bool ready_ = false;
  Vek::Ptr<SupplyStatus> powerSupplyEnvStatus_ = Vek::make<SupplyStatus>(name());
  Vek::Ptr<PowerSupplySlot::Config> slotConfig_;
  Vek::Collection<TempSensorId, TempSensor> tempSensor_;
  Vek::Collection<FanId, Fan> fan_;
};

class Device::NotifieeConst : public Vek::ReactorOn<Device> {
 public:
  virtual void onReady() {}

 private:
  void onAttribute(const Vek::Change& /*change*/) final { onReady(); }
};

}  // namespace Hardware::PowerSupply
