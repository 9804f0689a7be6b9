// A driver's plain data: the supply's registers as they were last read or are next to be written,
// and the counters. Every mutator here only stores; what has consequences is in `Driver`.
//
// The registers are the buffers of the driver's hardware requests, which fill them directly.
#pragma once

#include "driver/module.h"
#include "encoding/readings.h"
#include "encoding/status_registers.h"
#include "platform/vek/per_id.h"

namespace Korvane {

// The members double as transfer buffers, so a request that may still run needs this object alive
// at the same address. The driver's destructor cancels the requests in its body, before this base
// is destroyed.
class DriverAttributes : public Hardware::BufferOwner {
 public:
  // Indexed by the fan's id, which counts from 1: the fan reactor finds its command at id minus 1.
  template <class T>
  using PerFan = Vek::PerId<FanId, T>;
  template <class T>
  using PerSensor = Vek::PerId<TempSensorId, T>;

  // Typed as U64 so that the shift by 59 below is done in 64 bits; a plain int 1 could not hold
  // the result.
  static constexpr U64 one = 1;
  /// In an address, asks the bus for pauses between transfers.
  static constexpr U64 bug30005ExtraDelaysMask = one << 59;
  /// More failed requests in a row than this make the supply inaccessible.
  static constexpr U32 maxSequentialBusErrors = 10;
  // This many bad readings in a row are believed.
  static constexpr U8 maxInvalidRegisterReads = 3;
  static constexpr U8 maxInvalidTemperatureReads = 3;
  // Also the ceiling of the count: countZeroReadings stops adding at 3, so the U8 cannot wrap
  // however long the fan stands still.
  static constexpr U8 maxFanSpeedZeroReads = 3;

  /// Seconds from entering `polling` to the first poll.
  double firstPollDelay() const { return firstPollDelay_; }
  void firstPollDelayIs(double to) { firstPollDelay_ = to; }

  // A total, kept apart from the run of failures: a fan's successful cycle sets
  // sequentialBusErrors_ back to 0 and leaves this count alone.
  U32 numBusErrors() const { return numBusErrors_; }
  void numBusErrorsIs(U32 to) { numBusErrors_ = to; }
  // Plain unsigned addition: past 4294967295 the total starts again from 0.
  void numBusErrorsInc(U32 by) { numBusErrors_ += by; }

  /// Failed requests, of any kind, since the last success of any kind.
  U32 sequentialBusErrors() const { return sequentialBusErrors_; }
  // The fan reactors call this with 0 on a success, so an answer from a fan also ends a run of
  // failed status polls.
  void sequentialBusErrorsIs(U32 to) { sequentialBusErrors_ = to; }
  void sequentialBusErrorsInc(U32 by) { sequentialBusErrors_ += by; }

  // One count for the whole driver, in contrast to the counts for temperatures and fan speeds,
  // which are kept for each id.
  U32 invalidRegisterValueCount() const { return invalidRegisterValueCount_; }
  void invalidRegisterValueCountIs(U32 to) { invalidRegisterValueCount_ = to; }

  /// The supply state that the previous poll published.
  SupplyState debugPrevState() const { return debugPrevState_; }
  void debugPrevStateIs(SupplyState to) { debugPrevState_ = to; }

  /// An operator's switch: dump the registers on every poll.
  bool dumpRegisters() const { return dumpRegisters_; }
  void dumpRegistersIs(bool to) { dumpRegisters_ = to; }

  /// For outside tools; no handler reads it.
  bool initialized() const { return initialized_; }
  // Not to be confused with the flag of the same name in VekFanConfigReactor, which operable()
  // tests before its handlers act.
  void initializedIs(bool to) { initialized_ = to; }

  // One element for each id. The arrays carry their own mutators: `fanFailed().delAll()` is what
  // the generic interface calls `fanFailedDelAll`.
  PerSensor<U8>& invalidTemperatureCount() { return invalidTemperatureCount_; }
  // These getters hand out the array itself for reading and writing, and they are not const, so
  // code that holds a const driver cannot call them.
  PerSensor<Psu::TempSensorStatus>& tempSensorStatus() { return tempSensorStatus_; }
  PerFan<U8>& fanSpeedZeroCount() { return fanSpeedZeroCount_; }
  PerFan<bool>& fanFailed() { return fanFailed_; }
  PerFan<Psu::FanSpeedSensorStatus>& fanSpeedSensorStatus() { return fanSpeedSensorStatus_; }
  PerFan<Psu::FanSpeedConfig>& fanHwConfig() { return fanHwConfig_; }

