/*
 * Follows a power-off request from its entry in the fuse to the three writes that switch a supply.
 * The relay names the entry and carries the descriptor through which the supply is reached; a
 * change of the entry starts one sequence and cancels a pending one. Since a sequence is sent only
 * when time passes, tests can change or remove things between the request and `sent()`, and then
 * compare the whole traffic.
 */
#include "agent/power_fuse_relay.h"

#include "tests/support/rig.h"

namespace Testing {
namespace {

constexpr const char* mainEntry = "fuse/powerOffRequested/main";

/// Relay A ties the entry "main" to slot 1. No supply is ready, so only relays use the buses.
class FuseRelay : public Rig {
 protected:
  // The relay is in place before `start()`, so each test begins with a reactor for A. Both drivers
  // stay silent because their records are not ready.
  FuseRelay() {
    supply(1, "ready=false");
    supply(2, "ready=false");
    chassis.relayIs("A", 1, "main");
  }

  auto relay() { return agent().reactor()->vekPowerFuseRelay("A"); }

  Lines sent() {
    wait(1);
    return takeBus();
  }

  static Lines switchesOff(const std::string& slot) { return sequence(slot, "0x40"); }
  static Lines switchesOn(const std::string& slot) { return sequence(slot, "0x80"); }

 private:
  // The operation comes last, after the two writes that prepare for it. The addresses are bare
  // register numbers: a relay does not add the 0x5800 that a driver does.
  static Lines sequence(const std::string& slot, const std::string& operation) {
    return {slot + " write 0x0000 0xff", slot + " write 0x0002 0x18",
            slot + " write 0x0001 " + operation};
  }
};

// A sequence is sent for every change, even when the supply is already in that state. A reason,
// whatever its text, means off; an empty reason and a missing entry both mean on.
TEST_F(FuseRelay, SwitchesItsSupplyAtEveryChangeOfItsEntry) {
  start();
  EXPECT_THAT(sent(), IsEmpty());
  set(mainEntry, "maintenance");
  EXPECT_EQ(sent(), switchesOff("1"));
  set(mainEntry, "another reason");
  EXPECT_EQ(sent(), switchesOff("1"));
  set(mainEntry, "");
  EXPECT_EQ(sent(), switchesOn("1"));
  del(mainEntry);
  EXPECT_EQ(sent(), switchesOn("1"));
}

// "main2" begins with the relay's own entry name, so a comparison of prefixes would switch the
// wrong supply.
TEST_F(FuseRelay, OnlyTracesTheEntriesOfOthers) {
  start();
  traceLevels({1});
  set("fuse/powerOffRequested/main2", "maintenance");
  EXPECT_THAT(takeTrace(),
              ElementsAre("ConfigReactor::VekPowerFuseRelay::handlePowerOffRequested( main2 )"));
  EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(FuseRelay, AppliesARequestThatStandsWhenItIsMade) {
  set(mainEntry, "maintenance");
  start();
  EXPECT_EQ(sent(), switchesOff("1"));
  chassis.relayIs("B", 2, "main");
  EXPECT_EQ(sent(), switchesOff("2"));
}

TEST_F(FuseRelay, SendsItsOwnCommandWhenAnotherRelayActsInTheSameTurn) {
  chassis.relayIs("B", 2, "spare");
  start();
  set(mainEntry, "maintenance");
  set("fuse/powerOffRequested/spare", "");
  // The order in which the two buses are served is left open; what counts is that neither command
  // is replaced by the other's.
  EXPECT_THAT(sent(), IsSupersetOf({"1 write 0x0001 0x40", "2 write 0x0001 0x80"}));
}

TEST_F(FuseRelay, CancelsAPendingSequenceWhenItStartsAnotherOrGoes) {
  start();
  set(mainEntry, "by mistake");
  const auto superseded = relay()->request();  // Held, so that releasing it would not stop it.
  del(mainEntry);
  // No time passed between the two changes, so not even the first write of the superseded sequence
  // may appear.
  EXPECT_EQ(sent(), switchesOn("1"));

  set(mainEntry, "maintenance");
  const auto orphaned = relay()->request();
  del("config/powerFuseRelay/A");
  EXPECT_THAT(sent(), IsEmpty());
  EXPECT_EQ(orphaned->status(), Vek::Request::Status::cancelled);

  // Starting a request whose relay is gone must fail without a write, as the data it would send no
  // longer exists.
  orphaned->runState(Vek::Request::RunState::start);  // Its data went with the relay.
  EXPECT_THAT(sent(), IsEmpty());
  EXPECT_EQ(orphaned->status(), Vek::Request::Status::failed);
}

// Pointing the relay at another supply sends nothing by itself. The former supply 1 stays off when
// "main" goes, because the relay now listens to "spare"; a new descriptor is likewise used from
// the next change on.
TEST_F(FuseRelay, FollowsItsRelayToAnotherSupplyAtTheNextChange) {
  set(mainEntry, "maintenance");
  start();
  EXPECT_EQ(sent(), switchesOff("1"));

  chassis.relayIs("A", 2, "spare");
  del(mainEntry);
  EXPECT_THAT(sent(), IsEmpty());
  set("fuse/powerOffRequested/spare", "maintenance");
  EXPECT_EQ(sent(), switchesOff("2"));

  set("config/powerFuseRelay/A/orimDesc", "config/powerSupply/1/orimDesc");
  del("fuse/powerOffRequested/spare");
  EXPECT_EQ(sent(), switchesOn("1"));
}

TEST_F(FuseRelay, OnceRemovedLeavesTheSupplyAsItWasAndIsDeaf) {
  set(mainEntry, "maintenance");
  start();
  EXPECT_EQ(sent(), switchesOff("1"));
  const auto removed = relay();
  del("config/powerFuseRelay/A");
  del(mainEntry);

  EXPECT_THAT(sent(), IsEmpty());
  EXPECT_FALSE(relay());
  // The reactor is held here beyond its removal, so its way back to its owner has to be cleared or
  // it would dangle.
  EXPECT_EQ(removed->configReactor(), nullptr);
}

TEST_F(FuseRelay, NeitherReportsNorRetriesAFailedWrite) {
  start();
  set("sim/1/failNext", "1");
  set(mainEntry, "maintenance");
  // The first write fails and the other two are not attempted, so the operation never reaches the
  // supply.
  EXPECT_THAT(sent(), ElementsAre("1 write 0x0000 nack"));
  EXPECT_THAT(takeLog(), IsEmpty());
}

TEST_F(FuseRelay, AppliesOnlyTheEntriesThatANewFuseHas) {
  start();
  const auto requesting = Vek::make<Power::SoftwareFuse>("requesting");
  requesting->powerOffRequestedIs("main", "maintenance");
  relay()->fuseIs(requesting);
  EXPECT_EQ(sent(), switchesOff("1"));

  // A fuse without the entry sends nothing, although deleting the entry would switch the supply
  // on. The former fuse is no longer heard.
  relay()->fuseIs(Vek::make<Power::SoftwareFuse>("empty"));
  requesting->powerOffRequestedDel("main");
  EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(FuseRelay, WithoutAFuseOnlyTraces) {
  set(mainEntry, "maintenance");
  start();
  // The sequence started by the standing request is still pending here, and the empty bus below
  // shows that it is dropped with the fuse.
  call("agent/reactorIs", "config=config fuse=\"\"");
  traceLevels({1});
  // Without a name the handler goes through all entries. There is no fuse to take them from, so
  // this call leaves no trace and only the next one does.
  call("agent/reactor/vekPowerFuseRelay/A/handlePowerOffRequested");
  call("agent/reactor/vekPowerFuseRelay/A/handlePowerOffRequested", "name=main");
  EXPECT_THAT(takeTrace(), ElementsAre(EndsWith("handlePowerOffRequested( main )")));
  EXPECT_THAT(sent(), IsEmpty());
}

// The missing descriptor raises before the pending sequence is cancelled. The earlier request is
// therefore still carried out, and the deletion of the entry has no effect on the supply.
TEST_F(FuseRelay, WithoutADescriptorRaisesAndLetsItsPendingSequenceRun) {
  start();
  set(mainEntry, "maintenance");
  set("config/powerFuseRelay/A/orimDesc", "");
  del(mainEntry);
  EXPECT_THAT(takeErrors(), ElementsAre("A has no hardware-access descriptor (orimDesc)"));
  EXPECT_EQ(sent(), switchesOff("1"));
}

}  // namespace
}  // namespace Testing
