// What HiSIMHV reports of an operating point with the test evaluation
// installed: the query's capacitances in the terminal frame (the
// zero-sum completion of the overlap matrix, the exchange after a
// reverse-mode point), the charges from the state, an unknown id; the
// table printer's single heading for two instances over a sweep; the
// traces by the model's info. The printer's heading flag is process-wide,
// so this program holds the only table test.
#include "hsmhv_test_evaluation.h"
#include "hsmhv_test_support.h"

#include "devices/hisim/hisimhv/hsmhv_load.h"

#include "support/deck_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

class HsmhvQuery : public ::testing::Test {
protected:
    HSMHVtestEvaluationInstalled evaluation;
    DeckSession session;

    HSMHVinstance* first()
    {
        CircuitRecord* circuit = current_circ->ci_circuit;
        for (int t = 0; t < circuit->modelHeadCount; t++) {
            if (circuit->modelHeads[t] && std::string(DeviceList[t]->deviceName) == "HiSIMHV")
                return reinterpret_cast<HSMHVinstance*>(circuit->modelHeads[t]->instances);
        }
        return nullptr;
    }
    double ask(HSMHVinstance* here, int id, ErrorCode* code = nullptr)
    {
        ParamValue v {};
        const ErrorCode e = HSMHVask(current_circ->ci_circuit, &here->header, id, &v, nullptr);
        if (code)
            *code = e;
        return v.rValue;
    }
};

// Ids of the query's rows.
enum { Q_QB = 114, Q_QG = 115, Q_QD = 116, Q_CGG = 117, Q_CGD = 118, Q_CGS = 119, Q_CGDO = 126, Q_CGSO = 127,
    Q_CGBO = 128 };

// The nine overlap entries (g,d) (g,b) (g,g) (d,d) (d,g) (d,b) (b,d) (b,g)
// (b,b) all different, the intrinsic gate charge depending on all three
// biases: without NQS, cgg + cgd + cgs = cov(g,b) - qg_dVbs, since the
// gate row of the overlap matrix sums to zero. After a reverse-mode point
// "cgd" takes the forward "cgs" formula and "cgso"/"cgdo" exchange.
TEST_F(HsmhvQuery, TerminalCapacitances)
{
    HSMHVtestDeviceNow.extras = true;
    HSMHVtestDeviceNow.rd = 100.0;
    const double cov[9] = { 1e-16, 2e-16, 7e-16, 3e-16, -4e-16, 5e-17, -6e-17, -8e-16, 9e-17 };
    std::copy(std::begin(cov), std::end(cov), HSMHVtestDeviceNow.cov);
    for (const char* device : { "m1 d g 0 0 hv", "m1 0 g d 0 hv" }) {
        session.load(std::string("caps\nvdd dd 0 3\nrl dd d 10k\nvg g 0 1.5\n") + device
            + "\n.model hv nmos level=62 corsrd=0\n.end\n");
        session.command("op");
        HSMHVinstance* here = first();
        ASSERT_NE(here, nullptr) << session.out << session.err;
        const bool reverse = here->block->deviceMode < 0;
        EXPECT_EQ(reverse, device[3] == '0') << device;
        const double sum = ask(here, Q_CGG) + ask(here, Q_CGD) + ask(here, Q_CGS);
        const double gb = cov[1];
        EXPECT_NEAR(sum, gb - here->block->eval.qGateDvbs, 1e-27) << device;
        EXPECT_NEAR(ask(here, Q_CGBO), gb, 1e-30);
        const double gd = cov[0];
        const double gs = -(cov[0] + cov[1] + cov[2]);
        EXPECT_NEAR(ask(here, Q_CGDO), reverse ? gs : gd, 1e-30) << device;
        EXPECT_NEAR(ask(here, Q_CGSO), reverse ? gd : gs, 1e-30) << device;
        const HSMHVevaluation& e = here->block->eval;
        const double sQg = e.qGateDvds + e.qGateDvgs + e.qGateDvbs;
        const double forwardCgs = -sQg - gs;
        const double forwardCgd = e.qGateDvds - gd;
        EXPECT_NEAR(ask(here, reverse ? Q_CGD : Q_CGS), forwardCgs, 1e-27) << device;
        EXPECT_NEAR(ask(here, reverse ? Q_CGS : Q_CGD), forwardCgd, 1e-27) << device;
    }
}

