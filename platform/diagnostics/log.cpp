/*
 * Turns a catalogue entry and its argument texts into one operator message and hands it to the
 * sink of the current facility. `raise` asks `admit` first, so a message over its limit is dropped
 * before any text is assembled.
 */
#include "platform/diagnostics/log.h"

#include <cctype>

#include "platform/vek/event_loop.h"

namespace Vek {
namespace {

LogFacility* theFacility = nullptr;

String8 fillIn(const String8& pattern, std::span<const String8> arguments) {
  String8 message;
  auto next = arguments.begin();
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const bool placeholder = pattern[at] == '%' && std::isalpha(static_cast<U8>(pattern[at + 1]));
    // Once the arguments run out, further placeholders are copied as they stand; surplus arguments
    // are ignored.
    if (placeholder && next != arguments.end()) {
      message += *next++;
      ++at;
    } else {
      message += pattern[at];
    }
  }
  return message;
}

}  // namespace

LogFacility::LogFacility(Sink sink) : sink_(std::move(sink)) { theFacility = this; }

LogFacility::~LogFacility() { theFacility = nullptr; }

void LogFacility::raise(const LogHandle& handle, std::span<const String8> arguments) {
  if (theFacility && theFacility->admit(handle, arguments.front())) {
    theFacility->sink_(handle, fillIn(handle.format, arguments));
  }
}

bool LogFacility::admit(const LogHandle& handle, const String8& subject) {
  if (handle.window == 0) {
    return true;
  }
  Window& window = windows_[{&handle, subject}];
  // A window opens with the first message after the last one ended, not on a fixed grid. With a 60
  // second window and one message allowed, messages at 0 and 60 pass and one at 30 is dropped.
  if (now() >= window.end) {
    window = {now() + handle.window, 0};
  }
  if (window.messages >= handle.messagesPerWindow) {
    return false;
  }
  ++window.messages;
  return true;
}

}  // namespace Vek
