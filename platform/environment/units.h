// Physical quantities as distinct types, so that amperes cannot be published as volts. They are
// written and read as bare numbers.
#pragma once

#include <compare>

#include "platform/vek/text.h"

namespace Units {

template <class Unit>
class Quantity {
 public:
  constexpr Quantity() = default;
  constexpr explicit Quantity(double value) : value_(value) {}

  constexpr double value() const { return value_; }
  auto operator<=>(const Quantity&) const = default;

 private:
  double value_ = 0;
};

using Volts = Quantity<struct Volt>;
using Amps = Quantity<struct Ampere>;
using Watts = Quantity<struct Watt>;
using Celsius = Quantity<struct DegreeCelsius>;
using Rpm = Quantity<struct RevolutionPerMinute>;

}  // namespace Units

template <class Unit>
struct Vek::Text<Units::Quantity<Unit>> : Text<double> {
  using T = Units::Quantity<Unit>;

  static String8 print(T quantity) { return Text<double>::print(quantity.value()); }
  static std::optional<T> parse(std::string_view text) {
    const std::optional<double> number = Text<double>::parse(text);
    return number ? std::optional(T(*number)) : std::nullopt;
  }
};
