// Plays a script: owns the event loop, the chassis and the agent, and prints what happens. A
// command that fails, or an exception that leaves a handler, is reported and the script goes on.
#pragma once

#include <iosfwd>

#include "host/chassis.h"
#include "host/script.h"
#include "platform/diagnostics/log.h"
#include "platform/diagnostics/trace.h"

namespace Host {

/// The type that the plug-in must declare.
constexpr const char* agentTypeName = "Korvane::Agent";

struct PlayOptions {
  /// For error messages.
  std::string scriptName;
  Vek::TraceLevels traceLevels{};
  bool showBus = false;
};

class Interpreter {
 public:
  Interpreter(const PlayOptions& options, std::ostream& out, std::ostream& errors);

  /// Carries out the script's next line.
  void play(std::string_view line);

  bool anythingFailed() const { return anythingFailed_; }

  /// One line for each command, for the program's help.
  static std::string commandSummary();

 private:
  struct Command;
  static const Command commands[];

  void execute(Words words);
  void report(const std::exception& exception);
  void print(std::string_view kind, const std::string& text);
  BusMonitor busPrinter();
  bool agentRuns();

  void doSupply(Words words);
  void doRelay(Words words);
  void doStart(Words words);
  void doStop(Words words);
  void doWait(Words words);
  void doGet(Words words);
  void doSet(Words words);
  void doDel(Words words);
  void doCall(Words words);
  void doNew(Words words);
  void doEcho(Words words);
  void doStatus(Words words);

  std::ostream& out_;
  std::ostream& errors_;
  std::string scriptName_;
  std::size_t lineNumber_ = 0;
  bool anythingFailed_ = false;

  // The tree holds the agent, so it comes after the services that the agent uses as it goes.
  Vek::EventLoop loop_;
  Vek::LogFacility log_;
  Vek::TraceFacility trace_;
  Vek::ObjectTree tree_;
  Chassis chassis_;
};

}  // namespace Host
