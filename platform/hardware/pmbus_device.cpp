#include "platform/hardware/pmbus_device.h"

#include "platform/generic/declare.h"

namespace Vek {

template <>
struct Text<Hardware::PowerSupply::Pmbus::ValidRegisterValues> : Text<std::set<U16>> {
  using T = Hardware::PowerSupply::Pmbus::ValidRegisterValues;

  static String8 print(const T& entry) { return valueToStrep(entry.validValues); }
  static std::optional<T> parse(std::string_view text) {
    const auto values = Text<std::set<U16>>::parse(text);
    return values ? std::optional(T{*values}) : std::nullopt;
  }
};

}  // namespace Vek

namespace Hardware::PowerSupply::Pmbus {
namespace {

using D = PmbusDevice;
using Vek::String8;

std::optional<ValidRegisterValues> validValuesOf(const D& device, const String8& name) {
  const auto found = device.validRegisterValues.find(name);
  return found == device.validRegisterValues.end() ? std::nullopt : std::optional(found->second);
}

const auto declaredValues =
    Vek::Declare<ValidRegisterValues>("Hardware::PowerSupply::Pmbus::ValidRegisterValues")
        .field("validValues", &ValidRegisterValues::validValues);

const auto declared =
    Vek::Declare<D>("Hardware::PowerSupply::Pmbus::PmbusDevice")
        .attribute("slot", &D::slot)
        .attribute("powerSupplyEnvStatus", &D::powerSupplyEnvStatus)
        .attribute("pmbusStatus", &D::pmbusStatus)
        .collection("tempSensor", &D::tempSensorIterator, &D::tempSensor, nullptr,
                    &D::tempSensorDel)
        .collection(
            "fan", [](const D& d) { return d.fanIterator(); }, &D::fan, nullptr, &D::fanDel)
        .collection(
            "validRegisterValues", &D::validRegisterValues, &validValuesOf,
            [](D& d, const String8& name, const ValidRegisterValues& values) {
              d.validRegisterValues[name] = values;
            },
            [](D& d, const String8& name) { d.validRegisterValues.erase(name); })
        .attribute("ready", &D::ready, &D::readyIs)
        .attribute("orimDesc", &D::orimDesc, &D::orimDescIs)
        .attribute("slotConfig", &D::slotConfig, &D::slotConfigIs)
        .attribute("pollInterval", &D::pollInterval, &D::pollIntervalIs)
        .attribute("outputCurrentSignaledPotentialFailure",
                   &D::outputCurrentSignaledPotentialFailure,
                   &D::outputCurrentSignaledPotentialFailureIs)
        .attribute("consecutiveCmlFaults", &D::consecutiveCmlFaults, &D::consecutiveCmlFaultsIs)
        .attribute("consecutiveVoutFaults", &D::consecutiveVoutFaults, &D::consecutiveVoutFaultsIs)
        .attribute("consecutiveVinFaults", &D::consecutiveVinFaults, &D::consecutiveVinFaultsIs)
        .attribute("consecutiveFanWarnings", &D::consecutiveFanWarnings,
                   &D::consecutiveFanWarningsIs)
        .attribute("outputCurrentSignaledFailureCount", &D::outputCurrentSignaledFailureCount,
                   &D::outputCurrentSignaledFailureCountIs)
        .field("deviceOffset", &D::deviceOffset)
        .field("idPromOffset", &D::idPromOffset)
        .field("extraDelays", &D::extraDelays)
        .field("clearFaultsSendByte", &D::clearFaultsSendByte)
        .field("m", &D::m)
        .field("b", &D::b)
        .field("r", &D::r)
        .field("tempSensorEncoding", &D::tempSensorEncoding)
        .field("fanSpeedEncoding", &D::fanSpeedEncoding)
        .field("fanCommandEncoding", &D::fanCommandEncoding)
        .field("inputVoltageEncoding", &D::inputVoltageEncoding)
        .field("inputCurrentEncoding", &D::inputCurrentEncoding)
        .field("inputPowerEncoding", &D::inputPowerEncoding)
        .field("outputCurrentEncoding", &D::outputCurrentEncoding)
        .field("outputPowerEncoding", &D::outputPowerEncoding)
        .field("overTemperatureLimitEncoding", &D::overTemperatureLimitEncoding)
        .field("powerLossValues", &D::powerLossValues)
        .field("powerLossMask", &D::powerLossMask)
        .field("fanFailureAndPowerLossDifferentiator", &D::fanFailureAndPowerLossDifferentiator)
        .field("checkRegisterValidity", &D::checkRegisterValidity)
        .field("outputCurrentFailureDetection", &D::outputCurrentFailureDetection)
        .field("overTempDampeningDuration", &D::overTempDampeningDuration)
        .field("cmlFaultFilter", &D::cmlFaultFilter)
        .field("voltageFaultFilter", &D::voltageFaultFilter)
        .field("fanWarningFilter", &D::fanWarningFilter)
        .field("maxConsecutiveCmlFaults", &D::maxConsecutiveCmlFaults)
        .field("maxConsecutiveVoutFaults", &D::maxConsecutiveVoutFaults)
        .field("maxConsecutiveVinFaults", &D::maxConsecutiveVinFaults)
        .field("maxConsecutiveFanWarnings", &D::maxConsecutiveFanWarnings);

}  // namespace
}  // namespace Hardware::PowerSupply::Pmbus
