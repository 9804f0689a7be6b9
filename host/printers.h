// The texts that the host prints.
#pragma once

#include <string>

#include "platform/hardware/pmbus_config.h"

namespace Host {

/// Seconds with three decimals.
std::string timeText(double seconds);

/// "1 read 0x588d 0x001e"
std::string transferText(U32 slot, const Hardware::OrimOp& operation, bool acknowledged);

/// What is published of every configured supply, one line each below a heading.
std::string statusTable(const Hardware::PowerSupply::Pmbus::Config& config);

}  // namespace Host
