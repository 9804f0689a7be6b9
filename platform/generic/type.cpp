#include "platform/generic/type.h"

#include <algorithm>
#include <map>

namespace Vek {
namespace {

std::map<std::type_index, Type>& declaredTypes() {
  static std::map<std::type_index, Type> types;
  return types;
}

bool takesExactly(const Operation& form, const Arguments& arguments) {
  return std::ranges::is_permutation(form.parameters, arguments, {}, {},
                                     &Arguments::value_type::first);
}

String8 usageOf(std::span<const Operation> forms) {
  std::vector<String8> usages;
  for (const Operation& form : forms) {
    usages.push_back(form.parameters.empty() ? "no arguments"
                                             : join(form.parameters, "=... ") + "=...");
  }
  return join(usages, ", or ");
}

Value readArgument(const Name& name, Operation::Reader read, const Arguments& arguments,
                   const Resolver& resolve) {
  try {
    return read(std::ranges::find(arguments, name, &Arguments::value_type::first)->second, resolve);
  } catch (const RangeException& refusal) {
    throw RangeException(name + ": " + refusal.what());
  }
}

}  // namespace

Value Value::ofObject(const PtrInterface* object) {
  // The generic interface is an operator's way in: what may be written is up to each type's table.
  return {Ptr<PtrInterface>(const_cast<PtrInterface*>(object)), [](const std::any& held) {
            return String8(std::any_cast<const Ptr<PtrInterface>&>(held) ? "present" : "absent");
          }};
}

Ptr<PtrInterface> Value::object() const {
  return isObject() ? std::any_cast<Ptr<PtrInterface>>(held_) : nullptr;
}

const Type& Value::type() const { return object() ? object()->fwkType() : Type::of(held_.type()); }

Value invoke(std::string_view what, std::span<const Operation> forms, Value& self,
             const Arguments& arguments, const Resolver& resolve) {
  const auto form = std::ranges::find_if(
      forms, [&](const Operation& candidate) { return takesExactly(candidate, arguments); });
  if (form == forms.end()) {
    throw RangeException(String8(what) + " takes " + usageOf(forms));
  }
  std::vector<Value> values;
  values.reserve(form->parameters.size());
  for (std::size_t index = 0; index < form->parameters.size(); ++index) {
    values.push_back(
        readArgument(form->parameters[index], form->readers[index], arguments, resolve));
  }
  return form->run(self, values);
}

Type& Type::declare(const Name& name, std::type_index id) {
  Type& type = declaredTypes()[id];
  type.name_ = name;
  return type;
}

const Type& Type::named(std::string_view name) {
  std::set<Name> creatable;
  for (const auto& [id, type] : declaredTypes()) {
    if (type.name_ == name) {
      return type;
    }
    if (!type.factories_.empty()) {
      creatable.insert(type.name_);
    }
  }
  throw RangeException("no type '" + String8(name) +
                       "'; these can be made: " + join(creatable, ", "));
}

const Type& Type::of(std::type_index id) {
  static const Type undeclared;
  const auto found = declaredTypes().find(id);
  return found == declaredTypes().end() ? undeclared : found->second;
}

const Member& Type::member(std::string_view name) const {
  std::set<Name> known;
  for (const Member& member : members_) {
    if (member.name == name) {
      return member;
    }
    known.insert(member.name);
  }
  throw RangeException("no attribute '" + String8(name) + "'; " +
                       (known.empty() ? "it has none" : "it has " + join(known, ", ")));
}

Member& Type::memberIs(const Name& name) {
  const auto found = std::ranges::find(members_, name, &Member::name);
  return found != members_.end() ? *found : members_.emplace_back(Member{name});
}

Value Type::create(const Arguments& arguments, const Resolver& resolve) const {
  if (factories_.empty()) {
    throw RangeException(name_ + " has no factory");
  }
  Value noSelf;
  return invoke(name_, factories_, noSelf, arguments, resolve);
}

const Type& PtrInterface::fwkType() const { return Type::of(typeid(*this)); }

String8 describe(const PtrInterface* object) {
  return object ? object->fwkType().name() + "(" + object->name() + ")" : "null";
}

}  // namespace Vek
