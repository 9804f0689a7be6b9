// Tells a temperature that electronics can have from a sensor's nonsense.
#pragma once

#include "platform/environment/units.h"

namespace Caldrith {

class TemperatureWrapper {
 public:
  explicit TemperatureWrapper(Units::Celsius temperature) : temperature_(temperature) {}

  bool valid() const { return temperature_ >= coldest && temperature_ <= hottest; }

 private:
  static constexpr Units::Celsius coldest{-55};
  static constexpr Units::Celsius hottest{150};

  Units::Celsius temperature_;
};

}  // namespace Caldrith
