// The temperature-dependent values of the evaluation with self-heating,
// at no temperature rise, against those of the temperature pass (the same
// laws), and their temperature slopes against central differences; the
// values without self-heating are the pass's with zero slopes. Two
// constants differ by design: the intrinsic density's 300.15^-1.5 is
// rounded to 0.00019230584 (1e-8 relative), and the short-channel length
// takes epssub / epsox = 3.0000027 where the pass takes 3.0000003 (1e-6
// relative in theta0vb0 and thetaRout).
#include "devices/soi/b4soi/b4soi_device_temp.h"

#include "circuit/deck_run.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using I = B4SOIinstance;

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

TEST(B4soiDeviceTemp, SelfHeatingValuesFollowThePassAndTheirSlopes)
{
    const char* cards[][2] = {
        { "nmos level=58", "" },
        { "nmos level=58 rdsmod=1 rsh=10 rdw=100 rsw=120 prt=50 ku0=4e-8 kvsat=0.2 saref=1e-6 sbref=1e-6",
            " nrd=1 nrs=1 sa=2e-6 sb=3e-6" },
        { "pmos level=58 nsub=-1e15 isbjt=1e-5 idbjt=2e-5 xbjt=2 ute=-1.2", "" },
    };
    for (const auto& card : cards) {
        SCOPED_TRACE(std::string(card[0]) + card[1]);
        DeckRun run(std::string("b4soi\nvd d 0 0\nm1 d g s e p n1 w=10u l=1u") + card[1] + "\n.model n1 " + card[0]
            + "\n.end\n");
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        const auto* h = reinterpret_cast<const I*>(run.instance("m1"));
        const auto* m = reinterpret_cast<const B4SOImodel*>(h->head.header.model);
        const double temp = run.circuit->temp;
        const B4SOIdeviceTemp pass = B4SOIdeviceTemperature(m, h, temp, 0.0, false);
        const B4SOIdeviceTemp hot = B4SOIdeviceTemperature(m, h, temp, 0.0, true);
        const B4SOIdeviceTemp up = B4SOIdeviceTemperature(m, h, temp, 0.01, true);
        const B4SOIdeviceTemp down = B4SOIdeviceTemperature(m, h, temp, -0.01, true);
        const B4SOIdual B4SOIdeviceTemp::*fields[] = { &B4SOIdeviceTemp::vtm, &B4SOIdeviceTemp::eg,
            &B4SOIdeviceTemp::ni, &B4SOIdeviceTemp::vbi, &B4SOIdeviceTemp::vfbb, &B4SOIdeviceTemp::phi,
            &B4SOIdeviceTemp::sqrtPhi, &B4SOIdeviceTemp::Xdep0, &B4SOIdeviceTemp::cdep0,
            &B4SOIdeviceTemp::theta0vb0, &B4SOIdeviceTemp::thetaRout, &B4SOIdeviceTemp::jbjts,
            &B4SOIdeviceTemp::jdifs, &B4SOIdeviceTemp::jrecs, &B4SOIdeviceTemp::Ahlis, &B4SOIdeviceTemp::jtuns,
            &B4SOIdeviceTemp::jbjtd, &B4SOIdeviceTemp::jdifd, &B4SOIdeviceTemp::jrecd, &B4SOIdeviceTemp::Ahlid,
            &B4SOIdeviceTemp::jtund, &B4SOIdeviceTemp::u0temp, &B4SOIdeviceTemp::vsattemp,
            &B4SOIdeviceTemp::rds0, &B4SOIdeviceTemp::rd0, &B4SOIdeviceTemp::rdwmin, &B4SOIdeviceTemp::rs0,
            &B4SOIdeviceTemp::rswmin, &B4SOIdeviceTemp::uaT, &B4SOIdeviceTemp::ubT, &B4SOIdeviceTemp::ucT };
        int k = 0;
        for (const auto field : fields) {
            SCOPED_TRACE("field " + std::to_string(k));
            const double tolerance = k == 2 ? 1e-7 : (k == 9 || k == 10) ? 1e-5 : 1e-9;
            k++;
            const double a = (pass.*field).v, b = (hot.*field).v;
            EXPECT_NEAR(b, a, tolerance * std::fabs(a) + 1e-300);
            EXPECT_EQ((pass.*field).d[B4SOI_VAR_T], 0.0);
            const double slope = ((up.*field).v - (down.*field).v) / 0.02;
            EXPECT_NEAR((hot.*field).d[B4SOI_VAR_T], slope, 1e-5 * std::fabs(slope) + 1e-12 * std::fabs(b) + 1e-300);
        }
    }
}

} // namespace
