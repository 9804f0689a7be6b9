/*
 * Ties simulated supplies to the records that describe them. `supplyIs` builds a record, applies
 * the script's settings to it, and puts a supply made from it on the slot's bus; `relayIs` hands
 * the same slot's bus descriptor to a relay. A transfer runs through `SimulatedBus::transfer`,
 * which asks the supply to acknowledge, moves the data and then tells the monitor. Both calls and
 * the `sim` root share one map of slots, so a relay needs an earlier `supplyIs` for its slot.
 */
#include "host/chassis.h"

#include <algorithm>

#include "platform/generic/declare.h"

namespace Host {
namespace {

using Hardware::OrimOp;
using Hardware::PowerSupply::FanId;
using Hardware::PowerSupply::TempSensorId;
using Vek::make;
using Vek::Ptr;

constexpr std::string_view fansSetting = "fans";
constexpr std::string_view tempSensorsSetting = "tempSensors";

class SimulatedBus final : public Hardware::Bus {
 public:
  SimulatedBus(U32 slot, BusMonitor monitor) : slot_(slot), monitor_(std::move(monitor)) {}

  // No operations cost as much as one: 0 and 1 both take 0.0005 seconds, 4 take 0.002.
  double duration(std::size_t operations) const override {
    constexpr double secondsPerOperation = 0.0005;
    return secondsPerOperation * static_cast<double>(std::max<std::size_t>(operations, 1));
  }

  bool transfer(const OrimOp& operation) override {
    const bool acknowledged = supply->acknowledge();
    // A refused transfer leaves the buffer as it was, and one of length 0 never touches it.
    if (acknowledged && operation.length > 0) {
      exchangeData(operation);
    }
    // Comes after the exchange, so that the monitor finds a read's result in the buffer.
    if (monitor_) {
      monitor_(slot_, operation, acknowledged);
    }
    return acknowledged;
  }

  // Null in a new slot. `supplyIs` fills it before it enters the slot in the map or the record in
  // the configuration, since `transfer` needs a supply.
  Ptr<SimulatedSupply> supply;

 private:
  void exchangeData(const OrimOp& operation) const {
    // Keeps the low byte of the address, so 0x588d selects code 0x8d. A read of one byte likewise
    // keeps the low byte of the word: 0x1234 gives 0x34.
    const auto code = static_cast<U8>(operation.address);
    if (operation.opcode == OrimOp::Opcode::write) {
      supply->doWrite(code, dataOf(operation));
    } else if (operation.length == 1) {
      *static_cast<U8*>(operation.buffer) = static_cast<U8>(supply->word(code));
    } else {
      *static_cast<U16*>(operation.buffer) = supply->word(code);
    }
  }

  U32 slot_;
  BusMonitor monitor_;
};

/// A slot keeps its bus whichever supplies come and go, so a relay goes on reaching the slot.
struct Slot final : Vek::PtrInterface {
  Slot(U32 number, const BusMonitor& monitor)
      : bus(make<SimulatedBus>(number, monitor)),
        descriptor(
            make<SmbusOrim::OrimDesc>(make<Hardware::Orim>("bus" + std::to_string(number), bus))) {}

  Ptr<SimulatedBus> bus;
  Ptr<SmbusOrim::OrimDesc> descriptor;
};

template <class Id>
std::set<Id> chosenIds(const Vek::Arguments& settings, std::string_view setting) {
  // Id 1 stands unless the setting is given. A setting replaces the whole set, and of several with
  // the same name the last one wins.
  std::set<Id> ids{Id(1)};
  for (const auto& [name, text] : settings) {
    if (name == setting) {
      ids = Vek::valueFromStrep<std::set<Id>>(text);
    }
  }
  return ids;
}

// Fills in what a supply has before its settings; `supplyIs` applies those afterwards, so they can
// override the values set here.
Ptr<Pmbus::PmbusDevice> defaultRecord(U32 slot, const std::set<FanId>& fans,
                                      const std::set<TempSensorId>& tempSensors) {
  auto record = make<Pmbus::PmbusDevice>("PowerSupply" + std::to_string(slot), slot);
  record->readyIs(true);
  record->deviceOffset = 0x5800;
  record->m = 1;
  record->powerLossMask = 0x0848;
  record->powerLossValues = {0x0848};
  record->overTempDampeningDuration = 10;
  record->pollIntervalIs(1);
  record->slotConfigIs(make<Hardware::PowerSupplySlot::Config>(record->name()));
  record->slotConfig()->defaultPollIntervalIs(1);
  record->slotConfig()->newSlot(std::to_string(slot));
  for (const FanId id : fans) {
    const auto fan = record->newFan(id);
    fan->maxRpmIs(20000);
    fan->envConfig()->speedIs(Environment::FanSpeed(60));
  }
  for (const TempSensorId id : tempSensors) {
    record->newTempSensor(id);
  }
  return record;
}

}  // namespace

class Chassis::Slots final : public Vek::PtrInterface {
 public:
  auto supplyIterator() const { return byNumber.iterator(*this); }
  Ptr<SimulatedSupply> supply(U32 number) const {
    const Ptr<Slot> slot = byNumber.find(number);
    // An unknown number gives null, not an exception.
    return slot ? slot->bus->supply : nullptr;
  }

