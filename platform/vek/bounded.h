// A number that is known to lie in its range: making one from anything else raises
// `RangeException`. `Range` gives the type's `name`, and `min` and `max` in its representation.
#pragma once

#include <compare>
#include <type_traits>

#include "platform/vek/text.h"

namespace Vek {

template <class Range>
class Bounded {
 public:
  using Number = std::remove_const_t<decltype(Range::min)>;
  static constexpr Number min = Range::min;
  static constexpr Number max = Range::max;

  constexpr Bounded() = default;

  /// Takes any arithmetic type, so that 256 is refused rather than narrowed to 0 on the way in.
  template <class Source>
    requires std::is_arithmetic_v<Source>
  constexpr explicit Bounded(Source number) : value_(checked(static_cast<double>(number))) {}

  constexpr Number value() const { return value_; }
  auto operator<=>(const Bounded&) const = default;

 private:
  static constexpr Number checked(double number) {
    if (!(number >= min && number <= max)) {
      const char* const name = Range::name;
      throwRangeException(format("%s::value < %s::min or > %s::max not allowed", name, name, name));
    }
    return static_cast<Number>(number);
  }

  Number value_ = min;
};

template <class Range>
struct Text<Bounded<Range>> {
  using T = Bounded<Range>;
  static constexpr bool whole = std::is_integral_v<typename T::Number>;

  static String8 print(T number) { return valueToStrep(number.value()); }
  static std::optional<T> parse(std::string_view text) {
    const auto number = Text<std::conditional_t<whole, std::int64_t, double>>::parse(text);
    return number ? std::optional(T(*number)) : std::nullopt;
  }
  static String8 expected() {
    return (whole ? "a whole number from " : "a number from ") + valueToStrep(T::min) + " to " +
           valueToStrep(T::max);
  }
};

}  // namespace Vek
