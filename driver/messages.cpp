#include "driver/messages.h"

namespace Korvane {
namespace {

using enum Vek::LogSeverity;
using Vek::CallSupportIfPersists;

// The windows in which a supply may raise a message once, in seconds.
constexpr double unlimited = 0;
constexpr double fiveSeconds = 5;
constexpr double fiveMinutes = 300;

}  // namespace

const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_CURRENT_FAILURE{
    "HARDWARE_POWER_SUPPLY_OUTPUT_CURRENT_FAILURE",
    error,
    "Power supply %d has failed because output current (%dA) dropped below the minimum allowed "
    "value (%dA).",
    "The power supply has failed and might no longer provide power to the system.",
    "Replace the power supply.",
    fiveSeconds,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_CURRENT_OK{
    "HARDWARE_POWER_SUPPLY_OUTPUT_CURRENT_OK",
    error,
    "Power supply %d has recovered from being declared as failed because of the output current "
    "(%dA) being below the minimum allowed value (%dA).",
    "The power supply had previously failed but is now ok.",
    "While the power supply has recovered for now, it should still be replaced as soon as "
    "possible.",
    fiveSeconds,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_DATA_INVALID{
    "HARDWARE_POWER_SUPPLY_DATA_INVALID",
    warning,
    "Power supply %d  returned unexpected status information multiple times.",
    "Status information from the power supply is currently unreliable. The power supply might no "
    "longer provide power to the system.",
    CallSupportIfPersists,
    fiveSeconds,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_DATA_OK{
    "HARDWARE_POWER_SUPPLY_DATA_OK",
    warning,
    "Power supply %d is returning expected status information.",
    "Status information from the power supply is reliable again.",
    CallSupportIfPersists,
    fiveSeconds,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_UNDERCURRENT_FAILURE{
    "HARDWARE_POWER_SUPPLY_OUTPUT_UNDERCURRENT_FAILURE",
    error,
    "Power supply %d has failed because the reported output current (%sA) is outside the valid "
    "range. Overall system load is %sA.",
    "The power supply has failed and is no longer providing power to the system.",
    "Replace the power supply.",
    unlimited,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_FAILED{
    "HARDWARE_POWER_SUPPLY_FAILED",
    error,
    "Power supply %d has failed (%s).",
    "The power supply has failed and is no longer providing power to the system.",
    "Replace the power supply.",
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_OK{
    "HARDWARE_POWER_SUPPLY_OK",
    error,
    "Power supply %d has recovered.",
    "The power supply had previously failed but is now ok.",
    "While the power supply has recovered for now, it should still be replaced soon as possible.",
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_OVERHEAT_WARNING{
    "HARDWARE_POWER_SUPPLY_OVERHEAT_WARNING",
    warning,
    "Power supply %d is overheating (%s)",
    "The power supply is overheating. If the problem persists the power supply will shut down.",
    Vek::format("Check that the power supply's air intake and outlet vents are not blocked. "
                "Check that the switch is operating within the recommended ambient temperature "
                "range. %s",
                CallSupportIfPersists),
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_FAN_FAILURE_WARNING{
    "HARDWARE_POWER_SUPPLY_FAN_FAILURE_WARNING",
    warning,
    "Power supply %d fan failure predicted.",
    "The power supply has detected that one of its fans is likely to fail. The power supply will "
    "shut down once the fan fails.",
    "Replace the power supply when possible. Make sure that a redundant power supply is inserted "
    "and operating properly.",
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_OVERCURRENT_WARNING{
    "HARDWARE_POWER_SUPPLY_OUTPUT_OVERCURRENT_WARNING",
    warning,
    "Power supply %d output overcurrent detected (latest reading %dA).",
    "The power supply detected that it was providing a larger output current than expected. This "
    "can happen if the system is drawing more power than the power supply can provide. If the "
    "problem persists the power supply will shut down.",
    Vek::format("Check that the power supply can provide enough power to meet the system's "
                "requirements. %s",
                CallSupportIfPersists),
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_INPUT_OVERCURRENT_WARNING{
    "HARDWARE_POWER_SUPPLY_INPUT_OVERCURRENT_WARNING",
    warning,
    "Power supply %d input overcurrent detected (latest reading %dA).",
    "The power supply detected a lower input voltage than expected.If the problem persists the "
    "power supply will shut down.",
    "Check the input power to the power supply.",
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_INPUT_UNDERVOLTAGE_WARNING{
    "HARDWARE_POWER_SUPPLY_INPUT_UNDERVOLTAGE_WARNING",
    warning,
    "Power supply %d input undervoltage detected (latest reading %dV).",
    "The power supply has flagged an input undervoltage warning. If the problem persists the "
    "power supply will shut down.",
    "Check the input power to the power supply.",
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_INPUT_OVERVOLTAGE_WARNING{
    "HARDWARE_POWER_SUPPLY_INPUT_OVERVOLTAGE_WARNING",
    warning,
    "Power supply %d input overvoltage detected (latest reading %dV).",
    "The power supply has flagged an input overvoltage warning. If the problem persists the power "
    "supply will shut down.",
    CallSupportIfPersists,
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_UNDERVOLTAGE_WARNING{
    "HARDWARE_POWER_SUPPLY_OUTPUT_UNDERVOLTAGE_WARNING",
    warning,
    "Power supply %d output undervoltage detected (latest reading %dV).",
    "The power supply has flagged an output undervoltage warning. If the problem persists the "
    "power supply will shut down.",
    CallSupportIfPersists,
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_OVERVOLTAGE_WARNING{
    "HARDWARE_POWER_SUPPLY_OUTPUT_OVERVOLTAGE_WARNING",
    warning,
    "Power supply %d output overvoltage detected (latest reading %dV).",
    "The power supply has flagged an output overvoltage warning. If the problem persists the "
    "power supply will shut down.",
    CallSupportIfPersists,
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_INPUT_OVERPOWER_WARNING{
    "HARDWARE_POWER_SUPPLY_INPUT_OVERPOWER_WARNING",
    warning,
    "Power supply %d input overpower detected (latest reading %dW).",
    "The power supply has flagged an output overpower warning. If the problem persists the power "
    "supply will shut down.",
    CallSupportIfPersists,
    fiveMinutes,
};

const Vek::LogHandle HARDWARE_POWER_SUPPLY_OUTPUT_OVERPOWER_WARNING{
    "HARDWARE_POWER_SUPPLY_OUTPUT_OVERPOWER_WARNING",
    warning,
    "Power supply %d output overpower detected (latest reading %dW).",
    "The power supply has flagged an output overpower warning. If the problem persists the power "
    "supply will shut down.",
    CallSupportIfPersists,
    fiveMinutes,
};

}  // namespace Korvane
