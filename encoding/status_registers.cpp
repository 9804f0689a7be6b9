#include "encoding/status_registers.h"

#include "platform/generic/declare.h"

namespace HalPmbusPowerSupply {
namespace {

template <class R>
Vek::Declare<R> declare(const Vek::Name& name,
                        std::initializer_list<std::pair<const char*, Bit<R>>> bits) {
  Vek::Declare<R> type("HalPmbusPowerSupply::" + name);
  type.field("value", &R::value);
  for (const auto& named : bits) {
    const Bit<R> bit = named.second;
    type.attribute(named.first, bit, [bit](R& status, bool on) { bitIs(status, bit, on); });
  }
  return type;
}

const auto statusWord = declare<StatusBase>(
    "StatusBase", {
                      {"noneOfTheAboveStatus", &StatusBase::noneOfTheAboveStatus},
                      {"commsLogicMemStatus", &StatusBase::commsLogicMemStatus},
                      {"temperatureStatus", &StatusBase::temperatureStatus},
                      {"inputUnderVoltageFault", &StatusBase::inputUnderVoltageFault},
                      {"outputOverCurrentFault", &StatusBase::outputOverCurrentFault},
                      {"outputOverVoltageFault", &StatusBase::outputOverVoltageFault},
                      {"deviceOffStatus", &StatusBase::deviceOffStatus},
                      {"deviceBusyFault", &StatusBase::deviceBusyFault},
                      {"unknownStatus", &StatusBase::unknownStatus},
                      {"otherStatus", &StatusBase::otherStatus},
                      {"fanStatus", &StatusBase::fanStatus},
                      {"powerGoodFault", &StatusBase::powerGoodFault},
                      {"manufacturerStatus", &StatusBase::manufacturerStatus},
                      {"inputStatus", &StatusBase::inputStatus},
                      {"outputCurrentOrPowerStatus", &StatusBase::outputCurrentOrPowerStatus},
                      {"outputVoltageStatus", &StatusBase::outputVoltageStatus},
                  });

const auto statusVout = declare<StatusVoltageOut>(
    "StatusVoltageOut",
    {
        {"outputVoltageTrackingError", &StatusVoltageOut::outputVoltageTrackingError},
        {"outputVoltageTurnOffTimeExceededWarning",
         &StatusVoltageOut::outputVoltageTurnOffTimeExceededWarning},
        {"outputVoltageTurnOnTimeExceededFault",
         &StatusVoltageOut::outputVoltageTurnOnTimeExceededFault},
        {"setOutputVoltageFault", &StatusVoltageOut::setOutputVoltageFault},
        {"outputUnderVoltageFault", &StatusVoltageOut::outputUnderVoltageFault},
        {"outputUnderVoltageWarning", &StatusVoltageOut::outputUnderVoltageWarning},
        {"outputOverVoltageWarning", &StatusVoltageOut::outputOverVoltageWarning},
        {"outputOverVoltageFault", &StatusVoltageOut::outputOverVoltageFault},
    });

const auto statusIout = declare<StatusCurrentOut>(
    "StatusCurrentOut",
    {
        {"outputOverPowerWarning", &StatusCurrentOut::outputOverPowerWarning},
        {"outputOverPowerFault", &StatusCurrentOut::outputOverPowerFault},
        {"outputPowerLimitingFault", &StatusCurrentOut::outputPowerLimitingFault},
        {"outputCurrentSharingFault", &StatusCurrentOut::outputCurrentSharingFault},
        {"outputUnderCurrentFault", &StatusCurrentOut::outputUnderCurrentFault},
        {"outputOverCurrentWarning", &StatusCurrentOut::outputOverCurrentWarning},
        {"outputOCLVShutdownFault", &StatusCurrentOut::outputOCLVShutdownFault},
        {"outputOverCurrentFault", &StatusCurrentOut::outputOverCurrentFault},
    });

const auto statusInput = declare<StatusInput>(
    "StatusInput", {
                       {"inputOverPowerWarning", &StatusInput::inputOverPowerWarning},
                       {"inputOverCurrentWarning", &StatusInput::inputOverCurrentWarning},
                       {"inputOverCurrentFault", &StatusInput::inputOverCurrentFault},
                       {"inputUnderVoltageShutdown", &StatusInput::inputUnderVoltageShutdown},
                       {"inputUnderVoltageFault", &StatusInput::inputUnderVoltageFault},
                       {"inputUnderVoltageWarning", &StatusInput::inputUnderVoltageWarning},
                       {"inputOverVoltageWarning", &StatusInput::inputOverVoltageWarning},
                       {"inputOverVoltageFault", &StatusInput::inputOverVoltageFault},
                   });

const auto statusTemperature = declare<StatusTemperature>(
    "StatusTemperature",
    {
        {"underTemperatureFault", &StatusTemperature::underTemperatureFault},
        {"underTemperatureWarning", &StatusTemperature::underTemperatureWarning},
        {"overTemperatureWarning", &StatusTemperature::overTemperatureWarning},
        {"overTemperatureFault", &StatusTemperature::overTemperatureFault},
    });

const auto statusCml = declare<StatusCommsLogicMemory>(
    "StatusCommsLogicMemory",
    {
        {"otherFault", &StatusCommsLogicMemory::otherFault},
        {"unknownCommsFault", &StatusCommsLogicMemory::unknownCommsFault},
        {"processorFault", &StatusCommsLogicMemory::processorFault},
        {"memoryFault", &StatusCommsLogicMemory::memoryFault},
        {"packetErrorCheckFault", &StatusCommsLogicMemory::packetErrorCheckFault},
        {"invalidDataReceivedFault", &StatusCommsLogicMemory::invalidDataReceivedFault},
        {"invalidCommandReceivedFault", &StatusCommsLogicMemory::invalidCommandReceivedFault},
    });

const auto statusOther = declare<StatusOther>(
    "StatusOther", {
                       {"outputORingDeviceFault", &StatusOther::outputORingDeviceFault},
                       {"inputB_ORingDeviceFault", &StatusOther::inputB_ORingDeviceFault},
                       {"inputA_ORingDeviceFault", &StatusOther::inputA_ORingDeviceFault},
                       {"inputB_FuseFault", &StatusOther::inputB_FuseFault},
                       {"inputA_FuseFault", &StatusOther::inputA_FuseFault},
                   });

const auto statusFans12 = declare<StatusFans_1_2>(
    "StatusFans_1_2", {
                          {"airflowWarning", &StatusFans_1_2::airflowWarning},
                          {"airflowFault", &StatusFans_1_2::airflowFault},
                          {"fan2SpeedOverridden", &StatusFans_1_2::fan2SpeedOverridden},
                          {"fan1SpeedOverridden", &StatusFans_1_2::fan1SpeedOverridden},
                          {"fan2Warning", &StatusFans_1_2::fan2Warning},
                          {"fan1Warning", &StatusFans_1_2::fan1Warning},
                          {"fan2Fault", &StatusFans_1_2::fan2Fault},
                          {"fan1Fault", &StatusFans_1_2::fan1Fault},
                      });

const auto statusFans34 = declare<StatusFans_3_4>(
    "StatusFans_3_4", {
                          {"fan4SpeedOverridden", &StatusFans_3_4::fan4SpeedOverridden},
                          {"fan3SpeedOverridden", &StatusFans_3_4::fan3SpeedOverridden},
                          {"fan4Warning", &StatusFans_3_4::fan4Warning},
                          {"fan3Warning", &StatusFans_3_4::fan3Warning},
                          {"fan4Fault", &StatusFans_3_4::fan4Fault},
                          {"fan3Fault", &StatusFans_3_4::fan3Fault},
                      });

}  // namespace
}  // namespace HalPmbusPowerSupply
