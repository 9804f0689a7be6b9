// The debug trace. A statement's text is built only when somebody wants it, and a statement never
// raises: an exception while the text is built ends the line with that exception's text.
#pragma once

#include <bitset>
#include <functional>
#include <iosfwd>

#include "platform/vek/text.h"

namespace Vek {

using TraceLevels = std::bitset<10>;

struct TraceLine {
  String8 context;
  unsigned level;
  const char* source;
  int line;
  const char* function;
  std::string_view facility{};
  String8 text{};
};

/// Receives the trace while it exists. Without one, tracing is off.
class TraceFacility {
 public:
  using Sink = std::function<void(const TraceLine&)>;

  TraceFacility(TraceLevels levels, Sink sink);
  TraceFacility(const TraceFacility&) = delete;
  TraceFacility& operator=(const TraceFacility&) = delete;
  ~TraceFacility();

  void levelsIs(TraceLevels levels);

  /// The coverage stream gets the text of every statement that runs, whatever its level.
  void coverageStreamIs(std::ostream* stream);

 private:
  friend class TraceHandle;

  static TraceFacility* current_;
  static TraceLevels wanted_;

  TraceLevels levels_;
  Sink sink_;
  std::ostream* coverageStream_ = nullptr;
};

class TraceHandle {
 public:
  /// A handle that is `alwaysOn` traces at every level, whichever are switched on.
  constexpr TraceHandle(std::string_view name, bool alwaysOn) : name_(name), alwaysOn_(alwaysOn) {}

  bool wanted(unsigned level) const { return alwaysOn_ || TraceFacility::wanted_[level]; }
  void write(TraceLine line, const std::function<void(TextStream&)>& buildText) const;

 private:
  std::string_view name_;
  bool alwaysOn_;
};

}  // namespace Vek

/// VEK_TRACE(1, "speed " << speed). The enclosing module supplies `moduleTraceHandle`,
/// `unknownTraceContext()` and `sourceName`.
#define VEK_TRACE(level, pieces)                                                              \
  do {                                                                                        \
    if (moduleTraceHandle.wanted(level)) [[unlikely]] {                                       \
      moduleTraceHandle.write({unknownTraceContext(), level, sourceName, __LINE__, __func__}, \
                              [&](::Vek::TextStream& traceText) { traceText << pieces; });    \
    }                                                                                         \
  } while (false)
