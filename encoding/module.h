// How this module signs its trace lines.
#pragma once

#include "platform/diagnostics/trace.h"

namespace HalPmbusPowerSupply {

inline constexpr const char* sourceName = "HalPmbusPowerSupply";

inline const Vek::TraceHandle& moduleTraceHandle() {
  static const Vek::TraceHandle handle("Pmbus", false);
  return handle;
}

inline Vek::String8 unknownTraceContext() { return "<unknown>"; }

}  // namespace HalPmbusPowerSupply
