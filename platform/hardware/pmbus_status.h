// A supply's raw status registers, as its latest poll published them.
#pragma once

#include "platform/vek/entity.h"

namespace Hardware::PowerSupply {

class HwPmbusPowerStatus final : public Vek::Entity {
 public:
  using Entity::Entity;

  U16 statusWord() const { return statusWord_; }
  void statusWordIs(U16 value) { statusWord_ = value; }
  U8 statusVout() const { return statusVout_; }
  void statusVoutIs(U8 value) { statusVout_ = value; }
  U8 statusIout() const { return statusIout_; }
  void statusIoutIs(U8 value) { statusIout_ = value; }
  U8 statusInput() const { return statusInput_; }
  void statusInputIs(U8 value) { statusInput_ = value; }
  U8 statusTemp() const { return statusTemp_; }
  void statusTempIs(U8 value) { statusTemp_ = value; }
  U8 statusCml() const { return statusCml_; }
  void statusCmlIs(U8 value) { statusCml_ = value; }
  U8 statusOther() const { return statusOther_; }
  void statusOtherIs(U8 value) { statusOther_ = value; }
  U8 statusMfr() const { return statusMfr_; }
  void statusMfrIs(U8 value) { statusMfr_ = value; }
  U8 statusFans1_2() const { return statusFans1_2_; }
  void statusFans1_2Is(U8 value) { statusFans1_2_ = value; }
  U8 statusFans3_4() const { return statusFans3_4_; }
  void statusFans3_4Is(U8 value) { statusFans3_4_ = value; }

 private:
  U16 statusWord_ = 0;
  U8 statusVout_ = 0;
  U8 statusIout_ = 0;
  U8 statusInput_ = 0;
  U8 statusTemp_ = 0;
  U8 statusCml_ = 0;
  U8 statusOther_ = 0;
  U8 statusMfr_ = 0;
  U8 statusFans1_2_ = 0;
  U8 statusFans3_4_ = 0;
};

}  // namespace Hardware::PowerSupply
