// A driver's requests read into the driver itself, so none may outlive it. The sanitizers watch
// over these tests as much as their expectations do.
#include "driver/fan_reactor.h"
#include "tests/support/rig.h"

namespace Testing {
namespace {

using Korvane::Driver;
using Korvane::FanId;
using Korvane::OrimRequest;
using Korvane::RequestStatus;
using Korvane::RunState;
using Vek::Ptr;

/// Makes drivers without an agent, so that a test holds the last reference.
class Lifetime : public Rig {
 protected:
  Ptr<Korvane::PmbusDevice> record(U32 slot = 1) { return chassis.config()->powerSupply(slot); }
  // Slot 1's record supplies the requests whichever record a driver is given, so supply(1) has to
  // come before this call.
  Ptr<OrimRequest> newRequest() { return record()->orimDesc()->orim()->newRequest(); }

  Ptr<Driver> newDriver(const Ptr<Vek::ActivityConfig>& activity = nullptr) {
    return Korvane::driverFactory(activity, record(), chassis.config(),
                                  Vek::activityManager()->clock(), newRequest(), newRequest());
  }

  /// A driver with all three kinds of request on the bus or waiting for it.
  Ptr<Driver> newBusyDriver() {
    auto made = newDriver();
    wait(0.5);
    for (const auto& request : requestsOf(*made)) {
      request->runState(RunState::start);
    }
    return made;
  }

  // The order matters: the enumerators of Which below serve as indices into this list.
  static std::vector<Ptr<OrimRequest>> requestsOf(const Driver& owner) {
    return {owner.initializeRequest(), owner.statusPollRequest(),
            owner.vekFanConfigReactor(FanId(1))->fanPollAndConfigRequest()};
  }

