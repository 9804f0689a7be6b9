// One value for every id of a `Bounded` type, and a count of the changes made through the mutators.
// Elements never move, so they can serve as the buffers of hardware requests.
#pragma once

#include <array>

#include "platform/vek/types.h"

namespace Vek {

template <class Id, class T>
class PerId {
 public:
  /// Walks the ids. It can be made with any number, which is checked where it is used.
  class Iterator {
   public:
    explicit Iterator(U32 key = Id::min) : key_(key) {}
    explicit operator bool() const { return !atEnd_; }
    U32 key() const { return key_; }
    Iterator& operator++() {
      atEnd_ = atEnd_ || key_++ == Id::max;
      return *this;
    }

   private:
    U32 key_;
    bool atEnd_ = false;
  };

  const T& operator[](Id id) const { return elements_[id.value() - Id::min]; }

  /// The element itself: what is written through it is not counted as a change.
  T& buffer(Id id) { return elements_[id.value() - Id::min]; }

  U32 changeCount() const { return changeCount_; }
  Iterator iterator() const { return Iterator(); }

  void valueIs(Id id, const T& value) {
    if (buffer(id) != value) {
      buffer(id) = value;
      ++changeCount_;
    }
  }

  /// Resets an element to its default and returns what it held.
  T del(Id id) {
    const T previous = buffer(id);
    valueIs(id, T{});
    return previous;
  }
  T del(const Iterator& position) { return position ? del(Id(position.key())) : T{}; }
  void delAll() {
    for (Iterator position; position; ++position) {
      del(position);
    }
  }

  /// Nothing can watch an element, so there is nobody to tell.
  void notify(Id /*id*/) const {}

 private:
  std::array<T, Id::max - Id::min + 1> elements_{};
  U32 changeCount_ = 0;
};

}  // namespace Vek
