#include "platform/hardware/device.h"

#include "platform/generic/declare.h"

namespace Hardware::PowerSupply {

Vek::Ptr<TempSensor> Device::newTempSensor(TempSensorId id) {
  return tempSensor_.insert(id, Vek::make<TempSensor>(name() + "Temp" + valueToStrep(id), id));
}

Vek::Ptr<Fan> Device::newFan(FanId id) {
  return fan_.insert(id, Vek::make<Fan>(name() + "Fan" + valueToStrep(id), id));
}

TempSensorId Device::hottestTempSensorId() const {
  const TempSensor* hottest = nullptr;
  for (const TempSensor& sensor : tempSensorIterator()) {
    if (!hottest || sensor.envStatus()->temperature() > hottest->envStatus()->temperature()) {
      hottest = &sensor;
    }
  }
  return hottest ? hottest->id() : TempSensorId();
}

namespace {

template <class T>
Vek::Declare<T> declareComponent(const Vek::Name& name) {
  return Vek::Declare<T>(name)
      .attribute("id", &T::id)
      .attribute("envConfig", &T::envConfig, &T::envConfigIs)
      .attribute("envStatus", &T::envStatus);
}

const std::tuple declared{
    declareComponent<TempSensor>("Hardware::PowerSupply::TempSensor"),
    declareComponent<Fan>("Hardware::PowerSupply::Fan")
        .attribute("maxRpm", &Fan::maxRpm, &Fan::maxRpmIs),
};

}  // namespace
}  // namespace Hardware::PowerSupply