  Lines sentDuring(double seconds) {
    takeBus();
    wait(seconds);
    return takeBus();
  }
};

TEST_F(Lifetime, DestructionCancelsEveryRequestWithoutRunningAHandler) {
  supply(1);
  auto subject = newBusyDriver();
  // These copies keep the requests and the fan reactor alive past the driver, so that their state
  // can be read after its destruction.
  const auto requests = requestsOf(*subject);
  const auto fan = subject->vekFanConfigReactor(FanId(1));
  traceLevels({1, 2, 3, 4, 5});
  subject = nullptr;
  for (const auto& request : requests) {
    EXPECT_EQ(request->status(), RequestStatus::cancelled);
    request->runState(RunState::start);  // Not even this reaches the buffers.
  }
  // The fan reactor survives through the test's reference but must no longer point to its driver.
  // The poll and the two changes of the record below try to stir it, and must end without bus
  // traffic or trace.
  EXPECT_EQ(fan->driver(), nullptr);
  fan->doPoll();
  record()->readyIs(false);
  set("record/fan/1/envConfig/speed", "10");
  EXPECT_THAT(sentDuring(10), IsEmpty());
  EXPECT_THAT(takeTrace(), IsEmpty());
  for (const auto& request : requests) {
    EXPECT_EQ(request->status(), RequestStatus::failed);
  }
}

TEST_F(Lifetime, ARequestThatTheDriverLetsGoOfIsCancelled) {
  enum Which { initialize, poll, fanCycle };
  const FanId one(1);
  const auto fan = [&](Driver& d) { return d.vekFanConfigReactor(one); };
  const std::pair<Which, std::function<void(Driver&)>> cases[] = {
      {initialize, [](Driver& d) { d.initializeRequestDel(); }},
      {initialize, [&](Driver& d) { d.initializeRequestIs(newRequest()); }},
      {poll, [](Driver& d) { d.statusPollRequestIs(nullptr); }},
      {poll, [&](Driver& d) { d.statusPollRequestIs(newRequest()); }},
      {fanCycle, [&](Driver& d) { fan(d)->fanPollAndConfigRequestDel(); }},
      {fanCycle, [&](Driver& d) { fan(d)->fanPollAndConfigRequestIs(newRequest()); }},
      {fanCycle, [&](Driver& d) { d.fanConfigReactorDel(one); }},
      {fanCycle, [](Driver& d) { d.fanEnvConfigDelAll(); }},
  };
  supply(1);
  int row = 0;
  for (const auto& [which, letGo] : cases) {
    SCOPED_TRACE(row++);
    auto subject = newBusyDriver();
    const auto request = requestsOf(*subject)[which];
    // With this reference the fan reactor outlives its removal from the driver, so the
    // cancellation has to come from the removal itself and not from the reactor's destruction.
    const auto heldElsewhere = fan(*subject);
    letGo(*subject);
    EXPECT_EQ(request->status(), RequestStatus::cancelled);
    subject = nullptr;
    EXPECT_THAT(sentDuring(10), IsEmpty());
  }
}

TEST_F(Lifetime, ARequestThatSomebodyLetGoOfWorksAsBefore) {
  const auto lendToRelay = [&](const std::string& request) {
    set("agent/reactor/vekPowerFuseRelay/A/request",
        "agent/reactor/powerSupplyDriver/1/" + request);
    set("agent/reactor/vekPowerFuseRelay/A/request", "");
  };
  // Each row takes a part away and returns the same one, or lets a second party hold a request of
  // the driver for a while. Eight rows at two moments make sixteen rounds.
  const std::function<void(Driver&)> cases[] = {
      [](Driver& d) { d.clockIs(d.clockDel()); },
      [](Driver& d) { d.statusPollRequestIs(d.statusPollRequestDel()); },
      [&](Driver& d) {
        const auto request = d.statusPollRequestDel();
        wait(2);
        d.statusPollRequestIs(request);
      },
      [](Driver& d) {
        const auto fan = d.vekFanConfigReactor(FanId(1));
        // What the deletion returns is not the request itself but an object whose notifier() is;
        // that is put back.
        fan->fanPollAndConfigRequestIs(fan->fanPollAndConfigRequestDel()->notifier());
      },
      [](Driver& d) {
        // The second driver dies at the end of this statement, as nobody keeps the pointer
        // returned. Its destruction must not spoil the request for the first.
        Korvane::driverFactory(nullptr, nullptr, nullptr, nullptr, nullptr, d.statusPollRequest());
      },
      [&](Driver& /*d*/) { lendToRelay("statusPollRequest"); },
      [&](Driver& d) {
        d.handleConfigured();
        lendToRelay("initializeRequest");
      },
      [](Driver& d) {
        d.handleConfigured();
        d.initializeRequestIs(d.initializeRequestDel());
      },
  };
  supply(1);
  chassis.relayIs("A", 1, "main");
  start();
  int row = 0;
  for (const auto& letGo : cases) {
    SCOPED_TRACE(row++);
    for (const double moment : {5.5, 6.011}) {  // Between two polls, and during one.
      supply(1);
      wait(moment);
      letGo(driver());
      set("sim/1/STATUS_WORD", "0x0848");
      // The write is the fan's share and the state the poll's. STATUS_WORD changes only after the
      // part was let go, so powerLoss proves that a poll has completed since.
      EXPECT_THAT(sentDuring(1.1), Contains("1 write 0x583b 0x003c")) << moment;
      EXPECT_EQ(get("status/state"), "powerLoss") << moment;
    }
  }
}

TEST_F(Lifetime, ATimerThatAFanLetGoOfNeverReachesItAgain) {
  supply(1);
  const auto subject = newDriver();
  wait(0.5);
  const auto timer = subject->vekFanConfigReactor(FanId(1))->fanClockDel();
  EXPECT_TRUE(timer->vekMarkedForDeletion());
  timer->vekDoZombieReactors(false);
  // Status polls have not begun this early in the driver's life, so anything sent here would come
  // from the fan.
  EXPECT_THAT(sentDuring(2), IsEmpty());
}

TEST_F(Lifetime, CleanUpStopsTheRequestsAndThePollTimerButNotTheFanTimers) {
  supply(1);
  const auto subject = newBusyDriver();
  subject->doCleanup();
  EXPECT_THAT(sentDuring(0.4), IsEmpty());
  EXPECT_THAT(sentDuring(10),
              AllOf(Contains("1 write 0x583b 0x003c"), Not(Contains(HasSubstr("0x5879")))));
  EXPECT_EQ(subject->state(), Driver::DriverState::polling);
}

TEST_F(Lifetime, APollThatCleanUpCancelsIsNotMadeUpForEvenWhenTheNewsIsDeferred) {
  // A supply without fans has no fan timers to go on sending, so complete silence can be demanded
  // after the clean-up.
  supply(1, "fans=");
  const auto subject = newDriver(Vek::make<Vek::ActivityConfig>("activity"));
  wait(5.005);
  // The wait must end inside a poll, or the clean-up would have nothing to cancel. The
  // cancellation is reported later, through the activity, and must not set off a replacement poll
  // then.
  ASSERT_EQ(subject->statusPollRequest()->status(), RequestStatus::running);
  subject->doCleanup();
  EXPECT_THAT(sentDuring(10), IsEmpty());
}

TEST_F(Lifetime, AConstructorThatRaisesLeavesNothingBehind) {
  const std::pair<const char*, const char*> cases[] = {
      {"tempSensor/1/envConfig/criticalThreshold=2000", "Mantissa 2005"},
      {"fanCommandEncoding=9", "Invalid encoding 9"},
      // This one raises last, when the fans are set up and both lists are built.
      {"fans=1,2 powerSupplyEnvStatus/outputCurrentSensor=\"\"",
       "powerSupplyEnvStatus()->outputCurrentSensor()"},
  };
  for (const auto& [settings, error] : cases) {
    SCOPED_TRACE(settings);
    supply(1, settings);
    // Made outside the lambda, the requests outlive the failed construction. Starting them
    // afterwards shows that they no longer lead into the half-built driver.
    const auto initialize = newRequest();
    const auto poll = newRequest();
    const auto construct = [&] {
      Korvane::driverFactory(nullptr, record(), chassis.config(), Vek::activityManager()->clock(),
                             initialize, poll);
    };
    EXPECT_THAT(construct, raises<std::exception>(HasSubstr(error)));
    initialize->runState(RunState::start);
    poll->runState(RunState::start);
    record()->readyIs(false);
    set("record/fan/1/envConfig/speed", "10");
    EXPECT_THAT(sentDuring(10), IsEmpty());
  }
}

TEST_F(Lifetime, ADriverSkipsWhatNeedsAPartThatItLacks) {
  enum Part { device = 1, clock = 2, initialize = 4, poll = 8, all = 15 };
  // The bits of parts select what the driver gets, through all 16 combinations: 5, for instance,
  // gives it the device and the initialize request but neither clock nor poll request.
  for (int parts = 0; parts <= all; ++parts) {
    SCOPED_TRACE(parts);
    supply(1);
    const auto subject = Korvane::driverFactory(
        nullptr, (parts & device) ? record() : nullptr, nullptr,
        (parts & clock) ? Vek::activityManager()->clock() : nullptr,
        (parts & initialize) ? newRequest() : nullptr, (parts & poll) ? newRequest() : nullptr);
    wait(6);
    EXPECT_EQ(get("status/state"), parts == all ? "ok" : "unknown");
    // Each state is forced and each handler called by hand, whether or not it fits the parts. No
    // result is expected; the calls just have to return without using what is null.
    for (const U32 state : {1U, 2U, 3U, 0U}) {
      subject->stateIs(Korvane::DriverStateInstance(state));
      subject->handleTimeout();
      subject->handleInitializeComplete();
      subject->handlePollComplete();
      wait(6);
    }
    subject->doCleanup();
  }
}

TEST_F(Lifetime, ADriverFollowsTheRecordThatItIsPointedAt) {
  supply(1);
  supply(2, "deviceOffset=0x6000");
  const auto subject = newBusyDriver();
  subject->pmbusDeviceInputIs(nullptr);
  wait(10);
  EXPECT_EQ(subject->name(), "");
  EXPECT_EQ(get("status/state"), "unknown");

  subject->pmbusDeviceInputIs(record(2));
  EXPECT_EQ(subject->name(), "PowerSupply2");
  // Supply 2 sits at 0x60xx instead of 0x58xx because of its deviceOffset, so this address proves
  // that the traffic goes to the new record.
  EXPECT_THAT(sentDuring(1), Contains("1 write 0x6010 0x00"));
  traceLevels({1});
  subject->pmbusDeviceInputIs(record(2));
  record(1)->readyIs(false);
  EXPECT_THAT(takeTrace(), IsEmpty());
}

TEST_F(Lifetime, SwitchingADriverOffSilencesItsWholeTreeUntilItIsSwitchedOn) {
  supply(1);
  const auto subject = newDriver();
  wait(0.5);
  subject->hasNotificationActiveIs(false);
  record()->readyIs(false);
  record()->readyIs(true);
  EXPECT_THAT(sentDuring(10), IsEmpty());

  subject->hasNotificationActiveIs(true);
  // Polls are a second apart, so two of them fit into 1.5 seconds only if the first comes within
  // half a second of switching on.
  EXPECT_THAT(sentDuring(1.5), AllOf(Contains("1 read 0x5879 0x0000").Times(2),
                                     Contains("1 write 0x583b 0x003c").Times(2)));
}

TEST_F(Lifetime, AnActivityDefersTheDriversReactionsAndDestructionDropsThem) {
  supply(1);
  auto subject = newDriver(Vek::make<Vek::ActivityConfig>("activity"));
  wait(5.5);
  EXPECT_EQ(get("status/state"), "ok");
  record()->readyIs(false);
  record()->readyIs(true);
  // Both changes have been made, but the reaction waits in the activity, so the driver still shows
  // its old state. The tiny wait lets the activity run.
  EXPECT_EQ(subject->state(), Driver::DriverState::polling);
  wait(0.0001);
  EXPECT_EQ(subject->state(), Driver::DriverState::initializing);

  // Leaves a reaction pending at the moment of destruction; run later, it would reach a driver
  // that is gone.
  record()->readyIs(false);
  subject = nullptr;
  EXPECT_THAT(sentDuring(10), IsEmpty());
}

TEST_F(Lifetime, ADriverIsConstructedOnceAndForAll) {
  supply(1, "ready=false");
  start();
  traceLevels({1});
  set("driver/constructed", "true");
  EXPECT_THROW(set("driver/constructed", "false"), Vek::RangeException);
  EXPECT_EQ(get("driver/constructed"), "true");
  EXPECT_THAT(takeTrace(), IsEmpty());
}

TEST_F(Lifetime, PerFanAttributesCountOnlyRealChanges) {
  supply(1);
  const auto subject = newDriver();
  auto& failed = subject->fanFailed();
  // An absent fan reads as false, so setting false adds nothing and counts nothing.
  subject->fanFailedIs(FanId(2), false);
  EXPECT_FALSE(failed.del(FanId(3)));
  EXPECT_EQ(failed.changeCount(), 0);

  subject->fanFailedIs(FanId(3), true);
  subject->fanFailedIs(FanId(4), true);
  EXPECT_TRUE(failed.del(FanId(3)));
  EXPECT_THROW(failed.del(Driver::PerFan<bool>::Iterator(5)), Vek::RangeException);
  failed.delAll();
  EXPECT_FALSE(failed[FanId(4)]);
  // Four real changes: fans 3 and 4 set, fan 3 deleted, fan 4 removed by delAll(). The deletion
  // that raised does not count.
  EXPECT_EQ(failed.changeCount(), 4);
}

}  // namespace
}  // namespace Testing
