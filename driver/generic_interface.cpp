// What scripts and tools can reach of a driver, its fan reactors and their controllers.
#include "driver/fan_reactor.h"
#include "platform/generic/declare.h"

namespace Korvane {
namespace {

using D = Driver;
using F = Driver::VekFanConfigReactor;
using C = SpeedController;

U32 evaluateStatus(D& driver) {
  U32 fault = 0;
  driver.doProcessStatus(&fault);
  return fault;
}

const auto declaredDriver =
    Vek::Declare<D>("Korvane::Driver")
        .factory(&driverFactory, {"vekFwkActivity", "notifier", "pmbusConfig", "clock",
                                  "initializeRequest", "statusPollRequest"})
        .attribute("pmbusDeviceInput", &D::notifier, &D::pmbusDeviceInputIs)
        .constant("one", D::one)
        .constant("bug30005ExtraDelaysMask", D::bug30005ExtraDelaysMask)
        .constant("maxSequentialBusErrors", D::maxSequentialBusErrors)
        .constant("maxInvalidRegisterReads", D::maxInvalidRegisterReads)
        .constant("maxInvalidTemperatureReads", D::maxInvalidTemperatureReads)
        .constant("maxFanSpeedZeroReads", D::maxFanSpeedZeroReads)
        .attribute("slot", &D::slot)
        .attribute("idPromOffset", &D::idPromOffset)
        .attribute("pmbusDeviceOffset", &D::pmbusDeviceOffset)
        .attribute("pmbusConfig", &D::pmbusConfig)
        .attribute("pmbusStatus", &D::pmbusStatus)
        .attribute("powerSupplyEnvStatus", &D::powerSupplyEnvStatus)
        .attribute("outputCurrentCanSignalFailure", &D::outputCurrentCanSignalFailure)
        .attribute("overTempFaultDampener", &D::overTempFaultDampener)
        .attribute("state", &D::state, &D::stateIs)
        .attribute("constructed", &D::constructed, &D::constructedIs)
        .attribute("initialized", &D::initialized, &D::initializedIs)
        .attribute("firstPollDelay", &D::firstPollDelay, &D::firstPollDelayIs)
        .attribute("numBusErrors", &D::numBusErrors, &D::numBusErrorsIs)
        .attribute("sequentialBusErrors", &D::sequentialBusErrors, &D::sequentialBusErrorsIs)
        .attribute("invalidRegisterValueCount", &D::invalidRegisterValueCount,
                   &D::invalidRegisterValueCountIs)
        .attribute("debugPrevState", &D::debugPrevState, &D::debugPrevStateIs)
        .attribute("dumpRegisters", &D::dumpRegisters, &D::dumpRegistersIs)
        .attribute("clock", &D::clock, &D::clockIs)
        .attribute("initializeRequest", &D::initializeRequest, &D::initializeRequestIs)
        .attribute("statusPollRequest", &D::statusPollRequest, &D::statusPollRequestIs)
        .attribute("inputVoltage", &D::inputVoltage, &D::inputVoltageIs)
        .attribute("inputCurrent", &D::inputCurrent, &D::inputCurrentIs)
        .attribute("inputPower", &D::inputPower, &D::inputPowerIs)
        .attribute("outputVoltage", &D::outputVoltage, &D::outputVoltageIs)
        .attribute("outputCurrent", &D::outputCurrent, &D::outputCurrentIs)
        .attribute("outputPower", &D::outputPower, &D::outputPowerIs)
        .attribute("baseStatus", &D::baseStatus, &D::baseStatusIs)
        .attribute("inputStatus", &D::inputStatus, &D::inputStatusIs)
        .attribute("outputVoltageStatus", &D::outputVoltageStatus, &D::outputVoltageStatusIs)
        .attribute("outputCurrentStatus", &D::outputCurrentStatus, &D::outputCurrentStatusIs)
        .attribute("temperatureStatus", &D::temperatureStatus, &D::temperatureStatusIs)
        .attribute("commsLogicMemStatus", &D::commsLogicMemStatus, &D::commsLogicMemStatusIs)
        .attribute("otherStatus", &D::otherStatus, &D::otherStatusIs)
        .attribute("fanStatus_1_2", &D::fanStatus_1_2, &D::fanStatus_1_2Is)
        .attribute("fanStatus_3_4", &D::fanStatus_3_4, &D::fanStatus_3_4Is)
        .attribute("overTemperatureWarnLimit", &D::overTemperatureWarnLimit,
                   &D::overTemperatureWarnLimitIs)
        .attribute("overTemperatureFaultLimit", &D::overTemperatureFaultLimit,
                   &D::overTemperatureFaultLimitIs)
        .attribute("outputVoltageMode", &D::outputVoltageMode, &D::outputVoltageModeIs)
        .attribute("manufacturerStatus", &D::manufacturerStatus, &D::manufacturerStatusIs)
        .attribute("clearFaults", &D::clearFaults, &D::clearFaultsIs)
        .attribute("writeProtect", &D::writeProtect, &D::writeProtectIs)
        .perId("invalidTemperatureCount", &D::invalidTemperatureCount)
        .perId("tempSensorStatus", &D::tempSensorStatus)
        .perId("fanSpeedZeroCount", &D::fanSpeedZeroCount)
        .perId("fanFailed", &D::fanFailed)
        .perId("fanSpeedSensorStatus", &D::fanSpeedSensorStatus)
        .perId("fanHwConfig", &D::fanHwConfig)
        .collection("fanEnvConfig", &D::fanEnvConfigIterator, &D::fanEnvConfig, &D::fanEnvConfigIs,
                    [](D& d, FanId id) { d.fanEnvConfigDel(id); })
        .collection("fanConfigReactor", &D::vekFanConfigReactorIterator, &D::fanConfigReactor,
                    &D::fanConfigReactorIs, [](D& d, FanId id) { d.fanConfigReactorDel(id); })
        .collection("vekFanConfigReactor", &D::vekFanConfigReactorIterator, &D::vekFanConfigReactor)
        .action("doProcessStatus", &evaluateStatus)
        .action("doRegisterDump", &D::doRegisterDump, {"reason"})
        .action("doCleanup", &D::doCleanup)
        .action("checkValuesForRegister", &D::checkValuesForRegister, {"regName", "value"})
        .action("checkValuesForAllRegisters", &D::checkValuesForAllRegisters)
        .action("baseStatusIndicatesPowerLoss", &D::baseStatusIndicatesPowerLoss, {"value"})
        .action("faultShutdown", &D::faultShutdown)
        .action("checkOutputCurrentFailure", &D::checkOutputCurrentFailure, {"state"})
        .action("handleConstructed", &D::handleConstructed)
        .action("handleInitialized", &D::handleInitialized)
        .action("handleConfigured", &D::handleConfigured)
        .action("handleState", &D::handleState)
        .action("handleTimeout", &D::handleTimeout)
        .action("handleRequestFailure", &D::handleRequestFailure)
        .action("handleInitializeComplete", &D::handleInitializeComplete)
        .action("handlePollComplete", &D::handlePollComplete)
        .action("numBusErrorsInc", &D::numBusErrorsInc, {"n"})
        .action("sequentialBusErrorsInc", &D::sequentialBusErrorsInc, {"n"})
        .action("invalidTemperatureCountInc", &D::invalidTemperatureCountInc, {"id", "n"})
        .action("overTempFaultDampenerIs", &D::overTempFaultDampenerIs, {"name"})
        .action("overTempFaultDampenerDel", &D::overTempFaultDampenerDel)
        .action("clockDel", &D::clockDel)
        .action("initializeRequestDel", &D::initializeRequestDel)
        .action("statusPollRequestDel", &D::statusPollRequestDel)
        .action("fanEnvConfigDelAll", &D::fanEnvConfigDelAll)
        .action("fanEnvConfigNotify", &D::fanEnvConfigNotify, {"id"})
        .action("fanConfigReactorDelAll", &D::fanConfigReactorDelAll)
        .action("fanConfigReactorNotify", &D::fanConfigReactorNotify, {"id"});

const auto declaredFanReactor =
    Vek::Declare<F>("Korvane::Driver::VekFanConfigReactor")
        .attribute("vek_index", &F::vek_index)
        .attribute("speedController", &F::speedController)
        .attribute("fanConfigReactor", &F::notifier, &F::fanConfigReactorIs)
        .attribute("initialized", &F::initialized, &F::initializedIs)
        .attribute("fanClock", &F::fanClock, &F::fanClockIs)
        .attribute("fanPollAndConfigRequest", &F::fanPollAndConfigRequest,
                   &F::fanPollAndConfigRequestIs)
        .action("handleInitialized", &F::handleInitialized)
        .action("handleSpeed", &F::handleSpeed)
        .action("doPoll", &F::doPoll)
        .action("handleFanConfigComplete", &F::handleFanConfigComplete)
        .action("doCleanup", &F::doCleanup)
        .action("fanClockDel", &F::fanClockDel)
        .action("fanPollAndConfigRequestDel", &F::fanPollAndConfigRequestDel)
        .action("speedControllerIs", &F::speedControllerIs, {"name", "maxRpm"})
        .action("speedControllerDel", &F::speedControllerDel);

const auto declaredController =
    Vek::Declare<C>("Korvane::SpeedController")
        .factory(&speedControllerFactory, {"name", "maxRpm"})
        .attribute("p", &C::p, &C::pIs)
        .attribute("compensationLimit", &C::compensationLimit, &C::compensationLimitIs)
        .attribute("maxRpm", &C::maxRpm)
        .attribute("targetFanSpeed", &C::targetFanSpeed)
        .attribute("pwmPercent", &C::pwmPercent)
        .attribute("fanSpeed", &C::fanSpeed)
        .attribute("speedStable", &C::speedStable)
        .action("doSetTargetFanSpeed", &C::doSetTargetFanSpeed, {"percent"})
        .action("handleRpm", &C::handleRpm, {"rpm"});

}  // namespace
}  // namespace Korvane
