#include "encoding/encoder_decoder.h"

#include <cmath>

#include "encoding/module.h"
#include "platform/generic/declare.h"

namespace HalPmbusPowerSupply {
namespace {

using S16 = std::int16_t;
using S32 = std::int32_t;

constexpr int exponentBits = 5;
constexpr int mantissaBits = 11;
constexpr unsigned mantissaMask = 0x07FF;
constexpr unsigned unsignedMantissaMask = 0x03FF;

// Encoding keeps to four of the exponent's five bits.
constexpr int minExponent = -8;
constexpr int maxExponent = 7;
constexpr int minMantissa = -1024;
constexpr int maxMantissa = 1023;

constexpr double minS16 = -32768;
constexpr double maxS16 = 32767;
constexpr double maxU16 = 65535;

/// The low `bits` bits of `field` as a two's complement number.
constexpr int signExtend(unsigned field, int bits) {
  const unsigned sign = 1U << (bits - 1);
  return static_cast<int>(field & (sign - 1)) - static_cast<int>(field & sign);
}

/// For the -16 to 15 that an exponent's field can hold. Exact, and every reading needs one.
constexpr double powerOfTwo(double exponent) {
  return (1U << static_cast<int>(exponent + 16)) / 65536.0;
}

/// What does not fit becomes -32768, which every range test that follows refuses.
S16 truncateToS16(double value) {
  const double whole = std::trunc(value);
  return static_cast<S16>(whole >= minS16 && whole <= maxS16 ? whole : minS16);
}

/// `whole` if a word can carry it, signed or unsigned. Wrapping would send a supply a limit that
/// has nothing to do with `val`.
S32 requireWord(double whole, const char* function, double val) {
  if (!(whole >= minS16 && whole <= maxU16)) {
    throw Vek::RangeException(Vek::format("%s: Value %f is out of range", function, val));
  }
  return static_cast<S32>(whole);
}

struct Coefficients {
  Coefficients(U16 rawM, U16 rawB, U8 rawR)
      : m(signExtend(rawM, 16)), b(signExtend(rawB, 16)), r(signExtend(rawR, 8)) {}

  double decode(double y) const { return (y * exp10(-r) - b) / m; }

