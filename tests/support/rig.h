// The real agent in a simulated chassis. A test sets the scene with script commands, and then looks
// at what was published, logged, traced and sent.
#pragma once

#include <cstdlib>

#include "agent/agent.h"
#include "host/chassis.h"
#include "host/printers.h"
#include "host/script.h"
#include "platform/diagnostics/log.h"
#include "tests/support/recorder.h"

namespace Testing {

class Rig : public Recorder {
 protected:
  Rig() { setenv("SPOORLOG_DISABLE", "1", 1); }

  /// supply(1, "fans=1,3 extraDelays=true"), as in a script.
  void supply(U32 slot, std::string_view settings = "") {
    chassis.supplyIs(slot, Host::splitAssignments(Host::splitWords(settings)));
  }

  void start() { tree.rootIs("agent", Vek::Value::of(startAgent())); }
  void stop() { tree.rootIs("agent", Vek::Value::of(Vek::Ptr<Korvane::Agent>())); }

  /// Starts the agent and stops the clock half a second before the first poll. From there, each
  /// `wait(1)` holds one poll and one fan cycle, for some forty polls.
  void startAndAwaitFirstPoll() {
    start();
    wait(4.5);
    takeBus();
  }

  // Paths as in a script, with three abbreviations for the supply in slot 1: "record", "driver" and
  // "status" (its published `powerSupplyEnvStatus`).
  std::string get(std::string_view path) { return tree.get(expand(path)); }
  void set(std::string_view path, std::string_view value) { tree.set(expand(path), value); }
  void del(std::string_view path) { tree.del(expand(path)); }
  /// The action's result; empty when it has none.
  std::string call(std::string_view path, std::string_view arguments = "") {
    return tree.call(expand(path), Host::splitAssignments(Host::splitWords(arguments)))
        .value_or("");
  }

  Korvane::Agent& agent() { return dynamic_cast<Korvane::Agent&>(*agent_); }
  /// Not a reference that would keep the driver alive.
  Korvane::Driver& driver(U32 slot = 1) { return *agent().reactor()->powerSupplyDriver(slot); }

  /// The operator messages since the last call, without their ids.
  Lines takeLog() { return std::exchange(log_, {}); }
  /// The transfers since the last call: "1 write 0x5810 0x00".
  Lines takeBus() { return std::exchange(bus_, {}); }

 private:
  Vek::Ptr<Hostkit::CAgent> startAgent() {
    auto started = Hostkit::startAgent("Korvane::Agent", "Korvane", chassis.database());
    agent_ = started.get();
    return started;
  }

  static std::string expand(std::string_view path) {
    const std::pair<std::string_view, std::string> abbreviations[] = {
        {"record", "config/powerSupply/1"},
        {"driver", "agent/reactor/powerSupplyDriver/1"},
        {"status", "config/powerSupply/1/powerSupplyEnvStatus"},
    };
    for (const auto& [name, full] : abbreviations) {
      if (path.starts_with(name)) {
        return full + std::string(path.substr(name.size()));
      }
    }
    return std::string(path);
  }

  Lines log_;
  Lines bus_;
  Hostkit::CAgent* agent_ = nullptr;  // The tree owns it.
  Vek::LogFacility logging_{
      [this](const Vek::LogHandle&, const std::string& message) { log_.push_back(message); }};

 protected:
  // Last, so that the agent goes before everything that it reports to.
  Vek::ObjectTree tree;
  Host::Chassis chassis{tree, [this](U32 slot, const Hardware::OrimOp& op, bool acknowledged) {
                          bus_.push_back(Host::transferText(slot, op, acknowledged));
                        }};
};

}  // namespace Testing
