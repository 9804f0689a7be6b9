// Raw device registers. `value` is public because hardware requests read straight into it.
#pragma once

#include "platform/vek/types.h"

namespace Hal {

template <class Raw>
struct Register {
  Raw value = 0;

  bool operator==(const Register&) const = default;
};

using Reg8 = Register<U8>;
using Reg16 = Register<U16>;

}  // namespace Hal
