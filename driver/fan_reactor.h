// One fan of a supply. The reactor watches the fan's cooling configuration and runs a loop of its
// own, at the supply's poll interval: read the speed, tell the controller, command a duty cycle.
//
// Only a completion arms the loop's timer. So the loop pauses when a tick finds the driver
// initialising, when its request is cancelled, or when a conversion raises. The next successful
// initialisation or status poll starts it again.
#pragma once

#include "driver/driver.h"
#include "driver/speed_controller.h"

namespace Korvane {

/// An entry of the driver's `fanEnvConfig`.
class Driver::VekFanEnvConfig final : public Vek::PtrInterface {
 public:
  VekFanEnvConfig(FanId id, FanConfigPtr config) : id_(id), config_(std::move(config)) {}

  FanId id() const { return id_; }
  const FanConfigPtr& fanEnvConfig() const { return config_; }
  void fanEnvConfigIs(const FanConfigPtr& config) { config_ = config; }

 private:
  FanId id_;
  FanConfigPtr config_;
};

class Driver::VekFanConfigReactor final
    : public Vek::NestedReactor<Environment::Cooling::FanConfig::NotifieeConst, Driver> {
 public:
  class VekFanClock final
      : public Vek::NestedReactor<Vek::Clock::NotifieeConst, VekFanConfigReactor> {
   public:
    using NestedReactor::NestedReactor;
    void vekFanConfigReactorIs(VekFanConfigReactor* fan) { ownerIs(fan); }
    void onTime() override { deliver(&VekFanConfigReactor::doPoll); }
  };
  class VekFanPollAndConfigRequest final : public RequestReactor<VekFanConfigReactor> {
   public:
    using RequestReactor::RequestReactor;
    void vekFanConfigReactorIs(VekFanConfigReactor* fan) { ownerIs(fan); }
    void onStatus() override { deliver(&VekFanConfigReactor::handleFanConfigComplete); }
  };

  VekFanConfigReactor(const Ptr<Vek::ActivityConfig>& activity, const FanConfigPtr& config,
                      FanId id, Driver* driver);
  ~VekFanConfigReactor() override { vekDoZombieReactors(true); }

  FanId vek_index() const { return id_; }
  Driver* driver() const { return owner(); }
  void driverIs(Driver* driver) { ownerIs(driver); }
  void fanConfigReactorIs(const FanConfigPtr& config) { notifierIs(config); }

  /// Set by the set-up; the other handlers do nothing without it.
  bool initialized() const { return initialized_; }
  void initializedIs(bool value) { initialized_ = value; }

  void handleInitialized();
  void onSpeed() override;
  void handleSpeed();
  void doPoll();
  /// Starts the loop if it has paused. The loop of a fan that is no longer listed has ended.
  void doResume() const;
  void handleFanConfigComplete();
  void doCleanup() const { runStateIs(fanPollAndConfigRequest(), RunState::cancel); }

  Ptr<const Vek::Clock> fanClock() const { return clock_.notifier(); }
  void fanClockIs(const Ptr<const Vek::Clock>& clock);
  Ptr<VekFanClock> fanClockDel() { return clock_.drop(); }

  Ptr<OrimRequest> fanPollAndConfigRequest() const { return request_.notifier(); }
  void fanPollAndConfigRequestIs(const Ptr<OrimRequest>& request);
  Ptr<VekFanPollAndConfigRequest> fanPollAndConfigRequestDel() { return request_.drop(); }

  const Ptr<SpeedController>& speedController() const { return controller_.get(); }
  /// Keeps the present controller, with what it has learnt, if it has this name and maximum.
  Ptr<SpeedController> speedControllerIs(const Vek::Name& name, Units::Rpm maxRpm);
  Ptr<SpeedController> speedControllerDel() { return controller_.del(); }
  static Ptr<SpeedController> newSpeedController(const Vek::Name& name, Units::Rpm maxRpm);

  void ownerIs(Driver* driver) override;

 private:
  Ptr<VekFanClock> newFanClock(const Ptr<const Vek::Clock>& clock);
  Ptr<VekFanPollAndConfigRequest> newFanPollAndConfigRequest(const Ptr<OrimRequest>& request);
  void forEachOwned(Cascade cascade, const Visitor& visit) override;

  /// A new target speed is taken at once, with or without an activity.
  bool vekOnAttribute(const Vek::Change& /*change*/) override { return false; }

  bool operable() const { return initialized_ && driver() != nullptr && speedController(); }
  /// The fan's entry in the device record; empty when it is no longer listed.
  Ptr<Hardware::PowerSupply::Fan> listedFan() const;
  void buildRequest();
  void startCycle() const;
  void takeReading(const Hardware::PowerSupply::Fan& fan);
  void countZeroReadings(bool stopped) const;

  FanId id_;
  bool initialized_ = false;
  Vek::OwnedReactor<VekFanPollAndConfigRequest> request_;
  Vek::OwnedReactor<VekFanClock> clock_;
  Vek::OwnedEntity<SpeedController> controller_;
};

}  // namespace Korvane
