// The one event loop, on a simulated clock, and its timers. The program that hosts the agent makes
// the loop before anything that uses time; without one, asking for it raises `InternalException`.
#pragma once

#include <exception>
#include <functional>
#include <map>

#include "platform/vek/types.h"

namespace Vek {

class Timer;

class EventLoop {
 public:
  /// Receives every exception that leaves a handler.
  using Reporter = std::function<void(const std::exception&)>;

  explicit EventLoop(Reporter reporter);
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;
  ~EventLoop();

  static EventLoop& current();

  /// Seconds since the loop was made.
  double now() const { return now_; }

  /// Fires every timer that falls due in the next `seconds`, and moves the clock to their end.
  void runFor(double seconds);

  void report(const std::exception& exception) const { reporter_(exception); }

 private:
  friend class Timer;
  // Timers with the same deadline stay in the order of their insertion.
  using Queue = std::multimap<double, Timer*>;

  Reporter reporter_;
  Queue queue_;
  double now_ = 0;
};

/// Runs an action once, from the loop, when its deadline has come. Only the first arming allocates.
class Timer {
 public:
  explicit Timer(std::function<void()> action) : action_(std::move(action)) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { disarm(); }

  /// Replaces the deadline. One in the past means the loop's next turn; infinity and not-a-number
  /// mean never.
  void deadlineIs(double deadline);
  void disarm() noexcept;

 private:
  friend class EventLoop;

  std::function<void()> action_;
  EventLoop::Queue* queue_ = nullptr;  // Null while disarmed.
  EventLoop::Queue::iterator position_;
  EventLoop::Queue::node_type spareNode_;
};

inline double now() { return EventLoop::current().now(); }

}  // namespace Vek
