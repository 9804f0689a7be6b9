/*
 * Runs timers in deadline order on a clock that moves only inside `runFor`. Arming puts a timer
 * into the current loop's queue, and the loop takes it out before running its action, so an action
 * may arm its own timer again. A file-wide pointer leads to the one loop that may exist at a time.
 */
#include "platform/vek/event_loop.h"

#include <algorithm>
#include <utility>

#include "platform/vek/exception.h"

namespace Vek {
namespace {

EventLoop* theLoop = nullptr;

}  // namespace

EventLoop::EventLoop(Reporter reporter) : reporter_(std::move(reporter)) {
  if (theLoop) {
    throw InternalException("there is an event loop already");
  }
  theLoop = this;
}

EventLoop::~EventLoop() {
  // Disarming extracts the entry, so the queue shrinks and no timer keeps a pointer into it.
  while (!queue_.empty()) {
    queue_.begin()->second->disarm();
  }
  theLoop = nullptr;
}

EventLoop& EventLoop::current() {
  if (!theLoop) {
    throw InternalException("there is no event loop");
  }
  return *theLoop;
}

void EventLoop::runFor(double seconds) {
  const double end = now_ + seconds;
  while (!queue_.empty() && queue_.begin()->first <= end) {
    Timer& timer = *queue_.begin()->second;
    now_ = queue_.begin()->first;
    timer.disarm();
    try {
      const auto action = timer.action_;  // A copy, because the action may destroy its timer.
      action();
    } catch (const std::exception& exception) {
      report(exception);
    }
  }
  now_ = std::max(now_, end);
}

void Timer::deadlineIs(double deadline) {
  disarm();
  // Written as a negation because a NaN compares false and so leaves here along with infinity.
  if (!(deadline < infinity)) {
    return;
  }
  EventLoop& loop = EventLoop::current();
  const double due = std::max(deadline, loop.now_);
  if (spareNode_) {
    spareNode_.key() = due;
    position_ = loop.queue_.insert(std::move(spareNode_));
  } else {
    position_ = loop.queue_.emplace(due, this);
  }
  queue_ = &loop.queue_;
}

void Timer::disarm() noexcept {
  if (queue_) {
    spareNode_ = std::exchange(queue_, nullptr)->extract(position_);
  }
}

}  // namespace Vek