// "qb", "qg", "qd" are state slots 13, 15, 17; an unknown id gives 7.
TEST_F(HsmhvQuery, ChargesAndUnknownIds)
{
    session.load("q\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 hv\n.model hv nmos level=62 corsrd=0\n.end\n");
    session.command("op");
    HSMHVinstance* here = first();
    ASSERT_NE(here, nullptr) << session.out << session.err;
    double* s0 = current_circ->ci_circuit->stateVectors[0] + here->header.stateBase;
    s0[13] = 1.5e-15, s0[15] = 2.5e-15, s0[17] = -3.5e-15;
    EXPECT_EQ(ask(here, Q_QB), 1.5e-15);
    EXPECT_EQ(ask(here, Q_QG), 2.5e-15);
    EXPECT_EQ(ask(here, Q_QD), -3.5e-15);
    ErrorCode code = ERR_OK;
    ask(here, 999, &code);
    EXPECT_EQ(code, ERR_NO_PARAM);
}

// "vdsat" (id 113) is refused with a warning naming the saturation
// voltage: 7, whatever the evaluation left in the record.
TEST_F(HsmhvQuery, SaturationVoltageIsRefused)
{
    session.load("q\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 hv\n.model hv nmos level=62 corsrd=0\n.end\n");
    session.command("op");
    HSMHVinstance* here = first();
    ASSERT_NE(here, nullptr) << session.out << session.err;
    ErrorCode code = ERR_OK;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ask(here, 113, &code);
    const std::string printed = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, ERR_NO_PARAM);
    EXPECT_NE(printed.find("Warning: HiSIM_HV: MOSFET(m1) MODEL(hv): VDSAT needs the HiSIM_HV 1.21 "
                           "saturation-voltage equations, which are not available in this binary\n"),
        std::string::npos)
        << printed;
}

// Two instances of a model given show=1 over a DC sweep: the heading once,
// before the first line, then a line of two numbers per instance and
// converged iteration.
TEST_F(HsmhvQuery, TableHeadingOnce)
{
    session.load("show\nvdd dd 0 3\nrl dd d 10k\nvg g 0 1.5\nm1 d g 0 0 hv\nm2 d g 0 0 hv\n"
                 ".model hv nmos level=62 corsrd=0 show=1\n.end\n");
    session.command("dc vg 1 2 0.5");
    EXPECT_EQ(count(session.out, "Vds        Ids\n"), 1u) << session.out;
    std::istringstream lines(session.out.substr(session.out.find("Vds        Ids\n")));
    std::string line;
    std::getline(lines, line);
    int data = 0;
    while (std::getline(lines, line)) {
        double vds = 0.0, ids = 0.0;
        char rest = 0;
        if (std::sscanf(line.c_str(), "%le %le%c", &vds, &ids, &rest) == 2)
            data++;
    }
    EXPECT_GE(data, 2 * 3) << session.out;
}

// info 4 prints only what the evaluation returned, 5 adds what it was
// given (REVERSE after exchanging the drain and source), 6 the switches.
TEST_F(HsmhvQuery, TracesByInfo)
{
    const struct {
        const char* info;
        bool given, flags;
    } cases[] = { { "4", false, false }, { "5", true, false }, { "6", true, true } };
    for (const auto& c : cases) {
        session.load(std::string("trace\nvdd dd 0 3\nrl dd d 10k\nvg g 0 1.5\nm1 0 g d 0 hv\n"
                                 ".model hv nmos level=62 corsrd=0 info=")
            + c.info + "\n.end\n");
        session.command("op");
        EXPECT_NE(session.out.find("--- variables returned from HSMHVevaluate() ----\n"), std::string::npos) << c.info;
        EXPECT_NE(session.out.find("cross-correlation coefficient (= Sigid/sqrt(Sig*Sid) ) = "), std::string::npos);
        EXPECT_EQ(session.out.find("--- variables given to HSMHVevaluate() ----\n") != std::string::npos, c.given)
            << c.info;
        EXPECT_EQ(session.out.find("mode   = REVERSE\n") != std::string::npos, c.given) << c.info;
        EXPECT_EQ(session.out.find("coselfheat = false\n") != std::string::npos, c.flags) << c.info;
    }
}

} // namespace
