// Every kind that has a harness test through the session checks of the
// device kit, each in a small amplifier (kitAmplifier: in drives the kind,
// out is its output through 10k from vdd): the operating point, a DC sweep
// of the input, AC and noise after a transient equal the same analyses in a
// fresh session, and a pole-zero analysis after an operating point equals
// the one alone. The cards switch on the parts of each kind that keep
// something between analyses: charges, internal nodes (series resistances,
// a gate resistance, the non-quasi-static charge node, a floating body, a
// temperature node), transit times.
#include "kit_checks.h"
#include "kit_session.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct SessionCase {
    const char* kind;
    std::string device; // the instance card on out, in, 0
    std::string model;
    double vdd;
    double vin; // the bias of the input
    double low; // the DC sweep of the input
    double high;
};

const std::string mosCaps = " cgso=1e-10 cgdo=1.2e-10 cgbo=2e-10 cj=1e-4 cjsw=1e-10 mj=0.5 mjsw=0.33 pb=0.8";
const std::string mosInstance = " w=10u l=1u ad=1e-11 as=1.2e-11 pd=4e-6 ps=5e-6";
const std::string mosLevel = " vto=1 kp=2e-5 gamma=0.5 phi=0.7 rd=10 rs=10 tox=1e-7" + mosCaps;
const std::string bsim1Card = " vfb=-0.6 phi=0.7 k1=0.5 k2=0.02 eta=0.01 muz=600 mus=650 u0=0.05 u1=0.1 n0=1.5 "
                              "nb=0.1 nd=0.05 tox=0.02 vdd=5 rsh=20 js=1e-4 cj=2e-4 cjsw=1e-10 cgso=2e-10 "
                              "cgdo=2.5e-10 cgbo=1e-10";
const std::string bsim2Card
    = " vfb=-0.6 phi=0.7 k1=0.5 k2=0.02 eta0=0.01 mu0=400 mus0=500 ua0=0.2 ub0=0.01 u10=0.1 n0=1.4 nb=0.5 nd=0.05 "
      "vof0=1.8 ai0=0.5 bi0=5 vghigh=0.2 vglow=-0.15 tox=0.02 vdd=5 vgg=5 vbb=-5 cgso=2e-10 cgdo=2.5e-10 "
      "cgbo=1e-10 rsh=20 js=1e-4 cj=2e-4 cjsw=1e-10";
const std::string bsimInstance = " w=10u l=1u ad=2e-11 as=2.4e-11 pd=8e-6 ps=9e-6 nrd=0.5 nrs=0.4";
// The BSIM3 charge node (nqsmod) kept at teardown beside the drain and
// source nodes made for rsh, which are removed. The 3.0 and 3.1 kinds leave
// the charge node out of their pole-zero load, whose matrix then has an
// empty row with nqsmod whatever ran before: they run quasi-static here.
const std::string bsim3Card = " tox=1.5e-8 rsh=10 cgso=1e-10 cgdo=1e-10 cj=1e-3 cjsw=1e-10";
const std::string bsim3Quasi = " l=1u w=10u nrd=1 nrs=1 ad=1e-11 as=1e-11 pd=2.2e-5 ps=2.2e-5";
const std::string bsim3Instance = bsim3Quasi + " nqsmod=1";
// BSIM4: the gate nodes of rgatemod 3, the resistive drain and source of
// rdsmod 1, the body network of rbodymod 1 and the charge node of trnqsmod.
const std::string bsim4Card = " rgatemod=3 rshg=10 xrcrg1=12 rdsmod=1 rbodymod=1 trnqsmod=1 rsh=10 capmod=2";
const std::string bsim4Instance = " l=1u w=10u nrd=1 nrs=1 as=1e-11 ad=1e-11 ps=2.2e-5 pd=2.2e-5";

