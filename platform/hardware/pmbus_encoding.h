// The numeric formats of PMBus words. A device record may hold any number here; converting with one
// that has no name is an error.
#pragma once

#include "platform/vek/text.h"

namespace Hardware::PowerSupply::Pmbus {

enum class PmbusEncoding : U32 { linear11, linear11UnsignedMantissa, linear16, direct, direct16 };

}  // namespace Hardware::PowerSupply::Pmbus

template <>
struct Vek::Text<Hardware::PowerSupply::Pmbus::PmbusEncoding>
    : EnumText<Hardware::PowerSupply::Pmbus::PmbusEncoding, /*open=*/true> {
  static constexpr std::string_view names[] = {"linear11", "linear11UnsignedMantissa", "linear16",
                                               "direct", "direct16"};
};
