// Values as text: the one notation that trace lines, the generic interface and scripts share.
// A type joins by specialising `Text`. Reading is strict: a text that does not fit is refused with
// `RangeException`, never cut to size.
#pragma once

#include <concepts>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vek/exception.h"

namespace Vek {

/// printf into a string. The pattern is always the program's own, never outside text.
[[gnu::format(printf, 1, 2)]] String8 format(const char* pattern, ...);

/// The pieces between the separators; none for the empty text.
std::vector<std::string_view> split(std::string_view text, char separator);

/// A specialisation has `print(value)`, `parse(text)`, which gives an optional or raises, and
/// `expected()`, which tells a person what `parse` takes.
template <class T>
struct Text;

template <class T>
String8 valueToStrep(const T& value) {
  if constexpr (std::convertible_to<const T&, std::string_view>) {
    return String8(value);
  } else {
    return Text<T>::print(value);
  }
}

template <class T>
[[noreturn]] void refuseText(std::string_view text, const String8& reason = {}) {
  throw RangeException("'" + String8(text) + "' is not " + Text<T>::expected() + reason);
}

template <class T>
T valueFromStrep(std::string_view text) {
  String8 reason;
  try {
    if (std::optional<T> value = Text<T>::parse(text)) {
      return *std::move(value);
    }
  } catch (const RangeException& refusal) {
    reason = format(" (%s)", refusal.what());
  }
  refuseText<T>(text, reason);
}

template <class Range>
String8 join(const Range& values, std::string_view separator) {
  String8 text;
  std::string_view gap;
  for (const auto& value : values) {
    text.append(std::exchange(gap, separator)).append(valueToStrep(value));
  }
  return text;
}

/// Collects the text forms of whatever is shifted into it.
class TextStream {
 public:
  template <class T>
  TextStream& operator<<(const T& value) {
    text_ += valueToStrep(value);
    return *this;
  }
  const String8& text() const { return text_; }

 private:
  String8 text_;
};

template <>
struct Text<String8> {
  static std::optional<String8> parse(std::string_view text) { return String8(text); }
  static String8 expected() { return "a text"; }
};

template <>
struct Text<bool> {
  static String8 print(bool value) { return value ? "true" : "false"; }
  static std::optional<bool> parse(std::string_view text);
  static String8 expected() { return "true or false"; }
};

/// Twelve significant digits; `inf`, `-inf` and `nan`.
template <>
struct Text<double> {
  static String8 print(double value);
  static std::optional<double> parse(std::string_view text);
  static String8 expected() { return "a number"; }
};

/// Digits without a sign: decimal, or hexadecimal behind "0x".
std::optional<U64> parseDigits(std::string_view text);

template <std::integral T>
struct Text<T> {
  using Limits = std::numeric_limits<T>;

  static String8 print(T value) { return std::to_string(value); }
  static std::optional<T> parse(std::string_view text) {
    const bool negative = Limits::is_signed && text.starts_with('-');
    const std::optional<U64> digits = parseDigits(text.substr(negative ? 1 : 0));
    if (!digits || *digits > static_cast<U64>(Limits::max()) + (negative ? 1 : 0)) {
      return std::nullopt;
    }
    return static_cast<T>(negative ? 0 - *digits : *digits);
  }
  static String8 expected() {
    return "a whole number from " + print(Limits::min()) + " to " + print(Limits::max());
  }
};

template <class T>
struct Text<std::set<T>> {
  static String8 print(const std::set<T>& values) { return join(values, ","); }
  static std::optional<std::set<T>> parse(std::string_view text) {
    std::set<T> values;
    for (const std::string_view piece : split(text, ',')) {
      const std::optional<T> value = Text<T>::parse(piece);
      if (!value) {
        return std::nullopt;
      }
      values.insert(*value);
    }
    return values;
  }
  static String8 expected() { return "a list such as 1,2 with each member " + Text<T>::expected(); }
};

/// The base of `Text<E>` for an enumeration numbered from 0. The specialisation lists its `names`.
/// A number is read too; an `open` enumeration takes numbers that have no name.
template <class E, bool open = false>
struct EnumText {
  using Number = std::underlying_type_t<E>;

  static String8 print(E value) {
    const auto number = static_cast<Number>(value);
    return number < names().size() ? String8(names()[number]) : valueToStrep(number);
  }
  static std::optional<E> parse(std::string_view text) {
    for (Number number = 0; number < names().size(); ++number) {
      if (names()[number] == text) {
        return E{number};
      }
    }
    const std::optional<Number> number = Text<Number>::parse(text);
    return number && (open || *number < names().size()) ? std::optional(E{*number}) : std::nullopt;
  }
  static String8 expected() {
    return "one of " + join(names(), ", ") + (open ? ", or " + Text<Number>::expected() : "");
  }

 private:
  static std::span<const std::string_view> names() { return Text<E>::names; }
};

}  // namespace Vek