const SessionCase kCases[] = {
    { "Diode", "rin in out 1k\nd1 out 0 dm",
        ".model dm d is=1e-14 rs=10 n=1.1 tt=5n cjo=2p vj=0.8 m=0.4 bv=6 ibv=1e-4", 5, 2, 0, 2 },
    { "BJT", "q1 out in 0 qm",
        ".model qm npn is=1e-16 bf=100 vaf=50 ikf=1e-3 re=1 rc=10 rb=100 cje=1p cjc=1p cjs=1p tf=0.1n tr=1n", 5,
        0.7, 0.6, 0.75 },
    { "VBIC", "q1 out in 0 0 qv",
        ".model qv npn level=4 is=1e-16 vef=50 ikf=1e-3 rcx=10 rbx=20 re=1 rs=10 cje=1p cjc=1p tf=10p tr=1n", 5,
        0.7, 0.6, 0.75 },
    { "JFET", "j1 out in 0 jm", ".model jm njf vto=-2 beta=1e-4 b=0.5 lambda=0.02 rd=10 rs=10 cgs=1p cgd=1p", 5,
        -0.5, -1.5, 0 },
    { "JFET2", "j1 out in 0 jm",
        ".model jm njf level=2 vto=-2 beta=1e-4 lambda=0.02 rd=10 rs=5 cgs=1p cgd=0.5p taud=1n taug=2n", 5, -0.5,
        -1.5, 0 },
    { "MES", "z1 out in 0 zm", ".model zm nmf level=1 vto=-2 beta=1e-3 lambda=0.05 rd=5 rs=5 cgs=1p cgd=1p", 5,
        -0.5, -1.5, 0 },
    { "MESA", "z1 out in 0 za w=10u l=1u",
        ".model za nmf level=2 ggr=40 rs=2 rd=2 rg=1 ri=3 rf=3 rsi=1 rdi=1", 2, -0.2, -0.6, 0 },
    { "HFET1", "z1 out in 0 zh w=10u l=1u",
        ".model zh nhfet level=5 ggr=40 rg=2 rs=2 rd=2 ri=2 rf=2 rsi=1 rdi=1 cds=1p", 2, 0.2, 0, 0.4 },
    { "HFET2", "z1 out in 0 zh w=10u l=1u", ".model zh nhfet level=6 ggr=40 js=1e-3 rs=2 rd=2 rsi=1 rdi=1", 2,
        0.2, 0, 0.4 },
    { "Mos1", "m1 out in 0 0 nm" + mosInstance, ".model nm nmos level=1" + mosLevel + " lambda=0.02 is=1e-14", 5, 2, 1, 3 },
    { "Mos2", "m1 out in 0 0 nm" + mosInstance, ".model nm nmos level=2" + mosLevel + " lambda=0.02 nsub=1e15 xj=0.3u", 5, 2,
        1, 3 },
    { "Mos3", "m1 out in 0 0 nm w=10u l=2u ad=1e-11 as=1.2e-11 pd=4e-6 ps=5e-6",
        ".model nm nmos level=3" + mosLevel + " nsub=1e15 xj=0.2u eta=0.1 theta=0.05 delta=0.5 kappa=0.2", 5, 2,
        1, 3 },
    { "Mos6", "m1 out in 0 0 nm" + mosInstance,
        ".model nm nmos level=6 vto=1 kc=1e-4 nc=2 kv=1 nv=1 gamma=0.4 lambda0=0.02 phi=0.6 rd=10 rs=10 tox=1e-7"
            + mosCaps,
        5, 2, 1, 3 },
    { "Mos9", "m1 out in 0 0 nm" + mosInstance, ".model nm nmos level=9" + mosLevel + " nsub=1e15 xj=0.2u", 5, 2,
        1, 3 },
    { "BSIM1", "m1 out in 0 0 nm" + bsimInstance, ".model nm nmos level=4" + bsim1Card, 5, 1.5, 0.5, 2.5 },
    { "BSIM2", "m1 out in 0 0 nm" + bsimInstance, ".model nm nmos level=5" + bsim2Card, 5, 1.5, 0.5, 2.5 },
    { "BSIM3v0", "m1 out in 0 0 nm" + bsim3Quasi, ".model nm nmos level=8 version=3.0" + bsim3Card, 3, 2.5,
        1.5, 3 },
    { "BSIM3v1", "m1 out in 0 0 nm" + bsim3Quasi, ".model nm nmos level=8 version=3.1" + bsim3Card, 3, 2.5,
        1.5, 3 },
    { "BSIM3v32", "m1 out in 0 0 nm" + bsim3Instance, ".model nm nmos level=8 version=3.2.4" + bsim3Card, 3,
        2.5, 1.5, 3 },
    { "BSIM3", "m1 out in 0 0 nm" + bsim3Instance, ".model nm nmos level=8 version=3.3.0" + bsim3Card, 3, 2.5,
        1.5, 3 },
    { "BSIM4v4", "m1 out in 0 0 nm" + bsim4Instance, ".model nm nmos level=54 version=4.4.0" + bsim4Card, 1.2,
        0.8, 0.4, 1.2 },
    { "BSIM4v5", "m1 out in 0 0 nm" + bsim4Instance, ".model nm nmos level=54 version=4.5.0" + bsim4Card, 1.2,
        0.8, 0.4, 1.2 },
    { "BSIM4v6", "m1 out in 0 0 nm" + bsim4Instance, ".model nm nmos level=54 version=4.6.5" + bsim4Card, 1.2,
        0.8, 0.4, 1.2 },
    { "BSIM4", "m1 out in 0 0 nm" + bsim4Instance, ".model nm nmos level=54 version=4.7.0" + bsim4Card, 1.2, 0.8,
        0.4, 1.2 },
    // The internal drain and source of rsh, the floating body and the
    // self-heating node kept between analyses.
    { "B3SOIPD", "m1 out in 0 0 ns w=10u l=1u nrd=1 nrs=1 as=1e-11 ad=1e-11 ps=12u pd=12u rth0=0.01",
        ".model ns nmos level=57 tox=1e-8 vth0=0.7 rsh=10 shmod=1 isdif=1e-4", 2, 1, 0.5, 1.5 },
};

void PrintTo(const SessionCase& c, std::ostream* os)
{
    *os << c.kind;
}

class KindSession : public ::testing::TestWithParam<SessionCase> { };

TEST_P(KindSession, AnalysesAfterOthersEqualTheAnalysesAlone)
{
    const SessionCase& c = GetParam();
    const std::string circuit = kitAmplifier(c.device, c.model, c.vdd, c.vin);
    EXPECT_EQ(kitReport(kitDcAfterTransientCheck(circuit, "tran 1n 100n", kitDcAnalyses(c.low, c.high))), "");
    EXPECT_EQ(kitReport(kitPoleZeroAfterOpCheck(circuit, "pz in 0 out 0 vol pz")), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindSession, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.kind); });

} // namespace
