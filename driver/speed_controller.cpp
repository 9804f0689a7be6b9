/*
 * Creates fan controllers that use this driver's own proportional gain.
 */
#include "driver/speed_controller.h"

namespace Korvane {

Vek::Ptr<SpeedController> speedControllerFactory(const Vek::Name& name, Units::Rpm maxRpm) {
  return Vek::make<SpeedController>(name, maxRpm);
}

}  // namespace Korvane
