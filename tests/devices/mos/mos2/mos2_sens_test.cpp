// The level-2 MOSFET's sensitivity operations on a bench with a
// sensitivity record the test fills: the parameter numbering, the DC
// length and width columns against the square law and against the test's
// own difference quotient of two loads, the operating point left
// bit-identical, the small-signal width column against gm / W, the asks
// with and without a record, the load's copies of the gate capacitances,
// and the print.
#include "kit_bench.h"

#include "devices/mos/mos2/mos2_defs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Q of the square-law limit: vto = 1, kp = 2e-5, W = 10u, L = 1u; at
// Vgs = 3 in saturation Id = kp W / L (Vgs - vto)^2 / 2 = 4e-4 A.
const char* const squareLaw = "vto=1 kp=2e-5";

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

Mos2Instance* instanceOf(const KitBench& bench)
{
    return reinterpret_cast<Mos2Instance*>(bench.instance());
}

// The bench settled at vgs, vds (source and bulk at 0; an internal drain
// node at the drain's voltage) in a DC operating point.
std::vector<double> settle(KitBench& bench, double vgs, double vds)
{
    std::vector<double> x(bench.unknowns().size(), 0.0);
    x[static_cast<size_t>(bench.unknownIndex("Gate"))] = vgs;
    x[static_cast<size_t>(bench.unknownIndex("Drain"))] = vds;
    if (int k = bench.unknownIndex("x1#internal#drain"); k >= 0)
        x[static_cast<size_t>(k)] = vds;
    EXPECT_TRUE(bench.settle(modeDcOp | initFloating, x));
    return x;
}

int node(const KitBench& bench, const char* name)
{
    return bench.unknowns()[static_cast<size_t>(bench.unknownIndex(name))].equation;
}

TEST(Mos2Sensitivity, PrepareNumbersTheFlaggedParameters)
{
    // Columns: the instance's flags, the count after, its senParmNo.
    const struct {
        const char* flags;
        int count;
        int first;
    } cases[] = { { "sens_l sens_w", 2, 1 }, { "sens_l", 1, 1 }, { "sens_w", 1, 1 }, { "", 0, 0 } };
    for (const auto& c : cases) {
        KitBench bench("Mos2", squareLaw, std::string("w=10u l=1u ") + c.flags);
        ASSERT_EQ(bench.failure(), "") << c.flags;
        SensTables tables(1, 1);
        bench.circuit()->sensitivityInfo = &tables.record;
        EXPECT_EQ(MOS2sensPrepare(bench.model(), bench.circuit()), ERR_OK);
        const Mos2Instance* here = instanceOf(bench);
        EXPECT_EQ(tables.record.sensParamCount, c.count) << c.flags;
        EXPECT_EQ(here->senParmNo, c.first) << c.flags;
        ASSERT_NE(here->sensValues, nullptr) << c.flags;
        for (int k = 0; k < 70; k++)
            EXPECT_EQ(here->sensValues[k], 0.0);
        bench.circuit()->sensitivityInfo = nullptr;
    }
}

// DC sensitivity in saturation with lambda = 0: Id = kp W / L (vgst)^2 / 2,
// so the difference quotients over dl = pert L and dw = pert W are
// -Id / (L (1 + pert)) = -400 / 1.01 A/m and Id / W = 40 A/m; the drain's
// right-hand side takes minus the quotient, the source's plus it, the
// bulk nothing (no junction depends on l; is, not js, sets the junction
// currents, so w changes none either).
TEST(Mos2Sensitivity, DcColumnsFollowTheSquareLaw)
{
    KitBench bench("Mos2", squareLaw, "w=10u l=1u sens_l sens_w");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    SensTables tables(circuit->solutionSize, 3);
    tables.record.sensMode = SENS_MODE_DC;
    tables.record.sensPertFactor = 0.01;
    circuit->sensitivityInfo = &tables.record;
    ASSERT_EQ(MOS2sensPrepare(bench.model(), circuit), ERR_OK);
    settle(bench, 3.0, 5.0);
    const Mos2Instance* here = instanceOf(bench);
    // gmin across the reverse-biased drain junction adds picoamperes.
    ASSERT_NEAR(here->id, 4e-4, 4e-4 * 1e-7);
    ASSERT_EQ(MOS2loadSens(bench.model(), circuit), ERR_OK);
    const int d = node(bench, "Drain");
    const int s = node(bench, "Source");
    const int b = node(bench, "Bulk");
    double** rhs = tables.record.sensRhsReal;
    EXPECT_NEAR(rhs[d][1], 400.0 / 1.01, 1e-6 * 400.0);
    EXPECT_NEAR(rhs[d][2], -40.0, 1e-6 * 40.0);
    EXPECT_NEAR(rhs[s][1], -400.0 / 1.01, 1e-6 * 400.0);
    EXPECT_NEAR(rhs[s][2], 40.0, 1e-6 * 40.0);
    EXPECT_EQ(rhs[b][1], 0.0);
    EXPECT_EQ(rhs[b][2], 0.0);
    EXPECT_EQ(tables.record.sensStatus & SENS_STATUS_PERTURBING, 0);
    circuit->sensitivityInfo = nullptr;
}

