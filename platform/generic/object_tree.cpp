#include "platform/generic/object_tree.h"

#include <algorithm>
#include <memory>

#include "platform/generic/binding.h"

namespace Vek {

/// Where a path ends: at a root, at a member of what its parent holds, or at a member's entry.
class ObjectTree::Place {
 public:
  Place(String8 path, Value& root) : path_(std::move(path)), root_(&root) {}

  Place descend(std::span<const std::string_view> steps) const {
    Place place = *this;
    for (const std::string_view step : steps) {
      const String8 path = place.path_ + "/" + String8(step);
      place = place.isCollection() ? place.entry(step, path) : place.member(step, path);
    }
    return place;
  }

  Place member(std::string_view name, const String8& path) const {
    Place place(path, *root_);
    place.parent_ = std::make_shared<Place>(*this);
    place.owner_ = place.parent_->read();
    if (place.owner_.isObject() && !place.owner_.object()) {
      refuse("is absent");
    }
    place.member_ = explained([&] { return &place.owner_.type().member(name); });
    return place;
  }

  String8 text() { return isCollection() ? join(keys(), ",") : read().text(); }

  Ptr<PtrInterface> object() {
    const Value value = read();
    if (!value.object()) {
      refuse(value.isObject() ? "is absent; \"\" is the empty reference" : "is not an object");
    }
    return value.object();
  }

  void write(std::string_view text, const Resolver& resolve) {
    requireWritable();
    store(explained([&] { return member_->set.readers.back()(text, resolve); }));
  }

  void remove() {
    if (key_.empty()) {
      refuse("is not an entry of a collection");
    }
    if (!member_->del) {
      refuse("cannot be removed");
    }
    const std::vector<String8> present = keys();
    if (std::ranges::find(present, key_.front().text()) == present.end()) {
      refuse("is absent; " +
             (present.empty() ? "the collection is empty" : "the keys are " + join(present, ", ")));
    }
    member_->del.run(owner_, key_);
  }

  Value call(const Arguments& arguments, const Resolver& resolve) {
    if (!isAction()) {
      refuse("is not an action");
    }
    return invoke(path_, member_->forms, owner_, arguments, resolve);
  }

 private:
  bool isCollection() const { return member_ && member_->keys && key_.empty(); }
  bool isAction() const { return member_ && !member_->forms.empty(); }
  std::vector<String8> keys() { return member_->keys(owner_); }

  Place entry(std::string_view key, const String8& path) const {
    Place place = *this;
    place.path_ = path;
    place.key_ = {explained([&] { return member_->get.readers.front()(key, {}); })};
    return place;
  }

  void requireSingleValue() const {
    if (isAction()) {
      refuse("is an action, which can only be called");
    }
    if (isCollection()) {
      refuse("is a collection; name one of its entries");
    }
  }

  void requireWritable() const {
    requireSingleValue();
    if (!member_ || !member_->set) {
      refuse("is read-only");
    }
  }

  Value read() {
    if (!member_) {
      return *root_;
    }
    requireSingleValue();
    if (!member_->get) {
      refuse("can only be written");
    }
    return member_->get.run(owner_, key_);
  }

  void store(const Value& value) {
    if (!member_) {
      *root_ = value;
      return;
    }
    requireWritable();
    std::vector<Value> arguments = key_;
    arguments.push_back(value);
    explained([&] { member_->set.run(owner_, arguments); });
    if (!owner_.isObject()) {
      parent_->store(owner_);  // So far only a copy of the enclosing value has changed.
    }
  }

  [[noreturn]] void refuse(const String8& why) const { throw RangeException(path_ + " " + why); }

  /// Runs `step`, and puts this place's path in front of a refusal.
  template <class Step>
  std::invoke_result_t<Step> explained(const Step& step) const {
    try {
      return step();
    } catch (const RangeException& refusal) {
      throw RangeException(path_ + ": " + refusal.what());
    }
  }

  String8 path_;
  Value* root_;
  std::shared_ptr<Place> parent_;
  Value owner_;                     // What the parent holds.
  const Member* member_ = nullptr;  // Null at a root.
  std::vector<Value> key_;          // One for an entry, else none.
};

void ObjectTree::rootIs(const Name& name, Value value, const Name& member) {
  roots_[name] = {std::move(value), member};
}

String8 ObjectTree::get(std::string_view path) { return find(path).text(); }

void ObjectTree::set(std::string_view path, std::string_view text) {
  find(path).write(text, resolver());
}

void ObjectTree::set(const Ptr<PtrInterface>& base, std::string_view path, std::string_view text) {
  Value root = Value::of(base);
  Place(base->name(), root).descend(split(path, '/')).write(text, resolver());
}

void ObjectTree::del(std::string_view path) { find(path).remove(); }

std::optional<String8> ObjectTree::call(std::string_view path, const Arguments& arguments) {
  const Value result = find(path).call(arguments, resolver());
  return result.isNothing() ? std::nullopt : std::optional(result.text());
}

Value ObjectTree::create(std::string_view typeName, const Arguments& arguments) {
  return Type::named(typeName).create(arguments, resolver());
}

ObjectTree::Place ObjectTree::find(std::string_view path) {
  const std::string_view name = path.substr(0, path.find('/'));
  const auto found = roots_.find(name);
  if (found == roots_.end()) {
    throw RangeException("no root '" + String8(name) + "'; a path starts with one of " +
                         join(Binding::keysOf(roots_), ", "));
  }
  Root& root = found->second;
  const Place top(found->first, root.value);
  const std::vector<std::string_view> steps = split(path, '/');
  return (root.member.empty() ? top : top.member(root.member, found->first))
      .descend(std::span(steps).subspan(1));
}

Resolver ObjectTree::resolver() {
  return [this](std::string_view path) { return find(path).object(); };
}

}  // namespace Vek
