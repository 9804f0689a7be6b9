// Declares a type to the generic interface: one line for each attribute or action, in a table
// beside the type. The table is a constant at namespace scope, so loading a library declares its
// types.
//
//   const auto declared = Vek::Declare<Lamp>("Demo::Lamp")
//       .constructor<Vek::Name>({"name"})
//       .attribute("lit", &Lamp::lit, &Lamp::litIs)
//       .action("doBlink", &Lamp::doBlink, {"times"});
//
// Wherever a member function is taken, so is a lambda whose first parameter is the object, and
// `nullptr` for an operation that is not offered. Objects get `name` without asking, and reactors
// their notifier and switches.
#pragma once

#include "platform/generic/binding.h"
#include "platform/vek/per_id.h"
#include "platform/vek/reactor.h"

namespace Vek {

template <class T>
class Declare {
 public:
  explicit Declare(const Name& name) : type_(&Type::declare(name, typeid(T))) {
    if constexpr (std::derived_from<T, PtrInterface>) {
      attribute("name", &T::name);
    } else {
      factory(+[] { return T(); }, {});
    }
    if constexpr (std::derived_from<T, Reactor>) {
      declareReactor();
    }
  }

  template <class Function>
  Declare& factory(Function function, const std::vector<Name>& parameters) {
    type_->factories_.push_back(named(Binding::function(function), parameters));
    return *this;
  }

  /// A factory that just constructs the object from arguments of the types `A`.
  template <class... A>
  Declare& constructor(const std::vector<Name>& parameters) {
    return factory(+[](const A&... arguments) { return make<T>(arguments...); }, parameters);
  }

  template <class Get, class Set = std::nullptr_t>
  Declare& attribute(const Name& name, Get get, Set set = nullptr) {
    Member& member = type_->memberIs(name);
    member.get = Binding::method<T>(get);
    member.set = Binding::method<T>(set);
    return *this;
  }

  template <class Constant>
  Declare& constant(const Name& name, Constant value) {
    return attribute(name, [value](const T& /*self*/) { return value; });
  }

  /// An attribute that is a public data member.
  template <class Field, class C>
  Declare& field(const Name& name, Field C::* field) {
    return attribute(
        name, [field](const T& self) { return self.*field; },
        [field](T& self, const Field& value) { self.*field = value; });
  }

  /// `entries` gives an iterator or a map; the other operations take a key.
  template <class Entries, class Get, class Set = std::nullptr_t, class Del = std::nullptr_t>
  Declare& collection(const Name& name, Entries entries, Get get, Set set = nullptr,
                      Del del = nullptr) {
    attribute(name, get, set);
    Member& member = type_->memberIs(name);
    member.del = Binding::method<T>(del);
    member.keys = [entries](Value& on) {
      return Binding::keysOf(std::invoke(entries, Binding::self<T>(on)));
    };
    return *this;
  }

  /// A `PerId` array: the collection, and `<name>Del`, `DelAll`, `Notify` and `ChangeCount`.
  template <class Id, class Element, class C>
  Declare& perId(const Name& name, PerId<Id, Element>& (C::*array)()) {
    const auto of = std::mem_fn(array);
    const auto del = [of](T& self, Id id) { return of(self).del(id); };
    return collection(
               name, [of](T& self) { return of(self).iterator(); },
               [of](T& self, Id id) { return of(self)[id]; },
               [of](T& self, Id id, const Element& value) { of(self).valueIs(id, value); }, del)
        .attribute(name + "ChangeCount", [of](T& self) { return of(self).changeCount(); })
        .action(name + "Del", del, {"id"})
        .action(name + "DelAll", [of](T& self) { of(self).delAll(); })
        .action(name + "Notify", [of](T& self, Id id) { of(self).notify(id); }, {"id"});
  }

  /// Declaring a name again adds a form, which callers pick by its parameters' names.
  template <class Method>
  Declare& action(const Name& name, Method method, const std::vector<Name>& parameters = {}) {
    type_->memberIs(name).forms.push_back(named(Binding::method<T>(method), parameters));
    return *this;
  }

  template <class Function>
  Declare& staticAction(const Name& name, Function function, const std::vector<Name>& parameters) {
    type_->memberIs(name).forms.push_back(named(Binding::function(function), parameters));
    return *this;
  }

 private:
  void declareReactor() {
    using NotifierPtr = Ptr<typename T::Notifier>;
    attribute("notifier", &T::notifier,
              [](T& self, const NotifierPtr& to) { self.notifierIs(to); });
    attribute("vekFwkActivity", &T::vekFwkActivity, &T::vekFwkActivityIs);
    attribute("hasNotificationActive", &T::hasNotificationActive, &T::hasNotificationActiveIs);
    attribute("isRegisteredNotifiee", &T::isRegisteredNotifiee);
    attribute("vekMarkedForDeletion", &T::vekMarkedForDeletion);
    action("notifierIs", &T::notifierIs, {"notifier"});
    action("hasNotificationActiveIs", &T::hasNotificationActiveIs, {"on"});
    action("vekDoZombieReactors", &T::vekDoZombieReactors, {"on"});
  }

  Operation named(Operation operation, const std::vector<Name>& parameters) const {
    if (parameters.size() != operation.readers.size()) {
      throw InternalException(type_->name() + ": an operation must name each of its parameters");
    }
    operation.parameters = parameters;
    return operation;
  }

  Type* type_;
};

}  // namespace Vek
