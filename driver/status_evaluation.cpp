// Turns one poll's status registers into trace lines, operator messages and the fault flag. What a
// bit means is in status_rules.h; this file decides which registers are looked at.
#include <algorithm>

#include "driver/driver.h"
#include "driver/status_rules.h"

namespace Korvane {
namespace {

using Rules = std::span<const StatusRules::Rule>;
using D = PmbusDevice;

/// Lets a register count only after it has been flagged on more than `maximum` polls in a row.
struct Filter {
  const char* label;
  // The settings belong to a base of `PmbusDevice`, hence the different class in these two pointer
  // types. All the pointers are applied to the same device object.
  bool Pmbus::PmbusSettings::* enabled;
  U8 Pmbus::PmbusSettings::* maximum;
  // The count lives in the device because a `StatusEvaluation` lasts for one poll only and could
  // not remember a run of them.
  U8 (D::*count)() const;
  void (D::*countInc)(U8);
  void (D::*countIs)(U8);
};

constexpr Filter cmlFilter{"Consecutive CML faults: ",  &D::cmlFaultFilter,
                           &D::maxConsecutiveCmlFaults, &D::consecutiveCmlFaults,
                           &D::consecutiveCmlFaultsInc, &D::consecutiveCmlFaultsIs};
// Shares its on/off setting with `vinFilter`, but each has its own maximum and count, so trouble
// at the input does not use up the output's allowance.
constexpr Filter voutFilter{"Consecutive VOUT faults: ",  &D::voltageFaultFilter,
                            &D::maxConsecutiveVoutFaults, &D::consecutiveVoutFaults,
                            &D::consecutiveVoutFaultsInc, &D::consecutiveVoutFaultsIs};
constexpr Filter vinFilter{"Consecutive VIN faults: ",  &D::voltageFaultFilter,
                           &D::maxConsecutiveVinFaults, &D::consecutiveVinFaults,
                           &D::consecutiveVinFaultsInc, &D::consecutiveVinFaultsIs};
constexpr Filter fanFilter{"Consecutive fan warnings: ",  &D::fanWarningFilter,
                           &D::maxConsecutiveFanWarnings, &D::consecutiveFanWarnings,
                           &D::consecutiveFanWarningsInc, &D::consecutiveFanWarningsIs};

// Tests the bits without tracing or logging, so that a filter can be consulted before any rule is
// applied.
bool anyApplies(Rules rules, U16 bits) {
  return std::ranges::any_of(rules, [bits](const auto& rule) { return (bits & rule.mask) != 0; });
}

/// Quotes the published temperature, which is an earlier poll's: this one's is judged afterwards.
Vek::String8 overheatDetail(const PmbusDevice& device) {
  const TempSensorId id = device.hottestTempSensorId();
  const auto sensor = device.tempSensor(id);
  if (!sensor) {
    return "Temperature reading is not available for this model";
  }
  // Minus infinity marks a sensor without a reading and is spelled out as N/A rather than
  // formatted as a number.
  const double degrees = sensor->envStatus()->temperature().value();
  return degrees == -Vek::infinity ? Vek::format("sensor %d reading N/A", id.value())
                                   : Vek::format("sensor %d reads %.1fC", id.value(), degrees);
}

}  // namespace

// One pass over the registers of a single poll. It holds references to the driver and to the
// caller's flag, so it must not outlive the call that creates it. The flag is only ever raised
// here; clearing it is left to `doProcessStatus`.
class Driver::StatusEvaluation {
 public:
  StatusEvaluation(const Driver& driver, U32& fault) : driver_(driver), fault_(fault) {}

  /// STATUS_WORD says which of the other registers have something to tell.
  void run() {
    const Psu::StatusBase word = driver_.baseStatus();
    if (word.value == 0) {
      return forgetEarlierTrouble();
    }
    // The word's own bits go through no filter. An output overvoltage bit therefore raises the
    // fault flag at once, even while `voutFilter` still holds back the detailed register.
    apply(StatusRules::statusWord, word.value);
    // `passes` is called whether or not the bits are set, because an unflagged poll has to reset
    // the count. Moving the call behind a test of the bits would turn consecutive polls into a
    // running total.
    if (passes(voutFilter, word.outputVoltageStatus() || word.outputOverVoltageFault())) {
      apply(StatusRules::outputVoltage, driver_.outputVoltageStatus().value);
    }
    if (word.outputCurrentOrPowerStatus() || word.outputOverCurrentFault()) {
      apply(StatusRules::outputCurrent, driver_.outputCurrentStatus().value);
    }
    if (passes(vinFilter, word.inputStatus() || word.inputUnderVoltageFault())) {
      apply(StatusRules::input, driver_.inputStatus().value);
    }
    // An unflagged register is replaced by a default status, so the dampener still hears of this
    // poll and old register contents are not judged.
    evaluateTemperature(word.temperatureStatus() ? driver_.temperatureStatus()
                                                 : Psu::StatusTemperature());
    if (passes(cmlFilter, word.commsLogicMemStatus())) {
      apply(StatusRules::commsLogicMemory, driver_.commsLogicMemStatus().value);
    }
    if (word.otherStatus()) {
      apply(StatusRules::other, driver_.otherStatus().value);
    }
    if (word.manufacturerStatus()) {
      evaluateManufacturerStatus();
    }
    if (word.fanStatus()) {
      evaluateFans();
    }
  }

