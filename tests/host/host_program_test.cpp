// Runs the real host program, which loads the real plug-in.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/recorder.h"
#include "tests/support/trace_directory.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  // The exit status of the shell, which is that of the host program, or -1 if the shell did not
  // end normally.
  int status;
  /// Without the padding on the left.
  Lines out;
  // Stripped on the left like `out`, since both go through linesOf().
  Lines errors;
};

/// Works in an empty directory, which also receives the trace file.
class HostProgram : public Test {
 protected:
  /// `arguments` are read by a shell.
  Outcome run(const std::string& arguments) const {
    // The `arguments` come last because a later redirection wins: a test can replace the empty
    // input with "<input" or the output with ">/dev/full". The quotes keep paths with spaces
    // whole, but a path with a single quote in it would break the command.
    const std::string command = "cd '" + directory.string() +
                                "' && '" KORVANE_HOST "' </dev/null >out 2>errors " + arguments;
    const int status = std::system(command.c_str());
    // Braces evaluate from left to right, and the program has ended by now, so both files are
    // complete when they are read. No exit status can be -1, so an abnormal end cannot pass for an
    // expected result.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, linesOf("out"), linesOf("errors")};
  }

  /// Plays `text` as the file "script".
  Outcome play(const std::string& text, const std::string& options = "") const {
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the program starts.
    std::ofstream(directory / "script") << text;
    return run(options + " script");
  }

  // Has to be declared before `directory`, which is initialised from its path.
  const TraceDirectory traces;
  const fs::path directory = traces.path;

 private:
  // A file that cannot be opened gives no lines, the same as an empty one.
  Lines linesOf(const char* name) const {
    std::ifstream file(directory / name);
    Lines lines;
    for (std::string line; std::getline(file, line);) {
      // For a blank line find_first_not_of() gives npos, and erase(0, npos) then empties the line,
      // which is kept as an empty entry.
      lines.push_back(line.erase(0, line.find_first_not_of(' ')));
    }
    return lines;
  }
};

/// For each numbered step of the tour: the ids of its messages, then the supplies' states.
Lines outcomesOfSteps(const Lines& output) {
  // Lines are told apart by their first words. "2." opens step 2 only when one step has been seen,
  // "TIME log ID" adds a message, and a table row starting with a plain 1 or 2 adds the state of
  // that supply. Whatever comes before the first step is dropped.
  Lines steps;
  for (const std::string& line : output) {
    // Fresh for each line: a line of fewer than three words leaves the rest empty instead of
    // holding words of the line before.
    std::string first;
    std::string second;
    std::string third;
    std::istringstream(line) >> first >> second >> third;
    if (first == std::to_string(steps.size() + 1) + ".") {
      steps.push_back(first);
    } else if (!steps.empty() && second == "log") {
      // Cuts the common prefix off the id. An id shorter than the prefix would make substr() throw
      // std::out_of_range.
      steps.back() += " " + third.substr(std::string_view("HARDWARE_POWER_SUPPLY_").size());
    } else if (!steps.empty() && (first == "1" || first == "2")) {
      // The second column is the state, so a step that shows both supplies ends in two states, in
      // the order of the rows.
      steps.back() += " " + second;
    }
  }
  return steps;
}

// Compares the tour with its expected course step by step. If the tour gains a step, a message or
// a further status table, the list below has to change with it.
TEST_F(HostProgram, PlaysTheTourToTheOutcomesThatItNarrates) {
  const Outcome tour = run("'" KORVANE_TOUR "'");
  EXPECT_EQ(tour.status, 0);
  EXPECT_THAT(tour.errors, IsEmpty());
  EXPECT_THAT(outcomesOfSteps(tour.out),
              ElementsAre("1. ok ok", "2. INPUT_UNDERVOLTAGE_WARNING powerLoss ok", "3. ok ok",
                          "4. FAN_FAILURE_WARNING ok ok", "5. OVERHEAT_WARNING ok ok",
                          "6. OUTPUT_UNDERCURRENT_FAILURE ok failed", "7. ok ok", "8. failed ok",
                          "9. ok ok"));
  EXPECT_THAT(tour.out, Contains(MatchesRegex("2 +ok .* 64 78 +fail fail")));
  // Log messages may be of any length, but other lines have to fit 80 columns. The padding on the
  // left is gone by now and is not counted.
  EXPECT_THAT(tour.out, Each(AnyOf(HasSubstr(" log "), SizeIs(Le(80U)))));
}

