// Questions about the status registers of the latest poll. They change nothing.
#include "driver/driver.h"

namespace Korvane {

bool Driver::checkValuesForRegister(const Vek::String8& regName, U16 value) const {
  VEK_TRACE(0, "check if " << Vek::format("%x", value) << " is valid for " << regName);
  if (!notifier()) {
    return true;
  }
  // A list that was left out must not fail a healthy supply.
  const auto entry = device().validRegisterValues.find(regName);
  return entry == device().validRegisterValues.end() || entry->second.validValues.contains(value);
}

bool Driver::checkValuesForAllRegisters() const {
  return checkValuesForRegister("STATUS_WORD", baseStatus_.value) &&
         checkValuesForRegister("STATUS_VOUT", outputVoltageStatus_.value) &&
         checkValuesForRegister("STATUS_IOUT", outputCurrentStatus_.value) &&
         checkValuesForRegister("STATUS_TEMP", temperatureStatus_.value) &&
         checkValuesForRegister("STATUS_FANS_1_2", fanStatus_1_2_.value) &&
         checkValuesForRegister("STATUS_INPUT", inputStatus_.value);
}

bool Driver::baseStatusIndicatesPowerLoss(U16 value) const {
  if (!notifier()) {
    return false;
  }
  const U16 mask = device().powerLossMask;
  VEK_TRACE(0, Vek::format("check if STATUS_WORD = 0x%04X & 0x%04X is a powerLoss condition", value,
                           mask));
  return device().powerLossValues.contains(value & mask);
}

bool Driver::faultShutdown() const {
  VEK_TRACE(0, "check if power supply shutdown due to fault");
  return outputCurrentStatus_.outputOCLVShutdownFault();
}

}  // namespace Korvane
