// The health of a sensor or a fan, as it is published. The platform knows it only as a number.
#pragma once

#include "platform/vek/entity.h"
#include "platform/vek/text.h"

namespace Environment {

/// Only temperature sensors tell `inaccessible` from `failed`.
enum class HwStatus : U8 { unknown, ok, failed, inaccessible };

/// The base of a published status that has a health.
class HealthStatus : public Vek::Entity {
 public:
  using Entity::Entity;

  HwStatus hwStatus() const { return hwStatus_; }
  void hwStatusIs(HwStatus value) { hwStatus_ = value; }

 private:
  HwStatus hwStatus_ = HwStatus::unknown;
};

}  // namespace Environment

template <>
struct Vek::Text<Environment::HwStatus> : EnumText<Environment::HwStatus> {
  static constexpr std::string_view names[] = {"0", "1", "2", "3"};
};
