// The internal-state file of a two-dimensional device: its header (the
// default quantities, the grid dimensions, the variable count with two per
// vector quantity), zero records where the grid has no node, and the read
// of a written file back into the nodes (the initial-condition file).
#include "grelt/twod/twod_state.h"

#include "circuit/util/memory.h"
#include "grelt/input/global_cards.h"

#include "../devices/common/state_file.h"
#include "../devices/common/state_reader_hooks.h"
#include "twod_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using twod_test::MeshFixture;

// The output card with its defaults (nothing given), released with the
// record.
struct DefaultCard {
    DefaultCard() { outputCheck(&card); }
    ~DefaultCard() { mem_release(card.rootFile); }
    DefaultCard(const DefaultCard&) = delete;
    DefaultCard& operator=(const DefaultCard&) = delete;
    OutputCardRec card{};
};

// Distinct values at every node: psi = phi0 + (k / 100) / VNorm, so the
// written psi is k / 100 V; n and p in units of NNorm. The device is "d1".
void setNodeValues(TwoDimDevice* device, double scale)
{
    device->name = "d1";
    std::vector<TwoDimNode*> map;
    const double phi0 = twoNodeMap(device, &map);
    int k = 0;
    for (TwoDimNode* node : map)
        if (node) {
            ++k;
            node->psi = phi0 + scale * 0.01 * k / currentGlobals.VNorm;
            node->n = scale * 1e-3 * k;
            node->p = scale * 2e-5 * (k + 3);
        }
}

// Writes an external plot (by the given writer) and then the internal one,
// the way the state dump lays out a file.
void writeStateFile(const std::string& path, const TwoDimDevice* device, OutputCardRec* card, StateExternalWriter external,
                    const double* slots)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    StateDumpPoint point{};
    point.label = "OP";
    external(file, "d1", &point, slots);
    TWOwriteState(file, device, card);
    std::fclose(file);
}

void writeInternalOnly(const std::string& path, const TwoDimDevice* device, OutputCardRec* card)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    TWOwriteState(file, device, card);
    std::fclose(file);
}

bool hasLine(const StatePlot& plot, const std::string& line)
{
    for (const std::string& l : plot.header)
        if (l == line)
            return true;
    return false;
}

// A 3 x 3 grid whose upper-right element is missing: grid point (3,3) has
// no node. All silicon, n-type 1e16.
ErrorCode buildNotchedGrid(MeshFixture& mesh)
{
    ErrorCode error = mesh.build({0, 1e-4, 2e-4}, {0, 1e-4, 3e-4}, {{1, 1, 3, 2, 2}, {1, 2, 2, 3, 2}},
                                 {{1, 1, 1, 3, 1}, {3, 1, 3, 2, 2}}, 2);
    if (error != ERR_OK)
        return error;
    DopingProfile bulk = twod_test::boxProfile(1e16, -1.0, 1.0, -1.0, 1.0);
    twod_test::temperatureSteps(mesh, &bulk);
    return ERR_OK;
}

TEST(TwoStateFile, DefaultQuantitiesDimensionsAndGridOrder)
{
    MeshFixture mesh;
    ASSERT_EQ(twod_test::buildMosStructure(mesh), ERR_OK);
    setNodeValues(mesh.device, 1.0);
    DefaultCard cardDefaults;
    OutputCardRec& card = cardDefaults.card;
    const StateTempFile pathFile("default");
    const std::string& path = pathFile.path;
    writeInternalOnly(path, mesh.device, &card);
    const std::vector<StatePlot> plots = readStateFile(path);
    ASSERT_EQ(plots.size(), 1u);
    const StatePlot& plot = plots[0];
    EXPECT_TRUE(plot.binary);
    EXPECT_TRUE(hasLine(plot, "Dimensions: 5,7"));
    EXPECT_TRUE(hasLine(plot, "No. Points: 35"));
    EXPECT_TRUE(hasLine(plot, "No. Variables: 14"));
    EXPECT_TRUE(hasLine(plot, "Title: Device d1 internal state"));
    const std::vector<std::string> expected = {"y",   "x",   "psi", "dop", "n",   "p",   "ex",
                                               "ey",  "jdx", "jdy", "jnx", "jny", "jpx", "jpy"};
    EXPECT_EQ(plot.variables, expected);
    EXPECT_EQ(card.variableCount, 14);
    ASSERT_EQ(plot.points.size(), 35u);
    // Points run over x lines outside and y lines inside, in metres.
    const std::vector<double> x = {0, 0.5e-4, 1e-4, 1.5e-4, 2e-4};
    const std::vector<double> y = {0, 0.05e-4, 0.1e-4, 0.2e-4, 0.4e-4, 0.7e-4, 1e-4};
    for (int ix = 0; ix < 5; ++ix)
        for (int iy = 0; iy < 7; ++iy) {
            const std::vector<double>& record = plot.points[std::size_t(ix * 7 + iy)];
            EXPECT_DOUBLE_EQ(record[0], y[std::size_t(iy)] * 0.01);
            EXPECT_DOUBLE_EQ(record[1], x[std::size_t(ix)] * 0.01);
        }
    // The node values come back in the units the node was given: psi in
    // volts relative to the reference, n in cm^-3. The oxide corners
    // between the gate and the source or drain electrodes have no element
    // and so no node: their records hold the position only.
    std::vector<TwoDimNode*> map;
    twoNodeMap(mesh.device, &map);
    const std::vector<double> psi = plot.values("psi");
    const std::vector<double> n = plot.values("n");
    const std::vector<double> dop = plot.values("dop");
    int written = 0;
    for (std::size_t k = 0; k < map.size(); ++k) {
        SCOPED_TRACE(k);
        if (!map[k]) {
            for (std::size_t v = 2; v < 14; ++v)
                EXPECT_EQ(plot.points[k][v], 0.0) << plot.variables[v];
            continue;
        }
        ++written;
        EXPECT_NEAR(psi[k], 0.01 * written, 1e-12);
        EXPECT_NEAR(n[k], 1e-3 * written * currentGlobals.NNorm, 1e-12 * std::fabs(n[k]));
    }
    EXPECT_EQ(map[0], nullptr);   // (x 0, y 0)
    EXPECT_EQ(map[28], nullptr);  // (x 2 um, y 0)
    EXPECT_EQ(written, mesh.device->nodeCount);
    EXPECT_NEAR(dop[6], -1e16, 1e4);  // (x 0, y 1 um), silicon bulk
}

