/*
 * Turns each line of a script into a command on the chassis, the object tree or the event loop.
 * `play` splits the line, and `execute` finds its row in `commands`, checks the number of operands
 * and calls the handler through the row's member pointer. Handlers throw when they refuse, and
 * `play` catches and reports it. Log, trace and bus callbacks all end in `print`, which stamps the
 * loop's time on them. The agent is held as the root `agent`, where a null pointer means that none
 * runs.
 */
#include "host/interpreter.h"

#include <algorithm>
#include <ostream>

#include "host/printers.h"
#include "platform/hostkit/agent_base.h"

namespace Host {
namespace {

using Vek::RangeException;

constexpr const char* agentRoot = "agent";
// `doNew` refuses these names, since a new root would take the place of an object that the host
// relies on.
constexpr std::string_view builtInRoots[] = {"config", "fuse", agentRoot, "sim"};

/// Up to here a double resolves a bus transfer with room to spare, so the clock always moves on.
constexpr double endOfTime = 1e9;

// As an upper limit it refuses nothing, since no span can be longer.
constexpr std::size_t anyNumber = std::numeric_limits<std::size_t>::max();

// A typed null pointer; `agentRuns` compares the root's text with the text of this value.
Vek::Value noAgent() { return Vek::Value::of(Vek::Ptr<Hostkit::CAgent>()); }

}  // namespace

struct Interpreter::Command {
  std::string_view name;
  std::string_view operands;
  // Both limits count the operands without the command's own name.
  std::size_t fewest;
  std::size_t most;
  void (Interpreter::*run)(Words);
  const char* summary;

