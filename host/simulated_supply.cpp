// The command codes and LINEAR11 are written out here on purpose. A supply that shared them with
// the agent would agree with the agent's mistakes.
#include "host/simulated_supply.h"

#include <algorithm>
#include <cmath>

#include "platform/generic/declare.h"

namespace Host {
namespace {

constexpr U8 operation = 0x01;
constexpr U8 statusWord = 0x79;
constexpr U8 readVout = 0x8B;
constexpr U8 readIout = 0x8C;
constexpr U8 readPout = 0x96;
constexpr U8 fanCommand[] = {0x3B, 0x3C, 0x3E, 0x3F};
constexpr U8 readFanSpeed[] = {0x90, 0x91, 0x92, 0x93};

// `word` compares this with the whole OPERATION register, so another value that has the bit set,
// such as 0xC0, does not switch the output off.
constexpr U16 softOff = 0x40;
constexpr U16 offAndPowerNotGood = 0x0840;

struct NamedRegister {
  const char* name;
  U8 code;
  U8 bytes;
  U16 atFirst = 0;
};

// The codes index `registers_`, and `bytes` picks the width of a write by name. READ_VOUT is not
// LINEAR11: its exponent comes from VOUT_MODE, where 0x17 is -9 in five-bit two's complement, so
// 0x1800 is 6144 / 512 = 12 V. A change to either entry changes the voltage that is read.
constexpr NamedRegister namedRegisters[] = {
    {"PAGE", 0x00, 1},
    {"OPERATION", operation, 1, 0x80},
    {"ON_OFF_CONFIG", 0x02, 1},
    {"CLEAR_FAULTS", 0x03, 1},
    {"WRITE_PROTECT", 0x10, 1, 0x80},
    {"VOUT_MODE", 0x20, 1, 0x17},
    {"FAN_COMMAND_1", fanCommand[0], 2},
    {"FAN_COMMAND_2", fanCommand[1], 2},
    {"FAN_COMMAND_3", fanCommand[2], 2},
    {"FAN_COMMAND_4", fanCommand[3], 2},
    {"OT_FAULT_LIMIT", 0x4F, 2},
    {"OT_WARN_LIMIT", 0x51, 2},
    {"STATUS_WORD", statusWord, 2},
    {"STATUS_VOUT", 0x7A, 1},
    {"STATUS_IOUT", 0x7B, 1},
    {"STATUS_INPUT", 0x7C, 1},
    {"STATUS_TEMPERATURE", 0x7D, 1},
    {"STATUS_CML", 0x7E, 1},
    {"STATUS_OTHER", 0x7F, 1},
    {"STATUS_MFR_SPECIFIC", 0x80, 1},
    {"STATUS_FANS_1_2", 0x81, 1},
    {"STATUS_FANS_3_4", 0x82, 1},
    {"READ_VIN", 0x88, 2, 0x00E6},            // 230 V
    {"READ_IIN", 0x89, 2, 0xF005},            // 1.25 A
    {"READ_VOUT", readVout, 2, 0x1800},       // 12 V
    {"READ_IOUT", readIout, 2, 0x0014},       // 20 A
    {"READ_TEMPERATURE_1", 0x8D, 2, 0x001E},  // 30 degrees
    {"READ_TEMPERATURE_2", 0x8E, 2, 0x001E},
    {"READ_TEMPERATURE_3", 0x8F, 2, 0x001E},
    {"READ_FAN_SPEED_1", readFanSpeed[0], 2, 0x22EE},  // 12000 rpm
    {"READ_FAN_SPEED_2", readFanSpeed[1], 2, 0x22EE},
    {"READ_FAN_SPEED_3", readFanSpeed[2], 2, 0x22EE},
    {"READ_FAN_SPEED_4", readFanSpeed[3], 2, 0x22EE},
    {"READ_POUT", readPout, 2, 0x00F0},  // 240 W
    {"READ_PIN", 0x97, 2, 0x010E},       // 270 W
};

// The low 11 bits are a signed mantissa and the top five a signed exponent. Subtracting bit 10
// extends the mantissa's sign, and the signed cast makes the shift extend the exponent's. 0xF005
// has mantissa 5 and exponent -2, which is 1.25.
double fromLinear11(U16 word) {
  const int mantissa = (word & 0x03FF) - (word & 0x0400);
  const int exponent = static_cast<std::int16_t>(word) >> 11;
  return std::ldexp(mantissa, exponent);
}

/// With the smallest exponent from 0 up that fits; truncated and saturating.
U16 toLinear11(double value) {
  constexpr int maxExponent = 15;
  int exponent = 0;
  // 12000 is halved four times to 750, which gives 4 << 11 | 0x2EE = 0x22EE. The exponent starts
  // at 0, so fractions are lost: 2.5 becomes 2.
  for (; exponent < maxExponent && (value >= 1024 || value <= -1025); ++exponent) {
    value /= 2;
  }
  const int mantissa = static_cast<int>(std::clamp(value, -1024.0, 1023.0));
  return static_cast<U16>(exponent << 11 | (mantissa & 0x07FF));
}

// A write by name goes to `wordIs`, not `doWrite`, so setting FAN_COMMAND_1 this way moves no fan.
// A read goes through `word` and so shows what the bus would see, including the effect of
// OPERATION.
template <class Raw>
void declareRegister(Vek::Declare<SimulatedSupply>& type, const char* name, U8 code) {
  type.attribute(
      name, [code](const SimulatedSupply& supply) { return supply.word(code); },
      [code](SimulatedSupply& supply, Raw value) { supply.wordIs(code, value); });
}

const auto declared = [] {
  Vek::Declare<SimulatedSupply> type("Host::SimulatedSupply");
  for (const NamedRegister& named : namedRegisters) {
    (named.bytes == 1 ? declareRegister<U8> : declareRegister<U16>)(type, named.name, named.code);
  }
  return type.field("responding", &SimulatedSupply::responding)
      .field("failNext", &SimulatedSupply::failNext)
      .attribute("fanGain", &SimulatedSupply::fanGain, &SimulatedSupply::fanGainIs);
}();

}  // namespace

SimulatedSupply::SimulatedSupply(const Hardware::PowerSupply::Device& record)
    : Entity(record.name()) {
  // Codes that the table does not name keep the zero they were initialised with.
  for (const NamedRegister& named : namedRegisters) {
    registers_[named.code] = named.atFirst;
  }
  for (const auto& fan : record.fanIterator()) {
    fans_.emplace_back(&fan);
  }
}

// Switching off masks the readings without changing what is stored, so they return once OPERATION
// holds another value. While off, a stored STATUS_WORD of 0 reads as 0x0840; faults already set
// there stay visible.
U16 SimulatedSupply::word(U8 code) const {
  if (registers_[operation] != softOff) {
    return registers_[code];
  }
  if (code == readVout || code == readIout || code == readPout) {
    return 0;
  }
  return code == statusWord ? static_cast<U16>(registers_[code] | offAndPowerNotGood)
                            : registers_[code];
}

bool SimulatedSupply::acknowledge() {
  // Pending failures come before `responding`: with `failNext` at 2, two calls return false and
  // the third returns `responding`.
  if (failNext == 0) {
    return responding;
  }
  --failNext;
  return false;
}

void SimulatedSupply::doWrite(U8 code, U16 value) {
  registers_[code] = value;
  for (const auto& fan : fans_) {
    // Fan ids count from 1 and must not exceed 4, the length of the command and speed tables.
    const int index = fan->id().value() - 1;
    if (code == fanCommand[index]) {
      // The command is a percentage. With a maximum of 24000 rpm and a gain of 1, 0x0032 is 50
      // percent, so the speed register becomes 12000 rpm, 0x22EE. The speed is computed at the
      // write, so a later change of gain shows only after the next command.
      const double commanded = fromLinear11(value) * fan->maxRpm() / 100;
      registers_[readFanSpeed[index]] = toLinear11(commanded * fanGain_);
    }
  }
}

void SimulatedSupply::fanGainIs(double gain) {
  // The finite test also catches NaN, which `gain < 0` would let through. A refused value leaves
  // the old gain in place.
  if (!std::isfinite(gain) || gain < 0) {
    throw Vek::RangeException("a fan gain is finite and not negative, unlike " +
                              Vek::valueToStrep(gain));
  }
  fanGain_ = gain;
}

}  // namespace Host
