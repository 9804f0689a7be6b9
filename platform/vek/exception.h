// The framework's exceptions, and assertions. Assertions stay on in every build: a failed one is an
// exception like any other, which ends one handler and not the process.
#pragma once

#include <stdexcept>

#include "platform/vek/types.h"

namespace Vek {

struct Exception : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A value, name or argument that the operation does not take.
struct RangeException : Exception {
  using Exception::Exception;
};

/// A state that the code holds to be impossible.
struct InternalException : Exception {
  using Exception::Exception;
};

/// An existing entry asked for again with other constructor arguments.
struct NameInUseException : Exception {
  using Exception::Exception;
};

[[noreturn]] void throwRangeException(const String8& text);
[[noreturn]] void throwNameInUseException(const String8& text);
[[noreturn]] void failAssertion(const char* text, const char* source, int line,
                                const char* function);

}  // namespace Vek

/// The enclosing module supplies its `sourceName`.
#define VEK_ASSERT(condition) \
  ((condition) ? void()       \
               : ::Vek::failAssertion(#condition, sourceName, __LINE__, __PRETTY_FUNCTION__))
