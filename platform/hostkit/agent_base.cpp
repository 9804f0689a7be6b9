#include "platform/hostkit/agent_base.h"

#include "platform/generic/type.h"

namespace Hostkit {

Vek::String8 CAgent::attributeString(Vek::AttributeId id) const {
  return id == entityManagerId ? "entityManager" : Entity::attributeString(id);
}

Vek::Ptr<CAgent> startAgent(const Vek::Name& typeName, const Vek::Name& name,
                            const Vek::Ptr<Kinvault::EntityManager>& entityManager) {
  auto agent = Vek::ptrCast<CAgent>(Vek::Type::named(typeName).create({{"name", name}}).object());
  agent->entityManagerIs(entityManager);
  agent->doInit();
  if (Kinvault::MountGroup* const mounts = agent->mountGroup()) {
    mounts->doComplete();
  }
  return agent;
}

}  // namespace Hostkit
