// The BSIM4v4 noise forms on operating points of one transistor: the
// series conductances the partitioned channel noise (tnoimod 1) leaves the
// drain and source resistances, raised by 4.2.1 and lowered from 4.3.0 on;
// the flicker density's lintnoi at 4.4.0 only.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"
#include "devices/bsim4/common/b4_slots.h"

#include "circuit/deck_run.h"
#include "devices/bsim4/common/b4_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string stage(const std::string& version, const std::string& model)
{
    return "stage\nvdd vdd 0 1.2\nvin g 0 0.9\nrl vdd d 10k\nm1 d g 0 0 nch w=1u l=1u nrd=1 nrs=1\n"
           ".model nch nmos level=54 version="
        + version + " rsh=10 " + model + "\n.op\n.end\n";
}

struct Point {
    double g, gSource, fwdSum, flicker;
};

// The source's series conductance, its noise form, and the flicker
// density at 1 kHz of m1 at its operating point (vds >= 0: the source
// side carries the partition term).
Point noiseAt(const std::string& version, const std::string& model)
{
    DeckRun run(stage(version, model));
    Point p { NAN, NAN, NAN, NAN };
    if (run.status != 0 || run.run() != ERR_OK) {
        ADD_FAILURE() << version << run.out << run.err;
        return p;
    }
    const auto* here = reinterpret_cast<const BSIM4v4instance*>(run.instance("m1"));
    const auto* m = reinterpret_cast<const BSIM4v4model*>(here->header.model);
    const double vds = run.circuit->stateVectors[0][here->header.stateBase + B4_STATE_VDS];
    const B4NoiseSeries s = B4noiseSeries<BSIM4v4kind>(m, here, vds);
    p.g = here->sourceConductance;
    p.gSource = s.gspr;
    p.fwdSum = (1.0 + s.npartTheta * s.npartTheta * p.g / here->idovVds);
    p.flicker = BSIM4v4slots::flickerDensity(here, m, std::fabs(vds), 1e3, run.circuit->temp);
    return p;
}

// rsh 10 x 1 square: Gs = 0.1 S. With t = 1 + theta^2 Gs / idovVds
// (theta 0.37 (1 + ...) in both: rnoib defaults to 0.37 at 4.3.0),
// 4.2.1 raises the source conductance to Gs t, 4.3.0 lowers it to Gs / t.
TEST(Bsim4v4Noise, PartitionedChannelRaisesOrLowersTheSeriesConductance)
{
    const Point four2 = noiseAt("4.2.1", "tnoimod=1");
    const Point four3 = noiseAt("4.3.0", "tnoimod=1");
    EXPECT_DOUBLE_EQ(four2.g, 0.1);
    EXPECT_GT(four2.fwdSum, 1.0);
    EXPECT_NEAR(four2.gSource, four2.g * four2.fwdSum, 1e-12 * four2.gSource);
    EXPECT_NEAR(four3.gSource, four3.g / four3.fwdSum, 1e-12 * four3.gSource);
    // tnoimod 0: the conductances as they are.
    EXPECT_DOUBLE_EQ(noiseAt("4.2.1", "").gSource, 0.1);
}

// Leff of the flicker density is leff - 2 lintnoi at 4.4.0 only: the
// density (about 1 / Leff^2) rises with lintnoi there and stays at 4.3.0.
TEST(Bsim4v4Noise, FlickerLengthOffsetOnlyAtFourFour)
{
    const double plain44 = noiseAt("4.4.0", "fnoimod=1").flicker;
    const double offset44 = noiseAt("4.4.0", "fnoimod=1 lintnoi=1e-7").flicker;
    EXPECT_GT(plain44, 0.0);
    EXPECT_GT(offset44, plain44 * 1.1);
    EXPECT_DOUBLE_EQ(noiseAt("4.3.0", "fnoimod=1 lintnoi=1e-7").flicker, noiseAt("4.3.0", "fnoimod=1").flicker);
}

} // namespace
