// The process's one entity of a type, made by that type's factory.
#include <map>

#include "platform/generic/type.h"
#include "platform/vek/entity.h"

namespace Vek {
namespace {

std::map<Name, Ptr<Entity>>& singletons() {
  static std::map<Name, Ptr<Entity>> byTypeName;
  return byTypeName;
}

}  // namespace

Ptr<Entity> Entity::singletonExists(const Name& typeName) {
  const auto found = singletons().find(typeName);
  return found == singletons().end() ? nullptr : found->second;
}

Ptr<Entity> Entity::singletonIs(const Type& type) {
  Ptr<Entity>& singleton = singletons()[type.name()];
  if (!singleton) {
    singleton = ptrCast<Entity>(type.create({}).object());
  }
  return singleton;
}

}  // namespace Vek
