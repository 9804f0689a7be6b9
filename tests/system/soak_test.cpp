// The whole agent through long, seeded runs of mishaps and misuse. The sanitizers watch for crashes
// and leaks; the tests themselves check that the agent still does its job.
#include <random>
#include <regex>
#include <sstream>

#include "host/interpreter.h"
#include "tests/support/recorder.h"

namespace Testing {
namespace {

constexpr unsigned slots = 3;

// In these texts, '@' stands for a slot and '%' for a fan or sensor id. A word that begins with '?'
// is replaced by one from the list of that name.
const std::map<std::string, Lines> choices{
    {"?register",
     {"STATUS_WORD", "STATUS_WORD", "STATUS_VOUT", "STATUS_IOUT", "STATUS_INPUT", "STATUS_CML",
      "STATUS_TEMPERATURE", "STATUS_FANS_1_2", "STATUS_FANS_3_4", "STATUS_MFR_SPECIFIC",
      "VOUT_MODE", "READ_VIN", "READ_IOUT", "READ_TEMPERATURE_1", "READ_FAN_SPEED_%"}},
    {"?setting",
     {"fans=1,2,3,4",
      "fans=1,3",
      "fans=",
      "tempSensors=1,2,4",
      "tempSensors=",
      "ready=false",
      "outputCurrentFailureDetection=true",
      "outputCurrentFailureDetection=true",
      "checkRegisterValidity=true validRegisterValues/STATUS_WORD=0",
      "voltageFaultFilter=true",
      "tempSensor/1/envConfig/criticalThreshold=70 tempSensor/1/envConfig/warningThreshold=55",
      "tempSensor/1/envConfig/criticalThreshold=nan",
      "fanCommandEncoding=9",
      "fanSpeedEncoding=9",
      "inputPowerEncoding=9",
      "tempSensorEncoding=direct m=0",
      "fan/1/maxRpm=0",
      "orimDesc=\"\"",
      "slotConfig/defaultPollInterval=0",
      "overTempDampeningDuration=0"}},
    {"?failures", {"1", "10", "11", "11", "12", "30"}},
    {"?bool", {"true", "true", "false"}},
    {"?pause", {"0", "0.0003", "0.001", "0.005", "0.3", "1", "1", "6"}},
    {"?relay", {"A", "B"}},
    {"?fuse", {"left", "right"}},
    {"?scalar",
     {"0", "1", "2", "3", "%", "true", "false", "255", "65535", "-1", "0.5", "1e300", "nan", "inf",
      "-inf", "left", "A", "polling", "\"\""}},
};

const Lines mishaps{
    "supply @ ?setting ?setting",
    "supply @",
    "del config/powerSupply/@",
    "set config/powerSupply/@/ready ?bool",
    "del config/powerSupply/@/fan/%",
    "set sim/@/responding ?bool",
    "set sim/@/failNext ?byte",
    "set sim/@/fanGain ?scalar",
    "set sim/@/ ?register ?byte",
    "set sim/@/ ?register ?word",
    "set sim/@/STATUS_WORD 0",
    "relay ?relay @ ?fuse",
    "del config/powerFuseRelay/ ?relay",
    "set fuse/powerOffRequested/ ?fuse ?scalar",
    "del fuse/powerOffRequested/ ?fuse",
    "wait ?pause",
    "wait ?pause",
    "wait ?pause",
    "wait ?pause",
    "start",
    "status",
};

const std::string reconfigure =
    "set config/powerSupply/$/ready false;set config/powerSupply/$/ready true;";
const std::string threshold = "set config/powerSupply/$/tempSensor/1/envConfig/criticalThreshold ";
// It raises because there is no warning threshold.
const std::string raisingPass = threshold + "80;" + reconfigure + threshold + "-inf";

std::string lendToRelay(const std::string& request) {
  const std::string set = "set agent/reactor/vekPowerFuseRelay/A/request ";
  return set + "agent/reactor/powerSupplyDriver/$/" + request + ";" + set + "\"\"";
}

// Polls lie close together, so that chance finds the moments at which a request is under way.
const std::string swap = "supply $ fans=1,2 pollInterval=0.03 slotConfig/defaultPollInterval=0.03";

/// After none of these may a supply stay `ok` unwatched. Each is a few lines about one slot, '$'.
const Lines episodes{
    swap,
    reconfigure,
    "set sim/$/failNext ?failures",
    "set sim/$/failNext ?failures;" + reconfigure,
    "set sim/$/responding false;wait ?pause;set sim/$/responding true",
    raisingPass,
    reconfigure + raisingPass,
    lendToRelay("statusPollRequest"),
    reconfigure + lendToRelay("initializeRequest"),
    "relay ?relay $ ?fuse",
    "set fuse/powerOffRequested/ ?fuse now;wait ?pause;del fuse/powerOffRequested/ ?fuse",
    "wait ?pause",
    "wait ?pause",
};

struct Target {
  std::string path;
  std::string type;
};

const std::string driverPath = "agent/reactor/powerSupplyDriver/@";
const std::string fanPath = driverPath + "/vekFanConfigReactor/%";

/// Objects whose every attribute and action is tried, as the generic interface lists them.
const std::vector<Target> targets{
    {driverPath, "Korvane::Driver"},
    {driverPath, "Korvane::Driver"},
    {"stray", "Korvane::Driver"},
    {fanPath, "Korvane::Driver::VekFanConfigReactor"},
    {fanPath + "/speedController", "Korvane::SpeedController"},
    {"agent", "Korvane::Agent"},
    {"agent/reactor", "Korvane::ConfigReactor"},
    {"agent/reactor/vekPowerFuseRelay/A", "Korvane::ConfigReactor::VekPowerFuseRelay"},
    {"config/powerSupply/@", "Hardware::PowerSupply::Pmbus::PmbusDevice"},
    {"config/powerSupply/@/powerSupplyEnvStatus", "Environment::Power::SupplyStatus"},
    {"config/powerSupply/@/fan/%", "Hardware::PowerSupply::Fan"},
    {"config/powerFuseRelay/A", "Hardware::PowerSupply::Pmbus::PowerFuseRelay"},
};

/// Objects that fit an attribute or parameter whose name holds the key, so that many calls get
/// past the type check.
const std::vector<std::pair<std::regex, Lines>> objects{
    {std::regex("[rR]equest$"),
     {driverPath + "/initializeRequest", driverPath + "/statusPollRequest",
      fanPath + "/fanPollAndConfigRequest", "agent/reactor/vekPowerFuseRelay/A/request",
      "stray/statusPollRequest"}},
    {std::regex("[cC]lock$"), {driverPath + "/clock", "otherClock"}},
    {std::regex("Activity$"), {"later"}},
    {std::regex("^(pmbusC|c)onfig$"), {"config", "config", "otherConfig"}},
    {std::regex("^fuse$"), {"fuse", "otherFuse"}},
    {std::regex("^notifier|DeviceInput"),
     {"config/powerSupply/@", "config", "config/powerFuseRelay/B"}},
    {std::regex("[eE]nvConfig$|^fanConfigReactor$"), {"config/powerSupply/@/fan/%/envConfig"}},
    {std::regex("^relay$"), {"config/powerFuseRelay/A"}},
    {std::regex("^orimDesc$"), {"config/powerSupply/@/orimDesc"}},
};

class Soak : public Test {
 protected:
  Soak() {
    setenv("SPOORLOG_DISABLE", "1", 1);
    play("new later Vek::ActivityConfig name=later");
    play("new otherClock Vek::Clock name=other");
    play("new otherConfig Hardware::PowerSupply::Pmbus::Config name=other");
    play("new otherFuse Power::SoftwareFuse name=other");
    play("start");
  }

