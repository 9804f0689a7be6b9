// The catalogue of operator messages. Each is raised with the supply's slot as its first argument.
// Monitoring tools may match these texts exactly, oddities included: do not tidy them.
#pragma once

#include "platform/diagnostics/log.h"

namespace Korvane {

extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_CURRENT_FAILURE;  // Never raised.
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_CURRENT_OK;       // Never raised.
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_DATA_INVALID;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_DATA_OK;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_UNDERCURRENT_FAILURE;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_FAILED;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_OK;  // Never raised.
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_OVERHEAT_WARNING;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_FAN_FAILURE_WARNING;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_OVERCURRENT_WARNING;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_INPUT_OVERCURRENT_WARNING;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_INPUT_UNDERVOLTAGE_WARNING;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_INPUT_OVERVOLTAGE_WARNING;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_UNDERVOLTAGE_WARNING;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_OVERVOLTAGE_WARNING;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_INPUT_OVERPOWER_WARNING;
extern const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_OVERPOWER_WARNING;

}  // namespace Korvane
