/*
 * Registers the sensor's thresholds and its published readings with the generic interface, each
 * under a name bound to its getter and setter. The setters are independent of each other, so
 * writing `temperature` by name leaves `maxTemperature` and its time as they were.
 */
#include "platform/environment/temperature.h"

#include "platform/generic/declare.h"

namespace Environment::Temperature {
namespace {

// Built during static initialisation, so the types are declared without a call from elsewhere.
const std::tuple declared{
    Vek::Declare<TempSensorConfig>("Environment::Temperature::TempSensorConfig")
        .attribute("warningThreshold", &TempSensorConfig::warningThreshold,
                   &TempSensorConfig::warningThresholdIs)
        .attribute("criticalThreshold", &TempSensorConfig::criticalThreshold,
                   &TempSensorConfig::criticalThresholdIs),
    Vek::Declare<TempSensorStatus>("Environment::Temperature::TempSensorStatus")
        .attribute("hwStatus", &TempSensorStatus::hwStatus, &TempSensorStatus::hwStatusIs)
        .attribute("temperature", &TempSensorStatus::temperature, &TempSensorStatus::temperatureIs)
        .attribute("maxTemperature", &TempSensorStatus::maxTemperature,
                   &TempSensorStatus::maxTemperatureIs)
        .attribute("maxTemperatureTime", &TempSensorStatus::maxTemperatureTime,
                   &TempSensorStatus::maxTemperatureTimeIs),
};

}  // namespace
}  // namespace Environment::Temperature
