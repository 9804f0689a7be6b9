#include "platform/hardware/slot_config.h"

#include "platform/generic/declare.h"

namespace Hardware::PowerSupplySlot {

double checkedInterval(double seconds) {
  if (!(seconds >= 0)) {
    throw Vek::RangeException("a poll interval is 0 or more seconds, not " +
                              Vek::valueToStrep(seconds));
  }
  return seconds;
}

namespace {

const std::tuple declared{
    Vek::Declare<SlotConfig>("Hardware::PowerSupplySlot::SlotConfig")
        .attribute("ignoreZeroFanSpeed", &SlotConfig::ignoreZeroFanSpeed,
                   &SlotConfig::ignoreZeroFanSpeedIs),
    Vek::Declare<Config>("Hardware::PowerSupplySlot::Config")
        .attribute("defaultPollInterval", &Config::defaultPollInterval,
                   &Config::defaultPollIntervalIs)
        .collection("slot", &Config::slotIterator, &Config::slot, nullptr, &Config::slotDel),
};

}  // namespace
}  // namespace Hardware::PowerSupplySlot
