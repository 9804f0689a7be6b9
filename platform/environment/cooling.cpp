/*
 * Registers the fan types with the generic interface, which then reaches each attribute by name
 * through its getter and setter. Writing a `FanConfig` speed thereby takes the same path as a C++
 * caller, through `store`, while the `FanStatus` setters only assign.
 */
#include "platform/environment/cooling.h"

#include "platform/generic/declare.h"

namespace Environment::Cooling {
namespace {

const std::tuple declared{
    Vek::Declare<FanConfig>("Environment::Cooling::FanConfig")
        .attribute("speed", &FanConfig::speed, &FanConfig::speedIs),
    Vek::Declare<FanStatus>("Environment::Cooling::FanStatus")
        .attribute("hwStatus", &FanStatus::hwStatus, &FanStatus::hwStatusIs)
        .attribute("speed", &FanStatus::speed, &FanStatus::speedIs)
        .attribute("speedStable", &FanStatus::speedStable, &FanStatus::speedStableIs)
        .attribute("fanSpeedOverriddenByHardware", &FanStatus::fanSpeedOverriddenByHardware,
                   &FanStatus::fanSpeedOverriddenByHardwareIs),
};

}  // namespace
}  // namespace Environment::Cooling
