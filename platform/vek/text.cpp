/*
 * Formats values, splits lists, and parses numbers and booleans. The parsers give an empty
 * optional unless the whole text fits, so trailing characters and overflow are refused alike.
 * Reading a double tries `parseDigits` first and falls back to floating-point notation.
 */
#include "platform/vek/text.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace Vek {
namespace {

template <class T, class... Base>
std::optional<T> parseWhole(std::string_view text, Base... base) {
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base...);
  const bool whole = result.ec == std::errc() && result.ptr == text.data() + text.size();
  return whole ? std::optional(value) : std::nullopt;
}

}  // namespace

String8 format(const char* pattern, ...) {
  char* text = nullptr;
  std::va_list arguments;
  va_start(arguments, pattern);
  const int length = vasprintf(&text, pattern, arguments);
  va_end(arguments);
  if (length < 0) {
    throw std::bad_alloc();
  }
  // `vasprintf` allocates with `malloc`, so the buffer goes back through `free`, even if building
  // the string throws.
  const std::unique_ptr<char, void (*)(void*)> owner(text, std::free);
  return {text, static_cast<std::size_t>(length)};
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  // The bound includes `text.size()` so that a trailing separator yields a last empty piece: "a,"
  // gives "a" and "". Without a further separator, `find` returns `npos` and `substr` stops at the
  // end.
  for (std::size_t start = 0; !text.empty() && start <= text.size();) {
    pieces.push_back(text.substr(start, text.find(separator, start) - start));
    start += pieces.back().size() + 1;
  }
  return pieces;
}

std::optional<U64> parseDigits(std::string_view text) {
  const bool hexadecimal = text.starts_with("0x") || text.starts_with("0X");
  return hexadecimal ? parseWhole<U64>(text.substr(2), 16) : parseWhole<U64>(text, 10);
}

std::optional<bool> Text<bool>::parse(std::string_view text) {
  return text == "true" || text == "false" ? std::optional(text == "true") : std::nullopt;
}

String8 Text<double>::print(double value) {
  // The sign of a NaN means nothing and differs between processors.
  return std::isnan(value) ? "nan" : format("%.12g", value);
}

std::optional<double> Text<double>::parse(std::string_view text) {
  // This is what admits hexadecimal: "0x10" gives 16 here, whereas `from_chars` for a double would
  // stop at the "x".
  if (const std::optional<U64> whole = parseDigits(text)) {
    return static_cast<double>(*whole);
  }
  return parseWhole<double>(text);
}

}  // namespace Vek