// Covers three kinds of row. Supply 1 has readings, supply 2 stopped answering and shows "fail"
// instead of its last values, and supply 3 is added after the last wait, so it has had no time to
// be read and shows dashes. An empty fan list gives "none", and two temperature sensors give two
// entries.
TEST_F(HostProgram, ShowsFreshReadingsInTheStatusTableAndNoStaleOnes) {
  const Outcome outcome = play(R"(supply 1
      supply 2 fans= tempSensors=1,2
      start
      wait 6
      set sim/2/responding false
      wait 12
      supply 3
      status)");
  EXPECT_THAT(
      outcome.out,
      ElementsAre(MatchesRegex("[0-9]+\\.[0-9]{3} log HARDWARE_POWER_SUPPLY_FAILED Power "
                               "supply 2 has failed \\(not accessible over smbus\\)\\."),
                  "Slot  State     In V  In A  In W  Out V  Out A  Out W  Temp C     Fans %",
                  "1  ok       230.0  1.25   270   12.0  20.00    240  30         60",
                  "2  failed    fail  fail     -   fail   fail      -  fail fail  none",
                  "3  unknown      -     -     -      -      -      -  -          -"));
}

TEST_F(HostProgram, ReadsQuotesAndCommentsAndPrintsValuesWithTheirTime) {
  // The quoted "#" and both spaces around it are kept, while the same sign outside quotes ends the
  // line. echo joins its words with one space and prints no time. 0xf005 has exponent -2 and
  // mantissa 5, so it decodes to 5 / 4 = 1.25. The register dump returns nothing and therefore
  // prints no value line.
  const Outcome outcome = play(R"(# Nothing but a comment.

      set fuse/powerOffRequested/main "a  # b"  # Only this is one.
      wait 1.25
      get fuse/powerOffRequested/main
      echo two   words
      new e HalPmbusPowerSupply::EncoderDecoder
      call e/pmbusDecode val=0xf005 encoding=linear11 exponent=0 m=1 b=0 r=0
      supply 1 fans=1,3
      start
      get config/powerSupply/1/fan
      call agent/reactor/powerSupplyDriver/1/doRegisterDump reason="a b"
      stop
      get agent
      start
      get agent)");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.out, ElementsAre("1.250 value fuse/powerOffRequested/main a  # b",
                                       "two words", "1.250 value e/pmbusDecode 1.25",
                                       "1.250 value config/powerSupply/1/fan 1,3",
                                       "1.250 value agent absent", "1.250 value agent present"));
}

// Slot 2 is used so that defaults derived from the slot, such as the names, can be told from fixed
// ones. 22528 is 0x5800, and 2120 is 0x0848.
TEST_F(HostProgram, GivesANewRecordItsDocumentedDefaults) {
  const std::pair<std::string, std::string> defaults[] = {
      {"name", "PowerSupply2"},
      {"deviceOffset", "22528"},
      {"m", "1"},
      {"tempSensor", "1"},
      {"fan/1/maxRpm", "20000"},
      {"fan/1/envConfig/name", "PowerSupply2Fan1"},
      {"fan/1/envConfig/speed", "60"},
      {"tempSensor/1/envConfig/criticalThreshold", "-inf"},
      {"tempSensor/1/envStatus/maxTemperature", "-inf"},
      {"pollInterval", "1"},
      {"slotConfig/defaultPollInterval", "1"},
      {"slotConfig/slot/2/ignoreZeroFanSpeed", "false"},
      {"powerLossMask", "2120"},
      {"powerLossValues", "2120"},
      {"overTempDampeningDuration", "10"},
  };
  std::string script = "supply 2\n";
  Lines expected;
  for (const auto& [path, value] : defaults) {
    // Script and expectation grow together, so the n-th output line answers the n-th entry. The
    // script never waits, hence the time 0.000.
    script += "get config/powerSupply/2/" + path + "\n";
    expected.push_back(("0.000 value config/powerSupply/2/" + path).append(" ").append(value));
  }
  EXPECT_EQ(play(script).out, expected);
}

