// The driver of one power supply: it initialises the supply, polls it, judges and publishes its
// health, and drives its fans. It is a reactor on the supply's device record.
//
// A failing bus or supply never raises: it is counted, published and logged. What does raise is a
// record whose limits or readings cannot be converted. A driver without its device, its clock or a
// request skips whatever would need it. It can be destroyed at any moment, also in mid-request.
//
// This is one class in several source files; the comments below say which file holds what.
#pragma once

#include "driver/driver_attributes.h"
#include "driver/request_reactor.h"
#include "platform/events/clock.h"
#include "platform/thermal/dampener.h"

namespace Korvane {

/// Some driver has written a register block since the latest poll completion of any driver began.
extern bool registersAlreadyDumped;

class Driver final : public PmbusDevice::Notifiee, public DriverAttributes {
 public:
  enum class DriverState : U32 { unconfigured, initializing, polling, accessFailed };

  using Dampener = Hardware::TempUtils::WarningFaultDampener;
  using FanConfigPtr = Ptr<const Environment::Cooling::FanConfig>;

  class VekFanConfigReactor;
  class VekFanEnvConfig;
  using VekFanConfigReactorIterator = Vek::Iterator<FanId, VekFanConfigReactor>;
  using FanEnvConfigIterator = Vek::Iterator<FanId, VekFanEnvConfig>;

  // ---- driver.cpp: construction, what the driver owns, teardown

  /// Starts initialising the supply at once if its record is ready.
  Driver(const Ptr<Vek::ActivityConfig>& vekFwkActivity, const Ptr<PmbusDevice>& notifier,
         Ptr<Pmbus::Config> pmbusConfig, const Ptr<const Vek::Clock>& clock,
         const Ptr<OrimRequest>& initializeRequest, const Ptr<OrimRequest>& statusPollRequest);
  ~Driver() override;

  bool constructed() const { return constructed_; }
  /// Raises `Vek::RangeException` for false: a driver cannot be unmade.
  void constructedIs(bool value);
  void handleConstructed();
  void handleInitialized();
  void onReady() override;

  /// Cancels the requests and disarms the poll timer. A fan's timer stays armed.
  void doCleanup();

  void pmbusDeviceInputIs(const Ptr<PmbusDevice>& device) { notifierIs(device); }
  const Ptr<Pmbus::Config>& pmbusConfig() const { return pmbusConfig_; }

  // From the device record; 0 or empty without one.
  const Vek::Name& name() const override;
  U32 slot() const;
  U64 idPromOffset() const;
  U64 pmbusDeviceOffset() const;
  Ptr<Hardware::PowerSupply::HwPmbusPowerStatus> pmbusStatus() const;
  Ptr<Environment::Power::SupplyStatus> powerSupplyEnvStatus() const;

  Ptr<const Vek::Clock> clock() const { return clock_.notifier(); }
  void clockIs(const Ptr<const Vek::Clock>& clock);
  Ptr<const Vek::Clock> clockDel() { return clock_.del(); }

  Ptr<OrimRequest> initializeRequest() const { return initializeRequest_.notifier(); }
  void initializeRequestIs(const Ptr<OrimRequest>& request);
  Ptr<OrimRequest> initializeRequestDel() { return initializeRequest_.del(); }

  Ptr<OrimRequest> statusPollRequest() const { return statusPollRequest_.notifier(); }
  void statusPollRequestIs(const Ptr<OrimRequest>& request);
  Ptr<OrimRequest> statusPollRequestDel() { return statusPollRequest_.del(); }

  const Ptr<Dampener>& overTempFaultDampener() const { return overTempFaultDampener_.get(); }
  Ptr<Dampener> overTempFaultDampenerIs(const Vek::Name& name);
  Ptr<Dampener> overTempFaultDampenerDel() { return overTempFaultDampener_.del(); }

  // ---- configuration.cpp

  /// Takes over a ready record's formats, rebuilds the operation lists, and initialises the supply.
  void handleConfigured();

  // ---- state_machine.cpp

  DriverState state() const { return state_; }
  void stateIs(DriverState state);
  void handleState();
  void handleTimeout();
  void handleRequestFailure();
  void handleInitializeComplete();

  // ---- poll.cpp

  void handlePollComplete();

  // ---- status_evaluation.cpp

  /// Traces and logs what the status registers say, and sets `*fault` to 1 if any of it is a fault.
  void doProcessStatus(U32* fault);

  // ---- checks.cpp

  /// A register for which the record lists no values is valid.
  bool checkValuesForRegister(const Vek::String8& regName, U16 value) const;
  bool checkValuesForAllRegisters() const;
  bool baseStatusIndicatesPowerLoss(U16 value) const;
  bool faultShutdown() const;

  // ---- output_current.cpp

  bool outputCurrentCanSignalFailure() const;
  /// The state to publish, given the state that the poll has judged so far.
  SupplyState checkOutputCurrentFailure(SupplyState state);

  // ---- register_dump.cpp

  void doRegisterDump(const Vek::String8& reason);

  // ---- fans.cpp: a fan's reactor follows its entry in `fanEnvConfig`

  FanConfigPtr fanEnvConfig(FanId id) const;
  FanEnvConfigIterator fanEnvConfigIterator() const;
  void fanEnvConfigIs(FanId id, const FanConfigPtr& config);
  FanConfigPtr fanEnvConfigDel(FanId id);
  FanConfigPtr fanEnvConfigDel(const FanEnvConfigIterator& position);
  void fanEnvConfigDelAll();
  void fanEnvConfigNotify(FanId /*id*/) const {}

