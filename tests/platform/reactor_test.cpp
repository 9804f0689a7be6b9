/*
 * Tests the event machinery on which the agent is built: notifications from an entity to its
 * reactors, references, collections that change during a walk, and timers. A Bell notifies on
 * demand, and each Listener records what it hears and then runs a reaction chosen by the test.
 * Exceptions from callbacks are collected by the Recorder, where takeErrors() fetches them. Held
 * notifications and timers run only in wait(), even if that is wait(0).
 */
#include "platform/events/clock.h"
#include "platform/vek/collection.h"
#include "platform/vek/nested_reactor.h"
#include "tests/support/recorder.h"

namespace Testing {
namespace {

using Vek::make;
using Vek::Ptr;

struct Bell : Vek::Entity {
  Bell() : Entity("bell") {}
  void ring(U32 key = 1) const { notify({firstDerivedId, key}); }
};

struct Listener : Vek::ReactorOn<Bell> {
  explicit Listener(const Ptr<Bell>& bell) {
    watch(bell, nullptr);
    hasNotificationActiveIs(true);
  }
  void onAttribute(const Vek::Change& change) override {
    // The key is a number only when the change concerns a single entry. Otherwise the whole
    // attribute counts as changed and "all" is recorded.
    const U32* const key = std::get_if<U32>(&change.key);
    heard.push_back(key ? std::to_string(*key) : "all");
    // Runs after the recording, because a reaction may throw or drop the last reference to this
    // listener.
    reaction();
  }
  void onIsNondestructing() override { heard.emplace_back("flag"); }

