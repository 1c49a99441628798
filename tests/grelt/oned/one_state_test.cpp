// The initial-condition read of a one-dimensional device: a state file
// written from a solved diode (its external plot, then its internal one)
// read back into the nodes, and the files it must refuse without touching
// a node.
#include "grelt/oned/one_state.h"

#include "grelt/input/global_cards.h"
#include "grelt/oned/one_dim.h"

#include "../devices/common/state_file.h"
#include "../devices/common/state_reader_hooks.h"
#include "one_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class OneStateRead : public StateReaderTest {
protected:
    void SetUp() override
    {
        StateReaderTest::SetUp();
        numerical_cards_install();
    }
    void TearDown() override
    {
        numerical_cards_remove();
        StateReaderTest::TearDown();
    }
};

// The abrupt 1e16 / 1e16 junction, p from 0 to `junction` um, n to 1.6 um
// beyond it.
std::string diode(double junction)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "+ x.mesh location=0\n+ x.mesh location=%g h.end=0.005 h.max=10 ratio=1.1\n"
                  "+ x.mesh location=%g h.start=0.005 h.max=10 ratio=1.1\n"
                  "+ material number=1 silicon\n+ domain number=1 material=1\n"
                  "+ doping uniform p.type conc=1e16 x.low=0 x.high=%g\n"
                  "+ doping uniform n.type conc=1e16 x.low=%g x.high=%g\n+ models srh\n+ options defa=1e-8\n",
                  junction, junction + 600, junction, junction, junction + 600);
    return text;
}

struct NodeState {
    double psi, n, p;
};

std::vector<NodeState> nodeStates(const OneDevice& d)
{
    std::vector<NodeState> states;
    for (int i = 1; i <= d.device->nodeCount; ++i) {
        const OneDimNode* node = d.node(i);
        states.push_back({node->psi, node->n, node->p});
    }
    return states;
}


void writeStateFile(const std::string& path, const OneDevice& d, StateExternalWriter external, const double* slots)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    StateDumpPoint point {};
    point.label = "OP";
    if (external)
        external(file, "d1", &point, slots);
    ONEwriteState(d.model->outputCard, file, d.device);
    std::fclose(file);
}

void disturb(const OneDevice& d)
{
    for (int i = 1; i <= d.device->nodeCount; ++i) {
        OneDimNode* node = d.node(i);
        node->psi = 0.5 * node->psi + 1.0;
        node->n *= 3.0;
        node->p *= 0.25;
    }
}

// The diode at 0.4 V written and read back: the two-terminal form takes
// v12, the bipolar form v13 (vce) and v23 (vbe); every node's psi, n and p
// within 1e-12 relative of the written state.
TEST_F(OneStateRead, WrittenStateReadsBackIntoTheNodes)
{
    const std::vector<StateReadCase> cases = {
        { "diode", NUMD2writeExternalState, 1, { 0.4, 1e-6, 2e-5 }, { 0.4 } },
        { "bipolar", NBJTwriteExternalState, 2, { 0.7, 2.5, 1e-4, 1.01e-4, 1, 2, 3, 4 }, { 2.5, 0.7 } },
    };
    for (const StateReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        OneDevice d(diode(1000));
        ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
        ASSERT_TRUE(d.ramp(0.0, 0.4, 0.1));
        const std::vector<NodeState> written = nodeStates(d);
        const StateTempFile file("oned_roundtrip");
        writeStateFile(file.path, d, c.writer, c.slots.data());
        disturb(d);
        double v[2] = { -9.0, -9.0 };
        ASSERT_EQ(ONEloadStateFile(file.path.c_str(), d.device, c.count, &v[0], c.count > 1 ? &v[1] : nullptr), 0);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(v[i], i < c.count ? c.voltages[std::size_t(i)] : -9.0) << i;
        const std::vector<NodeState> read = nodeStates(d);
        ASSERT_EQ(read.size(), written.size());
        for (std::size_t k = 0; k < read.size(); ++k) {
            EXPECT_LE(std::fabs(read[k].psi - written[k].psi), 1e-12 * std::fabs(written[k].psi)) << k;
            EXPECT_LE(std::fabs(read[k].n - written[k].n), 1e-12 * written[k].n) << k;
            EXPECT_LE(std::fabs(read[k].p - written[k].p), 1e-12 * written[k].p) << k;
        }
    }
}

// -1 and no node changed for a file of another mesh, one whose internal
// plot has psi but no n (the output card's n off), one without the
// external plot and a missing file.
TEST_F(OneStateRead, FileThatDoesNotFitFailsAndLeavesTheNodes)
{
    const double slots[] = { 0.4, 1e-6, 2e-5 };
    const StateTempFile otherMesh("oned_othermesh");
    {
        OneDevice other(diode(500));
        ASSERT_EQ(other.setupResult, ERR_OK) << numerical_messages();
        writeStateFile(otherMesh.path, other, NUMD2writeExternalState, slots);
    }
    OneDevice d(diode(1000));
    ASSERT_EQ(d.setupResult, ERR_OK) << numerical_messages();
    const StateTempFile noExternal("oned_noexternal");
    writeStateFile(noExternal.path, d, nullptr, nullptr);
    const StateTempFile noDensity("oned_nodensity");
    d.model->outputCard->nConc = 0;
    d.model->outputCard->variableCount = -1;
    writeStateFile(noDensity.path, d, NUMD2writeExternalState, slots);
    const StateTempFile missing("oned_nosuch");
    disturb(d);
    const std::vector<NodeState> before = nodeStates(d);
    for (const std::string* path : { &otherMesh.path, &noDensity.path, &noExternal.path, &missing.path }) {
        SCOPED_TRACE(*path);
        double v = -9.0;
        EXPECT_EQ(ONEloadStateFile(path->c_str(), d.device, 1, &v, nullptr), -1);
        EXPECT_EQ(v, -9.0);
        const std::vector<NodeState> after = nodeStates(d);
        for (std::size_t k = 0; k < after.size(); ++k) {
            EXPECT_EQ(after[k].psi, before[k].psi) << k;
            EXPECT_EQ(after[k].n, before[k].n) << k;
            EXPECT_EQ(after[k].p, before[k].p) << k;
        }
    }
}

} // namespace
