#include "platform/hardware/pmbus_status.h"

#include "platform/generic/declare.h"

namespace Hardware::PowerSupply {
namespace {

const std::tuple declared{
    Vek::Declare<HwPmbusPowerStatus>("Hardware::PowerSupply::HwPmbusPowerStatus")
        .attribute("statusWord", &HwPmbusPowerStatus::statusWord, &HwPmbusPowerStatus::statusWordIs)
        .attribute("statusVout", &HwPmbusPowerStatus::statusVout, &HwPmbusPowerStatus::statusVoutIs)
        .attribute("statusIout", &HwPmbusPowerStatus::statusIout, &HwPmbusPowerStatus::statusIoutIs)
        .attribute("statusInput", &HwPmbusPowerStatus::statusInput,
                   &HwPmbusPowerStatus::statusInputIs)
        .attribute("statusTemp", &HwPmbusPowerStatus::statusTemp, &HwPmbusPowerStatus::statusTempIs)
        .attribute("statusCml", &HwPmbusPowerStatus::statusCml, &HwPmbusPowerStatus::statusCmlIs)
        .attribute("statusOther", &HwPmbusPowerStatus::statusOther,
                   &HwPmbusPowerStatus::statusOtherIs)
        .attribute("statusMfr", &HwPmbusPowerStatus::statusMfr, &HwPmbusPowerStatus::statusMfrIs)
        .attribute("statusFans1_2", &HwPmbusPowerStatus::statusFans1_2,
                   &HwPmbusPowerStatus::statusFans1_2Is)
        .attribute("statusFans3_4", &HwPmbusPowerStatus::statusFans3_4,
                   &HwPmbusPowerStatus::statusFans3_4Is),
};

}  // namespace
}  // namespace Hardware::PowerSupply
