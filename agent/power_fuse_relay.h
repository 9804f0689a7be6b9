// Relays one entry of the software fuse to one supply: soft off while a power-off request stands,
// and on otherwise. The writes are neither checked nor retried.
#pragma once

#include "agent/config_reactor.h"

namespace Korvane {

class ConfigReactor::VekPowerFuseRelay final
    : public Vek::NestedReactor<Pmbus::PowerFuseRelay::NotifieeConst, ConfigReactor>,
      public Hardware::BufferOwner {
 public:
  /// Applies a request that stands already.
  VekPowerFuseRelay(const Ptr<Vek::ActivityConfig>& activity, const RelayPtr& relay,
                    ConfigReactor* configReactor);
  ~VekPowerFuseRelay() override;

  ConfigReactor* configReactor() const { return owner(); }
  void configReactorIs(ConfigReactor* configReactor) { ownerIs(configReactor); }

  /// Applies the fuse's entry of that name, if it is this relay's. A missing entry means on.
  void handlePowerOffRequested(const Vek::String8& name);
  /// The same for every entry that the fuse has.
  void handlePowerOffRequested();

  FusePtr fuse() const { return fuse_.notifier(); }
  void fuseIs(const FusePtr& fuse) { fuse_.notifierIs(fuse, *this, &VekPowerFuseRelay::newFuse); }
  FusePtr fuseDel() { return fuse_.del(); }

  // The bus and the request of the latest write sequence.
  const Ptr<Hardware::Orim>& orim() const { return orim_; }
  void orimIs(const Ptr<Hardware::Orim>& orim) { orim_ = orim; }
  const Ptr<OrimRequest>& request() const { return request_; }
  /// Cancels the request that it replaces.
  void requestIs(const Ptr<OrimRequest>& request);

 private:
  class VekFuse final
      : public Vek::NestedReactor<Power::SoftwareFuse::NotifieeConst, VekPowerFuseRelay> {
   public:
    using NestedReactor::NestedReactor;
    void vekPowerFuseRelayIs(VekPowerFuseRelay* relay) { ownerIs(relay); }
    void onPowerOffRequested(const Vek::String8& key) override {
      deliver(&VekPowerFuseRelay::handlePowerOffRequested, key);
    }
    void onPowerOffRequested() override { deliver(&VekPowerFuseRelay::handlePowerOffRequested); }
  };

  Ptr<VekFuse> newFuse(const FusePtr& fuse) { return Vek::makeNested<VekFuse>(*this, fuse); }
  void forEachOwned(Cascade /*cascade*/, const Visitor& visit) override { fuse_.visit(visit); }
  void switchSupply(bool on);

  Vek::OwnedReactor<VekFuse> fuse_;
  Ptr<Hardware::Orim> orim_;
  Ptr<OrimRequest> request_;

  // The data bytes of PAGE, ON_OFF_CONFIG and OPERATION.
  U8 allPages_ = 0xFF;
  U8 obeyOperationOnly_ = 0x18;
  U8 operation_ = 0;
};

}  // namespace Korvane
