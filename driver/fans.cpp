// The driver's fans: their cooling configurations, and the reactor that goes with each.
#include "driver/fan_reactor.h"

namespace Korvane {

Driver::FanConfigPtr Driver::fanEnvConfig(FanId id) const {
  const Ptr<VekFanEnvConfig> entry = fanEnvConfig_.find(id);
  return entry ? entry->fanEnvConfig() : nullptr;
}

Driver::FanEnvConfigIterator Driver::fanEnvConfigIterator() const {
  return fanEnvConfig_.iterator(*this);
}

void Driver::fanEnvConfigIs(FanId id, const FanConfigPtr& config) {
  if (config == fanEnvConfig(id)) {
    return;
  }
  // The reactor first: if its set-up raises, no entry claims that the fan is looked after.
  fanConfigReactorIs(id, config);
  if (!config) {
    fanEnvConfig_.remove(id);
  } else if (const Ptr<VekFanEnvConfig> entry = fanEnvConfig_.find(id)) {
    entry->fanEnvConfigIs(config);
  } else {
    newFanEnvConfig(id, config);
  }
}

Ptr<Driver::VekFanEnvConfig> Driver::newFanEnvConfig(FanId id, const FanConfigPtr& config) {
  return fanEnvConfig_.insert(id, Vek::make<VekFanEnvConfig>(id, config));
}

Driver::FanConfigPtr Driver::fanEnvConfigDel(FanId id) {
  FanConfigPtr former = fanEnvConfig(id);
  fanEnvConfigIs(id, nullptr);
  return former;
}

Driver::FanConfigPtr Driver::fanEnvConfigDel(const FanEnvConfigIterator& position) {
  return position ? fanEnvConfigDel(position.key()) : nullptr;
}

void Driver::fanEnvConfigDelAll() {
  for (auto position = fanEnvConfigIterator(); position; ++position) {
    fanEnvConfigDel(position);
  }
}

Ptr<Driver::VekFanConfigReactor> Driver::vekFanConfigReactor(FanId id) const {
  return vekFanConfigReactor_.find(id);
}

Driver::VekFanConfigReactorIterator Driver::vekFanConfigReactorIterator() const {
  return vekFanConfigReactor_.iterator(*this);
}

Driver::FanConfigPtr Driver::fanConfigReactor(FanId id) const {
  return Vek::notifierOf(vekFanConfigReactor(id));
}

void Driver::fanConfigReactorIs(FanId id, const FanConfigPtr& config) {
  if (config) {
    Vek::pointOrMake(*this, vekFanConfigReactor(id), config,
                     [&] { return newFanConfigReactor(id, config); });
  } else {
    fanConfigReactorDel(id);
  }
}

Ptr<Driver::VekFanConfigReactor> Driver::newFanConfigReactor(FanId id, const FanConfigPtr& config) {
  return vekFanConfigReactor_.insert(id, Vek::makeNested<VekFanConfigReactor>(*this, config, id));
}

Driver::FanConfigPtr Driver::fanConfigReactorDel(FanId id) {
  return Vek::retire(vekFanConfigReactor_.remove(id));
}

Driver::FanConfigPtr Driver::fanConfigReactorDel(const VekFanConfigReactorIterator& position) {
  return position ? fanConfigReactorDel(position.key()) : nullptr;
}

void Driver::fanConfigReactorDelAll() {
  for (auto position = vekFanConfigReactorIterator(); position; ++position) {
    fanConfigReactorDel(position);
  }
}

/// Whether STATUS_FANS_3_4 matters. The ids decide, not the count: a supply may have fans 1 and 3.
bool Driver::hasFan3Or4() const { return device().fan(FanId(3)) || device().fan(FanId(4)); }

bool Driver::ignoresZeroFanSpeed() const {
  const auto& slots = device().slotConfig();
  const auto entry = slots ? slots->slot(std::to_string(slot())) : nullptr;
  return entry && entry->ignoreZeroFanSpeed();
}

}  // namespace Korvane
