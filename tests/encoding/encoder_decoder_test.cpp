/*
 * Checks the conversion between numbers and 16-bit PMBus words in five encodings. Input bundles a
 * value with the parameters of its conversion, so that a table row can be handed to encode or
 * decode. The tables cover rounding, limits and signs, and the last two tests cover an unknown
 * encoding and the level 9 trace. The same word stands for different numbers in different
 * encodings, which is why words such as 0xFFFF recur.
 */
#include "encoding/encoder_decoder.h"

#include <cmath>

#include "tests/support/recorder.h"

namespace Testing {
namespace {

using HalPmbusPowerSupply::EncoderDecoder;
using HalPmbusPowerSupply::PmbusEncoding;
using enum PmbusEncoding;
using Conversion = Recorder;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// value is the number for encode and the word for decode. m, b and r hold raw two's complement, so
// 0xFFFF in m and 0xFF in r both mean -1.
struct Input {
  double value;
  PmbusEncoding encoding;
  // Encoding cuts off its fraction. Decoding gets it as a byte, which linear16 reads as five-bit
  // two's complement and linear11 ignores, having the exponent in the word.
  double exponent = 0;
  U16 m = 1;
  U16 b = 0;
  U8 r = 0;

  U16 encode() const { return EncoderDecoder::pmbusEncode(value, encoding, exponent, m, b, r); }
  double decode() const {
    // value must lie between 0 and 65535 here, because converting a double that does not fit U16
    // is undefined.
    return EncoderDecoder::pmbusDecode(static_cast<U16>(value), encoding, static_cast<U8>(exponent),
                                       m, b, r);
  }
};

TEST_F(Conversion, LinearFormatsTruncateAndDirectFormatsRound) {
  // 2.5 with exponent -1 has mantissa 5, and -1 in the upper five bits makes it 0xF805. Exponents
  // are cut toward zero, 7.9 to 7 and -8.5 to -8. Direct formats round halves away from zero, 2.5
  // to 3 and -2.5 to -3.
  const std::pair<Input, U16> cases[] = {
      {{-1, linear11}, 0x07FF},
      {{0.7, linear11}, 0},
      {{-0.7, linear11}, 0},
      {{1023.9, linear11}, 0x03FF},
      {{-1024, linear11}, 0x0400},
      {{2.5, linear11, -1}, 0xF805},
      {{128, linear11, 7.9}, 0x3801},
      {{1, linear11, -8.5}, 0xC100},
      {{-1, linear11UnsignedMantissa}, 0x07FF},
      {{12, linear16, -9}, 0x1800},
      {{-1, linear16}, 0xFFFF},
      {{65535.9, linear16}, 0xFFFF},
      {{-32768.9, linear16}, 0x8000},
      {{2.5, direct}, 3},
      {{-2.5, direct}, 0xFFFD},
      {{0.25, direct, 0, 1, 0, 1}, 3},
      {{100, direct, 0, 0xFFFF, 0xFFEC, 0xFF}, 0xFFF4},  // (-100 - 20) / 10
      {{-0.0, direct16}, 0},
      {{65535, direct16}, 0xFFFF},
  };
  for (const auto& [input, word] : cases) {
    EXPECT_EQ(input.encode(), word) << input.value << " as " << Vek::valueToStrep(input.encoding);
  }
}

TEST_F(Conversion, RefusesWhatAWordCannotHold) {
  // Limits apply after truncation or rounding: linear16 accepts 65535.9 above, but 65535.5 becomes
  // 65536 in direct16 and is refused. 75 with r = 3 becomes 75000. The NaN exponent and the
  // mantissa 1e6 are quoted as -32768, not as passed.
  const std::pair<Input, const char*> cases[] = {
      {{1, linear11, 8}, "pmbusLinear11Encode: Exponent 8 is out of range"},
      {{1, linear11, -9}, "pmbusLinear11Encode: Exponent -9 is out of range"},
      {{1, linear11, nan}, "pmbusLinear11Encode: Exponent -32768 is out of range"},
      {{1024, linear11}, "pmbusLinear11Encode: Mantissa 1024 is out of range"},
      {{-1025, linear11}, "pmbusLinear11Encode: Mantissa -1025 is out of range"},
      {{1e6, linear11}, "pmbusLinear11Encode: Mantissa -32768 is out of range"},
      {{65536, linear16}, "pmbusLinear16Encode: Value 65536.000000 is out of range"},
      {{-32769, linear16}, "pmbusLinear16Encode: Value -32769.000000 is out of range"},
      {{Vek::infinity, linear16}, "pmbusLinear16Encode: Value inf is out of range"},
      {{75, direct, 0, 1, 0, 3}, "pmbusDirectEncode: Value 75.000000 is out of range"},
      {{65535.5, direct16}, "pmbusDirectEncode: Value 65535.500000 is out of range"},
      {{nan, direct16}, "pmbusDirectEncode: Value nan is out of range"},
      {{-0.5, direct16}, "pmbusDirect16Encode: Value -0.500000 cannot be negative"},
  };
  for (const auto& row : cases) {
    EXPECT_THAT([&] { row.first.encode(); }, raises<Vek::RangeException>(row.second));
  }
}

TEST_F(Conversion, Decodes) {
  // Decoding accepts wider exponents than encoding: 0x8001 holds -16 and 0x7801 holds 15, while
  // encoding stops at -8 and 7. In linear16, 0x17 means -9, so 0x1800 gives 6144 / 512 = 12. A
  // direct m of 0 yields infinity and does not raise.
  const std::pair<Input, double> cases[] = {
      {{0x07FF, linear11}, -1},
      {{0xF805, linear11, 0xFF}, 2.5},
      {{0x0400, linear11}, -1024},
      {{0x8001, linear11}, 1.0 / 65536},
      {{0x7801, linear11}, 32768},
      {{0x07FF, linear11UnsignedMantissa}, 1023},
      {{0x1800, linear16, 0x17}, 12},
      {{0xFFFF, linear16, 0x01}, 131070},
      {{0xFFFF, direct}, -1},
      {{0xFFFF, direct16}, 65535},
      {{12, direct, 0, 0xFFFE, 0xFFEC, 0xFF}, -70},  // (120 + 20) / -2
      {{1, direct, 0, 0}, Vek::infinity},
  };
  for (const auto& [input, value] : cases) {
    EXPECT_DOUBLE_EQ(input.decode(), value) << input.value;
  }
  // 0x20 does not fit five bits, and the message quotes it in hexadecimal. The parentheses around
  // the expression keep the macro from splitting it at its commas.
  EXPECT_THAT([] { (Input{1, linear16, 0x20}.decode()); },
              raises<Vek::RangeException>(
                  "pmbusLinear16DecodeExponent: Exponent 20 is not Linear16 encoded"));
}

TEST_F(Conversion, UnknownEncodingRaisesAfterTheFirstTraceLine) {
  const Input input{0xAB, PmbusEncoding{5}};
  traceLevels({9});
  EXPECT_THAT([&] { input.encode(); },
              raises<Vek::InternalException>("EncoderDecoder::pmbusEncode: Invalid encoding 5"));
  EXPECT_THAT(
      [&] { input.decode(); },
      raises<Vek::InternalException>("EncoderDecoder::pmbusDecode: Invalid encoding 5 val ab"));
  // One line for each call shows that the parameters are traced before the encoding is checked.
  EXPECT_THAT(takeTrace(), ElementsAre(StartsWith("Encoding val: 171 encoding: 5"),
                                       StartsWith("Decoding val: 171 encoding: 5")));
}

TEST_F(Conversion, TracesEachStep) {
  traceLevels({9});
  // 20 * -1 / 10 = -2, which is the word 65534. The first trace line shows m and r raw, as 65535
  // and 255, and the step line shows them signed.
  Input{20, direct, 0.5, 0xFFFF, 0, 0xFF}.encode();
  Input{0xF805, linear11}.decode();
  Input{0xFFFE, direct}.decode();
  EXPECT_EQ(takeTrace(), (Lines{
                             "Encoding val: 20 encoding: direct exponent: 0.5 m: 65535 b: 0 r: 255",
                             "=> pmbusDirectEncode: val: 20, m:-1, b:0, r:-1",
                             "Result: 65534",
                             "Decoding val: 63493 encoding: linear11 exponent: 0 m: 1 b: 0 r: 0",
                             "=> pmbusLinear11Decode: man: 5 exp: -1",
                             "Result: 2.5",
                             "Decoding val: 65534 encoding: direct exponent: 0 m: 1 b: 0 r: 0",
                             "=> pmbusDirectDecode: val: -2, m:1, b:0, r:0",
                             "Result: -2",
                         }));
}

}  // namespace
}  // namespace Testing
