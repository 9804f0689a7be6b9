// Entities: named objects whose changes reactors can watch. A notification never raises: what a
// reactor throws goes to that reactor's exception handler, and the other reactors are still told.
#pragma once

#include <variant>
#include <vector>

#include "platform/vek/ptr.h"

namespace Vek {

class Reactor;

using AttributeId = U32;

/// What a notification is about. The default stands for everything that the entity has.
struct Change {
  static constexpr AttributeId anyAttribute = 0;

  AttributeId attribute = anyAttribute;
  /// The entry of a collection; none for a plain attribute or a collection as a whole.
  std::variant<std::monostate, U32, Name> key{};

  bool concerns(AttributeId id) const { return attribute == id || attribute == anyAttribute; }
};

class Entity : public PtrInterface {
 public:
  static constexpr AttributeId isNondestructingId = 1;
  static constexpr AttributeId zeroReferencesId = 2;
  /// A derived type numbers its attributes from here.
  static constexpr AttributeId firstDerivedId = 3;

  explicit Entity(Name name) : name_(std::move(name)) {}

  const Name& name() const final { return name_; }

  /// The name of an attribute; empty for an id that the type does not name.
  virtual String8 attributeString(AttributeId id) const;

  /// The object that owns this one, if any. It is not kept alive.
  const PtrInterface* parent() const { return parent_; }
  void parentIs(const PtrInterface* parent) { parent_ = parent; }

  // Two lifetime flags that are announced to the reactors. The framework does not act on them.
  bool isNondestructing() const { return isNondestructing_; }
  void isNondestructingIs(bool on) { store(isNondestructing_, on, isNondestructingId); }
  bool zeroReferences() const { return zeroReferences_; }
  void zeroReferencesIs(bool on) { store(zeroReferences_, on, zeroReferencesId); }

  /// The process's one entity of the named type; empty until `singletonIs` has made it.
  /// The generic interface supplies these two, as it does `fwkType`.
  static Ptr<Entity> singletonExists(const Name& typeName);
  static Ptr<Entity> singletonIs(const Type& type);

 protected:
  void notify(const Change& change) const;

  /// Stores an attribute and notifies when that changed it.
  template <class T>
  void store(T& attribute, const T& value, AttributeId id) {
    if (attribute != value) {
      attribute = value;
      notify({id});
    }
  }

 private:
  // A reactor holds a reference to what it watches, so an entity outlives all its registrations.
  friend class Reactor;
  void add(Reactor& reactor) const;
  void remove(Reactor& reactor) const;

  Name name_;
  const PtrInterface* parent_ = nullptr;
  mutable std::vector<Reactor*> reactors_;
  mutable U32 notificationsUnderWay_ = 0;
  bool isNondestructing_ = false;
  bool zeroReferences_ = false;
};

/// An attribute that owns an entity: it is the entity's parent for as long as it holds it.
template <class T>
class OwnedEntity {
 public:
  OwnedEntity() = default;
  OwnedEntity(const OwnedEntity&) = delete;
  OwnedEntity& operator=(const OwnedEntity&) = delete;
  ~OwnedEntity() { del(); }

  const Ptr<T>& get() const { return entity_; }

  Ptr<T> replace(const PtrInterface& owner, const Ptr<T>& entity) {
    del();
    entity->parentIs(&owner);
    return entity_ = entity;
  }

  Ptr<T> del() {
    if (entity_) {
      entity_->parentIs(nullptr);
    }
    return std::exchange(entity_, nullptr);
  }

 private:
  Ptr<T> entity_;
};

}  // namespace Vek
