/*
 * Drives requests through an `Orim` on a simulated bus, and checks when transfers happen and which
 * statuses a watcher sees. A started request queues for the bus; `SlowBus` makes a run last one
 * second per operation and logs its transfers, which come when that time is up. `Watcher` logs
 * each status with its time, then calls a reaction that a test may set. The clock moves only in
 * `wait`, so the expected times follow from the operation counts.
 */
#include "platform/hardware/orim.h"
#include "tests/support/recorder.h"

namespace Testing {
namespace {

using Hardware::OrimOp;
using Hardware::OrimRequest;
using Vek::make;
using Vek::Ptr;
using RunState = OrimRequest::RunState;

constexpr U64 deadAddress = 99;

/// Takes a second for each operation. A read gives its own address.
struct SlowBus : Hardware::Bus {
  double duration(std::size_t operations) const override { return static_cast<double>(operations); }
  bool transfer(const OrimOp& operation) override {
    U8& data = *static_cast<U8*>(operation.buffer);
    if (operation.opcode == OrimOp::Opcode::read) {
      data = static_cast<U8>(operation.address);
    }
    // Logged before the result is returned, so a transfer that fails is listed too.
    transfers.push_back(Vek::format("%gs [%ju] %d", Vek::now(), operation.address, data));
    return operation.address != deadAddress;
  }

  Lines transfers;
};

struct Watcher : OrimRequest::Notifiee {
  explicit Watcher(const Ptr<OrimRequest>& request) {
    watch(request, nullptr);
    hasNotificationActiveIs(true);
  }
  void onStatus() override {
    seen.push_back(Vek::format("%gs ", Vek::now()) + Vek::valueToStrep(notifier()->status()));
    // Comes last, because a reaction may drop the test's only pointer to this watcher.
    reaction();
  }

  Lines seen;
  std::function<void()> reaction = [] {};
};

struct Requests : Recorder {
  Ptr<OrimRequest> reading(std::initializer_list<U64> addresses) {
    auto request = orim->newRequest();
    for (const U64 address : addresses) {
      request->doMakeOp(OrimOp::Opcode::read, address, &buffer, 1, 1, 1, 0);
    }
    return request;
  }
  Lines takeTransfers() const { return std::exchange(bus->transfers, {}); }

