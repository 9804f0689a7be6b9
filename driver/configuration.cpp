// From a device record to a working driver: the formats of its readings and its operation lists.
#include "driver/driver.h"
#include "driver/finally.h"

namespace Korvane {
namespace {

using Hardware::PowerSupply::Fan;
using Hardware::PowerSupply::TempSensor;

constexpr U8 fanSpeedExponent = 4;

/// The supply's own shutdown limit lies this far above the critical threshold, in degrees, which
/// leaves the switch room to act first.
constexpr double faultLimitMargin = 5.0;

void copyCoefficients(Psu::PmbusSensorStatus& record, const PmbusDevice& device) {
  record.m = device.m;
  record.b = device.b;
  record.r = device.r;
}

void setFormat(Psu::PmbusSensorStatus& record, const PmbusDevice& device,
               Pmbus::PmbusEncoding encoding, U8 exponent = 0) {
  copyCoefficients(record, device);
  record.exponent = exponent;
  record.encoding = encoding;
}

/// The thresholds of temperature sensor 1; empty when it has none.
Ptr<Environment::Temperature::TempSensorConfig> temperatureLimits(const PmbusDevice& device) {
  const Ptr<TempSensor> sensor = device.tempSensor(TempSensorId(1));
  if (!sensor || !sensor->envConfig()) {
    return nullptr;
  }
  return sensor->envConfig()->criticalThreshold() == -Vek::infinity ? nullptr : sensor->envConfig();
}

}  // namespace

void Driver::handleConfigured() {
  const bool ready = notifier() != nullptr && device().ready();
  DRIVER_TRACE(1, " handleConfigured(" << int{ready} << ")");
  VEK_ASSERT(constructed());
  if (!ready) {
    return;
  }
  // The pass resets a running initialisation, which may be all that leads to the next poll, and a
  // driver that is initializing already has no change of state to start it again.
  const Finally startAgain([&] { keepInitializing(); });
  copyConversionParameters();
  clearFaultsIs(0);
  buildInitializeList();
  // The fans can raise an encoding error, which must not leave the poll with half a list: it would
  // go on publishing old status registers as fresh.
  setUpFans();
  buildStatusPollList();
  stateIs(DriverState::initializing);
}

void Driver::copyConversionParameters() {
  const PmbusDevice& d = device();
  for (const TempSensor& sensor : d.tempSensorIterator()) {
    setFormat(tempSensorStatus_.buffer(sensor.id()), d, d.tempSensorEncoding);
  }
  for (const Fan& fan : d.fanIterator()) {
    setFormat(fanSpeedSensorStatus_.buffer(fan.id()), d, d.fanSpeedEncoding, fanSpeedExponent);
  }
  setFormat(inputVoltage_, d, d.inputVoltageEncoding);
  setFormat(inputCurrent_, d, d.inputCurrentEncoding);
  setFormat(inputPower_, d, d.inputPowerEncoding);
  copyCoefficients(outputVoltage_, d);  // Its format comes from VOUT_MODE with every poll.
  setFormat(outputCurrent_, d, d.outputCurrentEncoding);
  setFormat(outputPower_, d, d.outputPowerEncoding);
  setFormat(overTemperatureWarnLimit_, d, d.overTemperatureLimitEncoding);
  setFormat(overTemperatureFaultLimit_, d, d.overTemperatureLimitEncoding);
}

void Driver::buildInitializeList() {
  const Ptr<OrimRequest> request = initializeRequest();
  if (!request) {
    return;
  }
  request->runState(RunState::reset);
  append(*request, *this, pmbusDeviceOffset(), {liftWriteProtection()});
  const auto limits = temperatureLimits(device());
  if (!limits) {
    return;
  }
  overTemperatureFaultLimit_.temperatureIs(
      Units::Celsius(limits->criticalThreshold() + faultLimitMargin));
  overTemperatureWarnLimit_.temperatureIs(Units::Celsius(limits->warningThreshold()));
  append(*request, *this, pmbusDeviceOffset(),
         {
             Transfer::write(Command::otFaultLimit, overTemperatureFaultLimit_.value),
             Transfer::write(Command::otWarnLimit, overTemperatureWarnLimit_.value),
             clearLatchedFaults(),
         });
}

void Driver::setUpFans() {
  for (const Fan& fan : device().fanIterator()) {
    Psu::FanSpeedConfig& command = fanHwConfig_.buffer(fan.id());
    setFormat(command, device(), device().fanCommandEncoding);
    command.dutyCycleIs(Psu::DutyCycle(Psu::DutyCycle::max));  // Safe until a controller decides.
    fanEnvConfigIs(fan.id(), fan.envConfig());
  }
}

void Driver::buildStatusPollList() {
  const Ptr<OrimRequest> request = statusPollRequest();
  if (!request) {
    return;
  }
  const auto add = [&](std::initializer_list<Transfer> transfers) {
    append(*request, *this, pmbusDeviceOffset(), transfers);
  };
  request->runState(RunState::reset);
  for (const TempSensor& sensor : device().tempSensorIterator()) {
    const Command command = nth(Command::readTemperature1, sensor.id().value());
    add({Transfer::read(command, tempSensorStatus_.buffer(sensor.id()).value)});
  }
  add({
      Transfer::read(Command::voutMode, outputVoltageMode_),
      Transfer::read(Command::readVin, inputVoltage_.value),
      Transfer::read(Command::readIin, inputCurrent_.value),
      Transfer::read(Command::readVout, outputVoltage_.value),
      Transfer::read(Command::readIout, outputCurrent_.value),
      Transfer::read(Command::readPout, outputPower_.value),
      Transfer::read(Command::readPin, inputPower_.value),
      Transfer::read(Command::statusWord, baseStatus_.value),
      Transfer::read(Command::statusVout, outputVoltageStatus_.value),
      Transfer::read(Command::statusIout, outputCurrentStatus_.value),
      Transfer::read(Command::statusInput, inputStatus_.value),
      Transfer::read(Command::statusTemperature, temperatureStatus_.value),
      Transfer::read(Command::statusCml, commsLogicMemStatus_.value),
      Transfer::read(Command::statusOther, otherStatus_.value),
      Transfer::read(Command::statusMfrSpecific, manufacturerStatus_),
      Transfer::read(Command::statusFans1_2, fanStatus_1_2_.value),
  });
  if (hasFan3Or4()) {
    add({Transfer::read(Command::statusFans3_4, fanStatus_3_4_.value)});
  }
  add({clearLatchedFaults()});  // Last, so that every latched fault is seen once.
}

Transfer Driver::liftWriteProtection() {
  writeProtect_ = 0;
  return Transfer::write(Command::writeProtect, writeProtect_);
}

Transfer Driver::clearLatchedFaults() {
  clearFaults_ = 0;
  Transfer transfer = Transfer::write(Command::clearFaults, clearFaults_);
  if (device().clearFaultsSendByte) {
    transfer.length = 0;
  }
  return transfer;
}

}  // namespace Korvane
