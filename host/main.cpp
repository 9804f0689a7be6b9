// korvane-host: loads the plug-in and plays a script against it, or prints a trace file.
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "host/interpreter.h"
#include "host/printers.h"
#include "platform/spoorlog/reader.h"

namespace {

// The values 0, 1 and 2 are the exit statuses that the help text promises, so the order matters.
enum ExitStatus { success, failure, wrongCommandLine };

constexpr const char* usage =
    "Usage: korvane-host [--trace LEVELS] [--bus] [--plugin FILE] SCRIPT\n"
    "       korvane-host --read-trace FILE\n"
    "       korvane-host --help\n";

constexpr const char* optionsHelp = R"(
Runs the power-supply agent against simulated supplies, on a simulated clock.

  SCRIPT             one command a line; - for standard input
  --trace LEVELS     show the debug trace at these levels: 1 or 0-2,5 or 0-9
  --bus              show every transfer
  --plugin FILE      load this in place of the libkorvane.so beside the host
  --read-trace FILE  print a ring-buffer trace file

Commands:
)";

constexpr const char* pathsHelp = R"(
A PATH starts at config, fuse, agent or sim, as in sim/1/STATUS_WORD or
config/powerSupply/1/powerSupplyEnvStatus/state. See docs/host.md.

Exit status: 0 if nothing went wrong, 1 if anything did, 2 for a wrong command
line.
)";

// A mistake in the command line. `main` must catch it ahead of `std::exception`, its base, to add
// the usage and return status 2 in place of 1.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// With `help` or `traceFile` set, `play` keeps its defaults, as parsing stops there.
struct CommandLine {
  Host::PlayOptions play;
  std::optional<std::string> plugin;
  std::optional<std::string> traceFile;
  bool help = false;
};

// "0-2,5" gives the levels 0, 1, 2 and 5. One bad range refuses the whole list.
Vek::TraceLevels parseLevels(std::string_view list) {
  const auto refusal = [list] {
    return UsageError("'" + std::string(list) +
                      "' is not a list of levels such as 1 or 0-2,5 or 0-9");
  };
  Vek::TraceLevels levels;
  for (const std::string_view range : Vek::split(list, ',')) {
    // Without a dash, `substr` takes the whole range and both ends are the same number, so "5"
    // means 5 to 5.
    const std::size_t dash = range.find('-');
    const auto first = Vek::parseDigits(range.substr(0, dash));
    const auto last = dash == std::string::npos ? first : Vek::parseDigits(range.substr(dash + 1));
    // Refuses "3-1" for its order. Keeping the last level below the size also keeps `set` within
    // the bitset.
    if (!first || !last || *first > *last || *last >= levels.size()) {
      throw refusal();
    }
    for (U64 level = *first; level <= *last; ++level) {
      levels.set(level);
    }
  }
  if (levels.none()) {
    throw refusal();
  }
  return levels;
}

/// Moves from an option to its value.
template <class Position>
const std::string& takeValue(Position& option, Position end) {
  if (option + 1 == end) {
    throw UsageError(*option + " needs a value");
  }
  // `option` is the caller's own loop position, so the caller's next step passes over the value.
  // The value is taken as it stands, even if it looks like an option: after `--plugin`, `--bus` is
  // a file name.
  return *++option;
}

/// The script, from the words that are no known option.
std::string onlyScript(const std::vector<std::string>& operands) {
  // Looks for unknown options before it counts, so that a mistyped option is named and not taken
  // for a second script. A lone "-" is a script, standard input.
  for (const std::string& word : operands) {
    if (word.starts_with('-') && word != "-") {
      throw UsageError("unknown option " + word);
    }
  }
  if (operands.size() != 1) {
    throw UsageError(operands.empty() ? "no script given" : "more than one script given");
  }
  return operands.front();
}