  Lines heard;
  std::function<void()> reaction = [] {};
};

struct Reactors : Recorder {
  Ptr<Bell> bell = make<Bell>();
  Ptr<Listener> first = make<Listener>(bell);
  Ptr<Listener> second = make<Listener>(bell);
};

TEST_F(Reactors, OneMayDestroyItselfAndOthersDuringANotification) {
  const auto third = make<Listener>(bell);
  // Clears `second` first, then `first`, the listener being notified at that moment. The third
  // must still hear both rings.
  first->reaction = [&] { first = second = nullptr; };
  second->reaction = [] { FAIL() << "a destroyed reactor was told"; };
  bell->ring();
  bell->ring();
  EXPECT_EQ(third->heard.size(), 2);
}

TEST_F(Reactors, AnExceptionIsReportedAndTheOthersGoOn) {
  first->reaction = [] { throw Vek::RangeException("broken"); };
  bell->isNondestructingIs(true);
  bell->ring();
  EXPECT_THAT(takeErrors(), ElementsAre("broken"));
  EXPECT_THAT(second->heard, ElementsAre("flag", "1"));
}

TEST_F(Reactors, SwitchingOnRestoresOnlyARegistrationThatWasThere) {
  // Switching notifications on later must not bring this registration back. The first listener
  // hears only the ring made while it was on: the missed one is not repeated.
  second->isRegisteredNotifieeIs(false);
  for (const bool on : {false, true}) {
    first->hasNotificationActiveIs(on);
    second->hasNotificationActiveIs(on);
    bell->ring(on ? 2 : 1);
  }
  EXPECT_THAT(first->heard, ElementsAre("2"));
  EXPECT_THAT(second->heard, IsEmpty());
}

TEST_F(Reactors, OnlyANewNotifierOfTheRightTypeRunsTheCallback) {
  const auto other = make<Bell>();
  // Setting the present notifier again does nothing, whereas a new Bell gives one "all". The
  // activity manager is not a Bell, so it leaves the listener with no notifier, without a
  // callback.
  first->notifierIs(bell);
  first->notifierIs(other);
  bell->ring(1);
  other->ring(2);
  first->notifierIs(Vek::activityManager());
  other->ring(3);
  EXPECT_EQ(first->notifier(), nullptr);
  EXPECT_THAT(first->heard, ElementsAre("all", "2"));
}

TEST_F(Reactors, AnActivityHoldsNotificationsBackAndMergesThem) {
  const auto activity = make<Vek::ActivityConfig>("later");
  first->vekFwkActivityIs(activity);
  second->vekFwkActivityIs(activity);
  // Two rings with the same key merge into one "1", while keys 1 and 2 together become "all".
  // Destroying `second` with a notification still held must do no harm, and taking the activity
  // away delivers the held 3 at once, without a wait.
  bell->ring(1);
  bell->ring(1);
  second = nullptr;
  EXPECT_THAT(first->heard, IsEmpty());
  wait(0);
  bell->ring(1);
  bell->ring(2);
  wait(0);
  bell->ring(3);
  first->vekFwkActivityIs(nullptr);
  EXPECT_THAT(first->heard, ElementsAre("1", "all", "3"));
}

TEST(References, AConstructorAndADestructorMayPointToTheirObject) {
  struct SelfAware : Vek::PtrInterface {
    // No reference is held yet when the constructor runs, so the end of `self` must not delete the
    // object. In the same way, the reference made in the destructor must not start a second
    // deletion, which would count another death.
    explicit SelfAware(int& count) : deaths(count) { const Ptr<SelfAware> self(this); }
    ~SelfAware() override { ++Ptr<SelfAware>(this)->deaths; }
    int& deaths;
  };
  int deaths = 0;
  auto object = make<SelfAware>(deaths);
  EXPECT_EQ(deaths, 0);
  object = nullptr;
  EXPECT_EQ(deaths, 1);
  EXPECT_THROW(object->name(), Vek::InternalException);
}

TEST(Collections, AWalkSurvivesRemovals) {
  const auto owner = make<Bell>();
  Vek::Collection<U32, Bell> bells;
  for (const U32 key : {3U, 1U, 2U}) {
    bells.insert(key, make<Bell>());
  }
  std::vector<U32> visited;
  for (auto position = bells.iterator(*owner); position; ++position) {
    // The walk follows the keys, not the order of insertion. At 1 it removes the very entry it
    // stands on and the one after it, must still give its key, and goes on to 3. Removing 2 again
    // has no effect.
    bells.remove(position.key());
    bells.remove(2);
    visited.push_back(position.key());
  }
  EXPECT_THAT(visited, ElementsAre(1, 3));
}

using Timers = Recorder;

TEST_F(Timers, FireByDeadlineThenInTheOrderOfArming) {
  std::string fired;
  Vek::Timer a([&] { fired += 'a'; });
  Vek::Timer b([&] { fired += 'b'; });
  Vek::Timer past([&] { fired += 'p'; });
  Vek::Timer never([&] { fired += 'n'; });
  Vek::Timer broken([] { throw Vek::RangeException("broken"); });
  wait(1);
  a.deadlineIs(1.5);
  // Three timers share the deadline 2, in the order `broken`, `b`, `a`, because arming `a` again
  // puts it last. The deadline -1 has passed already but fires only within the next wait, ahead of
  // the others, and a NaN never fires.
  broken.deadlineIs(2);
  b.deadlineIs(2);
  a.deadlineIs(2);
  past.deadlineIs(-1);
  never.deadlineIs(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(fired, "");
  wait(1);
  EXPECT_EQ(fired, "pba");
  EXPECT_EQ(Vek::now(), 2);
  EXPECT_THAT(takeErrors(), ElementsAre("broken"));
}

TEST_F(Timers, ADeadlineMissedWhileSwitchedOffFiresOnceAfterwards) {
  struct Alarm : Vek::Clock::NotifieeConst {
    Alarm() { watch(Vek::activityManager()->clock(), nullptr); }
    void onTime() override { times.push_back(Vek::now()); }
    std::vector<double> times;
  };
  const auto alarm = make<Alarm>();
  alarm->timeMinIs(1);
  // The deadline of 1 passes while the alarm is off, so it fires late, at 2, when switched on.
  // Switching off and on once more must not fire it again.
  for (const bool on : {false, true, false, true}) {
    alarm->hasNotificationActiveIs(on);
    wait(2);
  }
  EXPECT_THAT(alarm->times, ElementsAre(2));
}

}  // namespace
}  // namespace Testing