  Ptr<VekFanConfigReactor> vekFanConfigReactor(FanId id) const;
  VekFanConfigReactorIterator vekFanConfigReactorIterator() const;
  FanConfigPtr fanConfigReactor(FanId id) const;
  void fanConfigReactorIs(FanId id, const FanConfigPtr& config);
  FanConfigPtr fanConfigReactorDel(FanId id);
  FanConfigPtr fanConfigReactorDel(const VekFanConfigReactorIterator& position);
  void fanConfigReactorDelAll();
  void fanConfigReactorNotify(FanId /*id*/) const {}

 private:
  class VekClock final : public Vek::NestedReactor<Vek::Clock::NotifieeConst, Driver> {
   public:
    using NestedReactor::NestedReactor;
    void driverIs(Driver* driver) { ownerIs(driver); }
    void onTime() override { deliver(&Driver::handleTimeout); }
  };
  class VekInitializeRequest final : public RequestReactor<Driver> {
   public:
    using RequestReactor::RequestReactor;
    void driverIs(Driver* driver) { ownerIs(driver); }
    void onStatus() override { deliver(&Driver::handleInitializeComplete); }
  };
  class VekStatusPollRequest final : public RequestReactor<Driver> {
   public:
    using RequestReactor::RequestReactor;
    void driverIs(Driver* driver) { ownerIs(driver); }
    void onStatus() override { deliver(&Driver::handlePollComplete); }
  };
  class StatusEvaluation;

  /// The device record, for the steps of a handler that has made sure there is one.
  PmbusDevice& device() const { return *notifier(); }

  // driver.cpp
  Ptr<VekClock> newClock(const Ptr<const Vek::Clock>& clock);
  Ptr<VekInitializeRequest> newInitializeRequest(const Ptr<OrimRequest>& request);
  Ptr<VekStatusPollRequest> newStatusPollRequest(const Ptr<OrimRequest>& request);
  void forEachOwned(Cascade cascade, const Visitor& visit) override;

  // configuration.cpp
  void copyConversionParameters();
  void buildInitializeList();
  void setUpFans();
  void buildStatusPollList();
  Transfer liftWriteProtection();
  Transfer clearLatchedFaults();

  // state_machine.cpp
  void keepInitializing() const;
  void resumePolling();
  void publishInaccessible();
  bool giveUpIfInaccessible();

  // poll.cpp
  void handlePollFailure();
  void handlePollSuccess();
  std::optional<SupplyState> screenRegisters();
  void judgeAndPublish(SupplyState state);
  void adoptOutputVoltageFormat();
  void judgeTemperature(const Hardware::PowerSupply::TempSensor& sensor);
  void judgeFan(const Hardware::PowerSupply::Fan& fan);
  void publishRawStatus() const;
  void publishReadings() const;
  SupplyState judgeFault(SupplyState state) const;
  bool faultIsPowerLoss() const;
  void recordOutputPower() const;
  void publishState(SupplyState state);

  // output_current.cpp
  bool confirmLowCurrent(const PmbusDevice& peer);
  void declareUndercurrentFailure(Units::Amps own, Units::Amps load);

  // fans.cpp
  Ptr<VekFanEnvConfig> newFanEnvConfig(FanId id, const FanConfigPtr& config);
  Ptr<VekFanConfigReactor> newFanConfigReactor(FanId id, const FanConfigPtr& config);
  bool hasFan3Or4() const;
  bool ignoresZeroFanSpeed() const;

  Ptr<Pmbus::Config> pmbusConfig_;
  Vek::OwnedReactor<VekClock> clock_;
  Vek::OwnedReactor<VekInitializeRequest> initializeRequest_;
  Vek::OwnedReactor<VekStatusPollRequest> statusPollRequest_;
  Vek::OwnedEntity<Dampener> overTempFaultDampener_;
  Vek::Collection<FanId, VekFanEnvConfig> fanEnvConfig_;
  Vek::Collection<FanId, VekFanConfigReactor> vekFanConfigReactor_;
  DriverState state_ = DriverState::unconfigured;
  bool constructed_ = false;
  bool pollsUnderWay_ = false;  // From the first poll until a clean-up.
};

/// A new driver, switched on.
Ptr<Driver> driverFactory(const Ptr<Vek::ActivityConfig>& vekFwkActivity,
                          const Ptr<PmbusDevice>& notifier, const Ptr<Pmbus::Config>& pmbusConfig,
                          const Ptr<const Vek::Clock>& clock,
                          const Ptr<OrimRequest>& initializeRequest,
                          const Ptr<OrimRequest>& statusPollRequest);

// The state of that number or name; anything else raises `Vek::RangeException`.
Driver::DriverState DriverStateInstance(U32 number);
Driver::DriverState DriverStateInstance(const Vek::String8& name);

}  // namespace Korvane

template <>
struct Vek::Text<Korvane::Driver::DriverState> : EnumText<Korvane::Driver::DriverState> {
  static constexpr std::string_view names[] = {"unconfigured", "initializing", "polling",
                                               "accessFailed"};

  static String8 print(Korvane::Driver::DriverState state);
  static std::optional<Korvane::Driver::DriverState> parse(std::string_view text);
};