  void invalidTemperatureCountIs(TempSensorId id, U8 to) {
    invalidTemperatureCount_.valueIs(id, to);
  }
  // Adds with saturation: at 255 a further bad reading leaves 255, where wrapping to 0 would put a
  // lasting fault back below maxInvalidTemperatureReads.
  void invalidTemperatureCountInc(TempSensorId id, U8 by) {
    invalidTemperatureCountIs(id, Vek::saturatingAdd(invalidTemperatureCount_[id], by));
  }
  void fanSpeedZeroCountIs(FanId id, U8 to) { fanSpeedZeroCount_.valueIs(id, to); }
  // Belongs with fanSpeedZeroCount: countZeroReadings clears both on a reading above 0. If this
  // flag alone is cleared, the next zero reading sets it again, because the count is still 3.
  void fanFailedIs(FanId id, bool to) { fanFailed_.valueIs(id, to); }
  void tempSensorStatusIs(TempSensorId id, const Psu::TempSensorStatus& to) {
    tempSensorStatus_.valueIs(id, to);
  }
  void fanSpeedSensorStatusIs(FanId id, const Psu::FanSpeedSensorStatus& to) {
    fanSpeedSensorStatus_.valueIs(id, to);
  }
  // Stores a command without sending it. doPoll puts the controller's duty cycle into the same
  // element before it starts a cycle, whereas a cycle that doResume starts sends the element as it
  // stands.
  void fanHwConfigIs(FanId id, const Psu::FanSpeedConfig& to) { fanHwConfig_.valueIs(id, to); }

  // These getters return references to the live buffers. A later transfer can change the value
  // behind a reference, so code that has to compare two polls needs a copy of its own.
  const Psu::InputVoltageSensor& inputVoltage() const { return inputVoltage_; }
  void inputVoltageIs(const Psu::InputVoltageSensor& to) { inputVoltage_ = to; }
  const Psu::InputCurrentSensor& inputCurrent() const { return inputCurrent_; }
  void inputCurrentIs(const Psu::InputCurrentSensor& to) { inputCurrent_ = to; }
  const Psu::InputPowerSensor& inputPower() const { return inputPower_; }
  void inputPowerIs(const Psu::InputPowerSensor& to) { inputPower_ = to; }
  const Psu::OutputVoltageSensor& outputVoltage() const { return outputVoltage_; }
  void outputVoltageIs(const Psu::OutputVoltageSensor& to) { outputVoltage_ = to; }
  const Psu::OutputCurrentSensor& outputCurrent() const { return outputCurrent_; }
  void outputCurrentIs(const Psu::OutputCurrentSensor& to) { outputCurrent_ = to; }
  const Psu::OutputPowerSensor& outputPower() const { return outputPower_; }
  void outputPowerIs(const Psu::OutputPowerSensor& to) { outputPower_ = to; }
  const Psu::StatusBase& baseStatus() const { return baseStatus_; }
  void baseStatusIs(const Psu::StatusBase& to) { baseStatus_ = to; }
  const Psu::StatusInput& inputStatus() const { return inputStatus_; }
  void inputStatusIs(const Psu::StatusInput& to) { inputStatus_ = to; }
  const Psu::StatusVoltageOut& outputVoltageStatus() const { return outputVoltageStatus_; }
  void outputVoltageStatusIs(const Psu::StatusVoltageOut& to) { outputVoltageStatus_ = to; }
  const Psu::StatusCurrentOut& outputCurrentStatus() const { return outputCurrentStatus_; }
  void outputCurrentStatusIs(const Psu::StatusCurrentOut& to) { outputCurrentStatus_ = to; }
  const Psu::StatusTemperature& temperatureStatus() const { return temperatureStatus_; }
  void temperatureStatusIs(const Psu::StatusTemperature& to) { temperatureStatus_ = to; }
  const Psu::StatusCommsLogicMemory& commsLogicMemStatus() const { return commsLogicMemStatus_; }
  void commsLogicMemStatusIs(const Psu::StatusCommsLogicMemory& to) { commsLogicMemStatus_ = to; }
  const Psu::StatusOther& otherStatus() const { return otherStatus_; }
  void otherStatusIs(const Psu::StatusOther& to) { otherStatus_ = to; }
  const Psu::StatusFans_1_2& fanStatus_1_2() const { return fanStatus_1_2_; }
  void fanStatus_1_2Is(const Psu::StatusFans_1_2& to) { fanStatus_1_2_ = to; }
  const Psu::StatusFans_3_4& fanStatus_3_4() const { return fanStatus_3_4_; }
  void fanStatus_3_4Is(const Psu::StatusFans_3_4& to) { fanStatus_3_4_ = to; }
  const Psu::TemperatureLimitConfig& overTemperatureWarnLimit() const {
    return overTemperatureWarnLimit_;
  }
  void overTemperatureWarnLimitIs(const Psu::TemperatureLimitConfig& to) {
    overTemperatureWarnLimit_ = to;
  }
  const Psu::TemperatureLimitConfig& overTemperatureFaultLimit() const {
    return overTemperatureFaultLimit_;
  }
  void overTemperatureFaultLimitIs(const Psu::TemperatureLimitConfig& to) {
    overTemperatureFaultLimit_ = to;
  }
  U8 outputVoltageMode() const { return outputVoltageMode_; }
  void outputVoltageModeIs(U8 to) { outputVoltageMode_ = to; }
  U8 manufacturerStatus() const { return manufacturerStatus_; }
  void manufacturerStatusIs(U8 to) { manufacturerStatus_ = to; }
  U8 clearFaults() const { return clearFaults_; }
  void clearFaultsIs(U8 to) { clearFaults_ = to; }
  U8 writeProtect() const { return writeProtect_; }
  void writeProtectIs(U8 to) { writeProtect_ = to; }

