/*
 * Takes agents from the factory through their mounts to their destruction and checks what each
 * stage leaves behind: the mounts requested, the reactor made once they are complete, and the
 * trace file. The rig's `start()` and `stop()` serve where a whole life is wanted; `agentOn` with
 * a direct `doInit()` serves where a test must look in before the mounts are complete or use
 * another database. Tests let time pass with `wait` and then read the bus, where a reactor or
 * timer that outlived its agent would show.
 */
#include <filesystem>

#include "platform/hostkit/smbus_dir.h"
#include "tests/support/rig.h"
#include "tests/support/trace_directory.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;
using Kinvault::MountStatus;

class AgentStartUp : public Rig {
 protected:
  /// An agent on which no hook has run yet.
  static Vek::Ptr<Korvane::Agent> agentOn(const Vek::Ptr<Kinvault::EntityManager>& database) {
    auto made = Korvane::agentFactory("Korvane");
    made->entityManagerIs(database);
    return made;
  }
};

TEST_F(AgentStartUp, RequestsSixMountsAndTouchesNoSupplyUntilTheyAreComplete) {
  supply(1);
  traceLevels({0});
  const auto fresh = agentOn(chassis.database());
  fresh->doInit();

  const std::vector<Kinvault::Mount> expected{
      {"environment/temperature/status", "Environment::Temperature::Status", "w"},
      {"environment/cooling/status", "Environment::Cooling::Status", "w"},
      {"environment/power/status", "Environment::Power::Status", "w"},
      {"hardware/powerSupply/pmbus11", "Hardware::PowerSupply::Pmbus::Config", "w"},
      {"hardware/powerSupply/status/pmbus11", "Hardware::PowerSupply::HwPmbusPowerStatusDir", "w"},
      {"power/fuse/all", "Power::SoftwareFuse", "r"},
  };
  EXPECT_EQ(fresh->mountGroup()->mounts(), expected);
  EXPECT_THAT(takeTrace(), ElementsAre("Starting mounts"));
  EXPECT_FALSE(fresh->reactor());

  // The mounts complete only after `doInit()` has returned, so code that uses the agent must
  // expect a time without a reactor. The first write then goes to 0x5810, the supply's offset
  // 0x5800 plus register 0x10.
  wait(0.001);
  EXPECT_THAT(takeTrace(), ElementsAre("Mounts complete.  Initializing"));
  EXPECT_THAT(takeBus(), ElementsAre("1 write 0x5810 0x00"));
}

TEST_F(AgentStartUp, NamesTheOneSmbusDirectoryAgainAtEveryStart) {
  using SmbusClient::SmbusDir;
  start();
  const auto directory =
      Vek::ptrCast<SmbusDir>(Vek::Entity::singletonExists(Vek::typeName<SmbusDir>()));
  ASSERT_TRUE(directory);
  // Spoils the name that the first start gave, so that the last check can pass only if the second
  // start sets it again.
  directory->clientBaseNameIs("stale");

  // This agent is a temporary and is gone after the statement; the directory is a singleton and
  // keeps what it was given.
  agentOn(Vek::make<Kinvault::EntityManager>("another"))->doInit();
  EXPECT_EQ(directory->sysname(), "another");
  EXPECT_EQ(directory->clientBaseName(), "Pmbus");
}

// One path holds an entity of the wrong type and the fuse's path holds none, and both come out as
// null. The reactor is made all the same, so it has to work without a configuration and without a
// fuse.
TEST_F(AgentStartUp, TakesAMissingOrMistypedEntityAsNone) {
  const auto database = Vek::make<Kinvault::EntityManager>("odd");
  database->entityIs("hardware/powerSupply/pmbus11", Vek::make<Power::SoftwareFuse>("misplaced"));
  const auto started = agentOn(database);
  started->doInit();
  wait(1);

  ASSERT_TRUE(started->reactor());
  EXPECT_FALSE(started->reactor()->config());
  EXPECT_FALSE(started->reactor()->powerFuse());
}

TEST_F(AgentStartUp, FailsOnARecordThatCannotBeConfiguredAndLeavesNothingRunning) {
  supply(1);
  supply(2, "fanCommandEncoding=9");
  EXPECT_THAT([&] { start(); }, raises<Vek::Exception>(HasSubstr("Invalid encoding 9")));

  // Slot 1 has a valid record, yet its driver must not survive the raise either. The new supply
  // shows that the configuration has no listener left.
  supply(3);
  wait(10);
  EXPECT_THAT(takeBus(), IsEmpty());
}

// The fuse decides which reactor the agent has: another configuration is handed to the existing
// reactor, while another fuse brings a new one.
TEST_F(AgentStartUp, KeepsItsReactorForTheSameFuseAndReplacesItForAnother) {
  supply(1);
  start();
  const auto first = agent().reactor();
  agent().doMountsComplete(MountStatus::incomplete, chassis.database());
  EXPECT_EQ(agent().reactor(), first);

  const auto otherConfig = Vek::make<Host::Pmbus::Config>("other");
  EXPECT_EQ(agent().reactorIs(otherConfig, first->powerFuse()), first);
  EXPECT_EQ(first->config(), otherConfig);

  const auto otherFuse = Vek::make<Power::SoftwareFuse>("other");
  const auto second = agent().reactorIs(chassis.config(), otherFuse);
  EXPECT_NE(second, first);
  EXPECT_EQ(agent().reactor(), second);
  EXPECT_EQ(second->powerFuse().get(), otherFuse.get());
  // A reactor that is replaced stays active while someone holds it, unlike one that is taken away
  // with `reactorDel`.
  EXPECT_TRUE(first->hasNotificationActive());
  supply(2);
  EXPECT_EQ(get("agent/reactor/powerSupplyDriver"), "1,2");
}