// The count: y and x, one per scalar quantity, two per vector one.
TEST(TwoStateFile, VariableCountTakesTwoPerVectorQuantity)
{
    struct Case {
        const char* what;
        std::vector<int OutputCardRec::*> on;
        int count;
    };
    const std::vector<Case> cases = {
        {"psi only", {&OutputCardRec::psi}, 3},
        {"psi and field", {&OutputCardRec::psi, &OutputCardRec::eField}, 5},
        {"every vector", {&OutputCardRec::eField, &OutputCardRec::jc, &OutputCardRec::jd, &OutputCardRec::jn,
                          &OutputCardRec::jp, &OutputCardRec::jt}, 14},
        {"scalars", {&OutputCardRec::equPsi, &OutputCardRec::vacPsi, &OutputCardRec::phin, &OutputCardRec::phip,
                     &OutputCardRec::phic, &OutputCardRec::phiv, &OutputCardRec::unet, &OutputCardRec::mun,
                     &OutputCardRec::mup}, 11},
    };
    MeshFixture mesh;
    ASSERT_EQ(twod_test::buildMosStructure(mesh), ERR_OK);
    setNodeValues(mesh.device, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputCardRec card{};
        card.variableCount = -1;
        for (int OutputCardRec::*flag : c.on)
            card.*flag = 1;
        const StateTempFile pathFile("count");
        const std::string& path = pathFile.path;
        writeInternalOnly(path, mesh.device, &card);
        EXPECT_EQ(card.variableCount, c.count);
        const std::vector<StatePlot> plots = readStateFile(path);
        ASSERT_EQ(plots.size(), 1u);
        EXPECT_EQ(plots[0].variables.size(), std::size_t(c.count));
        EXPECT_TRUE(hasLine(plots[0], "No. Variables: " + std::to_string(c.count)));
    }
}

TEST(TwoStateFile, GridPointWithoutANodeGivesAZeroRecord)
{
    MeshFixture mesh;
    ASSERT_EQ(buildNotchedGrid(mesh), ERR_OK);
    setNodeValues(mesh.device, 1.0);
    DefaultCard cardDefaults;
    OutputCardRec& card = cardDefaults.card;
    const StateTempFile pathFile("notched");
    const std::string& path = pathFile.path;
    writeInternalOnly(path, mesh.device, &card);
    const std::vector<StatePlot> plots = readStateFile(path);
    ASSERT_EQ(plots.size(), 1u);
    ASSERT_EQ(plots[0].points.size(), 9u);
    std::vector<TwoDimNode*> map;
    twoNodeMap(mesh.device, &map);
    for (std::size_t k = 0; k < 9; ++k) {
        const std::vector<double>& record = plots[0].points[k];
        SCOPED_TRACE(k);
        if (k == 8) {
            // (x 2 um, y 3 um): the position, then nothing.
            EXPECT_EQ(map[k], nullptr);
            EXPECT_DOUBLE_EQ(record[0], 3e-6);
            EXPECT_DOUBLE_EQ(record[1], 2e-6);
            for (std::size_t v = 2; v < record.size(); ++v)
                EXPECT_EQ(record[v], 0.0) << plots[0].variables[v];
        } else {
            ASSERT_NE(map[k], nullptr);
            EXPECT_NEAR(record[3], 1e16, 1e4);  // dop
            EXPECT_GT(record[4], 0.0);           // n
        }
    }
}