  U8 buffer = 0;
  Ptr<SlowBus> bus = make<SlowBus>();
  Ptr<Hardware::Orim> orim = make<Hardware::Orim>("bus", bus);
};

TEST_F(Requests, TakeTheBusInTheOrderOfTheirFirstStart) {
  const auto brief = reading({3});
  const auto lengthy = reading({2, 1});
  const auto watcher = make<Watcher>(brief);
  // The second round, at 0.75 s, starts requests that are already running or waiting. It neither
  // restarts them, nor changes their order, nor notifies again.
  for (int again = 0; again < 2; ++again) {
    lengthy->runState(RunState::start);
    brief->runState(RunState::start);
    wait(0.75);
  }
  EXPECT_EQ(buffer, 0);
  wait(10);
  EXPECT_THAT(takeTransfers(), ElementsAre("2s [2] 2", "2s [1] 1", "3s [3] 3"));
  EXPECT_THAT(watcher->seen, ElementsAre("0s running", "3s succeeded"));
}

TEST_F(Requests, AWriteTakesItsAddressOnceAndItsDataOnEveryRun) {
  const auto request = orim->newRequest();
  U64 address = 5;
  request->doMakeOp(OrimOp::Opcode::write, address, &buffer, 1, 1, 1, 0);
  // The address was taken when the operation was made, but the buffer is read at the transfer, so
  // data stored after the start still goes out.
  ++address;
  for (const U8 data : {U8{60}, U8{70}}) {
    request->runState(RunState::start);
    buffer = data;
    wait(1);
  }
  EXPECT_THAT(takeTransfers(), ElementsAre("1s [5] 60", "2s [5] 70"));
}

TEST_F(Requests, AFailureEndsTheRunAndItsRetryWaitsItsTurn) {
  const auto failing = reading({deadAddress, 1});
  const auto other = reading({2});
  const auto watcher = make<Watcher>(failing);
  // Called on `running` as well, where a further start changes nothing. On the failure at 2 s it
  // queues the retry behind `other`, which has the bus until 3 s; the retry of two operations then
  // ends at 5 s.
  watcher->reaction = [&] { failing->runState(RunState::start); };
  failing->runState(RunState::start);
  other->runState(RunState::start);
  wait(5);
  EXPECT_THAT(takeTransfers(), ElementsAre("2s [99] 99", "3s [2] 2", "5s [99] 99"));
  EXPECT_THAT(watcher->seen,
              ElementsAre("0s running", "2s failed", "2s running", "5s failed", "5s running"));
}

TEST_F(Requests, ACancelledRunHasNoOutcomeAndItsListRemains) {
  const auto request = reading({1});
  const auto watcher = make<Watcher>(request);
  request->runState(RunState::start);
  wait(0.5);
  request->runState(RunState::cancel);
  wait(1.5);
  request->runState(RunState::start);
  wait(1);
  // The run has already succeeded at 3 s, so this cancel changes nothing and is not reported.
  request->runState(RunState::cancel);
  EXPECT_THAT(takeTransfers(), ElementsAre("3s [1] 1"));
  EXPECT_THAT(watcher->seen,
              ElementsAre("0s running", "0.5s cancelled", "2s running", "3s succeeded"));
}

TEST_F(Requests, AResetEndsTheRunAndBeginsANewList) {
  const auto request = reading({1});
  const auto watcher = make<Watcher>(request);
  request->runState(RunState::start);
  wait(0.5);
  request->runState(RunState::reset);
  // The reset dropped the read of address 1, so the new run has one operation and lasts from 0.5 s
  // to 1.5 s.
  request->doMakeOp(OrimOp::Opcode::read, 2, &buffer, 1, 1, 1, 0);
  request->runState(RunState::start);
  wait(5);
  EXPECT_THAT(takeTransfers(), ElementsAre("1.5s [2] 2"));
  EXPECT_THAT(watcher->seen,
              ElementsAre("0s running", "0.5s idle", "0.5s running", "1.5s succeeded"));
}

TEST_F(Requests, OneThatIsReleasedLeavesTheBusToTheOthers) {
  std::vector<Ptr<OrimRequest>> requests{reading({1}), reading({2}), reading({3}), reading({4})};
  for (const auto& request : requests) {
    request->runState(RunState::start);
  }
  wait(0.5);
  requests[0] = nullptr;  // It held the bus.
  wait(0.5);
  requests[2] = nullptr;  // It was only waiting, so the run in progress keeps its end.
  wait(5);
  // Request 2 gets the bus at 0.5 s and ends at 1.5 s; request 4 follows directly, as 3 no longer
  // waits.
  EXPECT_THAT(takeTransfers(), ElementsAre("1.5s [2] 2", "2.5s [4] 4"));
}

TEST_F(Requests, OneWhoseBuffersOwnerIsGoneFailsWithoutATransferUntilItHasANewList) {
  struct Owner : Hardware::BufferOwner {};
  const auto request = reading({1});
  const auto watcher = make<Watcher>(request);
  // The temporary owner is destroyed at the end of this statement, before the run starts.
  request->bufferOwnerIs(Owner());
  request->runState(RunState::start);
  wait(1);
  request->runState(RunState::reset);
  request->doMakeOp(OrimOp::Opcode::read, 2, &buffer, 1, 1, 1, 0);
  request->runState(RunState::start);
  wait(1);
  EXPECT_THAT(takeTransfers(), ElementsAre("2s [2] 2"));
  EXPECT_THAT(watcher->seen,
              ElementsAre("0s running", "1s failed", "1s idle", "1s running", "2s succeeded"));
}

TEST_F(Requests, ACompletionMayReleaseItsRequestAndTheBus) {
  auto watcher = make<Watcher>(reading({1}));
  watcher->notifier()->runState(RunState::start);
  // Set after the start, because `running` is reported at once and would trigger the release too
  // early.
  watcher->reaction = [&] { watcher = nullptr; };
  orim = nullptr;
  wait(1);
  EXPECT_FALSE(watcher);
}

}  // namespace
}  // namespace Testing
