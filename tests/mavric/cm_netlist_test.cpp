// The capacitance and inductance on a code model's first node, found in
// circuits built from decks: capacitors on the node and behind zero-volt
// sources without waveform, inductors in parallel.
#include "mavric_session.h"

#include "mavric/cm_services.h"

#include "circuit/codemodel.h"
#include "circuit/run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// An instance whose connection 0, port 0 is the node, made current in the
// set-up circuit (whose elements then know their values), as during a run.
class NodeProbe : public ::testing::Test {
protected:
    void probe(const char* nodeName)
    {
        CircuitRecord* circuit = session.circuit();
        ASSERT_NE(circuit, nullptr);
        if (!(circuit->circuitFlags & CIRCUIT_SET_UP)) {
            ASSERT_EQ(CKTsetupDevices(circuit), ERR_OK);
            ASSERT_EQ(CKTtemperatureAll(circuit), ERR_OK);
        }
        NodeRecord* node = nullptr;
        ASSERT_EQ(CKTlookupNode(circuit, &node, const_cast<char*>(nodeName)), ERR_OK);
        port.posEquation = node->equation;
        ports[0] = &port;
        connection.size = 1;
        connection.ports = ports;
        connections[0] = &connection;
        instance.connectionCount = 1;
        instance.connections = connections;
        mif_call_context.circuit = circuit;
        mif_call_context.currentInstance = &instance;
    }
    void TearDown() override { mif_context_reset(); }
    MavricSession session { false };
    mif_port port {};
    mif_port* ports[1] = {};
    mif_connection connection {};
    mif_connection* connections[1] = {};
    mif_instance instance {};
};

TEST_F(NodeProbe, CapacitanceLooksThroughZeroVoltSourcesOnce)
{
    // On n: C1 and C2 (1 pF each); behind the 0 V meter vm, C3 on m; the
    // 1 V source v1 is not looked through (C4), nor is a second meter
    // beyond m (C5).
    session.load("caps\nc1 n 0 1p\nc2 n x 1p\nvm n m 0\nc3 m 0 1p\nv1 n k 1\nc4 k 0 1p\n"
                 "vm2 m p 0\nc5 p 0 1p\nrx x 0 1\n.end\n");
    probe("n");
    EXPECT_NEAR(cm_node_capacitance(), 3e-12, 1e-24);
}

TEST_F(NodeProbe, InductancesCombineInParallelFromALargeStart)
{
    // Two 2 H on n: 1 / (1/2 + 1/2 + 1e-12), about 1 H; none gives 1e12.
    session.load("inds\nl1 n 0 2\nl2 n 0 2\nr1 q 0 1\n.end\n");
    probe("n");
    EXPECT_NEAR(cm_node_inductance(), 1 / (0.5 + 1 / (1 / (0.5 + 1e-12))), 1e-15);
    probe("q");
    EXPECT_EQ(cm_node_inductance(), 1e12);
}

} // namespace
