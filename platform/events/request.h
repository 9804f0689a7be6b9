// Work that is started now and completes later, from the event loop. Its outcome is a status, never
// an exception.
#pragma once

#include "platform/vek/reactor.h"
#include "platform/vek/text.h"

namespace Vek {

class Request : public Entity {
 public:
  class NotifieeConst;
  static constexpr AttributeId statusId = firstDerivedId;

  /// Every run passes through `running`, so two failures in a row are two notifications.
  enum class Status : U8 { idle, running, failed, succeeded, cancelled };

  /// `reset` ends any run and forgets the work. `start` does nothing to a request that is running,
  /// and `cancel` nothing to one that is not. A run that was ended reports no outcome.
  enum class RunState : U8 { reset, start, cancel };

  using Entity::Entity;

  Status status() const { return status_; }
  virtual void runState(RunState state) = 0;

 protected:
  void statusIs(Status status) { store(status_, status, statusId); }

 private:
  Status status_ = Status::idle;
};

class Request::NotifieeConst : public ReactorOn<Request> {
 public:
  virtual void onStatus() {}

 private:
  void onAttribute(const Change& /*change*/) final { onStatus(); }
};

template <>
struct Text<Request::Status> : EnumText<Request::Status> {
  static constexpr std::string_view names[] = {"idle", "running", "failed", "succeeded",
                                               "cancelled"};
};

}  // namespace Vek
