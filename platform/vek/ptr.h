// Reference-counted objects. Make one with `make`; hold it with `Ptr`. Following an empty `Ptr`
// raises `InternalException`.
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

#include "platform/vek/types.h"

namespace Vek {

class Type;

/// The base of everything that a `Ptr` can hold.
class PtrInterface {
 public:
  PtrInterface(const PtrInterface&) = delete;
  PtrInterface& operator=(const PtrInterface&) = delete;
  virtual ~PtrInterface() = default;

  /// Empty for an object that has none.
  virtual const Name& name() const;

  /// What the generic interface knows of this object.
  const Type& fwkType() const;

 protected:
  PtrInterface() = default;

 private:
  template <class T>
  friend class Ptr;

  void retain() const { ++references_; }
  void release() const {
    if (--references_ == 0) {
      destroy();
    }
  }
  void destroy() const;

  // An object is born with its maker's reference and dies holding one, so its constructor and
  // destructor may take a passing `Ptr` to `this` without freeing it.
  mutable U32 references_ = 1;
};

[[noreturn]] void throwEmptyReference();

template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* object) : object_(object) {
    if (object_) {
      object_->retain();
    }
  }
  Ptr(const Ptr& other) : Ptr(other.object_) {}
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Ptr(const Ptr<U>& other) : Ptr(other.get()) {}
  ~Ptr() {
    if (object_) {
      object_->release();
    }
  }

  Ptr& operator=(Ptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!object_) {
      throwEmptyReference();
    }
    return *object_;
  }
  explicit operator bool() const { return object_ != nullptr; }

  template <class U>
  bool operator==(const Ptr<U>& other) const {
    return object_ == other.get();
  }

 private:
  template <class U, class... Arguments>
  friend Ptr<U> make(Arguments&&... arguments);

  T* object_ = nullptr;
};

template <class T, class... Arguments>
Ptr<T> make(Arguments&&... arguments) {
  Ptr<T> result;
  result.object_ = new T(std::forward<Arguments>(arguments)...);
  return result;
}

/// The same object as a `T`; empty when it is something else.
template <class T, class U>
Ptr<T> ptrCast(const Ptr<U>& object) {
  return dynamic_cast<T*>(object.get());
}

}  // namespace Vek
