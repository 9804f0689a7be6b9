#include "agent/agent.h"

#include <cstdlib>

#include "platform/generic/type.h"
#include "platform/hostkit/smbus_dir.h"
#include "platform/spoorlog/spoorlog.h"

namespace Korvane {
namespace {

constexpr const char* configPath = "hardware/powerSupply/pmbus11";
constexpr const char* fusePath = "power/fuse/all";

// The drivers reach the status trees through their device records, never by path.
const Kinvault::Mount mounts[] = {
    {"environment/temperature/status", "Environment::Temperature::Status", "w"},
    {"environment/cooling/status", "Environment::Cooling::Status", "w"},
    {"environment/power/status", "Environment::Power::Status", "w"},
    {configPath, "Hardware::PowerSupply::Pmbus::Config", "w"},
    {"hardware/powerSupply/status/pmbus11", "Hardware::PowerSupply::HwPmbusPowerStatusDir", "w"},
    {fusePath, "Power::SoftwareFuse", "r"},
};

constexpr Spoorlog::SizeSpec traceFileSizes{0, 0, 0, 0, 0, 0, 0, 0, 0, 256};

/// The supplies matter more than their trace, so start-up goes on whether or not this works.
void openTraceFile(const Vek::Name& agentName) {
  if (std::getenv("SPOORLOG_DISABLE")) {
    return;
  }
  // Outside a directory kept for the purpose, the process id keeps two runs apart.
  const Vek::String8 fileName = agentName + (std::getenv("SPOORLOGDIR") ? "" : "-%d") + ".spl";
  Spoorlog::initialize(fileName, traceFileSizes, nullptr, 0);
}

void setUpSmbusDirectory(const Vek::String8& sysname) {
  using SmbusClient::SmbusDir;
  auto directory = Vek::ptrCast<SmbusDir>(Vek::Entity::singletonExists(Vek::typeName<SmbusDir>()));
  if (!directory) {
    directory = Vek::ptrCast<SmbusDir>(Vek::Entity::singletonIs(Vek::Type::of(typeid(SmbusDir))));
  }
  directory->sysnameIs(sysname);
  directory->clientBaseNameIs("Pmbus");
}

Kinvault::EntityManager& required(const Ptr<Kinvault::EntityManager>& entityManager) {
  if (!entityManager) {
    Vek::throwRangeException("the agent has no entity manager (entityManager)");
  }
  return *entityManager;
}

}  // namespace

Ptr<Agent> agentFactory(const Vek::Name& name) { return Vek::make<Agent>(name); }

void Agent::doInit() {
  Kinvault::EntityManager& database = required(entityManager());
  openTraceFile(name());
  setUpSmbusDirectory(database.sysname());
  VEK_TRACE(0, "Starting mounts");
  Kinvault::MountGroup& group = database.getMountGroup(*this);
  for (const Kinvault::Mount& mount : mounts) {
    group.doMount(mount);
  }
  group.doClose(false, "", 0.0);
}

void Agent::doMountsComplete(Kinvault::MountStatus /*status*/,
                             const Ptr<Kinvault::EntityManager>& entityManager) {
  const Kinvault::EntityManager& database = required(entityManager);
  VEK_TRACE(0, "Mounts complete.  Initializing");
  reactorIs(Vek::ptrCast<Pmbus::Config>(database.getEntity(configPath)),
            Vek::ptrCast<Power::SoftwareFuse>(database.getEntity(fusePath)));
}

Ptr<ConfigReactor> Agent::reactorIs(const Ptr<Pmbus::Config>& config,
                                    const ConfigReactor::FusePtr& fuse) {
  if (reactor_) {
    reactor_->notifierIs(config);
  }
  if (!reactor_ || reactor_->powerFuse() != fuse) {
    reactor_ = newReactor(config, fuse);
  }
  return reactor_;
}

Ptr<ConfigReactor> Agent::newReactor(const Ptr<Pmbus::Config>& config,
                                     const ConfigReactor::FusePtr& fuse) {
  auto reactor = Vek::make<ConfigReactor>(config, fuse);
  reactor->hasNotificationActiveIs(true);
  return reactor;
}

Ptr<ConfigReactor> Agent::reactorDel() {
  Ptr<ConfigReactor> removed = std::exchange(reactor_, nullptr);
  if (removed) {
    removed->hasNotificationActiveIs(false);
  }
  return removed;
}

Vek::String8 Agent::attributeString(Vek::AttributeId id) const {
  return id == reactorId ? "reactor" : CAgent::attributeString(id);
}

}  // namespace Korvane
