/*
 * Checks how readings become decisions: how long a warning or fault bit must stay set, which
 * temperatures count, and what duty cycle a fan gets. The dampener is polled at set times on the
 * event loop's clock. `FanLoop` closes a control loop: the controller's duty sets a simulated
 * speed, which is its next reading. `expectToSettle` runs that loop until the duty should stay
 * put, and can be repeated on the same fan after a change of target or gain.
 */
#include <cmath>

#include "platform/hardware/pmbus_device.h"
#include "platform/thermal/dampener.h"
#include "platform/thermal/speed_controller.h"
#include "platform/thermal/temperature_wrapper.h"
#include "tests/support/recorder.h"

namespace Testing {
namespace {

using Hardware::PowerSupply::TempSensorId;
using Hardware::PowerSupply::Pmbus::PmbusDevice;
using Hardware::TempUtils::WarningFaultDampener;
using Units::Celsius;
using Units::Rpm;
using Vek::make;
using Answer = WarningFaultDampener::Answer;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

struct Dampening : Recorder {
  Dampening() {
    dampener->warnDampeningIs(true);
    dampener->faultDampeningIs(true);
  }

  Vek::Ptr<WarningFaultDampener> dampener = make<WarningFaultDampener>("dampener");
};

TEST_F(Dampening, EachBitIsTimedFromWhenItWasFirstSeenSet) {
  const struct {
    double time;
    bool warning;
    bool fault;
    Answer answer;
  } polls[] = {
      {20, true, false, Answer::warnPending},    {25, true, true, Answer::faultPending},
      {29.5, true, false, Answer::warnPending},  {30, true, false, Answer::warnActive},
      {31, true, true, Answer::faultPending},  // Afresh, and ahead of the active warning.
      {40.5, false, true, Answer::faultPending}, {41, true, true, Answer::faultActive},
      {42, true, false, Answer::warnPending},  // It was clear behind the fault,
      {51, true, false, Answer::warnActive},   // and was timed behind it too.
      {52, false, false, Answer::none},          {70, true, false, Answer::warnPending},
  };
  // A bit becomes active at exactly 10 s: the warning seen at 20 is pending at 29.5 and active at
  // 30. The fault seen at 25 is clear at 29.5, so its return at 31 counts until 41, not 35.
  dampener->dampeningDurationIs(10);
  for (const auto& poll : polls) {
    wait(poll.time - Vek::now());
    EXPECT_EQ(dampener->dampenWithWarnFaultStatus(poll.warning, poll.fault), poll.answer)
        << "at " << poll.time;
  }
}

TEST_F(Dampening, WithoutADurationABitIsActiveAtOnce) {
  EXPECT_EQ(dampener->dampenWithWarnFaultStatus(true, false), Answer::warnActive);
  EXPECT_EQ(dampener->dampenWithWarnFaultStatus(false, true), Answer::faultActive);
}

TEST(TemperatureReadings, ArePlausibleFromMinus55To150Degrees) {
  for (const double degrees : {-55.0, 0.0, 150.0}) {
    EXPECT_TRUE(Caldrith::TemperatureWrapper(Celsius(degrees)).valid()) << degrees;
  }
  // The limits themselves are valid, a hundredth beyond them is not. Not-a-number needs its own
  // case, since every ordered comparison with it is false.
  for (const double degrees : {-55.01, 150.01, Vek::infinity, notANumber}) {
    EXPECT_FALSE(Caldrith::TemperatureWrapper(Celsius(degrees)).valid()) << degrees;
  }
}

TEST(TemperatureReadings, TheHottestSensorIsTheLowestIdAmongEquals) {
  const auto device = make<PmbusDevice>("supply", 1U);
  const auto hottestAfterAdding = [&](int id, double degrees) {
    device->newTempSensor(TempSensorId(id))->envStatus()->temperatureIs(Celsius(degrees));
    return device->hottestTempSensorId().value();
  };
  // Below zero, too, the higher reading wins: -5 beats -20. Sensor 3 ties with 4 and has the lower
  // id; sensor 1 has the lowest id but is cooler at -6.
  EXPECT_EQ(hottestAfterAdding(2, -20), 2);
  EXPECT_EQ(hottestAfterAdding(4, -5), 4);
  EXPECT_EQ(hottestAfterAdding(3, -5), 3);
  EXPECT_EQ(hottestAfterAdding(1, -6), 3);
}

TEST(DeviceCounters, StopAt255) {
  using D = PmbusDevice;
  const std::pair<void (D::*)(U8), U8 (D::*)() const> counters[] = {
      {&D::consecutiveCmlFaultsInc, &D::consecutiveCmlFaults},
      {&D::consecutiveVoutFaultsInc, &D::consecutiveVoutFaults},
      {&D::consecutiveVinFaultsInc, &D::consecutiveVinFaults},
      {&D::consecutiveFanWarningsInc, &D::consecutiveFanWarnings},
      {&D::outputCurrentSignaledFailureCountInc, &D::outputCurrentSignaledFailureCount},
  };
  const auto device = make<D>("supply", 1U);
  for (const auto& [increase, count] : counters) {
    (*device.*increase)(254);
    EXPECT_EQ((*device.*count)(), 254);
    (*device.*increase)(3);
    // 254 + 3 would wrap to 1 in eight bits.
    EXPECT_EQ((*device.*count)(), 255);
  }
}

/// A controller, set up as for a power supply, and a fan that reaches `gain` times its command.
struct FanLoop {
  explicit FanLoop(int target, double fanGain = 1, double maxRpm = 20000)
      : gain(fanGain), controller(make<FanDriver::RpmSpeedControllerBase>("fan", Rpm(maxRpm))) {
    controller->pIs(0.7);
    controller->compensationLimitIs(12);
    controller->doSetTargetFanSpeed(static_cast<U8>(target));
  }

