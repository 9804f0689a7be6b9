/*
 * Tests the operator log: how arguments are put into a message format, and how repeated messages
 * are held back. The fixture's facility hands each admitted message to a list instead of a real
 * log. The limits depend on simulated time, which the tests move with wait().
 */
#include "platform/diagnostics/log.h"

#include "tests/support/recorder.h"

namespace Testing {
namespace {

// A window of 0 means no limit. Every handle has the same id, so tests that use several tell them
// apart by format.
Vek::LogHandle handle(const char* format, double window = 0, double messagesPerWindow = 1) {
  return {"ID", Vek::LogSeverity::warning, format, "", "", window, messagesPerWindow};
}

struct OperatorLog : Recorder {
  Lines messages;
  // Declared after `messages`, which its callback fills, so that the list is built before the
  // facility and destroyed after it.
  Vek::LogFacility facility{
      [this](const Vek::LogHandle&, const std::string& message) { messages.push_back(message); }};
};

TEST_F(OperatorLog, PlaceholdersTakeTheArgumentTextsWhateverTheirLetter) {
  Vek::log(handle("supply %s: %d V, %dW (%d)"), 12, 41.75, 1234567.0, std::string("hot"));
  EXPECT_THAT(messages, ElementsAre("supply 12: 41.75 V, 1.23457e+06W (hot)"));
}

TEST_F(OperatorLog, APercentSignThatStandsForNoArgumentIsJustACharacter) {
  Vek::log(handle("%d: %s, then %s"), 1, std::string("%s%n 5%"), std::string("%d"));
  // The text of an argument is not searched for placeholders again, and "% o", a "%s" without an
  // argument and a final "%" stay as they are.
  Vek::log(handle("50% of %d is %s or 5%"), 1);
  EXPECT_THAT(messages, ElementsAre("1: %s%n 5%, then %d", "50% of 1 is %s or 5%"));
}

TEST_F(OperatorLog, AWindowAdmitsItsNumberOfMessagesHoweverManyAreRaised) {
  const auto limited = handle("%d at %d", 10, 2);
  wait(3);
  // Messages are raised at each second from 3 to 23. The window opens with the first message and
  // not at a multiple of ten: 3 and 4 use it up, 13 opens the next and 23 a third.
  for (int second = 0; second < 21; ++second) {
    Vek::log(limited, 1, Vek::now());
    wait(1);
  }
  EXPECT_THAT(messages, ElementsAre("1 at 3", "1 at 4", "1 at 13", "1 at 14", "1 at 23"));
}

TEST_F(OperatorLog, TheLimitIsKeptForEachMessageAndSlot) {
  const auto hot = handle("%d hot", 60);
  const auto slow = handle("%d slow", 60);
  const auto unlimited = handle("%d lost");
  // In the second round only the unlimited message gets through. The first argument, here the
  // slot, separates "1 hot" from "2 hot".
  for (int again = 0; again < 2; ++again) {
    Vek::log(hot, 1);
    Vek::log(hot, 2);
    Vek::log(slow, 1);
    Vek::log(unlimited, 1);
  }
  EXPECT_THAT(messages, ElementsAre("1 hot", "2 hot", "1 slow", "1 lost", "1 lost"));
}

}  // namespace
}  // namespace Testing
