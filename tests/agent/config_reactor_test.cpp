/*
 * Changes the configuration under a running reactor and checks which drivers and relay reactors it
 * makes, keeps, repoints or drops. A change travels from the configuration to the reactor, which
 * compares the record with the one its driver has and makes a new driver only if they differ. The
 * tests read the outcome from the attribute tree, as a list of slots or relay names, and from the
 * bus, where a driver that was not cleaned up would go on talking. Others call the handlers
 * directly, to repeat a notification that brings nothing new.
 */
#include "agent/power_fuse_relay.h"
#include "tests/support/rig.h"

namespace Testing {
namespace {

using Vek::Ptr;

// Has the same name as the class under test, which is therefore written with its namespace.
class ConfigReactor : public Rig {
 protected:
  Korvane::ConfigReactor& reactor() { return *agent().reactor(); }
  std::string drivers() { return get("agent/reactor/powerSupplyDriver"); }
  std::string relays() { return get("agent/reactor/powerFuseRelay"); }

  /// A second configuration, which is also the root "other".
  Ptr<Host::Pmbus::Config> otherConfig() {
    auto config = Vek::make<Host::Pmbus::Config>("other");
    tree.rootIs("other", Vek::Value::of(config));
    return config;
  }
};

// The supplies are added as 2, 1 and handled as 1, 2: the pass goes by slot, not by arrival. The
// relays come last, and an entry with an empty reason is handled like the others.
TEST_F(ConfigReactor, StartsWithADriverForEverySlotAndThenTheRelays) {
  supply(2);
  supply(1);
  chassis.relayIs("A", 1, "main");
  set("fuse/powerOffRequested/main", "");
  traceLevels({1});
  start();

  Lines trace = takeTrace();
  std::erase_if(trace, [](const auto& line) { return !line.starts_with("ConfigReactor"); });
  EXPECT_THAT(
      trace,
      ElementsAre("ConfigReactor::handlePowerSupply()", "ConfigReactor::handlePowerSupply(1)",
                  "ConfigReactor::handlePowerSupply(2)",
                  "ConfigReactor::VekPowerFuseRelay::handlePowerOffRequested( main )"));
  // A bus numbers its requests as it makes them.
  EXPECT_EQ(driver(2).statusPollRequest()->name(), "bus2.1");
  // The numbers show the order of construction: a driver asks its bus for the poll request first
  // and for the initialisation request second.
  EXPECT_EQ(driver(2).initializeRequest()->name(), "bus2.2");
}

TEST_F(ConfigReactor, FollowsSuppliesAsTheyComeAndGo) {
  start();
  supply(1);
  supply(3);
  wait(6);
  EXPECT_EQ(get("config/powerSupply/3/powerSupplyEnvStatus/state"), "ok");

  // Held here, the driver falls silent only if it is cleaned up.
  supply(1);
  // The pointer keeps the driver alive after the reactor has dropped it, so its destructor cannot
  // be what stops its timers and requests.
  const Ptr<Korvane::Driver> leaving(&driver(1));
  del("config/powerSupply/1");
  EXPECT_EQ(drivers(), "3");
  takeBus();
  wait(6);
  EXPECT_THAT(takeBus(), AllOf(Not(IsEmpty()), Each(StartsWith("3 "))));
}

// Both the record's offset and its fan differ, which tells the two drivers apart on the bus. The
// new one commands fan 2 at 0x5900 + 0x3c = 0x593c; a write to 0x593b would mean that fan 1 was
// carried over, and an address with 0x58 that the old driver's request went on.
TEST_F(ConfigReactor, GivesASupplyThatIsSwappedInMidRequestANewDriver) {
  // During the initialisation, a fan cycle and a poll.
  for (const double age : {0.0, 0.001, 5.005}) {
    SCOPED_TRACE(age);
    supply(1);
    start();
    wait(age);
    // What the old driver sent before the swap is legitimate and must not count below.
    takeBus();
    supply(1, "deviceOffset=0x5900 fans=2");
    wait(6);

    const Lines bus = takeBus();
    EXPECT_THAT(bus, Each(HasSubstr(" 0x59")));
    EXPECT_THAT(bus, Contains(StartsWith("1 write 0x593c")));
    EXPECT_THAT(bus, Not(Contains(StartsWith("1 write 0x593b"))));
    EXPECT_EQ(get("status/state"), "ok");
    stop();
  }
}

TEST_F(ConfigReactor, LeavesADriverAloneThatHasItsRecordAlready) {
  supply(1);
  startAndAwaitFirstPoll();
  const Ptr<Korvane::Driver> before(&driver());
  call("agent/reactor/handlePowerSupply", "slot=1");
  // A slot without a record is accepted and makes no driver.
  call("agent/reactor/handlePowerSupply", "slot=7");
  call("agent/reactor/handlePowerSupply");

  EXPECT_EQ(&driver(), before.get());
  EXPECT_EQ(drivers(), "1");
  wait(1);
  EXPECT_EQ(get("status/state"), "ok");
}

// Once the reactor runs, a record that raises is reported and costs only its own slot. During the
// start the same encoding makes the whole start fail.
TEST_F(ConfigReactor, ReportsARecordThatItCannotServeAndGoesOn) {
  start();
  supply(1, "fanCommandEncoding=9");
  supply(2, "orimDesc=\"\"");
  EXPECT_THAT(takeErrors(), ElementsAre(HasSubstr("Invalid encoding 9"),
                                        HasSubstr("PowerSupply2 has no hardware-access")));
  EXPECT_EQ(drivers(), "");

  supply(1);
  wait(6);
  EXPECT_EQ(get("status/state"), "ok");
}

// The two configurations share the record of supply 2 and differ in relay B: "other" keeps the
// record for slot 1, while "config" gets a new one for slot 2. Relay C is left only in "other",
// and A and A2 only in "config".
TEST_F(ConfigReactor, OnAnotherConfigurationKeepsStrayDriversButNoStrayRelays) {
  supply(1);
  supply(2);
  for (const char* name : {"A", "A2", "B", "C"}) {
    chassis.relayIs(name, 1, "main");
  }
  const auto other = otherConfig();
  set("other/powerSupply/2", "config/powerSupply/2");
  set("other/powerFuseRelay/B", "config/powerFuseRelay/B");
  set("other/powerFuseRelay/C", "config/powerFuseRelay/C");
  chassis.relayIs("B", 2, "main");
  del("config/powerFuseRelay/C");
  start();
  const auto reactorOfB = reactor().vekPowerFuseRelay("B");

  set("agent/reactor/config", "other");
  // Driver 1 has no record in the new configuration but stays, still tied to the old one. Driver 2
  // is kept and given the new configuration.
  EXPECT_EQ(drivers(), "1,2");
  EXPECT_EQ(driver(1).pmbusConfig(), chassis.config());
  EXPECT_EQ(driver(2).pmbusConfig(), other);
  EXPECT_EQ(relays(), "B,C");
  // B's reactor is the same object as before, but it now serves the record from "other".
  EXPECT_EQ(reactor().vekPowerFuseRelay("B"), reactorOfB);
  EXPECT_EQ(reactor().powerFuseRelay("B").get(), other->powerFuseRelay("B").get());

  // Supply 3 goes into the former configuration, which no longer has a listener. The removal from
  // the new one is followed, which leaves the stray driver 1.
  supply(3);
  del("other/powerSupply/2");
  EXPECT_EQ(drivers(), "1");
}

TEST_F(ConfigReactor, WithoutAConfigurationKeepsEverythingAndOnlyTraces) {
  supply(1);
  chassis.relayIs("A", 1, "main");
  start();
  traceLevels({1});
  set("agent/reactor/config", "");
  call("agent/reactor/handlePowerSupply", "slot=1");
  call("agent/reactor/handlePowerSupply");
  reactor().onPowerFuseRelay("A");
  reactor().onPowerFuseRelayvekImmediate();

  // The trace holds the two direct calls and nothing else, so taking the configuration away does
  // not itself start a pass over the supplies.
  EXPECT_THAT(takeTrace(), ElementsAre("ConfigReactor::handlePowerSupply(1)",
                                       "ConfigReactor::handlePowerSupply()"));
  EXPECT_EQ(drivers(), "1");
  EXPECT_EQ(relays(), "A");
}

// Asking for a driver that exists returns it only if each constructor argument matches the one it
// was made with. The arguments are compared in the order listed, and the first that differs is
// named in the error.
TEST_F(ConfigReactor, RefusesToMakeADriverAgainWithOtherArguments) {
  supply(1);
  supply(2);
  start();
  otherConfig();
  tree.rootIs("clock", tree.create("Vek::Clock", {{"name", "clock"}}));
  const std::string own = "agent/reactor/powerSupplyDriver/1/";
  const std::string foreign = "agent/reactor/powerSupplyDriver/2/";
  Vek::Arguments arguments{{"vekFwkActivity", ""},
                           {"notifier", "config/powerSupply/1"},
                           {"pmbusConfig", "other"},
                           {"clock", "clock"},
                           {"initializeRequest", foreign + "initializeRequest"},
                           {"statusPollRequest", foreign + "statusPollRequest"}};
  const auto driverIs = [&] { return tree.call("agent/reactor/powerSupplyDriverIs", arguments); };

  // The first argument that differs is named; put it right, and the next one is.
  for (auto& [name, path] : std::span(arguments).subspan(2)) {
    EXPECT_THAT(driverIs, raises<Vek::NameInUseException>(MatchesRegex(
                              "Reinstantiating the pointer interface where constructor parameter "
                              "attribute _" +
                              name +
                              " has a different value of .+ than the current value of .+ not "
                              "allowed")));
    path = own + name;
  }
  EXPECT_EQ(driverIs(), "present");
}

// The record is taken over before the other arguments are compared, and the raise does not undo
// that. A caller that catches the exception has a driver with the record it passed.
TEST_F(ConfigReactor, PointsADriverAtTheNewRecordEvenWhenItThenRefuses) {
  supply(1);
  const auto former = chassis.config()->powerSupply(1);
  supply(1);
  start();
  EXPECT_THROW(reactor().powerSupplyDriverIs(nullptr, former, nullptr, nullptr, nullptr, nullptr),
               Vek::NameInUseException);
  EXPECT_EQ(driver().notifier(), former.get());
}

TEST_F(ConfigReactor, RefusesAnEmptyRecordOrRelay) {
  start();
  EXPECT_THAT(
      [&] { reactor().powerSupplyDriverIs(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); },
      raises<Vek::RangeException>(HasSubstr("device record")));
  EXPECT_THAT([&] { reactor().powerFuseRelayIs(nullptr); },
              raises<Vek::RangeException>("null _powerFuseRelay parameter to mutator for "
                                          "Korvane::ConfigReactor::powerFuseRelay not allowed\""));
}

// Changes that happen while delivery is off are lost, not queued: slot 2 still has no driver after
// it is switched on again. The polls and fan cycles pause as well, since the bus stays empty for
// two seconds.
TEST_F(ConfigReactor, PassesItsDeliverySwitchToDriversAndRelays) {
  supply(1);
  chassis.relayIs("A", 1, "main");
  startAndAwaitFirstPoll();
  reactor().hasNotificationActiveIs(false);
  supply(2);
  set("fuse/powerOffRequested/main", "unheard");
  wait(2);
  EXPECT_THAT(takeBus(), IsEmpty());

  reactor().hasNotificationActiveIs(true);
  supply(3);
  set("fuse/powerOffRequested/main", "heard");
  wait(1);
  EXPECT_EQ(drivers(), "1,3");
  EXPECT_TRUE(driver().hasNotificationActive());
  // 64 is 0x40, the value with which a relay switches its supply off.
  EXPECT_EQ(get("sim/1/OPERATION"), "64");
}

// The mark reaches relay reactors but not drivers. After it, a new supply is ignored, while a new
// relay still gets a reactor that is marked from birth.
TEST_F(ConfigReactor, OnceMarkedForDeletionMakesNoDriversAndOnlyMarkedRelays) {
  supply(1);
  chassis.relayIs("A", 1, "main");
  start();
  reactor().vekDoZombieReactors(true);
  EXPECT_FALSE(driver().vekMarkedForDeletion());
  EXPECT_TRUE(reactor().vekPowerFuseRelay("A")->vekMarkedForDeletion());

  supply(2);
  chassis.relayIs("B", 2, "main");
  reactor().onPowerSupply(2);
  reactor().onPowerSupplyvekImmediate();
  reactor().onPowerFuseRelay("B");
  EXPECT_EQ(drivers(), "1");
  ASSERT_EQ(relays(), "A,B");
  EXPECT_TRUE(reactor().vekPowerFuseRelay("B")->vekMarkedForDeletion());
}

}  // namespace
}  // namespace Testing