// Plays the same script with and without a block of bad commands. Each bad command must give one
// error naming its line, and the rest of the output must not differ at all.
TEST_F(HostProgram, RefusesBadInputByItsLineAndChangesNothing) {
  const std::pair<std::string, std::string> refusals[] = {
      {"frobnicate", "there are supply, relay, start"},
      {"set sim/1/READ_VIN", "usage: set PATH VALUE"},
      {"stop now", "usage: stop"},
      {"set sim/1/READ_VIN \"1", "not closed"},
      {"start", "running already"},
      {"wait -1", "cannot wait"},
      {"wait nan", "cannot wait"},
      {"wait 999999999", "cannot wait"},
      {"get nowhere/1", "agent, config, fuse, sim"},
      {"get config/powerSuply", "powerFuseRelay, powerSupply"},
      {"set sim/1/READ_VIN 0x10001", "from 0 to 65535"},
      {"set config/powerSupply/1/slot 2", "read-only"},
      {"set config/powerSupply/1/pollInterval -1", "0 or more"},
      {"del config/powerSupply/2", "absent"},
      {"supply 1 ready=false m=-1", "from 0 to 65535"},
      {"supply 1 ready", "NAME=VALUE"},
      {"supply 2 fans=5", "from 1 to 4"},
      {"relay A 2 main", "never had a supply"},
      {"call agent/reactor/powerSupplyDriverDel", "slot="},
      {"new config Power::SoftwareFuse name=x", "cannot name a new root"},
      {"new x Nothing", "HalPmbusPowerSupply::EncoderDecoder"},
  };
  // Has to stay four lines long, because the line numbers of the expected errors are counted from
  // it.
  const std::string before = "supply 1\nset sim/1/READ_VIN 220\nstart\nwait 6\n";
  // Looks for leftovers: a relay or a simulated supply created by a command that was then refused
  // would be listed here, and the wait gives the agent time to act on a changed record.
  const std::string after = "get config/powerFuseRelay\nget sim\nwait 2\nstatus\n";
  std::string bad;
  std::vector<Matcher<std::string>> messages;
  for (const auto& [command, hint] : refusals) {
    bad += command + "\n";
    const std::string place = "script:" + std::to_string(messages.size() + 5) + ": ";
    messages.push_back(AllOf(StartsWith(place), HasSubstr(hint)));
  }

  // With the bus and every trace level shown, even a single additional transfer would make the two
  // outputs differ.
  const Outcome undisturbed = play(before + after, "--bus --trace 0-9");
  const Outcome disturbed = play(before + bad + after, "--bus --trace 0-9");
  EXPECT_EQ(undisturbed.status, 0);
  // A refused command does not end the script, since later lines still run, but it does make the
  // exit status 1.
  EXPECT_EQ(disturbed.status, 1);
  EXPECT_THAT(disturbed.errors, ElementsAreArray(messages));
  EXPECT_EQ(disturbed.out, undisturbed.out);
}

TEST_F(HostProgram, LeavesNoAgentAfterAFailedStartButKeepsAChangeWhoseHandlerRaised) {
  const Outcome outcome = play(R"(supply 1 fanCommandEncoding=9
      start
      stop
      del config/powerSupply/1
      start
      supply 2 fanCommandEncoding=9
      get config/powerSupply)");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.errors, ElementsAre(MatchesRegex("script:2: .*Invalid encoding 9"),
                                          StartsWith("script:3: no agent is running"),
                                          MatchesRegex("script:6: .*Invalid encoding 9")));
  EXPECT_THAT(outcome.out, ElementsAre("0.000 value config/powerSupply 2"));
}

TEST_F(HostProgram, ShowsTransfersAndTheChosenTraceLevelsOnlyWhenAsked) {
  const std::string script =
      "supply 1 clearFaultsSendByte=true\nset sim/1/failNext 1\nstart\nwait 5.5\n";
  // Without options the script prints nothing, although its first transfer fails.
  EXPECT_THAT(play(script).out, IsEmpty());

  // failNext makes the first write to 0x5810 end in "nack", and the next one goes through. The
  // write to 0x5803 shows no data, as clearFaultsSendByte is set. The wait has to go beyond 5.010
  // for these last transfers to appear.
  const Lines bus = play(script, "--bus").out;
  EXPECT_THAT(bus, Each(HasSubstr(" bus 1 ")));
  EXPECT_THAT(bus, IsSupersetOf({"0.001 bus 1 write 0x5810 nack", "0.001 bus 1 write 0x5810 0x00",
                                 "5.010 bus 1 read 0x588d 0x001e", "5.010 bus 1 write 0x5803"}));

  // "0-1,8" mixes a range and a single level, and selects 0, 1 and 8.
  const Lines trace = play(script, "--trace 0-1,8").out;
  EXPECT_THAT(trace, Each(MatchesRegex("[0-9.]+ trace [018] .*")));
  EXPECT_THAT(trace, IsSupersetOf({"0.000 trace 0 Starting mounts",
                                   "0.001 trace 1 PowerSupply1 handleState(polling)"}));
  EXPECT_THAT(trace, Contains(HasSubstr(" trace 8 ")));
}