 protected:
  // The registers are protected so that Driver can use them directly as buffers. The counters
  // further down are private, and Driver, too, reaches them through the public methods.
  PerSensor<Psu::TempSensorStatus> tempSensorStatus_;
  PerFan<Psu::FanSpeedSensorStatus> fanSpeedSensorStatus_;
  PerFan<Psu::FanSpeedConfig> fanHwConfig_;
  Psu::InputVoltageSensor inputVoltage_;
  Psu::InputCurrentSensor inputCurrent_;
  Psu::InputPowerSensor inputPower_;
  Psu::OutputVoltageSensor outputVoltage_;
  Psu::OutputCurrentSensor outputCurrent_;
  Psu::OutputPowerSensor outputPower_;
  Psu::StatusBase baseStatus_;
  Psu::StatusInput inputStatus_;
  Psu::StatusVoltageOut outputVoltageStatus_;
  Psu::StatusCurrentOut outputCurrentStatus_;
  Psu::StatusTemperature temperatureStatus_;
  Psu::StatusCommsLogicMemory commsLogicMemStatus_;
  Psu::StatusOther otherStatus_;
  Psu::StatusFans_1_2 fanStatus_1_2_;
  Psu::StatusFans_3_4 fanStatus_3_4_;
  Psu::TemperatureLimitConfig overTemperatureWarnLimit_;
  Psu::TemperatureLimitConfig overTemperatureFaultLimit_;
  // The plain bytes need an initialiser, since default initialisation would leave a U8 member
  // indeterminate.
  U8 outputVoltageMode_ = 0;
  U8 manufacturerStatus_ = 0;
  U8 clearFaults_ = 0;
  U8 writeProtect_ = 0;

 private:
  double firstPollDelay_ = 5.0;
  U32 numBusErrors_ = 0;
  U32 sequentialBusErrors_ = 0;
  U32 invalidRegisterValueCount_ = 0;
  PerSensor<U8> invalidTemperatureCount_;
  PerFan<U8> fanSpeedZeroCount_;
  PerFan<bool> fanFailed_;
  SupplyState debugPrevState_ = SupplyState::unknown;
  bool dumpRegisters_ = false;
  bool initialized_ = false;
};

/// One of the six readings as people are shown it, for the tables that quote them.
using DisplayValue = double (*)(const DriverAttributes&);

// Inline because the definition stands in a header that several source files can include. value()
// drops the unit, so a table that holds such a function must supply the unit itself, and the
// compiler cannot tell volts from watts there.
inline double outputVolts(const DriverAttributes& d) {
  return d.outputVoltage().voltsUserDisplay().value();
}
// Takes the supply's own power register, not the product of volts and amps, so the three displayed
// figures need not agree exactly.
inline double outputWatts(const DriverAttributes& d) {
  return d.outputPower().wattsUserDisplay().value();
}
inline double outputAmps(const DriverAttributes& d) {
  return d.outputCurrent().ampsUserDisplay().value();
}
inline double inputVolts(const DriverAttributes& d) {
  return d.inputVoltage().voltsUserDisplay().value();
}
inline double inputWatts(const DriverAttributes& d) {
  return d.inputPower().wattsUserDisplay().value();
}
inline double inputAmps(const DriverAttributes& d) {
  return d.inputCurrent().ampsUserDisplay().value();
}

}  // namespace Korvane
