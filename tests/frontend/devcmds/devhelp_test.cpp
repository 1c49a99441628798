// The devhelp command: the kinds, one kind's tables and single rows.
#include "support/deck_session.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace {

// A devhelp line and the complete output it must give. No test here loads a deck: the command
// reads the tables of the device kinds built into the program, so a session alone is enough.
struct DevhelpCase {
    const char* what;
    const char* line;
    const char* out;
};

// Names a failing case by its label instead of dumping the struct.
void PrintTo(const DevhelpCase& c, std::ostream* os)
{
    *os << c.what;
}

class Devhelp : public ::testing::TestWithParam<DevhelpCase> {
protected:
    DeckSession session;
};

TEST_P(Devhelp, Table)
{
    session.command(GetParam().line);
    EXPECT_EQ(session.out, GetParam().out) << GetParam().what;
    // Holds for the failing cases as well: "not found" messages are part of the normal output, not
    // of stderr.
    EXPECT_EQ(session.err, "");
}

// In the tabbed form the id is set right in 5 columns ("    1", "  101") and the name is padded to
// 10; with -csv both go out unpadded, separated by a comma and a blank. Dir tells whether a
// parameter can be set (in), read (out) or both (inout). A heading is printed just for the table
// that has a matching row.
INSTANTIATE_TEST_SUITE_P(
    Cases, Devhelp,
    ::testing::Values(
        DevhelpCase { "an instance row with tabs and widths", "devhelp resistor resistance",
                      "Instance Parameters\n"
                      "  id#\t Name      \t Dir\t Description\n"
                      "    1\t resistance\t inout\t Resistance\n"
                      "\n" },
        DevhelpCase { "commas and no widths; the kind name ignores case", "devhelp -csv RESISTOR resistance",
                      "Instance Parameters\n"
                      "id#, Name, Dir, Description\n"
                      "1, resistance, inout, Resistance\n"
                      "\n" },
        // tc1 stands in both tables: only the model row is printed.
        DevhelpCase { "a keyword of both tables", "devhelp resistor tc1",
                      "Model Parameters\n"
                      "  id#\t Name      \t Dir\t Description\n"
                      "  101\t tc1       \t inout\t First order temp. coefficient\n"
                      "\n" },
        DevhelpCase { "a settable-only row", "devhelp -csv resistor r",
                      "Model Parameters\n"
                      "id#, Name, Dir, Description\n"
                      "106, r, in, Device is a resistor model\n"
                      "\n" },
        DevhelpCase { "an alias row has no description", "devhelp resistor dw",
                      "Model Parameters\n"
                      "  id#\t Name      \t Dir\t Description\n"
                      "  105\t dw        \t inout\t n.a.\n"
                      "\n" },
        DevhelpCase { "an output-only row", "devhelp -csv resistor p", "Instance Parameters\n"
                                                                        "id#, Name, Dir, Description\n"
                                                                        "7, p, out, Power\n"
                                                                        "\n" },
        DevhelpCase { "kind names match whole", "devhelp R", "Error: Device R not found\n" },
        DevhelpCase { "an unknown keyword", "devhelp resistor nosuch", "Error: Parameter nosuch not found\n" },
        DevhelpCase { "-csv alone prints nothing", "devhelp -csv", "" }));

TEST(DevhelpKinds, EveryKindOnOneLine)
{
    DeckSession session;
    session.command("devhelp");
    const std::string& out = session.out;
    EXPECT_EQ(out.rfind("\nDevices available in the simulator\n\n", 0), 0u) << out;
    // The name padded to 21 columns, a colon, a tab and the description.
    EXPECT_NE(out.find("\nResistor             :\tSimple linear resistor\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nVsource              :\tIndependent voltage source\n"), std::string::npos) << out;
    // The list ends with an empty line.
    EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
}

TEST(DevhelpKinds, AKindsWholeTables)
{
    DeckSession session;
    session.command("devhelp resistor");
    const std::string& out = session.out;
    EXPECT_EQ(out.rfind("Resistor - Simple linear resistor\n\nModel Parameters\n", 0), 0u) << out;
    // The model table comes first, so this heading marks where the text is cut in two.
    size_t instances = out.find("\nInstance Parameters\n");
    // Has to stop the test: substr with npos as its start would throw.
    ASSERT_NE(instances, std::string::npos) << out;
    // Every row is listed, aliases included: 13 model rows and 21 instance
    // rows, each under its heading.
    // Lines holding a tab: the heading and the rows.
    auto rows = [](const std::string& text) {
        std::istringstream in(text);
        size_t n = 0;
        // The comparison adds 1 for a line with a tab and 0 for others, so the title, the table
        // headings and empty lines are not counted.
        for (std::string line; std::getline(in, line);)
            n += line.find('\t') != std::string::npos;
        return n;
    };
    std::string modelPart = out.substr(0, instances);
    // Begins with the newline before the heading; the empty first line this makes holds no tab and
    // leaves the count alone.
    std::string instancePart = out.substr(instances);
    // One line of column titles plus the rows: 14 lines here and 22 in the instance part. A
    // parameter added to or removed from the resistor changes these numbers.
    EXPECT_EQ(rows(modelPart), 1u + 13u) << modelPart;        // heading and rows
    EXPECT_EQ(rows(instancePart), 1u + 21u) << instancePart;  // heading and rows
    // An alias keeps its own row in the full listing, with n.a. in place of a description.
    EXPECT_NE(modelPart.find("\t dw        \t inout\t n.a.\n"), std::string::npos);
}

} // namespace