  Vek::Collection<U32, Slot> byNumber;

 private:
  static const Vek::Declare<Slots> declared;
};

const Vek::Declare<Chassis::Slots> Chassis::Slots::declared =
    Vek::Declare<Slots>("Host::Slots").collection("supply", &Slots::supplyIterator, &Slots::supply);

// Length 1 reads a byte and any other length but 0 reads two bytes, so the buffer must hold that
// much.
U16 dataOf(const OrimOp& operation) {
  if (operation.length == 1) {
    return *static_cast<const U8*>(operation.buffer);
  }
  return operation.length == 0 ? U16{0} : *static_cast<const U16*>(operation.buffer);
}

Chassis::Chassis(Vek::ObjectTree& tree, BusMonitor monitor)
    : tree_(&tree),
      monitor_(std::move(monitor)),
      database_(make<Kinvault::EntityManager>("switch")),
      config_(make<Pmbus::Config>("pmbus11")),
      slots_(make<Slots>()) {
  const auto fuse = make<Power::SoftwareFuse>("all");
  // The database and the tree get the same two objects, so what a script sets through the tree is
  // what a reader of the database finds.
  database_->entityIs("hardware/powerSupply/pmbus11", config_);
  database_->entityIs("power/fuse/all", fuse);
  tree.rootIs("config", Vek::Value::of(config_));
  tree.rootIs("fuse", Vek::Value::of(fuse));
  tree.rootIs("sim", Vek::Value::of(slots_), "supply");
}

// Defined here because the header only declares `Slots`, and releasing `slots_` needs the complete
// type.
Chassis::~Chassis() = default;

void Chassis::supplyIs(U32 slot, const Vek::Arguments& settings) {
  Ptr<Slot> place = slots_->byNumber.find(slot);
  if (!place) {
    place = make<Slot>(slot, monitor_);
  }
  const auto record = defaultRecord(slot, chosenIds<FanId>(settings, fansSetting),
                                    chosenIds<TempSensorId>(settings, tempSensorsSetting));
  record->orimDescIs(place->descriptor);
  // Runs after the fans and sensors were made, so that paths can lead to them. The two lists of
  // ids are no paths and were used above.
  for (const auto& [path, text] : settings) {
    if (path != fansSetting && path != tempSensorsSetting) {
      tree_->set(record, path, text);
    }
  }
  // The supply is made from the finished record. These steps come last, so that a setting that
  // throws leaves the slot's supply, the map and the configuration as they were.
  place->bus->supply = make<SimulatedSupply>(*record);
  slots_->byNumber.insert(slot, place);
  config_->powerSupplyIs(slot, record);
}

void Chassis::relayIs(const Vek::Name& name, U32 slot, const Vek::String8& fuseName) {
  // Asks the map of slots, not the configuration: the chassis never takes a slot out of it,
  // whatever becomes of the record.
  const Ptr<Slot> place = slots_->byNumber.find(slot);
  if (!place) {
    throw Vek::RangeException(
        Vek::format("slot %u has never had a supply; use 'supply %u' first", slot, slot));
  }
  const auto relay = make<Pmbus::PowerFuseRelay>(name);
  relay->fuseNameIs(fuseName);
  relay->orimDescIs(place->descriptor);
  config_->powerFuseRelayIs(name, relay);
}

}  // namespace Host
