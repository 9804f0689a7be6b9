// Objects held by key, in the order of their keys. Looking up or removing a key that is not there
// gives the empty reference.
#pragma once

#include <iterator>
#include <map>

#include "platform/vek/ptr.h"

namespace Vek {

template <class Key, class T>
class Collection {
  using Entries = std::map<Key, Ptr<T>>;

 public:
  /// A position in a collection, and the range from there to the end. It keeps its entry and the
  /// collection's owner alive, and stays valid whatever is added or removed.
  class Iterator {
   public:
    explicit operator bool() const { return static_cast<bool>(entry_); }
    const Key& key() const { return key_; }
    T& operator*() const { return *entry_; }
    T* operator->() const { return &*entry_; }
    Iterator& operator++() {
      moveTo(entry_ ? entries_->upper_bound(key_) : entries_->end());
      return *this;
    }

    Iterator begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }
    bool operator==(std::default_sentinel_t /*end*/) const { return !entry_; }

   private:
    friend class Collection;
    using Position = typename Entries::const_iterator;

    Iterator(const PtrInterface& owner, const Entries& entries, Position position)
        : owner_(&owner), entries_(&entries) {
      moveTo(position);
    }
    void moveTo(Position position) {
      entry_ = nullptr;
      if (position != entries_->end()) {
        key_ = position->first;
        entry_ = position->second;
      }
    }

    Ptr<const PtrInterface> owner_;
    const Entries* entries_;
    Key key_{};
    Ptr<T> entry_;
  };

  std::size_t size() const { return entries_.size(); }

  Ptr<T> find(const Key& key) const {
    const auto position = entries_.find(key);
    return position == entries_.end() ? nullptr : position->second;
  }

  /// Stores `entry` in place of any that `key` held, and returns it.
  Ptr<T> insert(const Key& key, Ptr<T> entry) {
    entries_.insert_or_assign(key, entry);
    return entry;
  }

  Ptr<T> remove(const Key& key) {
    auto node = entries_.extract(key);
    return node ? std::move(node.mapped()) : nullptr;
  }

  Iterator iterator(const PtrInterface& owner) const { return {owner, entries_, entries_.begin()}; }

  /// Stands on `key`, or at the end when there is no such entry.
  Iterator iterator(const PtrInterface& owner, const Key& key) const {
    return {owner, entries_, entries_.find(key)};
  }

 private:
  Entries entries_;
};

/// The iterator of a `Collection`, for declarations that must not need `T` complete.
template <class Key, class T>
using Iterator = typename Collection<Key, T>::Iterator;

}  // namespace Vek
