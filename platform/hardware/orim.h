// Hardware access. A request is a list of reads and writes, built once and run as often as wanted.
// Requests take their bus one at a time, in the order in which they were started. A run stops at
// the first transfer that fails; one that is reset, cancelled or released touches no buffer again.
#pragma once

#include <memory>
#include <vector>

#include "platform/events/request.h"
#include "platform/hardware/bus.h"

namespace Hardware {

class OrimRequest;

/// The base of an object whose members are the buffers of requests. Anybody may hold a request, so
/// it can outlive them.
class BufferOwner {
 public:
  BufferOwner(const BufferOwner&) = delete;
  BufferOwner& operator=(const BufferOwner&) = delete;

 protected:
  BufferOwner() = default;
  ~BufferOwner() { *gone_ = true; }

 private:
  friend class OrimRequest;

  std::shared_ptr<bool> gone_ = std::make_shared<bool>(false);
};

/// The access to one bus.
class Orim final : public Vek::Entity {
 public:
  Orim(Vek::Name name, Vek::Ptr<Bus> bus) : Entity(std::move(name)), bus_(std::move(bus)) {}

  Vek::Ptr<OrimRequest> newRequest();

 private:
  friend class OrimRequest;

  void enqueue(OrimRequest& request);
  void withdraw(OrimRequest& request);
  void grantBus();
  void finishRun();

  Vek::Ptr<Bus> bus_;
  std::vector<OrimRequest*> queue_;  // The first one holds the bus.
  Vek::Timer runEnd_{[this] { finishRun(); }};
  U64 requestsMade_ = 0;
};

class OrimRequest final : public Vek::Request {
 public:
  using NotifieeConst = Vek::ReactorOn<OrimRequest, Request::NotifieeConst>;
  using Notifiee = Vek::Writing<NotifieeConst>;

  OrimRequest(Vek::Name name, Vek::Ptr<Orim> orim)
      : Request(std::move(name)), orim_(std::move(orim)) {}
  ~OrimRequest() override;

  /// Appends an operation. A write takes its data from `buffer` each time the request runs. Only
  /// single transfers without flags exist here, so `count` is 1 and `flags` 0.
  void doMakeOp(OrimOp::Opcode opcode, const U64& address, void* buffer, U32 length, U8 count,
                U8 width, U32 flags);

  /// Says whose the buffers of the present list are. Once `owner` is gone, a run touches none of
  /// them and fails.
  void bufferOwnerIs(const BufferOwner& owner) { buffersGone_ = owner.gone_; }

  void runState(RunState state) override;

 private:
  friend class Orim;

  /// Tells whether every transfer was made.
  bool carryOut(Bus& bus) const;

  Vek::Ptr<Orim> orim_;
  std::vector<OrimOp> operations_;
  std::shared_ptr<const bool> buffersGone_;
};

/// What a configuration record says of how its device is reached.
class OrimDesc final : public Vek::Entity {
 public:
  explicit OrimDesc(const Vek::Ptr<Orim>& orim) : Entity(orim->name()), orim_(orim) {}

  const Vek::Ptr<Orim>& orim() const { return orim_; }

 private:
  Vek::Ptr<Orim> orim_;
};

}  // namespace Hardware

namespace SmbusOrim {
using Hardware::OrimDesc;
}  // namespace SmbusOrim
