// What the driver and the agent share: the platform's names that they use all the time, and how
// they sign their trace lines and assertions.
#pragma once

#include "encoding/commands.h"
#include "platform/diagnostics/trace.h"
#include "platform/hardware/pmbus_config.h"

namespace Korvane {

namespace Psu = HalPmbusPowerSupply;
namespace Pmbus = Hardware::PowerSupply::Pmbus;

using Environment::HwStatus;
using Hardware::OrimRequest;
using Hardware::PowerSupply::FanId;
using Hardware::PowerSupply::TempSensorId;
using Pmbus::PmbusDevice;
using Psu::append;
using Psu::Command;
using Psu::Transfer;
using Vek::Ptr;

using RequestStatus = Vek::Request::Status;
using RunState = Vek::Request::RunState;
using SupplyState = Environment::Power::SupplyStatus::State;

inline constexpr const char* sourceName = "Korvane";
inline constexpr Vek::TraceHandle moduleTraceHandle("Pmbus", false);

inline Vek::String8 unknownTraceContext() { return "<unknown>"; }

}  // namespace Korvane

/// A trace line about one supply. The enclosing class supplies `slot()`.
#define DRIVER_TRACE(level, pieces) VEK_TRACE(level, "PowerSupply" << slot() << " " << pieces)
