// The statistics tables of the one-dimensional kinds through the core's
// device statistics, in a session of the program's front end: a diode
// whose output card keeps the statistics flag, one that turns it off, and
// a bipolar, after an operating point.
#include "circuit/run.h"
#include "support/deck_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The output text fills the model's output card, so two models can differ in that card alone. The
// mesh is finest, with steps of 0.01, on both sides of x = 1, where the doping changes from p to
// n.
std::string diodeModel(const std::string& name, const std::string& output)
{
    return ".model " + name + " numd\n+ x.mesh location=0\n"
           "+ x.mesh location=1 h.end=0.01 h.max=0.2 ratio=1.2\n"
           "+ x.mesh location=3 h.start=0.01 h.max=0.2 ratio=1.2\n"
           "+ material number=1 silicon\n+ domain number=1 material=1\n"
           "+ doping uniform p.type conc=1e16 x.low=0 x.high=1\n"
           "+ doping uniform n.type conc=1e16 x.low=1 x.high=3\n+ options defa=1e-8\n"
           "+ output " + output + "\n";
}

// This model has no output card, so its tables appear only because the statistics flag is on by
// default. The base depth of 2 lies inside the p layer from 1 to 3.
const char* const BIPOLAR = ".model qn nbjt\n+ x.mesh location=0\n+ x.mesh location=1 h.end=0.01 h.max=0.2 ratio=1.2\n"
                            "+ x.mesh location=3 h.end=0.01 h.max=0.2 ratio=1.2\n+ x.mesh location=6 h.start=0.01 h.max=0.3 ratio=1.2\n"
                            "+ material number=1 silicon\n+ domain number=1 material=1\n"
                            "+ doping uniform n.type conc=1e19 x.low=0 x.high=1\n"
                            "+ doping uniform p.type conc=1e17 x.low=1 x.high=3\n"
                            "+ doping uniform n.type conc=1e16 x.low=3 x.high=6\n"
                            "+ options base.depth=2 defa=1e-8\n";

// The numbers of a table row after its 20-column label (empty when the
// device's table has no such row).
std::vector<double> rowValues(const std::string& out, const std::string& device, const std::string& label)
{
    std::vector<double> values;
    // The blank after the name keeps d1 from matching a device such as d10.
    const std::size_t table = out.find("Device " + device + " ");
    if (table == std::string::npos)
        return values;
    const std::size_t at = out.find("\n" + label, table);
    if (at == std::string::npos)
        return values;
    const std::size_t end = out.find('\n', at + 1);
    // The match starts at the newline, so the numbers begin at + 1 + 20. With at = 100 and end =
    // 160 the row is the 39 characters from 121 to 159.
    std::istringstream row(out.substr(at + 21, end - at - 21));
    // Blank columns leave no token, so an index counts the printed entries and not the table's
    // columns. Text that is no number is stored as 0.
    for (std::string token; row >> token;)
        values.push_back(std::strtod(token.c_str(), nullptr));
    return values;
}

TEST(NumericalStatistics, TablesOfTheModelsWithTheFlagOnly)
{
    DeckSession session;
    // The three devices cover the flag given, the flag negated with ^ and the flag left out.
    // Loading only builds the circuit; the operating point is run later.
    session.load("stats\nv1 1 0 0.3\nd1 1 0 dn\nd2 1 0 dq\nvcc c 0 2\nvbe b 0 0.6\nq1 c b 0 qn\n"
                 + diodeModel("dn", "statistics") + diodeModel("dq", "^statistics") + BIPOLAR + ".end\n");
    ASSERT_NE(current_circ, nullptr) << session.err;
    CircuitRecord* circuit = current_circ->ci_circuit;
    ASSERT_NE(circuit, nullptr) << session.err;
    session.capture([&] { CKTdeviceStatistics(circuit); });
    EXPECT_EQ(session.out, "") << "nothing before the circuit is set up";

    session.command("op");
    // The missing first letter lets the search match both Error and error.
    ASSERT_EQ(session.err.find("rror"), std::string::npos) << session.err;
    // The saved pointer is used again below, so the analysis must have kept the same circuit
    // record.
    ASSERT_EQ(current_circ->ci_circuit, circuit);
    session.capture([&] { CKTdeviceStatistics(circuit); });
    const std::string out = session.out;
    EXPECT_EQ(out.find("Device d2 "), std::string::npos) << out;
    for (const char* device : { "d1", "q1" }) {
        SCOPED_TRACE(device);
        ASSERT_NE(out.find(std::string("Device ") + device + " Memory Usage:\n"), std::string::npos) << out;
        ASSERT_NE(out.find(std::string("Device ") + device + " Time Usage:\n"), std::string::npos) << out;
        const std::vector<double> nodes = rowValues(out, device, "Nodes");
        // A missing row comes back empty, so the size is checked before indexing.
        ASSERT_EQ(nodes.size(), 2u);
        EXPECT_GT(nodes[0], 10.0);
        EXPECT_EQ(rowValues(out, device, "Elements").at(0), nodes[0] - 1);
        EXPECT_EQ(rowValues(out, device, "Edges").at(0), nodes[0] - 1);
        const std::vector<double> state = rowValues(out, device, "State Vector");
        ASSERT_EQ(state.size(), 2u);
        // The diode and the bipolar share this rule: 101 nodes would give 100 elements, 705 state
        // entries and 5640 in the second column.
        EXPECT_EQ(state[0], 7 * nodes[0] - 2);
        EXPECT_EQ(state[1], 8 * state[0]);
        // Only the operating point ran: DC iterations, none in the
        // transient column; the total is the sum.
        const std::vector<double> iterations = rowValues(out, device, "Iterations");
        ASSERT_EQ(iterations.size(), 5u);
        EXPECT_GT(iterations[1], 0.0);
        EXPECT_EQ(iterations[2], 0.0);
        // Iteration counts are whole numbers, so the sum can be compared exactly.
        EXPECT_EQ(iterations[4], iterations[0] + iterations[1] + iterations[2] + iterations[3]);
        const std::vector<double> lte = rowValues(out, device, "LTE Time");
        // Only the transient and total columns are filled in this row, so they land at indexes 0
        // and 1, not 2 and 4.
        ASSERT_EQ(lte.size(), 2u);
        EXPECT_EQ(lte[0], lte[1]);
    }
}

} // namespace