  double m;
  double b;
  double r;
};

Vek::TextStream& operator<<(Vek::TextStream& text, const Coefficients& c) {
  return text << ", m:" << c.m << ", b:" << c.b << ", r:" << c.r;
}

U16 pmbusLinear11Encode(S16 e, double val) {
  if (e < minExponent || e > maxExponent) {
    throw Vek::RangeException(Vek::format("pmbusLinear11Encode: Exponent %d is out of range", e));
  }
  const S16 y = truncateToS16(val * powerOfTwo(-e));
  if (y < minMantissa || y > maxMantissa) {
    throw Vek::RangeException(Vek::format("pmbusLinear11Encode: Mantissa %d is out of range", y));
  }
  return static_cast<U16>(static_cast<unsigned>(e) << mantissaBits |
                          (static_cast<unsigned>(y) & mantissaMask));
}

S32 pmbusLinear16Encode(double exponent, double val) {
  return requireWord(std::trunc(val * std::exp2(-exponent)), __func__, val);
}

S32 pmbusDirectEncode(double val, const Coefficients& c) {
  VEK_TRACE(9, "=> pmbusDirectEncode: val: " << val << c);
  return requireWord(std::round((c.m * val + c.b) * exp10(c.r)), __func__, val);
}

S32 pmbusDirect16Encode(double val, const Coefficients& c) {
  if (val < 0.0) {
    throw Vek::RangeException(Vek::format("pmbusDirect16Encode: Value %f cannot be negative", val));
  }
  return pmbusDirectEncode(val, c);
}

U16 encode(double val, PmbusEncoding encoding, double exponent, const Coefficients& c) {
  switch (encoding) {
    case PmbusEncoding::linear11:
    case PmbusEncoding::linear11UnsignedMantissa:
      return pmbusLinear11Encode(truncateToS16(exponent), val);
    case PmbusEncoding::linear16:
      return static_cast<U16>(pmbusLinear16Encode(exponent, val));
    case PmbusEncoding::direct:
      return static_cast<U16>(pmbusDirectEncode(val, c));
    case PmbusEncoding::direct16:
      return static_cast<U16>(pmbusDirect16Encode(val, c));
  }
  throw Vek::InternalException(
      Vek::format("EncoderDecoder::pmbusEncode: Invalid encoding %d", static_cast<int>(encoding)));
}

double linear11Exponent(U16 word) { return signExtend(word >> mantissaBits, exponentBits); }

double pmbusLinear11Decode(U16 word) {
  const double y = signExtend(word, mantissaBits);
  const double n = linear11Exponent(word);
  VEK_TRACE(9, "=> pmbusLinear11Decode: man: " << y << " exp: " << n);
  return y * powerOfTwo(n);
}

double pmbusLinear11UnsignedMantissaDecode(U16 word) {
  const double y = word & unsignedMantissaMask;
  const double n = linear11Exponent(word);
  VEK_TRACE(9, "=> pmbusLinear11Decode: man: " << y << " exp: " << n);
  return y * powerOfTwo(n);
}

double pmbusLinear16DecodeExponent(U8 voutMode) {
  if (!isLinearMode(voutMode)) {
    throw Vek::RangeException(
        Vek::format("pmbusLinear16DecodeExponent: Exponent %x is not Linear16 encoded", voutMode));
  }
  return signExtend(voutMode, exponentBits);
}

double pmbusDirectDecode(U16 word, const Coefficients& c) {
  const int y = signExtend(word, 16);
  VEK_TRACE(9, "=> pmbusDirectDecode: val: " << y << c);
  return c.decode(y);
}

double pmbusDirect16Decode(U16 word, const Coefficients& c) {
  VEK_TRACE(9, "=> pmbusDirect16Decode: val: " << word << c);
  return c.decode(word);
}

double decode(U16 word, PmbusEncoding encoding, U8 exponent, const Coefficients& c) {
  switch (encoding) {
    case PmbusEncoding::linear11:
      return pmbusLinear11Decode(word);
    case PmbusEncoding::linear11UnsignedMantissa:
      return pmbusLinear11UnsignedMantissaDecode(word);
    case PmbusEncoding::linear16:
      return word * powerOfTwo(pmbusLinear16DecodeExponent(exponent));
    case PmbusEncoding::direct:
      return pmbusDirectDecode(word, c);
    case PmbusEncoding::direct16:
      return pmbusDirect16Decode(word, c);
  }
  throw Vek::InternalException(Vek::format(
      "EncoderDecoder::pmbusDecode: Invalid encoding %d val %x", static_cast<int>(encoding), word));
}

const std::vector<Vek::Name> conversionParameters{"val", "encoding", "exponent", "m", "b", "r"};

const auto declared =
    Vek::Declare<EncoderDecoder>("HalPmbusPowerSupply::EncoderDecoder")
        .factory(&encoderDecoderFactory, {})
        .staticAction("pmbusEncode", &EncoderDecoder::pmbusEncode, conversionParameters)
        .staticAction("pmbusDecode", &EncoderDecoder::pmbusDecode, conversionParameters);

}  // namespace

U16 EncoderDecoder::pmbusEncode(const double& val, PmbusEncoding encoding, const double& exponent,
                                U16 m, U16 b, U8 r) {
  VEK_TRACE(9, "Encoding val: " << val << " encoding: " << encoding << " exponent: " << exponent
                                << " m: " << m << " b: " << b << " r: " << r);
  const U16 word = encode(val, encoding, exponent, {m, b, r});
  VEK_TRACE(9, "Result: " << word);
  return word;
}

double EncoderDecoder::pmbusDecode(U16 val, PmbusEncoding encoding, U8 exponent, U16 m, U16 b,
                                   U8 r) {
  VEK_TRACE(9, "Decoding val: " << val << " encoding: " << encoding << " exponent: " << exponent
                                << " m: " << m << " b: " << b << " r: " << r);
  const double value = decode(val, encoding, exponent, {m, b, r});
  VEK_TRACE(9, "Result: " << value);
  return value;
}

Vek::Ptr<EncoderDecoder> encoderDecoderFactory() { return Vek::make<EncoderDecoder>(); }

}  // namespace HalPmbusPowerSupply
