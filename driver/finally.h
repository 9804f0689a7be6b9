// Runs an action when its scope is left, also by an exception. The action itself must not raise.
#pragma once

#include <utility>

namespace Korvane {

template <class Action>
class Finally {
 public:
  explicit Finally(Action action) : action_(std::move(action)) {}
  Finally(const Finally&) = delete;
  Finally& operator=(const Finally&) = delete;
  ~Finally() { action_(); }

 private:
  Action action_;
};

}  // namespace Korvane
