// The short names in which the platform and its plug-ins are written.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

using U8 = std::uint8_t;
using U16 = std::uint16_t;
using U32 = std::uint32_t;
using U64 = std::uint64_t;

namespace Vek {

using String8 = std::string;
using Name = std::string;

inline constexpr double infinity = std::numeric_limits<double>::infinity();

/// Adds to an 8-bit counter, which stops at 255: a wrap would hide a standing fault.
constexpr U8 saturatingAdd(U8 counter, U8 amount) {
  constexpr U8 top = std::numeric_limits<U8>::max();
  return amount > top - counter ? top : static_cast<U8>(counter + amount);
}

}  // namespace Vek
