// The platform's fan controller, with the gain that suits a power supply's small, quick fans.
#pragma once

#include "platform/thermal/speed_controller.h"

namespace Korvane {

class SpeedController final : public FanDriver::RpmSpeedControllerBase {
 public:
  using NotifieeConst = Vek::ReactorOn<SpeedController>;
  using Notifiee = Vek::Writing<NotifieeConst>;

  using RpmSpeedControllerBase::RpmSpeedControllerBase;

  double p() const override { return 0.7; }
};

Vek::Ptr<SpeedController> speedControllerFactory(const Vek::Name& name, Units::Rpm maxRpm);

}  // namespace Korvane
