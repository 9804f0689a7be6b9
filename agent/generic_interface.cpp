// What scripts and tools can reach of the agent, its configuration reactor and the relays.
#include "agent/agent.h"
#include "agent/power_fuse_relay.h"
#include "platform/generic/declare.h"

namespace Korvane {
namespace {

using C = ConfigReactor;
using R = ConfigReactor::VekPowerFuseRelay;
using Vek::Name;

void completeOwnMounts(Agent& agent, Kinvault::MountStatus status) {
  agent.doMountsComplete(status, agent.entityManager());
}

Ptr<R> relayFactory(const Ptr<Vek::ActivityConfig>& activity, const C::RelayPtr& relay,
                    const Ptr<C>& configReactor) {
  auto reactor = Vek::make<R>(activity, relay, configReactor.get());
  reactor->configReactorIs(nullptr);  // It does not own this one, so it may be the first to go.
  reactor->hasNotificationActiveIs(true);
  return reactor;
}

const auto declaredAgent =
    Vek::Declare<Agent>("Korvane::Agent")
        .factory(&agentFactory, {"name"})
        .attribute("entityManager", &Agent::entityManager, &Agent::entityManagerIs)
        .attribute("reactor", &Agent::reactor)
        .action("reactorIs", &Agent::reactorIs, {"config", "fuse"})
        .action("reactorDel", &Agent::reactorDel)
        .action("doInit", &Agent::doInit)
        .action("doMountsComplete", &completeOwnMounts, {"mountStatus"})
        .action("doMountsComplete", &Agent::doMountsComplete, {"mountStatus", "entityManager"});

const auto declaredConfigReactor =
    Vek::Declare<C>("Korvane::ConfigReactor")
        .factory(&Agent::newReactor, {"config", "powerFuse"})
        .attribute("vekFwkActivity", &C::vekFwkActivity)  // Read-only: it has none of its own.
        .attribute("config", &C::config, &C::configIs)
        .attribute("powerFuse", &C::powerFuse)
        .collection("powerSupplyDriver", &C::powerSupplyDriverIterator, &C::powerSupplyDriver,
                    nullptr, [](C& c, U32 slot) { c.powerSupplyDriverDel(slot); })
        .collection("powerFuseRelay", &C::powerFuseRelayIterator, &C::powerFuseRelay, nullptr,
                    [](C& c, const Name& name) { c.powerFuseRelayDel(name); })
        .collection("vekPowerFuseRelay", &C::powerFuseRelayIterator, &C::vekPowerFuseRelay)
        .action("handlePowerSupply", [](C& c) { c.handlePowerSupply(); })
        .action("handlePowerSupply", [](C& c, U32 slot) { c.handlePowerSupply(slot); }, {"slot"})
        .action("powerSupplyDriverIs", &C::powerSupplyDriverIs,
                {"vekFwkActivity", "notifier", "pmbusConfig", "clock", "initializeRequest",
                 "statusPollRequest"})
        .action("powerSupplyDriverDel", [](C& c, U32 slot) { return c.powerSupplyDriverDel(slot); },
                {"slot"})
        .action("powerFuseRelayIs", &C::powerFuseRelayIs, {"relay"})
        .action("powerFuseRelayDel",
                [](C& c, const Name& name) { return c.powerFuseRelayDel(name); }, {"name"});

const auto declaredRelay =
    Vek::Declare<R>("Korvane::ConfigReactor::VekPowerFuseRelay")
        .factory(&relayFactory, {"vekFwkActivity", "notifier", "configReactor"})
        .attribute("fuse", &R::fuse, &R::fuseIs)
        .attribute("orim", &R::orim, &R::orimIs)
        .attribute("request", &R::request, &R::requestIs)
        .action("fuseDel", &R::fuseDel)
        .action("handlePowerOffRequested", [](R& r) { r.handlePowerOffRequested(); })
        .action("handlePowerOffRequested",
                [](R& r, const Name& name) { r.handlePowerOffRequested(name); }, {"name"});

}  // namespace
}  // namespace Korvane