// With every part of the model on (body effect, channel-length
// modulation, series resistances, junction capacitances), the length
// column at the internal drain is minus the test's own quotient of the
// drain current from two full loads at l and l (1 + pert), and the
// operating point and the 17 state slots come back bit for bit.
TEST(Mos2Sensitivity, LoadSensMatchesTwoLoadsAndLeavesThePointAsItWas)
{
    KitBench bench("Mos2", "vto=1 kp=2e-5 gamma=0.5 nsub=1e15 lambda=0.02 rd=10 rs=10 cj=1e-4 cjsw=1e-10 is=1e-14",
        "w=10u l=2u ad=1e-11 as=1.2e-11 pd=4e-6 ps=5e-6 sens_l sens_w");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    SensTables tables(circuit->solutionSize, 3);
    tables.record.sensMode = SENS_MODE_DC;
    tables.record.sensPertFactor = 1e-3;
    circuit->sensitivityInfo = &tables.record;
    ASSERT_EQ(MOS2sensPrepare(bench.model(), circuit), ERR_OK);
    const std::vector<double> x = settle(bench, 3.0, 4.0);
    Mos2Instance* here = instanceOf(bench);
    const double* state0 = circuit->stateVectors[0] + here->head.header.stateBase;
    std::vector<double> slots(state0, state0 + 17);
    Mos2Instance before;
    std::memcpy(&before, here, sizeof before);

    ASSERT_EQ(MOS2loadSens(bench.model(), circuit), ERR_OK);
    for (int k = 0; k < 17; k++)
        EXPECT_EQ(std::memcmp(&state0[k], &slots[static_cast<size_t>(k)], sizeof(double)), 0) << k;
    // Columns: the field, its name.
    const struct {
        const double* field;
        const double* saved;
        const char* name;
    } fields[] = { { &here->id, &before.id, "cd" }, { &here->ibs, &before.ibs, "ibs" },
        { &here->ibd, &before.ibd, "ibd" }, { &here->gm, &before.gm, "gm" }, { &here->gds, &before.gds, "gds" },
        { &here->gmbs, &before.gmbs, "gmbs" }, { &here->gbd, &before.gbd, "gbd" }, { &here->gbs, &before.gbs, "gbs" },
        { &here->von, &before.von, "von" }, { &here->vdsat, &before.vdsat, "vdsat" },
        { &here->capBD, &before.capBD, "capBD" }, { &here->cbd0, &before.cbd0, "cbd0" },
        { &here->cbssw0, &before.cbssw0, "cbssw0" }, { &here->fwdCapD1, &before.fwdCapD1, "F2" },
        { &here->fwdChargeS0, &before.fwdChargeS0, "F4" },
        { &here->sourceconductance, &before.sourceconductance, "gs" },
        { &here->drainconductance, &before.drainconductance, "gd" } };
    for (const auto& f : fields)
        EXPECT_EQ(std::memcmp(f.field, f.saved, sizeof(double)), 0) << f.name;
    EXPECT_EQ(here->conductionMode, before.conductionMode);
    EXPECT_FALSE(DEVgiven(here->given, MOS2_SENS_PERTURBED));
    EXPECT_EQ(here->l, before.l);
    EXPECT_EQ(here->w, before.w);
    EXPECT_NEAR(here->ad, before.ad, 1e-15 * before.ad);
    EXPECT_NEAR(here->as, before.as, 1e-15 * before.as);

    // The test's own quotient: the drain current of a full load at the
    // same bias with the length perturbed (the temperature pass makes the
    // sizes from it; no bypass keeps the old current).
    circuit->bypass = 0;
    const double l0 = here->l;
    const double cd0 = here->id;
    here->l = l0 * (1.0 + 1e-3);
    ASSERT_EQ(MOS2temp(bench.model(), circuit), ERR_OK);
    ASSERT_TRUE(bench.settle(modeDcOp | initFloating, x));
    const double quotient = (here->id - cd0) / (l0 * 1e-3);
    const int dp = node(bench, "x1#internal#drain");
    EXPECT_NEAR(tables.record.sensRhsReal[dp][1], -quotient, 1e-9 * std::fabs(quotient));
    EXPECT_LT(quotient, 0.0);
    circuit->sensitivityInfo = nullptr;
}