  /// The duty cycles commanded. As on the bus, a cycle reads the speed before it writes its
  /// command.
  std::vector<int> run(int cycles) {
    std::vector<int> duties;
    for (int cycle = 0; cycle < cycles; ++cycle) {
      // Taken before this cycle's reading, so a correction reaches the fan one cycle later.
      duties.push_back(controller->pwmPercent());
      controller->handleRpm(Rpm(std::trunc(speed * controller->maxRpm().value() / 100)));
      speed = duties.back() * gain;
    }
    return duties;
  }

  double gain;
  double speed = 60;  // Percent.
  Vek::Ptr<FanDriver::RpmSpeedControllerBase> controller;
};

void expectToSettle(FanLoop& fan, int target) {
  SCOPED_TRACE(Vek::format("gain %g, target %d", fan.gain, target));
  const int settled = fan.run(20).back();
  EXPECT_NEAR(fan.speed, target, 2);
  // The duty must hold one value for 30 more cycles, so a swing of even one point fails.
  EXPECT_THAT(fan.run(30), Each(settled));
  EXPECT_TRUE(fan.controller->speedStable());
}

TEST(FanController, ASlowOrFastFanSettlesOnEveryReachableTargetWithoutHunting) {
  // At gain 0.9 a full duty reaches only 90, hence the highest target. That target needs a
  // correction of +10, and target 100 at gain 1.1 one of about -9, both within the limit of 12.
  for (const auto& [gain, highest] : {std::pair(0.9, 90), std::pair(1.1, 100)}) {
    for (int target = 0; target <= highest; ++target) {
      FanLoop fan(target, gain);
      expectToSettle(fan, target);
      // What was learnt at one end of the range is wrong for the other.
      fan.controller->doSetTargetFanSpeed(static_cast<U8>(highest - target));
      expectToSettle(fan, highest - target);
    }
  }
}

TEST(FanController, AnExactFanIsCommandedItsTargetThroughout) {
  FanLoop fan(30);
  // The first reading is still 60 percent, from before any command, yet it must cause no
  // correction.
  EXPECT_THAT(fan.run(10), Each(30));
  fan.controller->doSetTargetFanSpeed(80);
  EXPECT_THAT(fan.run(10), Each(80));
}

TEST(FanController, TheCorrectionKeepsToItsLimitAndDoesNotWindUp) {
  // A fan that stands still drives the duty up to 50 + 12; one at twice its command drives it down
  // to 50 - 12.
  for (const auto& [gain, limit] : {std::pair(0.0, 62), std::pair(2.0, 38)}) {
    FanLoop fan(50, gain);
    EXPECT_EQ(fan.run(100).back(), limit);
    fan.gain = 1;
    // The hundred cycles at the limit must leave no stored error that delays settling once the fan
    // is exact.
    expectToSettle(fan, 50);
  }
}

TEST(FanController, TheSpeedIsStableAfterTenReadingsWithinThreePoints) {
  // The pointer keeps the controller alive after the temporary loop is gone.
  const auto controller = FanLoop(3).controller;
  const auto readingsUntilStable = [&](double rpm) {
    int readings = 0;
    for (; !controller->speedStable() && readings < 20; ++readings) {
      controller->handleRpm(Rpm(rpm));
    }
    return readings;
  };
  EXPECT_EQ(readingsUntilStable(0), 10);
  // 1201 of 20000 rpm is 6.005 percent: given as 6, but more than three points from the target of
  // 3, so the count starts over.
  controller->handleRpm(Rpm(1201));
  EXPECT_EQ(controller->fanSpeed(), 6);
  EXPECT_EQ(readingsUntilStable(1200), 10);
}

TEST(FanController, PercentagesStayInRangeForAnyReadingAndMaximum) {
  for (const int target : {0, 100}) {
    for (const double maxRpm : {0.0, 1.0, 20000.0}) {
      const auto controller = FanLoop(target, 1, maxRpm).controller;
      // With a maximum of 0, the first reading is 0 of 0. A target of 0 allows duties up to 12,
      // and one of 100 allows 88 to 100.
      for (const double rpm : {0.0, 0.0, 65535.0, -5000.0, notANumber, Vek::infinity, 30000.0}) {
        controller->handleRpm(Rpm(rpm));
        EXPECT_LE(controller->fanSpeed(), 100) << rpm << " of " << maxRpm;
        EXPECT_THAT(controller->pwmPercent(), AllOf(Le(100), Le(target + 12), Ge(target - 12)))
            << rpm << " of " << maxRpm;
      }
    }
  }
}

}  // namespace
}  // namespace Testing
