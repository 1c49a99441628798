// The level-9 MOSFET's sensitivity operations on a bench with a
// sensitivity record the test fills: the DC width column against the
// square law, and the width charge derivatives in the level-3 work array
// (entries 67 to 71, the small-signal table starting at entry 2).
#include "kit_bench.h"

#include "devices/mos/common/mos3_defs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The square-law card: vto = 1, kp = 2e-5, W = 10u, L = 2u, every
// short-channel effect off, so Beta = kp W / L = 1e-4 and at Vgs = 3,
// Vds = 5 (saturated, vdsat = Vgs - vto = 2) Id = Beta vdsat^2 / 2 = 2e-4 A.
const char* const squareLaw = "vto=1 kp=2e-5 tox=1e-7";

// The tables of a sensitivity record, rows by equation number.
struct SensTables {
    explicit SensTables(int rows, int columns)
        : storage(3, std::vector<std::vector<double>>(rows, std::vector<double>(columns, 0.0)))
    {
        for (auto& table : storage) {
            std::vector<double*> p;
            for (auto& row : table)
                p.push_back(row.data());
            pointers.push_back(p);
        }
        record.sensVoltage = pointers[0].data();
        record.sensRhsReal = pointers[1].data();
        record.sensRhsImag = pointers[2].data();
    }
    std::vector<std::vector<std::vector<double>>> storage;
    std::vector<std::vector<double*>> pointers;
    SensitivityRecord record {};
};

const Mos3Instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<const Mos3Instance*>(bench.instance());
}

// The bench settled at vgs, vds (source and bulk at 0) in `mode`.
void settle(KitBench& bench, int mode, double vgs, double vds)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    x[static_cast<size_t>(bench.unknownIndex("Gate"))] = vgs;
    x[static_cast<size_t>(bench.unknownIndex("Drain"))] = vds;
    ASSERT_TRUE(bench.settle(mode | initFloating, x));
}

int node(const KitBench& bench, const char* name)
{
    return bench.unknowns()[static_cast<size_t>(bench.unknownIndex(name))].equation;
}

// DC width sensitivity in saturation: Id = Beta vdsat^2 / 2 grows as W, so
// the quotient over dw = pert W is Id / W = 2e-4 / 1e-5 = 20 A/m; the
// drain's right-hand side takes minus it, the source's plus it, the bulk
// nothing (is, not js, sets the junction currents). One column: sens_w
// alone numbers the width 1.
TEST(Mos9Sensitivity, DcWidthColumnFollowsTheSquareLaw)
{
    KitBench bench("Mos9", squareLaw, "w=10u l=2u sens_w");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    SensTables tables(circuit->solutionSize, 2);
    tables.record.sensMode = SENS_MODE_DC;
    tables.record.sensPertFactor = 0.01;
    circuit->sensitivityInfo = &tables.record;
    ASSERT_EQ(MOS3sensPrepare(bench.model(), circuit), ERR_OK);
    EXPECT_EQ(tables.record.sensParamCount, 1);
    const Mos3Instance* here = instanceOf(bench);
    EXPECT_EQ(here->senParmNo, 1);
    settle(bench, modeDcOp, 3.0, 5.0);
    // gmin across the reverse-biased drain junction adds picoamperes.
    ASSERT_NEAR(here->id, 2e-4, 2e-4 * 1e-7);
    ASSERT_EQ(MOS3loadSens(bench.model(), circuit), ERR_OK);
    double** rhs = tables.record.sensRhsReal;
    EXPECT_NEAR(rhs[node(bench, "Drain")][1], -20.0, 1e-6 * 20.0);
    EXPECT_NEAR(rhs[node(bench, "Source")][1], 20.0, 1e-6 * 20.0);
    EXPECT_EQ(rhs[node(bench, "Bulk")][1], 0.0);
    EXPECT_EQ(tables.record.sensStatus & SENS_STATUS_PERTURBING, 0);
    EXPECT_EQ(here->sensFlags & MOS3_SENS_PERTURBED, 0u);
    EXPECT_EQ(here->w, 10e-6);
    EXPECT_NEAR(here->id, 2e-4, 2e-4 * 1e-7);
    circuit->sensitivityInfo = nullptr;
}

// The width charge derivatives at a transient's operating point, Vgs = 3,
// Vds = 5 (saturated): the Meyer capacitances are cgs = 2/3 Cox, cgd =
// cgb = 0, Cox = eps_ox / tox Leff W, eps_ox / tox = 3.9 * 8.854214871e-12
// / 1e-7 = 3.4531438e-4 F/m^2; the overlaps cgso W, cgdo W. Each gate charge
// is its voltage times its capacitance, all proportional to W, so
//   dqgs/dW = 3 (2/3 * 3.4531438e-4 * 2e-6 + 1e-10) = 1.6812575e-9 C/m,
//   dqgd/dW = (3 - 5) (0 + 2e-10) = -4e-10 C/m, dqgb/dW = 0,
// and without junction capacitance dqbs/dW = dqbd/dW = 0. The length slots
// (62 to 66) and entries 0 and 1, before the small-signal table, stay 0.
TEST(Mos9Sensitivity, WidthChargeDerivativesLandAtTheLevel3Entries)
{
    KitBench bench("Mos9", "vto=1 kp=2e-5 tox=1e-7 cgso=1e-10 cgdo=2e-10", "w=10u l=2u sens_w");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    SensTables tables(circuit->solutionSize, 2);
    tables.record.sensMode = SENS_MODE_DC;
    tables.record.sensPertFactor = 1e-3;
    circuit->sensitivityInfo = &tables.record;
    ASSERT_EQ(MOS3sensPrepare(bench.model(), circuit), ERR_OK);
    settle(bench, modeDcOp, 3.0, 5.0);
    settle(bench, modeTransientOp, 3.0, 5.0);
    ASSERT_EQ(MOS3loadSens(bench.model(), circuit), ERR_OK);
    const Mos3Instance* here = instanceOf(bench);
    const double* values = here->sensValues;
    ASSERT_NE(values, nullptr);
    const double dqgs = 3.0 * (2.0 / 3.0 * 3.45314379969e-4 * 2e-6 + 1e-10);
    // Columns: the entry, its value.
    const struct {
        int entry;
        double expected;
    } entries[] = { { 67, dqgs }, { 68, -4e-10 }, { 69, 0.0 }, { 70, 0.0 }, { 71, 0.0 } };
    for (const auto& e : entries)
        EXPECT_NEAR(values[e.entry], e.expected, 1e-6 * 1.7e-9) << e.entry;
    EXPECT_GT(values[67], 0.0);
    for (int k : { 0, 1, 62, 63, 64, 65, 66 })
        EXPECT_EQ(values[k], 0.0) << k;
    // The load kept the total capacitances the derivatives come from.
    EXPECT_NEAR(here->sensCgs, dqgs / 3.0 * 1e-5, 1e-6 * dqgs / 3.0 * 1e-5);
    circuit->sensitivityInfo = nullptr;
}

} // namespace