// Small-signal sensitivity at omega = 0 with the gate driven by 1 V and
// every other node at 0: the device draws the channel current gm vgs from
// D' (and gives it to S'), and gm = kp W / L vgst = 4e-4 S grows with W,
// so the width column's right-hand side at D' is -gm / W = -40 A/(V m) (at
// S' the opposite); the bias perturbations add nothing where the node
// sensitivities are 0.
TEST(Mos2Sensitivity, AcWidthColumnIsTheTransconductancePerWidth)
{
    KitBench bench("Mos2", squareLaw, "w=10u l=1u sens_w");
    ASSERT_EQ(bench.failure(), "");
    CircuitRecord* circuit = bench.circuit();
    SensTables tables(circuit->solutionSize, 2);
    tables.record.sensMode = SENS_MODE_AC;
    tables.record.sensStatus = SENS_STATUS_SMALL_SIGNAL;
    tables.record.sensPertFactor = 1e-4;
    circuit->sensitivityInfo = &tables.record;
    ASSERT_EQ(MOS2sensPrepare(bench.model(), circuit), ERR_OK);
    std::vector<double> op = settle(bench, 3.0, 5.0);
    std::vector<double> byEquation(static_cast<size_t>(circuit->solutionSize), 0.0);
    std::vector<double> signal(byEquation.size(), 0.0);
    std::vector<double> imaginary(byEquation.size(), 0.0);
    for (size_t k = 0; k < op.size(); k++)
        byEquation[static_cast<size_t>(bench.unknowns()[k].equation)] = op[k];
    const int g = node(bench, "Gate");
    const int d = node(bench, "Drain");
    signal[static_cast<size_t>(g)] = 1.0;
    circuit->rhsOperatingPoint = byEquation.data();
    double* rhsOld = circuit->rhsOld;
    double* irhsOld = circuit->irhsOld;
    circuit->rhsOld = signal.data();
    circuit->irhsOld = imaginary.data();
    circuit->omega = 0.0;
    const Mos2Instance* here = instanceOf(bench);
    const double gm = here->gm;
    ASSERT_NEAR(gm, 4e-4, 4e-4 * 1e-7);
    const double state[4] = { circuit->stateVectors[0][here->head.header.stateBase + 0],
        circuit->stateVectors[0][here->head.header.stateBase + 1],
        circuit->stateVectors[0][here->head.header.stateBase + 2],
        circuit->stateVectors[0][here->head.header.stateBase + 3] };

    ASSERT_EQ(MOS2loadSensAc(bench.model(), circuit), ERR_OK);
    EXPECT_NEAR(tables.record.sensRhsReal[d][1], -40.0, 1e-6 * 40.0);
    EXPECT_NEAR(tables.record.sensRhsReal[node(bench, "Source")][1], 40.0, 1e-6 * 40.0);
    EXPECT_EQ(tables.record.sensRhsReal[g][1], 0.0);
    EXPECT_EQ(tables.record.sensRhsImag[d][1], 0.0);
    // The reference column of the table holds the operating point's gm.
    EXPECT_EQ(here->sensValues[6 * 8 + 0], gm);
    EXPECT_EQ(here->gm, gm);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(circuit->stateVectors[0][here->head.header.stateBase + k], state[k]) << k;
    circuit->rhsOld = rhsOld;
    circuit->irhsOld = irhsOld;
    circuit->rhsOperatingPoint = nullptr;
    circuit->sensitivityInfo = nullptr;
}

