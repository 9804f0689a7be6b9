// The base of every agent, and the way a host starts one.
#pragma once

#include "platform/hostkit/kinvault.h"
#include "platform/vek/reactor.h"

namespace Hostkit {

class CAgent : public Vek::Entity, public Kinvault::Mounter {
 public:
  using NotifieeConst = Vek::ReactorOn<CAgent>;
  static constexpr Vek::AttributeId entityManagerId = Entity::firstDerivedId;
  static constexpr Vek::AttributeId firstDerivedId = entityManagerId + 1;

  using Entity::Entity;

  const Vek::Ptr<Kinvault::EntityManager>& entityManager() const { return entityManager_; }
  void entityManagerIs(const Vek::Ptr<Kinvault::EntityManager>& value) { entityManager_ = value; }

  Vek::String8 attributeString(Vek::AttributeId id) const override;

  /// The start-up hook, in which an agent requests its mounts.
  virtual void doInit() = 0;

 private:
  Vek::Ptr<Kinvault::EntityManager> entityManager_;
};

/// Makes an agent through the factory of the named type, initialises it and completes its mounts.
/// What any of that raises goes to the caller, and leaves no agent.
Vek::Ptr<CAgent> startAgent(const Vek::Name& typeName, const Vek::Name& name,
                            const Vek::Ptr<Kinvault::EntityManager>& entityManager);

}  // namespace Hostkit
