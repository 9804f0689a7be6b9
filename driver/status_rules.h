// What each status bit means: its trace line, whether it counts as a fault, and the operator
// message that it raises. Rows are evaluated in their order; a bit without a row is ignored.
#pragma once

#include "driver/driver_attributes.h"
#include "driver/messages.h"

namespace Korvane::StatusRules {

using namespace HalPmbusPowerSupply;

// One row of a table. The helpers below fill it by position, so reordering the fields would
// silently change what they set or stop them compiling.
struct Rule {
  // Sixteen bits wide, so the same type serves STATUS_WORD and the byte registers.
  U16 mask;
  // The prefix is only text. Several input rows say FAULT but are built with `note`, so they do
  // not raise the flag; `isFault` alone decides that.
  const char* text;
  bool isFault = false;
  // Null means that the bit is traced but not reported to the operator. The row stores an address,
  // so the handle must live as long as the table.
  const Vek::LogHandle* message = nullptr;
  // Called with the driver when the message is logged, to supply the measured value. Set it only
  // together with `message`, which is then used without a null check.
  DisplayValue reading = nullptr;
  // Skips the whole row, trace line included, while STATUS_WORD indicates a power loss.
  bool passedOverInPowerLoss = false;
};

/// A bit that is only traced.
template <class R>
constexpr Rule note(Bit<R> bit, const char* text) {
  // The remaining fields keep their defaults: no fault, no message, no reading.
  return {maskOf(bit), text};
}

// A bit that raises the fault flag and is traced, but sends no operator message of its own.
template <class R>
constexpr Rule fault(Bit<R> bit, const char* text) {
  return {maskOf(bit), text, true};
}

// A bit that is reported to the operator without counting as a fault. Taking the message by
// reference means that a row with a reading has a message too, as `applyRule` requires. Leave out
// the reading where no measured value fits, as the fan warnings do.
template <class R>
constexpr Rule warning(Bit<R> bit, const char* text, const Vek::LogHandle& message,
                       DisplayValue reading = nullptr) {
  return {maskOf(bit), text, false, &message, reading};
}

/// For a warning that says nothing new about a supply that has no input at all.
constexpr Rule unlessPowerLost(Rule rule) {
  // The rule came in by value, so this changes a copy, and the helper can wrap the result of any
  // of the others.
  rule.passedOverInPowerLoss = true;
  return rule;
}

// Evaluated whenever the word is nonzero, without a filter, so a `fault` row here takes effect on
// the first poll that shows its bit. Bits that mainly point to another register are notes, since
// that register's own table decides how serious the trouble is. Input undervoltage is a note
// despite its text, in line with the `input` table.
inline constexpr Rule statusWord[] = {
    note(&StatusBase::outputVoltageStatus, "WARNING: (StatusWord) Output voltage status bit set"),
    fault(&StatusBase::outputOverVoltageFault, "FAULT: (StatusWord) Output overvoltage fault"),
    note(&StatusBase::outputCurrentOrPowerStatus,
         "WARNING: (StatusWord) Output current/power status bit set"),
    fault(&StatusBase::outputOverCurrentFault, "FAULT: (StatusWord) Output overcurrent fault"),
    note(&StatusBase::inputStatus, "WARNING: (StatusWord) Input status bit is set"),
    note(&StatusBase::inputUnderVoltageFault, "FAULT: (StatusWord) Input undervoltage fault"),
    note(&StatusBase::temperatureStatus, "WARNING: (StatusWord) Temperature status bit is set"),
    note(&StatusBase::commsLogicMemStatus,
         "WARNING: (StatusWord) CommsLogicMemory status bit is set"),
    note(&StatusBase::otherStatus, "WARNING: (StatusWord) Other status bit is set"),
    note(&StatusBase::manufacturerStatus, "WARNING: (StatusWord) Manufacturer status bit is set"),
    note(&StatusBase::fanStatus, "WARNING: (StatusWord) Fan status bit is set"),
    note(&StatusBase::deviceOffStatus, "WARNING: (StatusWord) Power supply is off"),
    fault(&StatusBase::deviceBusyFault, "FAULT: (StatusWord) Device busy fault"),
    fault(&StatusBase::unknownStatus, "FAULT: (StatusWord) Unknown fault"),
    fault(&StatusBase::powerGoodFault, "FAULT: (StatusWord) Power good fault"),
};

// Reached only through `voutFilter`. With the filter on and a maximum of 2, these rows first take
// effect on the third flagged poll in a row. That delay covers the operator warnings as well as
// the faults. Both warnings quote the output voltage of the current poll.
inline constexpr Rule outputVoltage[] = {
    fault(&StatusVoltageOut::outputVoltageTrackingError, "FAULT: Output voltage tracking error"),
    note(&StatusVoltageOut::outputVoltageTurnOffTimeExceededWarning,
         "WARNING: Output voltage turn off time exceeded"),
    fault(&StatusVoltageOut::outputVoltageTurnOnTimeExceededFault,
          "FAULT: Output voltage turn on time exceeded fault"),
    fault(&StatusVoltageOut::setOutputVoltageFault, "FAULT: Set output voltage fault"),
    fault(&StatusVoltageOut::outputUnderVoltageFault, "FAULT: Output under voltage fault"),
    warning(&StatusVoltageOut::outputUnderVoltageWarning, "WARNING: Output under voltage warning",
            HARDWARE_POWER_SUPPLY_OUTPUT_UNDERVOLTAGE_WARNING, outputVolts),
    warning(&StatusVoltageOut::outputOverVoltageWarning, "WARNING: Output over voltage warning",
            HARDWARE_POWER_SUPPLY_OUTPUT_OVERVOLTAGE_WARNING, outputVolts),
    fault(&StatusVoltageOut::outputOverVoltageFault, "FAULT: Output over voltage fault"),
};

// No filter stands in front of this table, so its rows apply on the first poll on which
// STATUS_WORD flags output current, power or overcurrent. The power warning quotes watts and the
// current warning amps, so a new row needs the reading that matches its message.
inline constexpr Rule outputCurrent[] = {
    warning(&StatusCurrentOut::outputOverPowerWarning, "WARNING: Output over power warning",
            HARDWARE_POWER_SUPPLY_OUTPUT_OVERPOWER_WARNING, outputWatts),
    fault(&StatusCurrentOut::outputOverPowerFault, "FAULT: Output over power fault"),
    fault(&StatusCurrentOut::outputPowerLimitingFault, "FAULT: Output power limiting fault"),
    fault(&StatusCurrentOut::outputCurrentSharingFault, "FAULT: Output current sharing fault"),
    fault(&StatusCurrentOut::outputUnderCurrentFault, "FAULT: Output undercurrent fault"),
    warning(&StatusCurrentOut::outputOverCurrentWarning, "WARNING: Output overcurrent warning",
            HARDWARE_POWER_SUPPLY_OUTPUT_OVERCURRENT_WARNING, outputAmps),
    fault(&StatusCurrentOut::outputOCLVShutdownFault,
          "FAULT: Output overcurrent and low voltage shutdown fault"),
    fault(&StatusCurrentOut::outputOverCurrentFault, "FAULT: Output overcurrent fault"),
};

// Trouble at the input is the mains' and not the supply's, so none of it counts as a fault. If it
// stops the output, `powerGoodFault` says so.
inline constexpr Rule input[] = {
    warning(&StatusInput::inputOverPowerWarning, "WARNING: Input over power warning",
            HARDWARE_POWER_SUPPLY_INPUT_OVERPOWER_WARNING, inputWatts),
    warning(&StatusInput::inputOverCurrentWarning, "WARNING: Input overcurrent warning",
            HARDWARE_POWER_SUPPLY_INPUT_OVERCURRENT_WARNING, inputAmps),
    note(&StatusInput::inputOverCurrentFault, "FAULT: Input overcurrent fault"),
    note(&StatusInput::inputUnderVoltageShutdown, "FAULT: Input undervoltage shutdown fault"),
    note(&StatusInput::inputUnderVoltageFault, "FAULT: Input undervoltage fault"),
    unlessPowerLost(warning(&StatusInput::inputUnderVoltageWarning,
                            "WARNING: Input undervoltage warning",
                            HARDWARE_POWER_SUPPLY_INPUT_UNDERVOLTAGE_WARNING, inputVolts)),
    warning(&StatusInput::inputOverVoltageWarning, "WARNING: Input overvoltage warning",
            HARDWARE_POWER_SUPPLY_INPUT_OVERVOLTAGE_WARNING, inputVolts),
    note(&StatusInput::inputOverVoltageFault, "FAULT: Input overvoltage fault"),
};

// The two over-temperature bits go through the dampener instead.
inline constexpr Rule temperature[] = {
    fault(&StatusTemperature::underTemperatureFault, "FAULT: Undertemperature fault"),
    note(&StatusTemperature::underTemperatureWarning, "WARNING: Undertemperature warning"),
};

// Every row is a fault, so `cmlFilter` alone keeps a brief communication error from failing the
// supply. With that filter switched off, a single flagged poll is enough.
inline constexpr Rule commsLogicMemory[] = {
    fault(&StatusCommsLogicMemory::otherFault, "FAULT: Other fault"),
    fault(&StatusCommsLogicMemory::unknownCommsFault, "FAULT: Unknown communications fault"),
    fault(&StatusCommsLogicMemory::processorFault, "FAULT: Processor fault"),
    fault(&StatusCommsLogicMemory::memoryFault, "FAULT: Memory fault"),
    fault(&StatusCommsLogicMemory::packetErrorCheckFault, "FAULT: Packet error check fault"),
    fault(&StatusCommsLogicMemory::invalidDataReceivedFault, "FAULT: Invalid data received fault"),
    fault(&StatusCommsLogicMemory::invalidCommandReceivedFault,
          "FAULT: Invalid command received fault"),
};

// Applied without a filter when STATUS_WORD has its other-status bit set. Every row is a fault, so
// one poll with any of these bits raises the flag.
inline constexpr Rule other[] = {
    fault(&StatusOther::outputORingDeviceFault, "FAULT: Output ORing device fault"),
    fault(&StatusOther::inputB_ORingDeviceFault, "FAULT: Input B ORing device fault"),
    fault(&StatusOther::inputA_ORingDeviceFault, "FAULT: Input A ORing device fault"),
    fault(&StatusOther::inputB_FuseFault, "FAULT: Input B fuse fault"),
    fault(&StatusOther::inputA_FuseFault, "FAULT: Input A fuse fault"),
};

// Holds only the bits that take effect at once. A warning bit added here would bypass `fanFilter`;
// it belongs in `fans1And2Warnings`. The airflow bits are in this register, so the table for fans
// 3 and 4 has no counterpart to them.
inline constexpr Rule fans1And2[] = {
    note(&StatusFans_1_2::fan2SpeedOverridden, "WARNING: Fan 2 speed overridden"),
    note(&StatusFans_1_2::fan1SpeedOverridden, "WARNING: Fan 1 speed overridden"),
    fault(&StatusFans_1_2::airflowFault, "FAULT: Airflow fault"),
    fault(&StatusFans_1_2::fan1Fault, "FAULT: Fan 1 fault"),
    fault(&StatusFans_1_2::fan2Fault, "FAULT: Fan 2 fault"),
};

// For a supply without fans 3 and 4 the evaluation passes zero instead of the register, so no row
// here can match and the table needs no condition of its own.
inline constexpr Rule fans3And4[] = {
    note(&StatusFans_3_4::fan3SpeedOverridden, "WARNING: Fan 3 speed overridden"),
    note(&StatusFans_3_4::fan4SpeedOverridden, "WARNING: Fan 4 speed overridden"),
    fault(&StatusFans_3_4::fan3Fault, "FAULT: Fan 3 fault"),
    fault(&StatusFans_3_4::fan4Fault, "FAULT: Fan 4 fault"),
};

// Unlike the fans' faults, their warnings are subject to the consecutive-fault filter.
inline constexpr Rule fans1And2Warnings[] = {
    warning(&StatusFans_1_2::airflowWarning, "WARNING: Airflow warning",
            HARDWARE_POWER_SUPPLY_FAN_FAILURE_WARNING),
    warning(&StatusFans_1_2::fan2Warning, "WARNING: Fan 2 warning",
            HARDWARE_POWER_SUPPLY_FAN_FAILURE_WARNING),
    warning(&StatusFans_1_2::fan1Warning, "WARNING: Fan 1 warning",
            HARDWARE_POWER_SUPPLY_FAN_FAILURE_WARNING),
};

// This table is used twice: first to decide whether the poll counts towards the filter, then to
// report. A row added here therefore also makes its bit advance the shared count. Each set bit
// logs its own message, so two warnings in one poll give two entries with the same handle, told
// apart only by their trace lines.
inline constexpr Rule fans3And4Warnings[] = {
    warning(&StatusFans_3_4::fan4Warning, "WARNING: Fan 4 warning",
            HARDWARE_POWER_SUPPLY_FAN_FAILURE_WARNING),
    warning(&StatusFans_3_4::fan3Warning, "WARNING: Fan 3 warning",
            HARDWARE_POWER_SUPPLY_FAN_FAILURE_WARNING),
};

}  // namespace Korvane::StatusRules
