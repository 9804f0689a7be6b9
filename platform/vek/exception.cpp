/*
 * Throws the framework's exceptions out of line: two helpers wrap a given text, and the assertion
 * one first formats where it failed.
 */
#include "platform/vek/exception.h"

#include "platform/vek/text.h"

namespace Vek {

void throwRangeException(const String8& text) { throw RangeException(text); }

void throwNameInUseException(const String8& text) { throw NameInUseException(text); }

void failAssertion(const char* text, const char* source, int line, const char* function) {
  throw InternalException(format("%s:%d: %s: assertion '%s' failed", source, line, function, text));
}

}  // namespace Vek