  void step() {
    const unsigned roll = below(100);
    if (roll == 0) {
      play("stop");
    } else if (roll == 1) {
      // A second driver that may share its record and requests with the agent's own.
      play("new stray Korvane::Driver" +
           argumentsFor({"vekFwkActivity", "notifier", "pmbusConfig", "clock", "initializeRequest",
                         "statusPollRequest"}));
    } else if (roll < 6) {
      scrambleRegisters();
    } else {
      play(roll < 40 ? misuse(pick(targets)) : pick(mishaps));
    }
  }

  /// Takes out the records and relays, which may be broken, and undoes what stops the agent from
  /// following the configuration. A running agent is not restarted: what the run left in it stays.
  void expectHealthySuppliesToComeUp() {
    play("wait 1");
    for (unsigned slot = 1; slot <= slots; ++slot) {
      play("del config/powerSupply/" + std::to_string(slot));
    }
    for (const char* const line :
         {"del config/powerFuseRelay/A", "del config/powerFuseRelay/B", "start",
          "call agent/reactorIs config=config fuse=fuse",
          "call agent/reactor/vekDoZombieReactors on=false",
          "call agent/reactor/hasNotificationActiveIs on=true", "wait 1"}) {
      play(line);
    }
    for (unsigned slot = 1; slot <= slots; ++slot) {
      const std::string number = std::to_string(slot);
      play("supply " + number);
      play("wait 6");
      const std::string path = "config/powerSupply/" + number + "/powerSupplyEnvStatus/state";
      EXPECT_THAT(play("get " + path), EndsWith(path + " ok\n"));
    }
  }

  void playEpisode() {
    std::string episode = pick(episodes);
    std::ranges::replace(episode, '$', expand("@").front());
    for (const std::string_view line : Vek::split(episode, ';')) {
      play(std::string(line));
    }
  }

