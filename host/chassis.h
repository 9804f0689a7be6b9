// The switch around the agent: the state database with the configuration and the software fuse, and
// for each slot a bus with a simulated supply on it. What it refuses, with `Vek::RangeException`,
// changes nothing, save what a supply's settings have written into another record's objects.
#pragma once

#include <functional>

#include "host/simulated_supply.h"
#include "platform/environment/software_fuse.h"
#include "platform/generic/object_tree.h"
#include "platform/hardware/pmbus_config.h"
#include "platform/hostkit/kinvault.h"

namespace Host {

namespace Pmbus = Hardware::PowerSupply::Pmbus;

/// Sees every transfer after it was made.
using BusMonitor = std::function<void(U32 slot, const Hardware::OrimOp&, bool acknowledged)>;

/// The byte or word in an operation's buffer; 0 for an operation without data.
U16 dataOf(const Hardware::OrimOp& operation);

class Chassis {
 public:
  /// Enters the roots `config`, `fuse` and `sim` into `tree`.
  Chassis(Vek::ObjectTree& tree, BusMonitor monitor);
  Chassis(const Chassis&) = delete;
  Chassis& operator=(const Chassis&) = delete;
  ~Chassis();

  const Vek::Ptr<Kinvault::EntityManager>& database() const { return database_; }
  const Vek::Ptr<Pmbus::Config>& config() const { return config_; }

  /// Puts a fresh supply into the slot and its record into the configuration. `settings` are paths
  /// below the record, and "fans" and "tempSensors" with lists of ids.
  void supplyIs(U32 slot, const Vek::Arguments& settings);

  /// Puts a relay into the configuration, for a slot that has had a supply.
  void relayIs(const Vek::Name& name, U32 slot, const Vek::String8& fuseName);

 private:
  class Slots;

  Vek::ObjectTree* tree_;
  BusMonitor monitor_;
  Vek::Ptr<Kinvault::EntityManager> database_;
  Vek::Ptr<Pmbus::Config> config_;
  Vek::Ptr<Slots> slots_;
};

}  // namespace Host
