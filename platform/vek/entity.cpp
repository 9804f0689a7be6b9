#include "platform/vek/entity.h"

#include <algorithm>

#include "platform/vek/reactor.h"

namespace Vek {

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