TEST_F(AgentStartUp, SwitchesOffTheReactorThatItGivesUp) {
  start();
  const auto removed = agent().reactorDel();
  supply(1);
  EXPECT_FALSE(removed->powerSupplyDriver(1));
  EXPECT_FALSE(agent().reactorDel());
}

TEST_F(AgentStartUp, LeavesNothingBehindWhenDestroyedAtAnyStage) {
  supply(1);
  chassis.relayIs("A", 1, "main");
  agentOn(chassis.database())->doInit();  // Gone before its mounts are complete.

  // With the initialisation, a fan cycle, only timers, and a poll under way.
  for (const double age : {0.0, 0.001, 2.5, 5.005}) {
    start();
    wait(age);
    set("fuse/powerOffRequested/main", "after " + std::to_string(age));
    // Drops what was sent while the agent lived. The request set just before has started a relay
    // sequence that is still pending, so `stop()` must cancel that as well.
    takeBus();
    stop();
    del("fuse/powerOffRequested/main");
    // Ten seconds outlast the five before a first poll and several of the one-second cycles, so a
    // forgotten timer would fire.
    wait(10);
    EXPECT_THAT(takeBus(), IsEmpty()) << "destroyed after " << age;
  }
}

TEST_F(AgentStartUp, NamesItsOwnAttributeAndThoseOfItsBase) {
  start();
  EXPECT_EQ(agent().attributeString(Korvane::Agent::reactorId), "reactor");
  EXPECT_EQ(agent().attributeString(Korvane::Agent::entityManagerId), "entityManager");
}

/// Works in an empty directory.
class AgentTraceFile : public AgentStartUp {
 protected:
  // Clearing the variable here lets a test set it and leave it set: the next test of this fixture
  // starts without it.
  AgentTraceFile() {
    unsetenv("SPOORLOGDIR");
    fs::current_path(traces.path);
  }
  // The body runs before the members are destroyed, so the process has left the directory by the
  // time `traces` goes.
  ~AgentTraceFile() override { fs::current_path(formerDirectory_); }

  const TraceDirectory traces;

 private:
  // Initialised before the constructor's body changes the directory, so it holds the one to return
  // to.
  const fs::path formerDirectory_ = fs::current_path();
};

TEST_F(AgentTraceFile, CarriesTheProcessIdUnlessItHasADirectoryOfItsOwn) {
  start();
  EXPECT_TRUE(fs::exists("Korvane-" + traces.processId + ".spl"));
  stop();

  fs::create_directory("traces");
  setenv("SPOORLOGDIR", "traces", 1);
  start();
  // The division drops the remainder: sizes from 262144 to 307199 bytes pass. The file has this
  // size right after the start, before much can have been traced.
  EXPECT_THAT(fs::file_size("traces/Korvane.spl") / 1024, AllOf(Ge(256U), Lt(300U)));
}

TEST_F(AgentTraceFile, IsNotNeededForTheAgentToWork) {
  // The last one disables the file although its value is empty.
  for (const auto& [variable, value] :
       {std::pair{"SPOORLOGDIR", "no/such/directory"}, {"SPOORLOG_DISABLE", ""}}) {
    setenv(variable, value, 1);
    supply(1);
    start();
    wait(6);
    EXPECT_EQ(get("status/state"), "ok") << variable;
    EXPECT_TRUE(fs::is_empty(".")) << variable;
    stop();
    unsetenv(variable);
  }
}

TEST_F(AgentTraceFile, IsNotMadeUnderANameThatWouldChooseAnotherPath) {
  // The explicit length keeps the null character in the name. Without it the string would end
  // after six characters and be an ordinary name; with it, a C function would open "victim"
  // instead of the name given.
  const std::string cutShort("victim\0", 7);
  for (const std::string& name : {std::string("./victim"), cutShort}) {
    const auto named = Korvane::agentFactory(name);
    named->entityManagerIs(chassis.database());
    named->doInit();
    EXPECT_EQ(Spoorlog::theTraceFile, nullptr) << name;
  }
  EXPECT_TRUE(fs::is_empty("."));
}

// The check for the entity manager has to come before the trace file is opened, or a failed start
// would leave a file behind.
TEST_F(AgentTraceFile, IsNotMadeByAnAgentThatLacksItsEntityManager) {
  EXPECT_THAT([] { agentOn(nullptr)->doInit(); },
              raises<Vek::RangeException>(HasSubstr("no entity manager")));
  EXPECT_TRUE(fs::is_empty("."));
}

}  // namespace
}  // namespace Testing
