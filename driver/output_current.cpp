// Finds a supply that reports no fault but has stopped carrying its share of the load.
//
// The two drivers talk through their device records. One whose current looks too low raises its
// flag and polls without pause. The other sees the flag and polls without pause too, so its
// published current is fresh; only then does a low reading count towards failure.
#include "driver/driver.h"
#include "driver/messages.h"

namespace Korvane {
namespace {

constexpr std::size_t suppliesSharingTheLoad = 2;
constexpr Units::Amps idleCurrent{1.9};
constexpr Units::Amps heavyCurrent{11.6};

/// A count that has reached this stays there, whatever the supply reads afterwards.
constexpr U8 confirmationsToFail = 3;

const PmbusDevice* findPeer(const Pmbus::Config& config, U32 ownSlot) {
  for (const PmbusDevice& supply : config.powerSupplyIterator()) {
    if (supply.slot() != ownSlot) {
      return &supply;
    }
  }
  return nullptr;
}

}  // namespace

bool Driver::outputCurrentCanSignalFailure() const {
  if (!pmbusConfig() || pmbusConfig()->powerSupplies() != suppliesSharingTheLoad) {
    return false;
  }
  for (const PmbusDevice& supply : pmbusConfig()->powerSupplyIterator()) {
    if (!supply.outputCurrentFailureDetection) {
      return false;
    }
  }
  return true;
}

SupplyState Driver::checkOutputCurrentFailure(SupplyState state) {
  if (!notifier() || !outputCurrentCanSignalFailure() || state == SupplyState::failed) {
    return state;
  }
  if (device().outputCurrentSignaledFailureCount() == confirmationsToFail) {
    return SupplyState::failed;
  }
  if (state != SupplyState::ok) {
    return state;
  }
  const PmbusDevice* const peer = findPeer(*pmbusConfig(), slot());
  VEK_ASSERT(peer);
  if (peer->outputCurrentSignaledPotentialFailure()) {
    DRIVER_TRACE(7, "Peer supply failed.");
    device().pollIntervalIs(0);
  }

  const Units::Amps own = outputCurrent_.amps();
  const Units::Amps peerCurrent = peer->powerSupplyEnvStatus()->outputCurrentSensor()->current();
  const Units::Amps load(own.value() + peerCurrent.value());
  DRIVER_TRACE(7, "OutputCurrent: " << own);
  DRIVER_TRACE(7, "PeerOutputCurrent: " << peerCurrent);
  DRIVER_TRACE(7, "System load: " << load << "A");
  const bool suspicious = own <= idleCurrent && peerCurrent >= heavyCurrent;
  if (!suspicious) {
    device().outputCurrentSignaledFailureCountIs(0);
    return SupplyState::ok;
  }
  if (!confirmLowCurrent(*peer)) {
    return SupplyState::ok;
  }
  declareUndercurrentFailure(own, load);
  return SupplyState::failed;
}

/// Notes a suspicious reading, and tells whether it is the one that settles the matter.
bool Driver::confirmLowCurrent(const PmbusDevice& peer) {
  DRIVER_TRACE(7, "Register readings are outside the valid range.");
  device().outputCurrentSignaledPotentialFailureIs(true);
  if (device().outputCurrentSignaledFailureCount() >= confirmationsToFail) {
    return false;
  }
  device().pollIntervalIs(0);
  if (peer.pollInterval() != 0) {
    return false;
  }
  DRIVER_TRACE(7, "Peer poll is recent.");
  device().outputCurrentSignaledFailureCountInc(1);
  return device().outputCurrentSignaledFailureCount() == confirmationsToFail;
}

void Driver::declareUndercurrentFailure(Units::Amps own, Units::Amps load) {
  DRIVER_TRACE(7, "Declaring the power supply failed.");
  Vek::log(HARDWARE_POWER_SUPPLY_OUTPUT_UNDERCURRENT_FAILURE, slot(),
           Vek::format("%.2f", own.value()), Vek::format("%.2f", load.value()));
  doRegisterDump(
      "Power supply failed bacause the reported output current is outside the valid range");
  device().outputCurrentSignaledPotentialFailureIs(false);
}

}  // namespace Korvane
