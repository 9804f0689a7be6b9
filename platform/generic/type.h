// What the generic interface knows of a type: its name, its factory and its members, with the C++
// types erased. `declare.h` fills these in; `object_tree.h` walks them. Whatever is asked for by a
// name that does not exist raises `RangeException`, with the names that do.
#pragma once

#include <any>
#include <functional>
#include <span>
#include <typeindex>
#include <vector>

#include "platform/vek/ptr.h"
#include "platform/vek/text.h"

namespace Vek {

/// A reference to an object, a copy of a value, or nothing (the result of a void action).
class Value {
 public:
  Value() = default;

  template <class T>
  static Value of(const T& value) {
    return {value,
            [](const std::any& held) { return valueToStrep(std::any_cast<const T&>(held)); }};
  }
  template <class T>
  static Value of(const Ptr<T>& object) {
    return ofObject(object.get());
  }
  template <class T>
  static Value of(T* object) {
    return ofObject(object);
  }
  template <class T>
  static Value of(const std::optional<T>& value) {
    return value ? of(*value) : ofObject(nullptr);
  }

  bool isNothing() const { return !held_.has_value(); }
  bool isObject() const { return held_.type() == typeid(Ptr<PtrInterface>); }

  /// Empty for an absent object, and for anything that is no object.
  Ptr<PtrInterface> object() const;

  template <class T>
  T& as() {
    return std::any_cast<T&>(held_);
  }

  /// A value's text form; "present" or "absent" for an object.
  String8 text() const { return print_(held_); }
  const Type& type() const;

 private:
  using Printer = String8 (*)(const std::any&);

  Value(std::any held, Printer print) : held_(std::move(held)), print_(print) {}
  static Value ofObject(const PtrInterface* object);

  std::any held_;
  Printer print_ = nullptr;
};

/// Finds the object that a text refers to.
using Resolver = std::function<Ptr<PtrInterface>(std::string_view)>;

/// Arguments as they are written: a name and a text each.
using Arguments = std::vector<std::pair<Name, String8>>;

/// A getter, mutator, action or factory.
struct Operation {
  using Reader = Value (*)(std::string_view text, const Resolver& resolve);

  std::vector<Reader> readers;  // One for each parameter.
  std::function<Value(Value& self, std::span<Value> arguments)> run;
  std::vector<Name> parameters{};  // Named for actions and factories.

  explicit operator bool() const { return static_cast<bool>(run); }
};

/// Runs the one of `forms` whose parameters are exactly the names in `arguments`. Every argument is
/// read before anything runs.
Value invoke(std::string_view what, std::span<const Operation> forms, Value& self,
             const Arguments& arguments, const Resolver& resolve);

/// An attribute, a collection (which has `keys`, and whose operations take a key first) or an
/// action (which has `forms`). An operation that the member does not offer is empty.
struct Member {
  Name name;
  Operation get{};
  Operation set{};
  Operation del{};
  std::function<std::vector<String8>(Value& self)> keys{};
  std::vector<Operation> forms{};
};

class Type {
 public:
  /// Registers a type for the life of the process.
  static Type& declare(const Name& name, std::type_index id);
  static const Type& named(std::string_view name);
  /// A type that was never declared has no name and no members.
  static const Type& of(std::type_index id);

  const Name& name() const { return name_; }
  const std::vector<Member>& members() const { return members_; }
  const Member& member(std::string_view name) const;

  Value create(const Arguments& arguments, const Resolver& resolve = {}) const;

 private:
  template <class T>
  friend class Declare;

  /// The member of that name, added when there is none.
  Member& memberIs(const Name& name);

  Name name_;
  std::vector<Member> members_;
  std::vector<Operation> factories_;
};

template <class T>
const Name& typeName() {
  return Type::of(typeid(T)).name();
}

/// An object's type and name, for messages; "null" for the empty reference.
String8 describe(const PtrInterface* object);

template <class T>
struct Text<Ptr<T>> {
  static String8 print(const Ptr<T>& object) { return describe(object.get()); }
};

}  // namespace Vek
