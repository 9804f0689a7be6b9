#include "platform/vek/entity.h"

#include <algorithm>
#include <map>

#include "platform/generic/type.h"
#include "platform/vek/reactor.h"

namespace Vek {
namespace {

std::map<Name, Ptr<Entity>>& singletons() {
  static std::map<Name, Ptr<Entity>> byTypeName;
  return byTypeName;
}

}  // namespace

String8 Entity::attributeString(AttributeId id) const {
  switch (id) {
    case isNondestructingId:
      return "isNondestructing";
    case zeroReferencesId:
      return "zeroReferences";
    default:
      return {};
  }
}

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

// A handler may register, unregister or release any reactor, or this entity. So the walk goes by
// index and ends with the reactors it began with, and a removal leaves a hole until it is over.
void Entity::notify(const Change& change) const {
  const Ptr<const Entity> keepAlive(this);
  ++notificationsUnderWay_;
  // NOLINTNEXTLINE(modernize-loop-convert): the vector may grow meanwhile.
  for (std::size_t index = 0, count = reactors_.size(); index < count; ++index) {
    if (Reactor* const reactor = reactors_[index]) {
      reactor->receive(change);
    }
  }
  if (--notificationsUnderWay_ == 0) {
    std::erase(reactors_, nullptr);
  }
}

void Entity::add(Reactor& reactor) const { reactors_.push_back(&reactor); }

void Entity::remove(Reactor& reactor) const {
  const auto position = std::ranges::find(reactors_, &reactor);
  if (notificationsUnderWay_ > 0) {
    *position = nullptr;
  } else {
    reactors_.erase(position);
  }
}

}  // namespace Vek
