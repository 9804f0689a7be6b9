// The record of a supply that is reached over PMBus: how to talk to it, how to judge it, and the
// bookkeeping that must outlive its driver.
#pragma once

#include <map>
#include <set>

#include "platform/hardware/device.h"
#include "platform/hardware/orim.h"
#include "platform/hardware/pmbus_encoding.h"
#include "platform/hardware/pmbus_status.h"

namespace Hardware::PowerSupply::Pmbus {

struct ValidRegisterValues {
  std::set<U16> validValues;
};

/// What the configuration states of a supply's model. The agent only reads it, and a change
/// notifies nobody: addresses and formats take effect when `ready` next becomes true.
struct PmbusSettings {
  /// The base address of the supply's commands.
  U64 deviceOffset = 0;
  U64 idPromOffset = 0;
  /// The supply needs pauses between transfers.
  bool extraDelays = false;
  /// CLEAR_FAULTS is sent as its command code alone, without a data byte.
  bool clearFaultsSendByte = false;

  // The DIRECT coefficients of every reading and command, as two's complement.
  U16 m = 0;
  U16 b = 0;
  U8 r = 0;

  PmbusEncoding tempSensorEncoding{};
  PmbusEncoding fanSpeedEncoding{};
  PmbusEncoding fanCommandEncoding{};
  PmbusEncoding inputVoltageEncoding{};
  PmbusEncoding inputCurrentEncoding{};
  PmbusEncoding inputPowerEncoding{};
  PmbusEncoding outputCurrentEncoding{};
  PmbusEncoding outputPowerEncoding{};
  PmbusEncoding overTemperatureLimitEncoding{};

  /// A STATUS_WORD means a loss of input power when, masked, it is one of these values.
  std::set<U16> powerLossValues;
  U16 powerLossMask = 0;
  /// The supply shows a fan failure with the same bits as a power loss, and two more.
  bool fanFailureAndPowerLossDifferentiator = false;

  bool checkRegisterValidity = false;
  bool outputCurrentFailureDetection = false;
  /// Seconds for which an over-temperature bit must stand before it counts.
  double overTempDampeningDuration = 0;

  // With a filter on, a register counts only after more than its maximum of polls in a row.
  bool cmlFaultFilter = false;
  bool voltageFaultFilter = false;
  bool fanWarningFilter = false;
  U8 maxConsecutiveCmlFaults = 0;
  U8 maxConsecutiveVoutFaults = 0;
  U8 maxConsecutiveVinFaults = 0;
  U8 maxConsecutiveFanWarnings = 0;
  /// By register name.
  std::map<Vek::String8, ValidRegisterValues, std::less<>> validRegisterValues;
};

class PmbusDevice final : public Device, public PmbusSettings {
 public:
  using NotifieeConst = Vek::ReactorOn<PmbusDevice, Device::NotifieeConst>;
  using Notifiee = Vek::Writing<NotifieeConst>;

  using Device::Device;

  const Vek::Ptr<SmbusOrim::OrimDesc>& orimDesc() const { return orimDesc_; }
  void orimDescIs(const Vek::Ptr<SmbusOrim::OrimDesc>& value) { orimDesc_ = value; }

  const Vek::Ptr<HwPmbusPowerStatus>& pmbusStatus() const { return pmbusStatus_; }

  /// Seconds to the next poll; 0 polls at once.
  double pollInterval() const { return pollInterval_; }
  void pollIntervalIs(double value) { pollInterval_ = PowerSupplySlot::checkedInterval(value); }

  bool outputCurrentSignaledPotentialFailure() const { return potentialFailure_; }
  void outputCurrentSignaledPotentialFailureIs(bool value) { potentialFailure_ = value; }

  U8 consecutiveCmlFaults() const { return consecutiveCmlFaults_; }
  void consecutiveCmlFaultsIs(U8 value) { consecutiveCmlFaults_ = value; }
  void consecutiveCmlFaultsInc(U8 by) { increase(consecutiveCmlFaults_, by); }

  U8 consecutiveVoutFaults() const { return consecutiveVoutFaults_; }
  void consecutiveVoutFaultsIs(U8 value) { consecutiveVoutFaults_ = value; }
  void consecutiveVoutFaultsInc(U8 by) { increase(consecutiveVoutFaults_, by); }

  U8 consecutiveVinFaults() const { return consecutiveVinFaults_; }
  void consecutiveVinFaultsIs(U8 value) { consecutiveVinFaults_ = value; }
  void consecutiveVinFaultsInc(U8 by) { increase(consecutiveVinFaults_, by); }

  U8 consecutiveFanWarnings() const { return consecutiveFanWarnings_; }
  void consecutiveFanWarningsIs(U8 value) { consecutiveFanWarnings_ = value; }
  void consecutiveFanWarningsInc(U8 by) { increase(consecutiveFanWarnings_, by); }

  U8 outputCurrentSignaledFailureCount() const { return outputCurrentSignaledFailureCount_; }
  void outputCurrentSignaledFailureCountIs(U8 value) { outputCurrentSignaledFailureCount_ = value; }
  void outputCurrentSignaledFailureCountInc(U8 by) {
    increase(outputCurrentSignaledFailureCount_, by);
  }

 private:
  static void increase(U8& counter, U8 by) { counter = Vek::saturatingAdd(counter, by); }

  Vek::Ptr<SmbusOrim::OrimDesc> orimDesc_;
  Vek::Ptr<HwPmbusPowerStatus> pmbusStatus_ = Vek::make<HwPmbusPowerStatus>(name());
  double pollInterval_ = 0;
  bool potentialFailure_ = false;
  U8 consecutiveCmlFaults_ = 0;
  U8 consecutiveVoutFaults_ = 0;
  U8 consecutiveVinFaults_ = 0;
  U8 consecutiveFanWarnings_ = 0;
  U8 outputCurrentSignaledFailureCount_ = 0;
};

}  // namespace Hardware::PowerSupply::Pmbus
