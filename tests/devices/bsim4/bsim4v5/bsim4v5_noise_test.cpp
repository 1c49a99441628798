// The BSIM4v5 noise sources on bench instances (the checks of
// tests/devices/bsim4/b4_noise_checks.h): the channel's thermal noise from
// the stored values at 27 and 127 degrees; tnoimod 1's partition (theta
// unlimited, the series conductance divided) and the rgatemod 2 gate noise
// of grgeltd alone, the kind's 4.5 forms; the body resistors rbodymod 2
// counts; the gate currents by orientation.
#include "../b4_noise_checks.h"

#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"

namespace {

using namespace b4noisechecks;

const std::string card = "version=4.5.0";

TEST(Bsim4v5Noise, ChannelThermalFromTheStoredValues)
{
    channelThermalFromTheStoredValues<BSIM4v5kind>("BSIM4v5", card);
}

TEST(Bsim4v5Noise, PartitionAndGateNoiseOfThe45Forms)
{
    static_assert(BSIM4v5kind::noise45);
    partitionAndGateNoise<BSIM4v5kind, BSIM4v5kind>("BSIM4v5", card);
}

TEST(Bsim4v5Noise, BodyResistorsByTheCard)
{
    bodyResistorsByTheCard<BSIM4v5kind>("BSIM4v5", card);
}

TEST(Bsim4v5Noise, GateCurrentsFollowTheOrientation)
{
    gateCurrentsFollowTheOrientation<BSIM4v5kind>("BSIM4v5", card);
}

} // namespace