  /// Takes the supply as it stands. Tells whether it was published `ok`, and so was put to the
  /// test.
  bool expectWatchedIfOk(unsigned slot) {
    const std::string sim = "sim/" + std::to_string(slot) + "/";
    const std::string getState =
        "get config/powerSupply/" + std::to_string(slot) + "/powerSupplyEnvStatus/state";
    if (!play(getState).ends_with(" ok\n")) {
      return false;
    }
    for (const char* const setting :
         {"failNext 0", "FAN_COMMAND_1 0", "FAN_COMMAND_2 0", "STATUS_WORD 0x0848"}) {
      play("set " + sim + setting);
    }
    play("wait 5.5");  // Long enough for an initialisation and the first poll after it.
    EXPECT_THAT(play(getState), EndsWith(" powerLoss\n"));
    EXPECT_THAT(play("get " + sim + "FAN_COMMAND_1"), EndsWith(" 60\n"));
    EXPECT_THAT(play("get " + sim + "FAN_COMMAND_2"), EndsWith(" 60\n"));
    play("set " + sim + "STATUS_WORD 0");
    play("wait 0.1");
    return true;
  }

  std::set<std::string> messagesSeen;

 private:
  unsigned below(std::size_t bound) { return static_cast<unsigned>(random_() % bound); }

  template <class T>
  const T& pick(const std::vector<T>& options) {
    return options[below(options.size())];
  }

  void scrambleRegisters() {
    const std::string supply = expand("sim/@/");
    play("set " + supply + "STATUS_WORD ?word");
    for (int count = 0; count < 10; ++count) {
      play("set " + supply + " ?register ?byte");
    }
  }

  std::string valueFor(const std::string& name) {
    for (const auto& [pattern, paths] : objects) {
      if (std::regex_search(name, pattern)) {
        return below(4) == 0 ? "\"\"" : pick(paths);
      }
    }
    return pick(choices.at("?scalar"));
  }

  std::string argumentsFor(const Lines& parameters) {
    std::string text;
    for (const std::string& parameter : parameters) {
      text.append(" ").append(parameter).append("=").append(valueFor(parameter));
    }
    return text;
  }

  std::string misuse(const Target& target) {
    const Vek::Member& member = pick(Vek::Type::named(target.type).members());
    const std::string path = target.path + "/" + member.name + (member.keys ? "/%" : "");
    if (!member.forms.empty()) {
      return "call " + path + argumentsFor(pick(member.forms).parameters);
    }
    if (below(4) == 0) {
      return (member.del ? "del " : "get ") + path;
    }
    return "set " + path + " " + valueFor(member.name);
  }

  std::string expand(const std::string& word) {
    if (word == "?byte" || word == "?word") {
      return std::to_string(below(word == "?byte" ? 0x100 : 0x10000));
    }
    std::string text = word.starts_with('?') ? pick(choices.at(word)) : word;
    for (char& character : text) {
      if (character == '@' || character == '%') {
        character = static_cast<char>('1' + below(character == '@' ? slots : 2 + 2 * below(2)));
      }
    }
    return text;
  }

  /// Plays one line and gives what it printed.
  std::string play(const std::string& pattern) {
    std::string line;
    for (const std::string_view word : Vek::split(pattern, ' ')) {
      line.append(line.ends_with('/') ? "" : " ").append(expand(std::string(word)));
    }
    output_.str("");
    host_.play(line);
    std::string printed = output_.str();
    if (const std::size_t at = printed.find("HARDWARE_"); at != std::string::npos) {
      messagesSeen.insert(printed.substr(at, printed.find(' ', at) - at));
    }
    return printed;
  }

  std::mt19937 random_{20261226};
  std::ostringstream output_;
  std::ostream refusals_{nullptr};
  // The register dump is on, because it decodes readings that nothing else looks at.
  Host::Interpreter host_{{"soak", Vek::TraceLevels().set(2)}, output_, refusals_};
};

TEST_F(Soak, TheAgentOutlastsMishapsAndMisuse) {
  for (int round = 0; round < 100; ++round) {
    for (int count = 0; count < 400; ++count) {
      step();
    }
    expectHealthySuppliesToComeUp();
  }
  // A run whose lines were all refused would prove nothing.
  EXPECT_THAT(messagesSeen, AllOf(Contains("HARDWARE_POWER_SUPPLY_FAILED"), SizeIs(Ge(5))));
}

TEST_F(Soak, ASupplyThatIsPublishedOkIsWatched) {
  int checks = 0;
  for (unsigned round = 0; round < 400 && !HasFailure(); ++round) {
    for (int count = 0; count < 8; ++count) {
      playEpisode();
    }
    checks += expectWatchedIfOk(1 + round % slots) ? 1 : 0;
  }
  EXPECT_GE(checks, 100);
}

}  // namespace
}  // namespace Testing
