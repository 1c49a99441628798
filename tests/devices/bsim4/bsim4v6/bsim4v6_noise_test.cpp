// The BSIM4v6 noise sources on bench instances (the checks of
// tests/devices/bsim4/b4_noise_checks.h): the channel's thermal noise from
// the stored values at 27 and 127 degrees; tnoimod 1's partition and the
// rgatemod 2 gate noise in the 4.6 forms and, through the same template
// with the trait's noise45 switch on these records, in the 4.5 ones; the
// body resistors rbodymod 2 counts; the gate currents by orientation.
#include "../b4_noise_checks.h"

#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"

namespace {

using namespace b4noisechecks;

// The 4.6 kind's records with the 4.5 noise forms.
struct BSIM4v6as45 : BSIM4v6kind {
    static constexpr bool noise45 = true;
};

const std::string card = "version=4.6.5";

TEST(Bsim4v6Noise, ChannelThermalFromTheStoredValues)
{
    channelThermalFromTheStoredValues<BSIM4v6kind>("BSIM4v6", card);
}

TEST(Bsim4v6Noise, PartitionAndGateNoiseOfBothVersions)
{
    partitionAndGateNoise<BSIM4v6kind, BSIM4v6kind>("BSIM4v6", card);
    partitionAndGateNoise<BSIM4v6kind, BSIM4v6as45>("BSIM4v6", card);
}

TEST(Bsim4v6Noise, BodyResistorsByTheCard)
{
    bodyResistorsByTheCard<BSIM4v6kind>("BSIM4v6", card);
}

TEST(Bsim4v6Noise, GateCurrentsFollowTheOrientation)
{
    gateCurrentsFollowTheOrientation<BSIM4v6kind>("BSIM4v6", card);
}

} // namespace
