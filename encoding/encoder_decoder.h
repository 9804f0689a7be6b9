// Conversion between PMBus words and engineering values.
//
// `m`, `b` and `r` are the DIRECT coefficients as a record stores them: unsigned, and taken as
// two's complement. A value that the format cannot hold raises `Vek::RangeException`, an unknown
// encoding `Vek::InternalException`. Decoding DIRECT with m = 0 gives infinity or not-a-number.
#pragma once

#include "platform/hardware/pmbus_encoding.h"
#include "platform/vek/reactor.h"

namespace HalPmbusPowerSupply {

using Hardware::PowerSupply::Pmbus::PmbusEncoding;

/// The conversions are static; an instance exists only to offer them to the generic interface.
class EncoderDecoder final : public Vek::Entity {
 public:
  using NotifieeConst = Vek::ReactorOn<EncoderDecoder>;
  using Notifiee = Vek::Writing<NotifieeConst>;

  EncoderDecoder() : Entity("") {}

  /// The linear formats use `exponent` and truncate; the direct formats round to nearest.
  static U16 pmbusEncode(const double& val, PmbusEncoding encoding, const double& exponent, U16 m,
                         U16 b, U8 r);

  /// Only LINEAR16 uses `exponent`, which is a VOUT_MODE byte.
  static double pmbusDecode(U16 val, PmbusEncoding encoding, U8 exponent, U16 m, U16 b, U8 r);
};

Vek::Ptr<EncoderDecoder> encoderDecoderFactory();

/// Whether a VOUT_MODE byte selects LINEAR16, and so holds the exponent in its low five bits.
constexpr bool isLinearMode(U8 voutMode) { return (voutMode & 0xE0) == 0; }

}  // namespace HalPmbusPowerSupply
