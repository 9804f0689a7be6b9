/*
 * Registers the published power supply types by attribute name and gives the supply's state a text
 * form. The four sensors appear as attributes of `SupplyStatus` that hold objects, whose health
 * and reading are attributes of their own in the two sensor types. A reader therefore goes from
 * the supply to a sensor and then to its value.
 */
#include "platform/environment/power.h"

#include "platform/generic/declare.h"

namespace Environment::Power {

// Forwards to the general conversion, which uses the `Text` specialisation in the header, so the
// state names are kept in one place.
Vek::String8 stringValue(SupplyStatus::State state) { return Vek::valueToStrep(state); }

namespace {

// One tuple keeps the three declarations for as long as the program runs.
const std::tuple declared{
    Vek::Declare<VoltageRailStatus>("Environment::Power::VoltageRailStatus")
        .attribute("hwStatus", &VoltageRailStatus::hwStatus, &VoltageRailStatus::hwStatusIs)
        .attribute("voltage", &VoltageRailStatus::voltage, &VoltageRailStatus::voltageIs),
    Vek::Declare<CurrentSensorStatus>("Environment::Power::CurrentSensorStatus")
        .attribute("hwStatus", &CurrentSensorStatus::hwStatus, &CurrentSensorStatus::hwStatusIs)
        .attribute("current", &CurrentSensorStatus::current, &CurrentSensorStatus::currentIs),
    Vek::Declare<SupplyStatus>("Environment::Power::SupplyStatus")
        .attribute("state", &SupplyStatus::state, &SupplyStatus::stateIs)
        .attribute("inputPower", &SupplyStatus::inputPower, &SupplyStatus::inputPowerIs)
        .attribute("outputPower", &SupplyStatus::outputPower, &SupplyStatus::outputPowerIs)
        .attribute("inputVoltageSensor", &SupplyStatus::inputVoltageSensor,
                   &SupplyStatus::inputVoltageSensorIs)
        .attribute("inputCurrentSensor", &SupplyStatus::inputCurrentSensor,
                   &SupplyStatus::inputCurrentSensorIs)
        .attribute("outputVoltageSensor", &SupplyStatus::outputVoltageSensor,
                   &SupplyStatus::outputVoltageSensorIs)
        .attribute("outputCurrentSensor", &SupplyStatus::outputCurrentSensor,
                   &SupplyStatus::outputCurrentSensorIs),
};

}  // namespace
}  // namespace Environment::Power