using TwoStateRead = StateReaderTest;

struct NodeState {
    double psi, n, p;
};

std::vector<NodeState> nodeStates(const TwoDimDevice* device)
{
    std::vector<TwoDimNode*> map;
    twoNodeMap(device, &map);
    std::vector<NodeState> states;
    for (const TwoDimNode* node : map)
        if (node)
            states.push_back({node->psi, node->n, node->p});
    return states;
}

void expectRelative(double actual, double expected, const char* what, std::size_t k)
{
    EXPECT_LE(std::fabs(actual - expected), 1e-12 * std::fabs(expected)) << what << " at " << k;
}

// The two-terminal form reads v12, the MOS form v14, v24, v34 (its external
// writer puts vdb, vgb, vsb there); psi, n and p of every node come back
// within 1e-12 relative.
TEST_F(TwoStateRead, WrittenStateReadsBackIntoTheNodes)
{
    const std::vector<StateReadCase> cases = {
        {"two terminals", NUMD2writeExternalState, 1, {0.4, 1e-6, 2e-5}, {0.4}},
        {"four terminals", NUMOSwriteExternalState, 3, {1.5, 0.25, 3.0, 1e-4, -1e-4, 0, 1, 2, 3}, {1.5, 3.0, 0.25}},
    };
    for (const StateReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        MeshFixture mesh;
        ASSERT_EQ(twod_test::buildMosStructure(mesh), ERR_OK);
        setNodeValues(mesh.device, 1.0);
        const std::vector<NodeState> written = nodeStates(mesh.device);
        DefaultCard cardDefaults;
        OutputCardRec& card = cardDefaults.card;
        const StateTempFile pathFile("roundtrip");
        const std::string& path = pathFile.path;
        writeStateFile(path, mesh.device, &card, c.writer, c.slots.data());
        setNodeValues(mesh.device, 3.0);  // something else before the read
        double v[3] = {-9, -9, -9};
        ASSERT_EQ(TWOloadStateFile(path.c_str(), mesh.device, c.count, &v[0], c.count > 1 ? &v[1] : nullptr,
                                   c.count > 2 ? &v[2] : nullptr),
                  0);
        for (int i = 0; i < c.count; ++i)
            EXPECT_DOUBLE_EQ(v[i], c.voltages[std::size_t(i)]) << i;
        for (int i = c.count; i < 3; ++i)
            EXPECT_EQ(v[i], -9.0) << i;
        const std::vector<NodeState> read = nodeStates(mesh.device);
        ASSERT_EQ(read.size(), written.size());
        for (std::size_t k = 0; k < read.size(); ++k) {
            expectRelative(read[k].psi, written[k].psi, "psi", k);
            expectRelative(read[k].n, written[k].n, "n", k);
            expectRelative(read[k].p, written[k].p, "p", k);
        }
    }
}

// A file of another grid (its vectors of another length), one without an
// external plot and a missing one: -1, and no node changed.
TEST_F(TwoStateRead, FileThatDoesNotFitFailsAndLeavesTheNodes)
{
    MeshFixture other;
    ASSERT_EQ(twod_test::buildMosStructure(other), ERR_OK);
    setNodeValues(other.device, 1.0);
    DefaultCard cardDefaults;
    OutputCardRec& card = cardDefaults.card;
    const StateTempFile otherGridFile("othergrid");
    const std::string& otherGrid = otherGridFile.path;
    const double slots[] = {0.4, 1e-6, 2e-5};
    writeStateFile(otherGrid, other.device, &card, NUMD2writeExternalState, slots);
    const StateTempFile internalOnlyFile("internalonly");
    const std::string& internalOnly = internalOnlyFile.path;
    MeshFixture mesh;
    ASSERT_EQ(buildNotchedGrid(mesh), ERR_OK);
    setNodeValues(mesh.device, 2.0);
    DefaultCard notchedCardDefaults;
    OutputCardRec& notchedCard = notchedCardDefaults.card;
    writeInternalOnly(internalOnly, mesh.device, &notchedCard);
    const std::vector<NodeState> before = nodeStates(mesh.device);
    const StateTempFile missing("nosuch");
    for (const std::string& path : {otherGrid, internalOnly, missing.path}) {
        SCOPED_TRACE(path);
        double v = -9.0;
        EXPECT_EQ(TWOloadStateFile(path.c_str(), mesh.device, 1, &v, nullptr, nullptr), -1);
        EXPECT_EQ(v, -9.0);
        const std::vector<NodeState> after = nodeStates(mesh.device);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_EQ(after[k].psi, before[k].psi);
            EXPECT_EQ(after[k].n, before[k].n);
            EXPECT_EQ(after[k].p, before[k].p);
        }
    }
}

}  // namespace
