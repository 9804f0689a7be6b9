#include "agent/power_fuse_relay.h"

namespace Korvane {
namespace {

using Relay = ConfigReactor::VekPowerFuseRelay;

constexpr U8 operationOn = 0x80;
constexpr U8 operationSoftOff = 0x40;

}  // namespace

Relay::VekPowerFuseRelay(const Ptr<Vek::ActivityConfig>& activity, const RelayPtr& relay,
                         ConfigReactor* configReactor)
    : NestedReactor(activity, relay, configReactor) {
  fuseIs(configReactor ? configReactor->powerFuse() : nullptr);
  if (relay) {
    handlePowerOffRequested();
  }
}

Relay::~VekPowerFuseRelay() {
  vekDoZombieReactors(true);
  requestIs(nullptr);
}

void Relay::handlePowerOffRequested(const Vek::String8& name) {
  VEK_TRACE(1, "ConfigReactor::VekPowerFuseRelay::handlePowerOffRequested( " << name << " )");
  if (fuse() && notifier() && name == notifier()->fuseName()) {
    switchSupply(fuse()->powerOffRequested(name).empty());
  }
}

void Relay::handlePowerOffRequested() {
  if (const FusePtr watchedFuse = fuse()) {
    for (const auto& entry : watchedFuse->powerOffRequests()) {
      handlePowerOffRequested(entry.first);
    }
  }
}

void Relay::switchSupply(bool on) {
  orimIs(orimOf(*notifier()));  // Looked up each time: the relay may serve another supply by now.
  requestIs(orim_->newRequest());
  operation_ = on ? operationOn : operationSoftOff;
  request_->runState(RunState::reset);
  append(*request_, *this, /*base=*/0,
         {
             Transfer::write(Command::page, allPages_),
             Transfer::write(Command::onOffConfig, obeyOperationOnly_),
             Transfer::write(Command::operation, operation_),
         });
  request_->runState(RunState::start);
}

void Relay::requestIs(const Ptr<OrimRequest>& request) {
  const Ptr<OrimRequest> former = std::exchange(request_, request);
  if (former && former != request) {
    former->runState(RunState::cancel);
  }
}

}  // namespace Korvane
