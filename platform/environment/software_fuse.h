// The software fuse: power-off requests by name. A text that is not empty is a standing request.
#pragma once

#include <map>

#include "platform/vek/reactor.h"

namespace Power {

class SoftwareFuse final : public Vek::Entity {
 public:
  class NotifieeConst;
  static constexpr Vek::AttributeId powerOffRequestedId = firstDerivedId;

  using Entity::Entity;

  /// The empty text when there is no such entry.
  Vek::String8 powerOffRequested(const Vek::String8& key) const;
  const std::map<Vek::String8, Vek::String8>& powerOffRequests() const { return requests_; }
  void powerOffRequestedIs(const Vek::String8& key, const Vek::String8& text);
  void powerOffRequestedDel(const Vek::String8& key);

 private:
  std::map<Vek::String8, Vek::String8> requests_;
};

class SoftwareFuse::NotifieeConst : public Vek::ReactorOn<SoftwareFuse> {
 public:
  /// One entry was added, changed or removed.
  virtual void onPowerOffRequested(const Vek::String8& /*key*/) {}
  /// The collection as a whole changed.
  virtual void onPowerOffRequested() {}

 private:
  void onAttribute(const Vek::Change& change) final;
};

}  // namespace Power
