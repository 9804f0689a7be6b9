// The generic interface as its users see it: named roots, and paths from them through attributes
// and collection keys, joined by '/'. Values come and go as texts, and objects as their paths.
//
// A path, value or argument that is wrong raises `RangeException` before anything has changed, with
// a text that says what would do. What an operation itself raises passes through.
#pragma once

#include <map>
#include <optional>

#include "platform/generic/type.h"

namespace Vek {

class ObjectTree {
 public:
  /// With `member`, the root stands for that member of the object rather than for the object.
  void rootIs(const Name& name, Value value, const Name& member = {});

  /// A value's text form, "present" or "absent" for an object, or a collection's keys.
  String8 get(std::string_view path);

  /// Writes through the attribute's mutator. A part of a value is written by storing the whole.
  void set(std::string_view path, std::string_view text);

  /// The same for a path below an object that need not be in the tree.
  void set(const Ptr<PtrInterface>& base, std::string_view path, std::string_view text);

  /// Removes a collection's entry, which must exist.
  void del(std::string_view path);

  /// Invokes an action, and gives its result if it has one.
  std::optional<String8> call(std::string_view path, const Arguments& arguments);

  Value create(std::string_view typeName, const Arguments& arguments);

 private:
  class Place;
  struct Root {
    Value value;
    Name member;
  };

  Place find(std::string_view path);
  Resolver resolver();

  std::map<Name, Root, std::less<>> roots_;
};

}  // namespace Vek
