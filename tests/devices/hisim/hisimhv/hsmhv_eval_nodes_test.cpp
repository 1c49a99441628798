// The HiSIMHV evaluation's internal nodes, through decks sourced in the
// test process with the program's evaluation (internal nodes are saved by
// name): the external drain resistance and the self-heating temperature,
// l=2u w=10u, Vg 3, Vd 1, 27 C, against values worked by hand.
#include "hsmhv_test_support.h"

#include "support/deck_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class HsmhvEvalNodes : public ::testing::Test {
protected:
    DeckSession session;
    double value(const char* name)
    {
        vec_record* v = vector_in(plot_cur, name);
        if (!v || v->vr_length < 1) {
            ADD_FAILURE() << name << " not saved\n" << session.out << session.err;
            return NAN;
        }
        return v->vr_real[0];
    }
    HSMHVinstance* instance()
    {
        CircuitRecord* circuit = current_circ->ci_circuit;
        for (int t = 0; t < circuit->modelHeadCount; t++) {
            if (circuit->modelHeads[t] && std::string(DeviceList[t]->deviceName) == "HiSIMHV")
                return reinterpret_cast<HSMHVinstance*>(circuit->modelHeads[t]->instances);
        }
        return nullptr;
    }
    // The drain current after an operating point of the card.
    double run(const std::string& model, const std::string& instance, const std::string& save = "")
    {
        session.load("hisimhv\nvd d 0 1\nvg g 0 3\nm1 d g 0 0 hv l=2u w=10u " + instance
            + "\n.model hv nmos level=62 coovlp=0 " + model + "\n" + save + ".end\n");
        session.command("option reltol=1e-9");
        session.command("op");
        HSMHVinstance* here = this->instance();
        EXPECT_NE(here, nullptr) << session.out << session.err;
        return here ? here->block->eval.ids : NAN;
    }
};

// corsrd=1 with rdvd=0 and no other bias dependence: the drain resistance
// is the per-width value sl(rd, 0.005 rd, 0.01 rd) = sl(0.005, 2.5e-5,
// 5e-5) over the 10u width, 495.025 ohm, in series with the channel.
TEST_F(HsmhvEvalNodes, ExternalDrainResistance)
{
    const double ids = run("corsrd=1 rdvd=0", "", ".save v(d) v(m1#drain)\n");
    EXPECT_NEAR((value("d") - value("m1#drain")) / ids, 495.025, 1e-5 * 495.025) << session.err;
}

// Self-heating, Rth = rth0/(W m) = 1e-3/10u = 100 K/W (Gth 0.01 S): the
// temperature node sits at Rth times the power ids Vds = ids 1 V, capped
// smoothly at Pmax = shemax Gth = 5 W with delta = 0.1 Gth; at a fixed
// dtemp of that rise and without self-heating the current is the same.
TEST_F(HsmhvEvalNodes, SelfHeatingTemperature)
{
    const double ids = run("corsrd=0 coselfheat=1", "", ".save v(d) v(m1#temp)\n");
    const double rise = value("m1#temp");
    const double gth = 0.01, pmax = 500.0 * gth, delta = 0.1 * gth;
    const double p0 = ids * 1.0;
    const double y = pmax - p0 - delta;
    const double p = pmax - 0.5 * (y + std::sqrt(y * y + 4.0 * delta * pmax));
    EXPECT_NEAR(rise, 100.0 * p, 1e-6);
    EXPECT_GT(rise, 0.01);
    char dtemp[64];
    std::snprintf(dtemp, sizeof dtemp, "dtemp=%.12g", rise);
    const double fixed = run("corsrd=0 coselfheat=0", dtemp);
    EXPECT_NEAR(fixed, ids, 1e-4 * ids);
    const double cold = run("corsrd=0 coselfheat=0", "");
    EXPECT_GT(std::fabs(cold - ids), 1e-5 * ids) << "the heated current differs from the cold one";
}

} // namespace
