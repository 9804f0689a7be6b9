// The base of most fixtures: an event loop, and a record of what was traced and reported.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/diagnostics/trace.h"
#include "platform/vek/event_loop.h"

namespace Testing {

using namespace ::testing;
using Lines = std::vector<std::string>;

/// Matches a callable that raises `E` with a text that matches `text`.
template <class E, class Text>
auto raises(const Text& text) {
  return ThrowsMessage<E>(Matcher<std::string>(text));
}

class Recorder : public Test {
 protected:
  /// A test that expects an exception to leave a handler takes it with `takeErrors`.
  void TearDown() override { EXPECT_THAT(errors_, IsEmpty()); }

  void wait(double seconds) { loop_.runFor(seconds); }

  /// Switches on exactly these levels, and forgets what was traced so far.
  void traceLevels(std::initializer_list<unsigned> levels) {
    Vek::TraceLevels set;
    for (const unsigned level : levels) {
      set.set(level);
    }
    tracing.levelsIs(set);
    trace_.clear();
  }

  Lines takeTrace() { return std::exchange(trace_, {}); }
  Lines takeErrors() { return std::exchange(errors_, {}); }

  Vek::TraceFacility tracing{{}, [this](const Vek::TraceLine& l) { trace_.push_back(l.text); }};

 private:
  Lines trace_;
  Lines errors_;
  Vek::EventLoop loop_{[this](const std::exception& e) { errors_.emplace_back(e.what()); }};
};

}  // namespace Testing