 private:
  U32 slot() const { return driver_.slot(); }

  // A clean status word ends every run of flagged polls. The results of `passes` are ignored, as
  // it is called only to set the counts to zero, and the dampener is given a default status.
  void forgetEarlierTrouble() {
    for (const Filter* const filter : {&cmlFilter, &voutFilter, &vinFilter, &fanFilter}) {
      passes(*filter, false);
    }
    dampen({});
  }

  /// Counts this poll, and tells whether the filter's register is to be evaluated.
  bool passes(const Filter& filter, bool flagged) {
    PmbusDevice& device = driver_.device();
    if (!flagged) {
      (device.*filter.countIs)(0);
      return false;
    }
    // A filter that is switched off lets a flagged register through at once and leaves its count
    // untouched.
    if (!(device.*filter.enabled)) {
      return true;
    }
    (device.*filter.countInc)(1);
    const U8 count = (device.*filter.count)();
    DRIVER_TRACE(1, filter.label << count);
    return count > device.*filter.maximum;
  }

  // Every matching row is applied, not just the first, so one register can give several messages.
  // Byte registers widen to 16 bits with the upper half zero.
  void apply(Rules rules, U16 bits) {
    for (const StatusRules::Rule& rule : rules) {
      if ((bits & rule.mask) != 0 && !passedOver(rule)) {
        applyRule(rule);
      }
    }
  }

  // Power loss is judged from STATUS_WORD, not from the register whose rule is being applied.
  bool passedOver(const StatusRules::Rule& rule) const {
    return rule.passedOverInPowerLoss &&
           driver_.baseStatusIndicatesPowerLoss(driver_.baseStatus().value);
  }

  void applyRule(const StatusRules::Rule& rule) {
    DRIVER_TRACE(1, rule.text);
    // A rule with a reading must also have a message, because this branch dereferences it
    // unchecked. The value is read from the driver now, at the time of logging.
    if (rule.reading) {
      Vek::log(*rule.message, slot(), rule.reading(driver_));
    } else if (rule.message) {
      Vek::log(*rule.message, slot());
    }
    if (rule.isFault) {
      fault_ = 1;
    }
  }

  // Without a dampener the answer is `none`, so over-temperature bits then lead to neither a
  // message nor a fault.
  Dampener::Answer dampen(Psu::StatusTemperature status) const {
    const Ptr<Dampener>& dampener = driver_.overTempFaultDampener();
    return dampener ? dampener->dampenWithWarnFaultStatus(status.overTemperatureWarning(),
                                                          status.overTemperatureFault())
                    : Dampener::Answer::none;
  }

  // Under-temperature bits are handled by the table and over-temperature bits by the dampener.
  // Pending answers are only traced. An active warning is logged but is no fault; an active fault
  // raises the flag without a message from here.
  void evaluateTemperature(Psu::StatusTemperature status) {
    apply(StatusRules::temperature, status.value);
    switch (dampen(status)) {
      case Dampener::Answer::none:
        break;
      case Dampener::Answer::warnPending:
        DRIVER_TRACE(1, "WARNING: Overtemperature warning");
        break;
      case Dampener::Answer::faultPending:
        DRIVER_TRACE(1, "FAULT: Overtemperature fault");
        break;
      case Dampener::Answer::warnActive:
        Vek::log(HARDWARE_POWER_SUPPLY_OVERHEAT_WARNING, slot(), overheatDetail(driver_.device()));
        break;
      case Dampener::Answer::faultActive:
        fault_ = 1;
        break;
    }
  }

  void evaluateManufacturerStatus() {
    // There is no table for these bits, so any nonzero value counts as a fault.
    if (driver_.manufacturerStatus() != 0) {
      DRIVER_TRACE(1, "FAULT: Manufacturer-specific fault: " << driver_.manufacturerStatus());
      fault_ = 1;
    }
  }

  void evaluateFans() {
    const U8 fans1And2 = driver_.fanStatus_1_2().value;
    // Zero matches no rule, so a supply without these fans reports nothing about them, whatever
    // the stored register holds.
    const U8 fans3And4 = driver_.hasFan3Or4() ? driver_.fanStatus_3_4().value : U8{0};
    apply(StatusRules::fans1And2, fans1And2);
    apply(StatusRules::fans3And4, fans3And4);
    // Both registers feed one count, so warnings from fans 1 and 3 in the same poll add 1, not 2.
    // The faults above are applied before this and do not wait for the filter.
    if (passes(fanFilter, anyApplies(StatusRules::fans1And2Warnings, fans1And2) ||
                              anyApplies(StatusRules::fans3And4Warnings, fans3And4))) {
      apply(StatusRules::fans1And2Warnings, fans1And2);
      apply(StatusRules::fans3And4Warnings, fans3And4);
    }
  }

  const Driver& driver_;
  U32& fault_;
};

// Clears the flag even when there is no device, so the caller gets 0 and not the result of an
// earlier poll. `fault` must not be null.
void Driver::doProcessStatus(U32* fault) {
  *fault = 0;
  if (notifier()) {
    StatusEvaluation(*this, *fault).run();
  }
}

}  // namespace Korvane