// Without a record the twelve rows ask 0 (success) and write nothing; with
// one they read row select + 1 and the instance's column: the length in
// senParmNo, the width one further on when both are flagged.
TEST(Mos2Sensitivity, AsksReadTheRecordsColumns)
{
    KitBench bench("Mos2", squareLaw, "w=10u l=1u sens_l sens_w");
    ASSERT_EQ(bench.failure(), "");
    ParamValue value {};
    value.rValue = 12.5;
    ParamValue select {};
    select.iValue = 2;
    EXPECT_EQ(MOS2ask(bench.circuit(), bench.instance(), MOS2_W_SENS_DC, &value, &select), ERR_OK);
    EXPECT_EQ(value.rValue, 12.5);

    SensTables tables(4, 3);
    bench.circuit()->sensitivityInfo = &tables.record;
    ASSERT_EQ(MOS2sensPrepare(bench.model(), bench.circuit()), ERR_OK);
    tables.storage[0][3][1] = 1.5; // sensVoltage, length
    tables.storage[0][3][2] = 2.5; // width
    tables.storage[1][3][2] = 3.0; // sensRhsReal
    tables.storage[2][3][2] = 4.0; // sensRhsImag
    std::vector<double> re(static_cast<size_t>(bench.circuit()->solutionSize), 0.0);
    std::vector<double> im(re.size(), 0.0);
    re[3] = 3.0; // v = 3 + 4j: |v| = 5
    im[3] = 4.0;
    double* rhsOld = bench.circuit()->rhsOld;
    double* irhsOld = bench.circuit()->irhsOld;
    bench.circuit()->rhsOld = re.data();
    bench.circuit()->irhsOld = im.data();
    // Columns: the row, its value: s = 3 + 4j against v = 3 + 4j gives the
    // magnitude (vr sr + vi si) / |v| = 25 / 5 and the phase
    // (vr si - vi sr) / |v|^2 = 0.
    const struct {
        int id;
        double expected;
    } rows[] = { { MOS2_L_SENS_DC, 1.5 }, { MOS2_W_SENS_DC, 2.5 }, { MOS2_W_SENS_REAL, 3.0 }, { MOS2_W_SENS_IMAG, 4.0 },
        { MOS2_W_SENS_MAG, 5.0 }, { MOS2_W_SENS_PH, 0.0 } };
    for (const auto& row : rows) {
        EXPECT_EQ(MOS2ask(bench.circuit(), bench.instance(), row.id, &value, &select), ERR_OK) << row.id;
        EXPECT_DOUBLE_EQ(value.rValue, row.expected) << row.id;
    }
    EXPECT_EQ(MOS2ask(bench.circuit(), bench.instance(), MOS2_W_SENS_CPLX, &value, &select), ERR_OK);
    EXPECT_EQ(value.cValue.real, 3.0);
    EXPECT_EQ(value.cValue.imag, 4.0);
    bench.circuit()->rhsOld = rhsOld;
    bench.circuit()->irhsOld = irhsOld;
    bench.circuit()->sensitivityInfo = nullptr;
}

// While a record exists the load keeps the total gate capacitances (the
// asked cgs, cgd, cgb of a transient's operating point); at time 0 the
// charge update changes nothing.
TEST(Mos2Sensitivity, LoadKeepsTheGateCapacitances)
{
    KitBench bench("Mos2", "vto=1 kp=2e-5 tox=1e-7 cgso=1e-10 cgdo=2e-10 cgbo=3e-10", "w=10u l=1u");
    ASSERT_EQ(bench.failure(), "");
    SensTables tables(1, 1);
    tables.record.sensMode = SENS_MODE_TRANSIENT;
    bench.circuit()->sensitivityInfo = &tables.record;
    const std::vector<double> x = settle(bench, 3.0, 1.0);
    ASSERT_TRUE(bench.settle(modeTransientOp | initFloating, x));
    const Mos2Instance* here = instanceOf(bench);
    // Columns: the kept capacitance, the ask of the same total.
    const struct {
        const double* kept;
        int id;
    } caps[] = { { &here->sensCgs, MOS2_CAPGS }, { &here->sensCgd, MOS2_CAPGD }, { &here->sensCgb, MOS2_CAPGB } };
    for (const auto& c : caps) {
        ParamValue value {};
        ASSERT_EQ(MOS2ask(bench.circuit(), bench.instance(), c.id, &value, nullptr), ERR_OK);
        EXPECT_DOUBLE_EQ(*c.kept, value.rValue) << c.id;
        EXPECT_GT(*c.kept, 0.0);
    }
    bench.circuit()->currentTime = 0.0;
    std::vector<double> state0(bench.circuit()->stateVectors[0], bench.circuit()->stateVectors[0] + 17);
    EXPECT_EQ(MOS2updateSens(bench.model(), bench.circuit()), ERR_OK);
    for (int k = 0; k < 17; k++)
        EXPECT_EQ(bench.circuit()->stateVectors[0][k], state0[static_cast<size_t>(k)]);
    bench.circuit()->sensitivityInfo = nullptr;
}

TEST(Mos2Sensitivity, PrintListsTheInstancesParameters)
{
    KitBench bench("Mos2", squareLaw, "w=10u sens_w", 27.0, "m7");
    ASSERT_EQ(bench.failure(), "");
    SensTables tables(1, 1);
    bench.circuit()->sensitivityInfo = &tables.record;
    ASSERT_EQ(MOS2sensPrepare(bench.model(), bench.circuit()), ERR_OK);
    testing::internal::CaptureStdout();
    EXPECT_EQ(MOS2printSens(bench.model(), bench.circuit()), ERR_OK);
    const std::string text = testing::internal::GetCapturedStdout();
    const std::string model = bench.model()->modelName;
    EXPECT_EQ(text,
        "LEVEL 2 MOSFETS-----------------\nModel name:" + model
            + "\n    Instance name:m7\n      Drain, Gate , Source nodes: Drain, Gate ,Source\n"
              "  Multiplier: 1 (default)\n      Length: 0.0001 (default)\n      Width: 1e-05 (specified)\n"
              "    MOS2senParmNo:l = 0     w = 1 \n");
    bench.circuit()->sensitivityInfo = nullptr;
}

} // namespace