TEST_F(HostProgram, ReadsBackTheTraceFileOfTheLatestStartAndRefusesADamagedOne) {
  // The second start comes at 10 s and overwrites the trace of the first. Its readings are
  // therefore the only ones left, at 15.010 and about a second later, both with the 100 W set
  // while no agent ran.
  play("supply 1\nstart\nwait 10\nstop\nset sim/1/READ_POUT 100\nstart\nwait 6.5\n");
  const Outcome whole = run("--read-trace Korvane.spl");
  EXPECT_EQ(whole.status, 0);
  EXPECT_THAT(whole.out, ElementsAre("15.010 PowerSupply1 Pout 100 W",
                                     MatchesRegex("16\\.0.. PowerSupply1 Pout 100 W")));

  // Cuts the file within its data, which has to be reported as an error with status 1 and not
  // taken for a short trace.
  fs::resize_file(directory / "Korvane.spl", 1000);
  const Outcome cut = run("--read-trace Korvane.spl");
  EXPECT_EQ(cut.status, 1);
  EXPECT_THAT(cut.errors, ElementsAre(HasSubstr("cannot read Korvane.spl")));
}

TEST_F(HostProgram, TakesTheScriptFromStandardInputAndThePluginFromAFile) {
  std::ofstream(directory / "input") << "start\nget agent\nstart\n";
  // The link lies in the working directory and is passed without a slash, a form that dlopen()
  // would look up on the library path instead.
  fs::create_symlink(fs::path(KORVANE_HOST).replace_filename("libkorvane.so"), directory / "my.so");
  const Outcome outcome = run("--plugin my.so - <input");
  EXPECT_THAT(outcome.out, ElementsAre("0.000 value agent present"));
  // The script read from standard input is called "-" in messages. Its third line is a second
  // start, which is refused because the agent is running.
  EXPECT_THAT(outcome.errors, ElementsAre(StartsWith("-:3: ")));
}

// Status 1 means that something failed while running, such as a file that cannot be read or
// written, and status 2 that the command line itself makes no sense.
TEST_F(HostProgram, TellsAFailureFromAWrongCommandLineByItsExitStatus) {
  // A real shared library that can be loaded but declares no agent, to tell this case from a file
  // that does not load.
  const fs::path notAPlugin = fs::path(KORVANE_HOST).replace_filename("libkorvane-platform.so");
  // /dev/full refuses each write, so it stands for a full disk. The levels go from 0 to 9, which
  // rules out 10, and a range must not run backwards as 3-1 does.
  const std::tuple<std::string, int, std::string> cases[] = {
      {"missing", 1, "cannot read missing"},
      {".", 1, "cannot read ."},
      {"--plugin missing.so missing", 1, "cannot load the plug-in"},
      {"--plugin '" + notAPlugin.string() + "' -", 1, "declares no Korvane::Agent"},
      {"--read-trace missing", 1, "cannot read missing"},
      {"--help >/dev/full", 1, "cannot write"},
      {"", 2, "no script"},
      {"one two", 2, "more than one script"},
      {"--verbose -", 2, "unknown option --verbose"},
      {"- --trace", 2, "needs a value"},
      {"--trace 10 -", 2, "not a list of levels"},
      {"--trace 0,3-1 -", 2, "not a list of levels"},
      {"--bus --read-trace file", 2, "goes with nothing else"},
  };
  for (const auto& [arguments, status, message] : cases) {
    // Uses run() and not play(), which would add a script name to the command line under test.
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, status) << arguments;
    EXPECT_THAT(outcome.errors, Contains(HasSubstr(message))) << arguments;
  }

  const Outcome help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, Contains(StartsWith("relay NAME SLOT FUSENAME")));
}

}  // namespace
}  // namespace Testing
