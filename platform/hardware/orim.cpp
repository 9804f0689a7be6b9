#include "platform/hardware/orim.h"

#include <algorithm>

#include "platform/generic/declare.h"

namespace Hardware {

Vek::Ptr<OrimRequest> Orim::newRequest() {
  return Vek::make<OrimRequest>(name() + "." + std::to_string(++requestsMade_), this);
}

void Orim::enqueue(OrimRequest& request) {
  queue_.push_back(&request);
  if (queue_.size() == 1) {
    grantBus();
  }
}

void Orim::withdraw(OrimRequest& request) {
  const bool heldBus = !queue_.empty() && queue_.front() == &request;
  std::erase(queue_, &request);
  if (heldBus) {
    grantBus();
  }
}

void Orim::grantBus() {
  if (queue_.empty()) {
    runEnd_.disarm();
  } else {
    runEnd_.deadlineIs(Vek::now() + bus_->duration(queue_.front()->operations_.size()));
  }
}

void Orim::finishRun() {
  const Vek::Ptr<OrimRequest> request = queue_.front();
  withdraw(*request);
  request->statusIs(request->carryOut(*bus_) ? OrimRequest::Status::succeeded
                                             : OrimRequest::Status::failed);
}

OrimRequest::~OrimRequest() { orim_->withdraw(*this); }

void OrimRequest::doMakeOp(OrimOp::Opcode opcode, const U64& address, void* buffer, U32 length,
                           U8 count, U8 width, U32 flags) {
  if (length > sizeof(U16) || count != 1 || flags != 0) {
    throw Vek::RangeException("an operation is one transfer of at most a word, without flags");
  }
  operations_.push_back({address, buffer, length, width, opcode});
}

void OrimRequest::runState(RunState state) {
  const bool running = status() == Status::running;
  if (state == RunState::start && !running) {
    orim_->enqueue(*this);
    statusIs(Status::running);
  } else if (state == RunState::cancel && running) {
    orim_->withdraw(*this);
    statusIs(Status::cancelled);
  } else if (state == RunState::reset) {
    orim_->withdraw(*this);
    operations_.clear();
    buffersGone_ = nullptr;
    statusIs(Status::idle);
  }
}

bool OrimRequest::carryOut(Bus& bus) const {
  if (buffersGone_ && *buffersGone_) {
    return false;
  }
  return std::ranges::all_of(operations_,
                             [&](const OrimOp& operation) { return bus.transfer(operation); });
}

namespace {

const std::tuple declared{
    Vek::Declare<Orim>("Hardware::Orim"),
    Vek::Declare<OrimDesc>("SmbusOrim::OrimDesc").attribute("orim", &OrimDesc::orim),
    Vek::Declare<OrimRequest>("Hardware::OrimRequest").attribute("status", &OrimRequest::status),
};

}  // namespace
}  // namespace Hardware
