// The completion of a status poll: from raw registers to published readings and a verdict.
#include "driver/fan_reactor.h"
#include "driver/finally.h"
#include "driver/messages.h"
#include "platform/spoorlog/spoorlog.h"
#include "platform/thermal/temperature_wrapper.h"

namespace Korvane {
namespace {

void publish(Environment::Power::VoltageRailStatus& rail, Units::Volts voltage) {
  rail.voltageIs(voltage);
  rail.hwStatusIs(HwStatus::ok);
}

void publish(Environment::Power::CurrentSensorStatus& sensor, Units::Amps current) {
  sensor.currentIs(current);
  sensor.hwStatusIs(HwStatus::ok);
}

void publishZeroReadings(Environment::Power::SupplyStatus& supply) {
  publish(*supply.inputVoltageSensor(), {});
  publish(*supply.inputCurrentSensor(), {});
  supply.inputPowerIs({});
  publish(*supply.outputVoltageSensor(), {});
  publish(*supply.outputCurrentSensor(), {});
  supply.outputPowerIs({});
}

/// The id of the ring-buffer line, which all drivers share; 0 until the open file knows the line.
Spoorlog::MsgId outputPowerMessage = 0;

void describeOutputPowerMessage(Spoorlog::TraceFile& file) {
  Spoorlog::MsgDesc description(file, sourceName, __LINE__);
  description.formatString().put("p");
  description.formatString().put("d");
  description << Spoorlog::MsgDesc::argument << " Pout " << Spoorlog::MsgDesc::argument << " W";
  description.finish();
  outputPowerMessage = description.id();
  file.msgIdArrIs(&outputPowerMessage);
}

}  // namespace

void Driver::handlePollComplete() {
  VEK_ASSERT(constructed());
  registersAlreadyDumped = false;
  const RequestStatus status = statusOf(statusPollRequest());
  DRIVER_TRACE(1, "handlePollComplete(" << status << ")");
  if (!notifier()) {
    return;
  }
  // Whatever goes wrong with this poll, there must be a next one, or the last verdict would stand
  // for ever.
  const Finally scheduleNextPoll([&] {
    if (status == RequestStatus::failed || status == RequestStatus::succeeded) {
      armIn(clock_, device().pollInterval());
    }
  });
  VEK_ASSERT(notifier()->slotConfig());
  if (status == RequestStatus::failed) {
    handlePollFailure();
  } else if (status == RequestStatus::succeeded) {
    handlePollSuccess();
  } else if (status == RequestStatus::cancelled) {
    resumePolling();
  }
}

void Driver::handlePollFailure() {
  handleRequestFailure();
  if (state() == DriverState::polling) {
    giveUpIfInaccessible();
  } else {
    stateIs(DriverState::polling);
  }
}

void Driver::handlePollSuccess() {
  sequentialBusErrorsIs(0);
  // The poll vouches for the fans' health, which it can only while their loops run.
  for (const VekFanConfigReactor& fan : vekFanConfigReactorIterator()) {
    fan.doResume();
  }
  if (const auto state = screenRegisters()) {
    judgeAndPublish(*state);
  }
}

/// The state from which the judgement starts; none when the poll is dropped as garbled.
std::optional<SupplyState> Driver::screenRegisters() {
  if (!device().checkRegisterValidity) {
    return SupplyState::ok;
  }
  const U32 before = invalidRegisterValueCount();
  const bool valid = checkValuesForAllRegisters();
  const U32 count = valid ? 0 : before + 1;
  invalidRegisterValueCountIs(count);
  if (count == maxInvalidRegisterReads) {
    doRegisterDump("Power supply failed after consistently reporting invalid register values");
    Vek::log(HARDWARE_POWER_SUPPLY_DATA_INVALID, slot());
  }
  if (count >= maxInvalidRegisterReads) {
    return SupplyState::failed;
  }
  if (valid && before >= maxInvalidRegisterReads) {
    Vek::log(HARDWARE_POWER_SUPPLY_DATA_OK, slot());
  }
  if (!valid) {
    doRegisterDump("Power supply reported invalid register values");
  } else if (before > 0) {
    doRegisterDump("Power supply recovered from reporting invalid register values");
  }
  VEK_TRACE(0, "invalidRegisterValueCount : " << count);
  return valid ? std::optional(SupplyState::ok) : std::nullopt;
}

void Driver::judgeAndPublish(SupplyState state) {
  adoptOutputVoltageFormat();
  U32 fault = 0;
  doProcessStatus(&fault);
  for (const auto& sensor : device().tempSensorIterator()) {
    judgeTemperature(sensor);
  }
  for (const auto& fan : device().fanIterator()) {
    judgeFan(fan);
  }
  publishRawStatus();
  // The output-current check sets these two anew for as long as it has its doubts.
  device().pollIntervalIs(device().slotConfig()->defaultPollInterval());
  device().outputCurrentSignaledPotentialFailureIs(false);
  if (fault != 0) {
    publishZeroReadings(*powerSupplyEnvStatus());  // A faulty supply's are not to be trusted.
    state = judgeFault(state);
  } else {
    publishReadings();
  }
  recordOutputPower();
  publishState(checkOutputCurrentFailure(state));
}

void Driver::adoptOutputVoltageFormat() {
  const bool linear = Psu::isLinearMode(outputVoltageMode_);
  outputVoltage_.exponent = linear ? outputVoltageMode_ : U8{0};
  outputVoltage_.encoding =
      linear ? Pmbus::PmbusEncoding::linear16 : Pmbus::PmbusEncoding::direct16;
}

void Driver::judgeTemperature(const Hardware::PowerSupply::TempSensor& sensor) {
  const TempSensorId id = sensor.id();
  auto& status = *sensor.envStatus();
  const Units::Celsius temperature = tempSensorStatus_[id].temperature();
  if (!Caldrith::TemperatureWrapper(temperature).valid()) {
    invalidTemperatureCountInc(id, 1);
    const U8 count = invalidTemperatureCount()[id];
    DRIVER_TRACE(1, "Unreasonable temperature " << temperature << " returned by temp sensor " << id
                                                << " count " << count);
    if (count >= maxInvalidTemperatureReads) {
      status.hwStatusIs(HwStatus::failed);
      status.temperatureIs(Units::Celsius(-Vek::infinity));
    }
    return;
  }
  invalidTemperatureCountIs(id, 0);
  status.hwStatusIs(HwStatus::ok);
  status.temperatureIs(temperature);
  if (temperature >= status.maxTemperature()) {
    status.maxTemperatureIs(temperature);
    status.maxTemperatureTimeIs(Vek::now());
  }
  DRIVER_TRACE(1, ">> TempSensor[" << id << "]: " << tempSensorStatus_[id]);
  DRIVER_TRACE(1, ">> TempSensor[" << id << "](degrees C): " << temperature);
}

void Driver::judgeFan(const Hardware::PowerSupply::Fan& fan) {
  const struct {
    bool fault;
    bool overridden;
  } bitsByFan[] = {
      {fanStatus_1_2_.fan1Fault(), fanStatus_1_2_.fan1SpeedOverridden()},
      {fanStatus_1_2_.fan2Fault(), fanStatus_1_2_.fan2SpeedOverridden()},
      {fanStatus_3_4_.fan3Fault(), fanStatus_3_4_.fan3SpeedOverridden()},
      {fanStatus_3_4_.fan4Fault(), fanStatus_3_4_.fan4SpeedOverridden()},
  };
  const auto bits = bitsByFan[fan.id().value() - 1];
  VEK_TRACE(8, name() << " handlePoll fsobh is " << int{bits.overridden});
  const bool stalled = fanFailed()[fan.id()] && !ignoresZeroFanSpeed();
  fan.envStatus()->hwStatusIs(bits.fault || stalled ? HwStatus::failed : HwStatus::ok);
  fan.envStatus()->fanSpeedOverriddenByHardwareIs(bits.overridden);
}

void Driver::publishRawStatus() const {
  auto& raw = *device().pmbusStatus();
  raw.statusWordIs(baseStatus_.value);
  raw.statusVoutIs(outputVoltageStatus_.value);
  raw.statusIoutIs(outputCurrentStatus_.value);
  raw.statusInputIs(inputStatus_.value);
  raw.statusTempIs(temperatureStatus_.value);
  raw.statusCmlIs(commsLogicMemStatus_.value);
  raw.statusOtherIs(otherStatus_.value);
  raw.statusMfrIs(manufacturerStatus_);
  raw.statusFans1_2Is(fanStatus_1_2_.value);
  if (hasFan3Or4()) {
    raw.statusFans3_4Is(fanStatus_3_4_.value);
  }
}

/// One by one, so that a reading that cannot be decoded does not hold back those before it.
void Driver::publishReadings() const {
  auto& supply = *device().powerSupplyEnvStatus();
  publish(*supply.inputVoltageSensor(), inputVoltage_.voltsUserDisplay());
  publish(*supply.inputCurrentSensor(), inputCurrent_.ampsUserDisplay());
  supply.inputPowerIs(inputPower_.wattsUserDisplay());
  publish(*supply.outputVoltageSensor(), outputVoltage_.voltsUserDisplay());
  publish(*supply.outputCurrentSensor(), outputCurrent_.ampsUserDisplay());
  supply.outputPowerIs(outputPower_.wattsUserDisplay());
  DRIVER_TRACE(1, ">> InputVoltage(volts):  " << supply.inputVoltageSensor()->voltage());
  DRIVER_TRACE(1, ">> InputCurrent(amps) :  " << supply.inputCurrentSensor()->current());
  DRIVER_TRACE(1, ">> InputPower(watts) :  " << supply.inputPower());
  DRIVER_TRACE(1, ">> OutputVoltage(volts):  " << supply.outputVoltageSensor()->voltage());
  DRIVER_TRACE(1, ">> OutputCurrent(amps):  " << supply.outputCurrentSensor()->current());
  DRIVER_TRACE(1, ">> OutputPower(watts) :  " << supply.outputPower());
}

SupplyState Driver::judgeFault(SupplyState state) const {
  DRIVER_TRACE(1, "status shows fault: " << baseStatus_.value);
  if (state == SupplyState::ok && faultIsPowerLoss()) {
    return SupplyState::powerLoss;
  }
  // Latched faults outlive the return of input power by one poll.
  const bool powerJustReturned = powerSupplyEnvStatus()->state() == SupplyState::powerLoss;
  return powerJustReturned ? SupplyState::ok : SupplyState::failed;
}

bool Driver::faultIsPowerLoss() const {
  const bool differentiate = device().fanFailureAndPowerLossDifferentiator;
  DRIVER_TRACE(1,
               "fanFailureAndPowerLossDifferentiator feature " << (differentiate ? "on" : "off"));
  if (differentiate && baseStatus_.fanStatus() && baseStatus_.noneOfTheAboveStatus()) {
    return false;
  }
  return baseStatusIndicatesPowerLoss(baseStatus_.value) && !faultShutdown();
}

void Driver::recordOutputPower() const {
  Spoorlog::TraceFile* const file = Spoorlog::theTraceFile;
  if (!file) {
    return;
  }
  if (outputPowerMessage == 0) {
    describeOutputPowerMessage(*file);
  }
  const auto& supply = *device().powerSupplyEnvStatus();
  Spoorlog::RingBuf& ring = file->ringBuf();
  ring.startMsg(*file, outputPowerMessage);
  Spoorlog::put(ring, supply.name());
  Spoorlog::put(ring, supply.outputPower().value());
  ring.endMsg();
}

void Driver::publishState(SupplyState state) {
  using Environment::Power::stringValue;
  DRIVER_TRACE(8, "state: " << state);
  powerSupplyEnvStatus()->stateIs(state);
  if (state != debugPrevState()) {
    doRegisterDump("Power event just occurred: " + stringValue(debugPrevState()) + " -> " +
                   stringValue(state));
  }
  if (dumpRegisters()) {
    doRegisterDump("dumpRegisters flag is enabled");
  }
  debugPrevStateIs(state);
}

}  // namespace Korvane
