// The plug-in's root object. The host makes it with `agentFactory` and calls `doInit`; when the
// mounts requested there are complete, the agent builds its configuration reactor, and from then on
// all work happens in reactors. What raises on the way, such as a record that cannot be configured,
// fails the start-up.
#pragma once

#include "agent/config_reactor.h"
#include "platform/hostkit/agent_base.h"

namespace Korvane {

class Agent final : public Hostkit::CAgent {
 public:
  using NotifieeConst = Vek::ReactorOn<Agent, CAgent::NotifieeConst>;
  using Notifiee = Vek::Writing<NotifieeConst>;
  static constexpr Vek::AttributeId reactorId = CAgent::firstDerivedId;

  using CAgent::CAgent;
  ~Agent() override { reactorDel(); }

  void doInit() override;
  void doMountsComplete(Kinvault::MountStatus status,
                        const Ptr<Kinvault::EntityManager>& entityManager) override;

  /// Empty until the mounts are complete.
  const Ptr<ConfigReactor>& reactor() const { return reactor_; }
  /// Points the reactor at `config`, and replaces it if it was built with another fuse.
  Ptr<ConfigReactor> reactorIs(const Ptr<Pmbus::Config>& config,
                               const ConfigReactor::FusePtr& fuse);
  Ptr<ConfigReactor> reactorDel();
  static Ptr<ConfigReactor> newReactor(const Ptr<Pmbus::Config>& config,
                                       const ConfigReactor::FusePtr& fuse);

  Vek::String8 attributeString(Vek::AttributeId id) const override;

 private:
  Ptr<ConfigReactor> reactor_;
};

Ptr<Agent> agentFactory(const Vek::Name& name);

}  // namespace Korvane