  std::string usage() const {
    return std::string(name).append(operands.empty() ? "" : " ").append(operands);
  }
};

// The limits let a handler index its words unchecked: `doRelay` may read `words[2]` because its
// row demands exactly 3. The order here is also the order in the help and in the message for an
// unknown command.
const Interpreter::Command Interpreter::commands[] = {
    {"supply", "SLOT [PATH=VALUE ...]", 1, anyNumber, &Interpreter::doSupply,
     "put a new supply into a slot"},
    {"relay", "NAME SLOT FUSENAME", 3, 3, &Interpreter::doRelay,
     "tie a fuse entry to a slot's supply"},
    {"start", "", 0, 0, &Interpreter::doStart, "create and initialise the agent"},
    {"stop", "", 0, 0, &Interpreter::doStop, "destroy the agent"},
    {"wait", "SECONDS", 1, 1, &Interpreter::doWait, "let simulated time pass"},
    {"get", "PATH", 1, 1, &Interpreter::doGet, "print a value"},
    {"set", "PATH VALUE", 2, 2, &Interpreter::doSet, "write an attribute"},
    {"del", "PATH", 1, 1, &Interpreter::doDel, "remove a collection's entry"},
    {"call", "PATH [ARGUMENT=VALUE ...]", 1, anyNumber, &Interpreter::doCall, "invoke an action"},
    {"new", "NAME TYPE [ARGUMENT=VALUE ...]", 2, anyNumber, &Interpreter::doNew,
     "create an object as the root NAME"},
    {"echo", "TEXT", 0, anyNumber, &Interpreter::doEcho, "print the text"},
    {"status", "", 0, 0, &Interpreter::doStatus, "print a table of the supplies"},
};

Interpreter::Interpreter(const PlayOptions& options, std::ostream& out, std::ostream& errors)
    : out_(out),
      errors_(errors),
      scriptName_(options.scriptName),
      loop_([this](const std::exception& exception) { report(exception); }),
      log_([this](const Vek::LogHandle& handle, const std::string& message) {
        print("log", handle.id + " " + message);
      }),
      trace_(options.traceLevels,
             [this](const Vek::TraceLine& line) {
               print("trace", std::to_string(line.level) + " " + line.text);
             }),
      chassis_(tree_, options.showBus ? busPrinter() : nullptr) {
  // Entered at once, so that `agentRuns` has a root to read before the first 'start'.
  tree_.rootIs(agentRoot, noAgent());
}

std::string Interpreter::commandSummary() {
  std::string text;
  for (const Command& command : commands) {
    // The longest usage, that of 'new', has 34 characters and so fits the 36 of the column.
    text += Vek::format("  %-36s %s\n", command.usage().c_str(), command.summary);
  }
  return text;
}

void Interpreter::play(std::string_view line) {
  // Counts blank lines too, and comes before anything can throw, so that `report` names the right
  // line. What leaves a handler during a 'wait' is reported under the line of that 'wait'.
  ++lineNumber_;
  try {
    const std::vector<std::string> words = splitWords(line);
    // Blank lines and mere comments have no words. A lone pair of quotes gives one empty word,
    // which `execute` refuses as an unknown command.
    if (!words.empty()) {
      execute(words);
    }
  } catch (const std::exception& exception) {
    report(exception);
  }
}

void Interpreter::execute(Words words) {
  const Command* const command = std::ranges::find(commands, words.front(), &Command::name);
  if (command == std::end(commands)) {
    std::vector<std::string_view> names;
    std::ranges::transform(commands, std::back_inserter(names), &Command::name);
    throw RangeException("no command '" + words.front() + "'; there are " + Vek::join(names, ", "));
  }
  const Words operands = words.subspan(1);
  if (operands.size() < command->fewest || operands.size() > command->most) {
    throw RangeException("usage: " + command->usage());
  }
  (this->*command->run)(operands);
}

void Interpreter::report(const std::exception& exception) {
  anythingFailed_ = true;
  out_.flush();  // Keeps the order of events where both streams go to one place.
  errors_ << scriptName_ << ':' << lineNumber_ << ": " << exception.what() << '\n';
}

void Interpreter::print(std::string_view kind, const std::string& text) {
  // Times are flush right in seven places, so 1.5 seconds prints as two blanks and 1.500.
  out_ << Vek::format("%7s ", timeText(loop_.now()).c_str()) << kind << ' ' << text << '\n';
}

BusMonitor Interpreter::busPrinter() {
  return [this](U32 slot, const Hardware::OrimOp& operation, bool acknowledged) {
    print("bus", transferText(slot, operation, acknowledged));
  };
}

// The tree hands out values as text, so the test is on text too.
bool Interpreter::agentRuns() { return tree_.get(agentRoot) != noAgent().text(); }

void Interpreter::doSupply(Words words) {
  chassis_.supplyIs(Vek::valueFromStrep<U32>(words[0]), splitAssignments(words.subspan(1)));
}

void Interpreter::doRelay(Words words) {
  chassis_.relayIs(words[0], Vek::valueFromStrep<U32>(words[1]), words[2]);
}

void Interpreter::doStart(Words /*words*/) {
  if (agentRuns()) {
    throw RangeException("the agent is running already; 'stop' it first");
  }
  // If this throws, the root still says that no agent runs, and 'start' can be tried again.
  const auto agent = Hostkit::startAgent(agentTypeName, "Korvane", chassis_.database());
  tree_.rootIs(agentRoot, Vek::Value::of(agent));
}

void Interpreter::doStop(Words /*words*/) {
  if (!agentRuns()) {
    throw RangeException("no agent is running; 'start' one first");
  }
  // Putting null in its place drops the tree's hold on the agent.
  tree_.rootIs(agentRoot, noAgent());
}

void Interpreter::doWait(Words words) {
  const auto seconds = Vek::valueFromStrep<double>(words[0]);
  // Written as a negation so that a NaN, for which both comparisons are false, is refused as well.
  // At time 10, a wait of 1e9 would pass the end and is refused.
  if (!(seconds >= 0 && loop_.now() + seconds <= endOfTime)) {
    throw RangeException("cannot wait " + words[0] + " seconds; from 0 to " +
                         Vek::valueToStrep(endOfTime - loop_.now()) + " would do");
  }
  loop_.runFor(seconds);
}

void Interpreter::doGet(Words words) { print("value", words[0] + " " + tree_.get(words[0])); }

void Interpreter::doSet(Words words) { tree_.set(words[0], words[1]); }

void Interpreter::doDel(Words words) { tree_.del(words[0]); }

void Interpreter::doCall(Words words) {
  // An action without a result prints nothing.
  if (const auto result = tree_.call(words[0], splitAssignments(words.subspan(1)))) {
    print("value", words[0] + " " + *result);
  }
}

void Interpreter::doNew(Words words) {
  const std::string& name = words[0];
  // A '/' parts the steps of a path, so a root with one in its name could not be reached. A name
  // from an earlier 'new' is accepted again.
  if (name.empty() || name.find('/') != std::string::npos ||
      std::ranges::count(builtInRoots, name) > 0) {
    throw RangeException("'" + name +
                         "' cannot name a new root; take a word without '/' other than " +
                         Vek::join(builtInRoots, ", "));
  }
  tree_.rootIs(name, tree_.create(words[1], splitAssignments(words.subspan(2))));
}

// Joins with single blanks, so wider gaps survive only inside quotes. Unlike `print`, it adds no
// time.
void Interpreter::doEcho(Words words) { out_ << Vek::join(words, " ") << '\n'; }

void Interpreter::doStatus(Words /*words*/) { out_ << statusTable(*chassis_.config()); }

}  // namespace Host
