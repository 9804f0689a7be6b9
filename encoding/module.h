// How this module signs its trace lines.
#pragma once

#include "platform/diagnostics/trace.h"

namespace HalPmbusPowerSupply {

inline constexpr const char* sourceName = "HalPmbusPowerSupply";
inline constexpr Vek::TraceHandle moduleTraceHandle("Pmbus", false);

inline Vek::String8 unknownTraceContext() { return "<unknown>"; }

}  // namespace HalPmbusPowerSupply
