// What the chassis says of its power-supply slots, whichever supply is in them.
#pragma once

#include "platform/vek/collection.h"
#include "platform/vek/entity.h"

namespace Hardware::PowerSupplySlot {

/// Gives `seconds` back, or raises `Vek::RangeException` if it is negative or not a number.
double checkedInterval(double seconds);

/// Named by its slot's number in decimal.
class SlotConfig final : public Vek::Entity {
 public:
  using Entity::Entity;

  /// The supply's fans may stand still by design.
  bool ignoreZeroFanSpeed() const { return ignoreZeroFanSpeed_; }
  void ignoreZeroFanSpeedIs(bool value) { ignoreZeroFanSpeed_ = value; }

 private:
  bool ignoreZeroFanSpeed_ = false;
};

class Config final : public Vek::Entity {
 public:
  using Entity::Entity;

  double defaultPollInterval() const { return defaultPollInterval_; }
  void defaultPollIntervalIs(double value) { defaultPollInterval_ = checkedInterval(value); }

  Vek::Ptr<SlotConfig> slot(const Vek::Name& key) const { return slot_.find(key); }
  auto slotIterator() const { return slot_.iterator(*this); }
  void newSlot(const Vek::Name& key) { slot_.insert(key, Vek::make<SlotConfig>(key)); }
  void slotDel(const Vek::Name& key) { slot_.remove(key); }

 private:
  double defaultPollInterval_ = 0;
  Vek::Collection<Vek::Name, SlotConfig> slot_;
};

}  // namespace Hardware::PowerSupplySlot
