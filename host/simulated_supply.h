// A PMBus power supply as a file of raw registers. What is put into a register is a standing
// condition: CLEAR_FAULTS does not clear it. Only the fans and OPERATION have behaviour.
#pragma once

#include <array>
#include <vector>

#include "platform/hardware/device.h"

namespace Host {

class SimulatedSupply final : public Vek::Entity {
 public:
  /// Takes its name and its fans from `record`, which it may outlive.
  explicit SimulatedSupply(const Hardware::PowerSupply::Device& record);

  /// What the register with this command code reads as.
  U16 word(U8 code) const;
  void wordIs(U8 code, U16 value) { registers_[code] = value; }

  /// Whether the supply answers the next transfer, which uses up one of `failNext`.
  bool acknowledge();

  /// A write that came over the bus, which a fan obeys.
  void doWrite(U8 code, U16 value);

  /// The share of its commanded speed that a fan reaches; finite and not negative.
  double fanGain() const { return fanGain_; }
  void fanGainIs(double gain);

  bool responding = true;
  U32 failNext = 0;

 private:
  std::array<U16, 256> registers_{};
  std::vector<Vek::Ptr<const Hardware::PowerSupply::Fan>> fans_;
  double fanGain_ = 1;
};

}  // namespace Host
