// Messages for the operator. Each comes from a catalogue entry, a `LogHandle`, and is rate limited
// for each handle and subject (the first argument), so that one supply never silences another.
#pragma once

#include <functional>
#include <map>
#include <span>

#include "platform/vek/text.h"

namespace Vek {

/// Numbered as in syslog.
enum class LogSeverity : U8 { error = 3, warning = 4 };

inline constexpr const char* CallSupportIfPersists = "If the problem persists, contact support.";

struct LogHandle {
  String8 id;
  LogSeverity severity;
  /// A '%' and a letter, whichever letter, stands for the next argument's text.
  String8 format;
  String8 explanation;
  String8 recommendedAction;
  /// Seconds; 0 means no limit.
  double window;
  double messagesPerWindow = 1;
  U8 flag = 0;
};

/// Receives the messages while it exists. Without one they are dropped.
class LogFacility {
 public:
  using Sink = std::function<void(const LogHandle&, const String8& message)>;

  explicit LogFacility(Sink sink);
  LogFacility(const LogFacility&) = delete;
  LogFacility& operator=(const LogFacility&) = delete;
  ~LogFacility();

  /// `arguments` holds at least the subject.
  static void raise(const LogHandle& handle, std::span<const String8> arguments);

 private:
  struct Window {
    double end = -infinity;
    U32 messages = 0;
  };

  bool admit(const LogHandle& handle, const String8& subject);

  Sink sink_;
  std::map<std::pair<const LogHandle*, String8>, Window> windows_;
};

template <class T>
String8 logText(const T& argument) {
  if constexpr (std::floating_point<T>) {
    return format("%g", argument);
  } else {
    return valueToStrep(argument);
  }
}

template <class... A>
void log(const LogHandle& handle, U32 subject, const A&... arguments) {
  const String8 texts[] = {logText(subject), logText(arguments)...};
  LogFacility::raise(handle, texts);
}

}  // namespace Vek
