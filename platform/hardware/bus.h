// All that the platform needs of the hardware: a bus that carries out one transfer at a time.
#pragma once

#include "platform/vek/ptr.h"

namespace Hardware {

struct OrimOp {
  enum class Opcode : U8 { read, write };

  U64 address;
  /// A `U8` or a `U16`, as `length` says. It belongs to whoever made the operation.
  void* buffer;
  /// Bytes: 2, 1, or 0 for the command code alone.
  U32 length;
  U8 width;
  Opcode opcode;
};

class Bus : public Vek::PtrInterface {
 public:
  /// Seconds for which a request of that many operations holds the bus. Never 0, so that a retry
  /// without delay cannot stop the clock.
  virtual double duration(std::size_t operations) const = 0;

  /// False when the device did not acknowledge.
  virtual bool transfer(const OrimOp& operation) = 0;
};

}  // namespace Hardware
