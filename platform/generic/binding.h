// Turns C++ callables into the generic interface's `Operation`s. Only `declare.h` needs this.
#pragma once

#include <type_traits>

#include "platform/generic/type.h"

namespace Vek::Binding {

/// How a parameter of type `T` is read from text and taken out of the `Value` again.
template <class T>
struct Parameter {
  static Value read(std::string_view text, const Resolver& /*resolve*/) {
    return Value::of(valueFromStrep<T>(text));
  }
  static T& from(Value& value) { return value.as<T>(); }
};

template <class T>
struct Parameter<Ptr<T>> {
  static Value read(std::string_view text, const Resolver& resolve) {
    const Ptr<PtrInterface> object = text.empty() ? nullptr : resolve(text);
    if (object && !ptrCast<T>(object)) {
      throw RangeException("'" + String8(text) + "' is a " + object->fwkType().name() + ", not a " +
                           typeName<T>());
    }
    return Value::of(object);
  }
  static Ptr<T> from(Value& value) { return ptrCast<T>(value.object()); }
};

template <class T>
T& self(Value& value) {
  if constexpr (std::derived_from<T, PtrInterface>) {
    return static_cast<T&>(*value.object());
  } else {
    return value.as<T>();
  }
}

/// `call` takes the `Value` that the operation is run on, and then arguments of the types `A`.
template <class... A, class Call>
Operation operation(const Call& call) {
  const auto unpack = [call]<std::size_t... I>(Value& on, [[maybe_unused]] std::span<Value> values,
                                               std::index_sequence<I...>) {
    return call(on, Parameter<std::decay_t<A>>::from(values[I])...);
  };
  return {{&Parameter<std::decay_t<A>>::read...}, [unpack](Value& on, std::span<Value> values) {
            constexpr std::index_sequence_for<A...> indices;
            if constexpr (std::is_void_v<decltype(unpack(on, values, indices))>) {
              unpack(on, values, indices);
              return Value();
            } else {
              return Value::of(unpack(on, values, indices));
            }
          }};
}

/// A function that needs no object.
template <class R, class... A>
Operation function(R (*callable)(A...)) {
  return operation<A...>([callable](Value&, auto&&... values) { return callable(values...); });
}

template <class T, class... A, class Callable>
Operation onSelf(Callable callable) {
  return operation<A...>([callable](Value& on, auto&&... values) {
    return std::invoke(callable, self<T>(on), values...);
  });
}

// A method of `T`: a member function, a function or lambda that takes the `T` first, or none.
template <class T, class R, class Self, class... A>
Operation method(R (*callable)(Self&, A...)) {
  return onSelf<T, A...>(callable);
}
template <class T, class R, class C, class... A>
Operation method(R (C::*callable)(A...)) {
  return onSelf<T, A...>(callable);
}
template <class T, class R, class C, class... A>
Operation method(R (C::*callable)(A...) const) {
  return onSelf<T, A...>(callable);
}
template <class T, class R, class Self, class... A>
Operation method(std::function<R(Self&, A...)> callable) {
  return onSelf<T, A...>(std::move(callable));
}
template <class T, class Lambda>
auto method(Lambda callable) -> decltype(&Lambda::operator(), Operation()) {
  return method<T>(std::function(std::move(callable)));
}
template <class T>
Operation method(std::nullptr_t /*none*/) {
  return {};
}

/// The keys, as texts, of a map or of what one of the framework's iterators has yet to visit.
template <class Entries>
std::vector<String8> keysOf(const Entries& entries) {
  std::vector<String8> keys;
  if constexpr (requires { entries.key(); }) {
    for (Entries position = entries; position; ++position) {
      keys.push_back(valueToStrep(position.key()));
    }
  } else {
    for (const auto& entry : entries) {
      keys.push_back(valueToStrep(entry.first));
    }
  }
  return keys;
}

}  // namespace Vek::Binding
