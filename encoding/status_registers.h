// The PMBus status registers: the raw register, and a name for every bit that has a meaning.
#pragma once

#include "platform/hardware/registers.h"
#include "platform/vek/text.h"

namespace HalPmbusPowerSupply {

template <class Base>
struct StatusRegister : Base {
 protected:
  constexpr bool bit(unsigned position) const { return (this->value >> position & 1) != 0; }
};

/// A named bit of the register `R`, such as `&StatusInput::inputOverCurrentFault`.
template <class R>
using Bit = bool (R::*)() const;

/// The mask of a named bit, so that a bit's position is written down only in its accessor.
template <class R>
constexpr auto maskOf(Bit<R> bit) {
  R probe;
  probe.value = 1;
  while (!(probe.*bit)()) {
    probe.value = static_cast<decltype(probe.value)>(probe.value << 1);
  }
  return probe.value;
}

/// The setter of every named bit: sets or clears it, and leaves the others.
template <class R>
constexpr void bitIs(R& status, Bit<R> bit, bool on) {
  if ((status.*bit)() != on) {
    status.value ^= maskOf(bit);
  }
}

/// STATUS_WORD
struct StatusBase : StatusRegister<Hal::Reg16> {
  constexpr bool noneOfTheAboveStatus() const { return bit(0); }
  constexpr bool commsLogicMemStatus() const { return bit(1); }
  constexpr bool temperatureStatus() const { return bit(2); }
  constexpr bool inputUnderVoltageFault() const { return bit(3); }
  constexpr bool outputOverCurrentFault() const { return bit(4); }
  constexpr bool outputOverVoltageFault() const { return bit(5); }
  constexpr bool deviceOffStatus() const { return bit(6); }
  constexpr bool deviceBusyFault() const { return bit(7); }
  constexpr bool unknownStatus() const { return bit(8); }
  constexpr bool otherStatus() const { return bit(9); }
  constexpr bool fanStatus() const { return bit(10); }
  constexpr bool powerGoodFault() const { return bit(11); }  // Set while power is not good.
  constexpr bool manufacturerStatus() const { return bit(12); }
  constexpr bool inputStatus() const { return bit(13); }
  constexpr bool outputCurrentOrPowerStatus() const { return bit(14); }
  constexpr bool outputVoltageStatus() const { return bit(15); }
};

/// STATUS_VOUT
struct StatusVoltageOut : StatusRegister<Hal::Reg8> {
  constexpr bool outputVoltageTrackingError() const { return bit(0); }
  constexpr bool outputVoltageTurnOffTimeExceededWarning() const { return bit(1); }
  constexpr bool outputVoltageTurnOnTimeExceededFault() const { return bit(2); }
  constexpr bool setOutputVoltageFault() const { return bit(3); }  // The VOUT_MAX warning.
  constexpr bool outputUnderVoltageFault() const { return bit(4); }
  constexpr bool outputUnderVoltageWarning() const { return bit(5); }
  constexpr bool outputOverVoltageWarning() const { return bit(6); }
  constexpr bool outputOverVoltageFault() const { return bit(7); }
};

/// STATUS_IOUT
struct StatusCurrentOut : StatusRegister<Hal::Reg8> {
  constexpr bool outputOverPowerWarning() const { return bit(0); }
  constexpr bool outputOverPowerFault() const { return bit(1); }
  constexpr bool outputPowerLimitingFault() const { return bit(2); }
  constexpr bool outputCurrentSharingFault() const { return bit(3); }
  constexpr bool outputUnderCurrentFault() const { return bit(4); }
  constexpr bool outputOverCurrentWarning() const { return bit(5); }
  constexpr bool outputOCLVShutdownFault() const { return bit(6); }  // Overcurrent at low voltage.
  constexpr bool outputOverCurrentFault() const { return bit(7); }
};

/// STATUS_INPUT
struct StatusInput : StatusRegister<Hal::Reg8> {
  constexpr bool inputOverPowerWarning() const { return bit(0); }
  constexpr bool inputOverCurrentWarning() const { return bit(1); }
  constexpr bool inputOverCurrentFault() const { return bit(2); }
  constexpr bool inputUnderVoltageShutdown() const { return bit(3); }  // Off for lack of input.
  constexpr bool inputUnderVoltageFault() const { return bit(4); }
  constexpr bool inputUnderVoltageWarning() const { return bit(5); }
  constexpr bool inputOverVoltageWarning() const { return bit(6); }
  constexpr bool inputOverVoltageFault() const { return bit(7); }
};

/// STATUS_TEMPERATURE
struct StatusTemperature : StatusRegister<Hal::Reg8> {
  constexpr bool underTemperatureFault() const { return bit(4); }
  constexpr bool underTemperatureWarning() const { return bit(5); }
  constexpr bool overTemperatureWarning() const { return bit(6); }
  constexpr bool overTemperatureFault() const { return bit(7); }
};

/// STATUS_CML
struct StatusCommsLogicMemory : StatusRegister<Hal::Reg8> {
  constexpr bool otherFault() const { return bit(0); }
  constexpr bool unknownCommsFault() const { return bit(1); }
  constexpr bool processorFault() const { return bit(3); }
  constexpr bool memoryFault() const { return bit(4); }
  constexpr bool packetErrorCheckFault() const { return bit(5); }
  constexpr bool invalidDataReceivedFault() const { return bit(6); }
  constexpr bool invalidCommandReceivedFault() const { return bit(7); }
};

/// STATUS_OTHER
struct StatusOther : StatusRegister<Hal::Reg8> {
  constexpr bool outputORingDeviceFault() const { return bit(1); }
  constexpr bool inputB_ORingDeviceFault() const { return bit(2); }
  constexpr bool inputA_ORingDeviceFault() const { return bit(3); }
  constexpr bool inputB_FuseFault() const { return bit(4); }
  constexpr bool inputA_FuseFault() const { return bit(5); }
};

/// STATUS_FANS_1_2
struct StatusFans_1_2 : StatusRegister<Hal::Reg8> {
  constexpr bool airflowWarning() const { return bit(0); }
  constexpr bool airflowFault() const { return bit(1); }
  constexpr bool fan2SpeedOverridden() const { return bit(2); }
  constexpr bool fan1SpeedOverridden() const { return bit(3); }
  constexpr bool fan2Warning() const { return bit(4); }
  constexpr bool fan1Warning() const { return bit(5); }
  constexpr bool fan2Fault() const { return bit(6); }
  constexpr bool fan1Fault() const { return bit(7); }
};

/// STATUS_FANS_3_4
struct StatusFans_3_4 : StatusRegister<Hal::Reg8> {
  constexpr bool fan4SpeedOverridden() const { return bit(2); }
  constexpr bool fan3SpeedOverridden() const { return bit(3); }
  constexpr bool fan4Warning() const { return bit(4); }
  constexpr bool fan3Warning() const { return bit(5); }
  constexpr bool fan4Fault() const { return bit(6); }
  constexpr bool fan3Fault() const { return bit(7); }
};

template <class R>
concept IsStatusRegister = std::derived_from<R, StatusRegister<Hal::Register<decltype(R::value)>>>;

}  // namespace HalPmbusPowerSupply

/// A status register is written and read as its raw number.
template <HalPmbusPowerSupply::IsStatusRegister R>
struct Vek::Text<R> {
  using Raw = decltype(R::value);

  static Vek::String8 print(const R& status) { return Text<Raw>::print(status.value); }
  static std::optional<R> parse(std::string_view text) {
    const std::optional<Raw> raw = Text<Raw>::parse(text);
    return raw ? std::optional(R{{{*raw}}}) : std::nullopt;
  }
  static Vek::String8 expected() { return Text<Raw>::expected(); }
};