CommandLine parseCommandLine(const std::vector<std::string>& words) {
  CommandLine line;
  // Wins wherever it stands, even among words that would otherwise be refused, because nothing
  // else is parsed.
  line.help = std::ranges::count(words, "--help") > 0;
  if (line.help) {
    return line;
  }
  if (std::ranges::count(words, "--read-trace") > 0) {
    if (words.size() != 2 || words.front() != "--read-trace") {
      throw UsageError("--read-trace takes one file, and goes with nothing else");
    }
    line.traceFile = words.back();
    return line;
  }
  std::vector<std::string> operands;
  for (auto word = words.begin(); word != words.end(); ++word) {
    if (*word == "--trace") {
      // Repeated options add up: `--trace 1 --trace 5` shows both levels. Of several `--plugin`
      // options the last one counts.
      line.play.traceLevels |= parseLevels(takeValue(word, words.end()));
    } else if (*word == "--plugin") {
      line.plugin = takeValue(word, words.end());
    } else if (*word == "--bus") {
      line.play.showBus = true;
    } else {
      operands.push_back(*word);
    }
  }
  line.play.scriptName = onlyScript(operands);
  return line;
}

/// Loading declares the plug-in's types. It stays loaded: the type framework holds its code.
void loadPlugin(const std::optional<std::string>& file) {
  namespace fs = std::filesystem;
  // An absolute file replaces the current directory in the join. A relative one becomes a path
  // with a slash, which keeps `dlopen` from searching the library directories for it. The default
  // is found through the link to the running program.
  const fs::path path = file ? fs::current_path() / *file
                             : fs::read_symlink("/proc/self/exe").replace_filename("libkorvane.so");
  // `RTLD_NOW` resolves the functions at once, so a missing one fails here and not in the middle
  // of a script.
  if (!dlopen(path.c_str(), RTLD_NOW)) {
    throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
  }
  try {
    // Looked up only for the exception it raises when the type is not declared; otherwise a wrong
    // library would show itself only at 'start'.
    Vek::Type::named(Host::agentTypeName);
  } catch (const Vek::Exception&) {
    throw std::runtime_error("cannot load the plug-in: " + path.string() + " declares no " +
                             Host::agentTypeName);
  }
}

ExitStatus playScript(const Host::PlayOptions& options) {
  const auto unreadable = [&] {
    return std::runtime_error("cannot read " + options.scriptName + ": " + std::strerror(errno));
  };
  std::ifstream file;
  if (options.scriptName != "-") {
    file.open(options.scriptName);
  }
  // For "-" the file stays unopened and the reference goes to standard input.
  std::istream& script = options.scriptName == "-" ? std::cin : file;
  if (!script) {
    throw unreadable();
  }
  Host::Interpreter interpreter(options, std::cout, std::cerr);
  // A last line without a newline is still played.
  for (std::string line; std::getline(script, line);) {
    interpreter.play(line);
  }
  // The end of the input also stops `getline`, but sets no `badbit`; that bit means that reading
  // itself failed.
  if (script.bad()) {
    throw unreadable();
  }
  // A failed command does not end the script, but it does turn the exit status to 1.
  return interpreter.anythingFailed() ? failure : success;
}

void printTraceFile(const std::string& path) {
  try {
    for (const Spoorlog::Message& message : Spoorlog::readMessages(path)) {
      std::cout << Host::timeText(message.time) << ' ' << message.text << '\n';
    }
  } catch (const Vek::Exception& exception) {
    throw std::runtime_error("cannot read " + path + ": " + exception.what());
  }
}

ExitStatus run(const CommandLine& line) {
  if (line.help) {
    std::cout << usage << optionsHelp << Host::Interpreter::commandSummary() << pathsHelp;
    return success;
  }
  if (line.traceFile) {
    printTraceFile(*line.traceFile);
    return success;
  }
  // Must come before the script, whose 'start' creates the agent by the name of a type that the
  // plug-in declares.
  loadPlugin(line.plugin);
  return playScript(line.play);
}

}  // namespace

int main(int argc, char** argv) {
  // Has to precede all input and output. From then on `std::cout` keeps a buffer of its own, which
  // is why `Interpreter::report` flushes it before writing an error.
  std::ios::sync_with_stdio(false);
  try {
    const ExitStatus status = run(parseCommandLine({argv + 1, argv + argc}));
    // Flushed while an error can still change the exit status: output that cannot be written, as
    // on a full disk, ends in status 1.
    if (!std::cout.flush()) {
      throw std::runtime_error("cannot write to standard output");
    }
    return status;
  } catch (const UsageError& error) {
    std::cerr << "korvane-host: " << error.what() << '\n' << usage;
    return wrongCommandLine;
  } catch (const std::exception& exception) {
    std::cerr << "korvane-host: " << exception.what() << '\n';
    return failure;
  }
}
