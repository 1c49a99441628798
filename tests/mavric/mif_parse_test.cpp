// A cards through the deck build with the test library loaded: the texts
// every malformed card gets, and the records a good card fills.
#include "mavric_session.h"

#include "mavric/mif_card.h"

#include "circuit/device.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The models the cards below name: t_ports (an array "in" of up to three
// ports, a scalar "out", both null allowed) and t_strict (an array of at
// least two ports, "need" without default, "arr" a default without a
// connection to size it).
const char* const modelCards = ".model tp t_ports\n"
                               ".model tb t_ports ra=[1 2]\n"
                               ".model ts t_strict\n"
                               ".model ts2 t_strict need=2 arr=[1]\n"
                               ".model ts3 t_strict need=1\n"
                               ".model tbad t_ports r=[1]\n"
                               ".model dm d\n"
                               ".model zm poly\n";

struct CardCase {
    const char* what;
    const char* card;
    const char* error;    // the card's whole error text
    const char* printed;  // also on the standard output ("" when nothing)
};

const CardCase kCards[] = {
    { "a name alone", "a1", "Missing model on A type device", "" },
    { "no connection before the model", "a1 tp", "Encountered end of line before all connections were found in model.", "" },
    { "an array and a scalar", "a1 [ 1 2 ] 3 tp", "", "" },
    { "a null connection", "a1 null 3 tp", "", "" },
    { "a null port in an array", "a1 [ 1 null ] 3 tp", "", "" },
    { "a null scalar", "a1 [ 1 ] null tp", "", "" },
    { "a resistance output", "a1 [ 1 ] %h 3 tp", "", "" },
    { "a kind the row lacks", "a1 %zz [ 1 ] 3 tp", "Port type is invalid", "" },
    { "% before [", "a1 % [ 1 ] 3 tp", "Invalid port type specifier", "" },
    { "% then the model", "a1 % tp", "Missing connections on A device", "" },
    { "~ on an analog node", "a1 [ ~1 ] 3 tp", "ERROR - Tilde not allowed on analog nodes", "" },
    { "~ then the model", "a1 %d [ ~ tp", "ERROR - Not enough ports", "" },
    { "an event port", "a1 %d [ 1 ] 3 tp", "", "" },
    { "empty brackets", "a1 [ ] 3 tp", "Array connection must have at least one port", "" },
    { "no ]", "a1 [ 1 2 3 tp", "Missing ] in array connection", "" },
    { "an array of arrays", "a1 [ 1 [ 2 ] ] 3 tp", "ERROR - Unexpected [ - Arrays of arrays not allowed",
      "ERROR - Unexpected [ - Arrays of arrays not allowed.  Returning . . ." },
    { "no [ for an array", "a1 1 3 tp", "Missing [, an array connection was expected",
      "Missing [, an array connection was expected.  Returning . . ." },
    { "[ for a scalar", "a1 [ 1 ] [ 3 ] tp", "ERROR - Scalar connection expected, [ found",
      "ERROR - Scalar connection expected, [ found.  Returning . . ." },
    { "] for a scalar", "a1 [ 1 ] ] tp", "ERROR - Unexpected ]", "ERROR - Unexpected ].  Returning . . ." },
    { "one token too many", "a1 [ 1 ] 3 4 tp",
      "Too many connections -- expecting model name but encountered other tokens.", "" },
    { "four ports for three", "a1 [ 1 2 3 4 ] 5 tp", "Too many ports in connection", "" },
    { "< for a node", "a1 [ 1 ] < tp", "ERROR - Expected node/instance identifier", "" },
    { "one node of a pair", "a1 [ 1 ] %vd 3 tp", "ERROR - Expected node identifier", "" },
    { "an unknown model", "a1 [ 1 ] 3 nosuch", " MIF-ERROR - unable to find definition of model nosuch\n", "" },
    { "a model of an absent kind", "a1 [ 1 ] 3 zm", "MIF: Unknown device type for model zm \n", "" },
    { "a built-in model", "a1 1 2 dm", "Invalid model type for A type device", "" },
    { "no value, no default", "a1 [ 1 2 ] 3 ts", "Parameter on model has no default", "" },
    { "a defaulted array of no size", "a1 [ 1 2 ] 3 ts3",
      "Defaulted array parameter must have associated array connection", "" },
    { "one port of two", "a1 [ 1 ] 3 ts2", "Too few ports in connection", "" },
    { "three inputs, two values", "a1 [ 1 2 3 ] 4 tb", "Array parameter size on model does not match connection size", "" },
    { "two inputs, two values", "a1 [ 1 2 ] 4 tb", "", "" },
    { "a bad model value", "a1 [ 1 ] 3 tbad", "MIF-ERROR - model: tbad - Bad real value\n", "" },
};

void PrintTo(const CardCase& c, std::ostream* os)
{
    *os << c.what;
}

class CardTable : public ::testing::TestWithParam<CardCase> {};

TEST_P(CardTable, GivesItsText)
{
    const CardCase& c = GetParam();
    MavricSession session;
    session.load(std::string("cards\n") + modelCards + c.card + "\n.end\n");
    EXPECT_EQ(session.errors("a1"), c.error) << c.what;
    if (*c.printed) {
        EXPECT_NE(session.out.find(c.printed), std::string::npos) << c.what << "\n" << session.out;
    }
    // A card that failed leaves an instance (if it got that far) that no
    // setup or load will touch.
    if (*c.error) {
        if (mif_instance* a1 = session.instance("a1")) {
            EXPECT_EQ(a1->analog, 0) << c.what;
            EXPECT_EQ(a1->event, 0) << c.what;
        }
    }
    // Every A card marks the circuit, whatever its parse left.
    ASSERT_NE(session.circuit(), nullptr);
    EXPECT_TRUE(session.circuit()->circuitFlags & CIRCUIT_CODE_MODELS) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cards, CardTable, ::testing::ValuesIn(kCards));

TEST(CardRecords, PortsHoldTheirKindsNodesAndNames)
{
    MavricSession session;
    session.load(std::string("ports\n") + modelCards +
                 "vs 9 0 1\n"
                 "a1 %vd [ 1 2 3 4 ] %vd ( 5 6 ) tp\n"
                 "a2 %vnam [ vs null ] %i 7 tp\n"
                 ".end\n");
    EXPECT_EQ(session.errors("a1"), "");
    EXPECT_EQ(session.errors("a2"), "");
    mif_instance* a1 = session.instance("a1");
    ASSERT_NE(a1, nullptr);
    ASSERT_EQ(a1->connectionCount, 2);
    EXPECT_TRUE(a1->analog && !a1->event && a1->model->analog && !a1->model->event);
    const mif_connection* in = a1->connections[0];
    EXPECT_TRUE(in->isInput && !in->isOutput && !in->isNull);
    ASSERT_EQ(in->size, 2);
    EXPECT_EQ(in->ports[0]->kind, pk_diff_voltage);
    EXPECT_STREQ(in->ports[0]->kindText, "vd");
    EXPECT_STREQ(in->ports[0]->posNodeName, "1");
    EXPECT_STREQ(in->ports[0]->negNodeName, "2");
    EXPECT_STREQ(in->ports[1]->posNodeName, "3");
    EXPECT_STREQ(in->ports[1]->negNodeName, "4");
    // A scalar differential port: the parentheses only separate.
    const mif_connection* out = a1->connections[1];
    ASSERT_EQ(out->size, 1);
    EXPECT_STREQ(out->ports[0]->posNodeName, "5");
    EXPECT_STREQ(out->ports[0]->negNodeName, "6");

    // "%vnam" names a source; a single-node kind takes ground as its
    // second node; a null port keeps its place.
    mif_instance* a2 = session.instance("a2");
    ASSERT_NE(a2, nullptr);
    ASSERT_EQ(a2->connections[0]->size, 2);
    EXPECT_EQ(a2->connections[0]->ports[0]->kind, pk_vsource_current);
    EXPECT_STREQ(a2->connections[0]->ports[0]->sourceName, "vs");
    EXPECT_EQ(a2->connections[0]->ports[1]->isNull, 1);
    EXPECT_EQ(a2->connections[1]->ports[0]->kind, pk_current);
    EXPECT_STREQ(a2->connections[1]->ports[0]->negNodeName, "0");
    EXPECT_EQ(a2->connections[1]->ports[0]->negEquation, 0);
    // Both instances share the model and its parameters.
    EXPECT_EQ(a1->model, a2->model);
    EXPECT_EQ(a1->params, a1->model->params);
}

TEST(CardRecords, UnknownModelKeywordIsANoticeOnTheModelCard)
{
    MavricSession session;
    session.load("notice\n.model tq t_ports foo r=2\na1 [ 1 ] 3 tq\n.end\n");
    EXPECT_NE(session.out.find("MIF: unrecognized parameter (foo) - ignored\n"), std::string::npos) << session.out;
    EXPECT_EQ(session.errors(".model tq"), "MIF: unrecognized parameter (foo) - ignored\n");
    EXPECT_EQ(session.errors("a1"), "");
    mif_instance* a1 = session.instance("a1");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->model->params[2]->isNull, 0);
    EXPECT_DOUBLE_EQ(a1->model->params[2]->elements[0].rvalue, 2.0);
}

TEST(CardRecords, ACardNamingABuiltInModelLeavesItAlone)
{
    // The A card is refused before anything is made, so the diode model
    // that D1 then makes is a plain diode model with its one instance.
    MavricSession session;
    session.load("diode\nv1 1 0 5\nr1 1 2 1k\n.model dm d is=1e-14\na1 1 2 dm\nd1 2 0 dm\n.end\n");
    EXPECT_EQ(session.errors("a1"), "Invalid model type for A type device");
    EXPECT_EQ(session.errors("d1"), "");
    CircuitRecord* c = session.circuit();
    ASSERT_NE(c, nullptr);
    int diode = CKTdeviceTypeIndex("Diode");
    ModelHeader* dm = CKTmodelHead(c, diode);
    ASSERT_NE(dm, nullptr);
    ASSERT_NE(dm->instances, nullptr);
    EXPECT_EQ(dm->instances->nextInstance, nullptr);
    for (int type = session.firstCodeModelType; type < deviceKindCount; type++)
        EXPECT_EQ(CKTmodelHead(c, type), nullptr) << type;
}

TEST(CardRecords, ASecondCardOfTheSameNameRefillsTheInstance)
{
    MavricSession session;
    session.load("twice\n.model tp t_ports\na1 [ 1 2 ] 3 tp\na1 [ 4 ] 5 tp\n.end\n");
    mif_instance* a1 = session.instance("a1");
    ASSERT_NE(a1, nullptr);
    ASSERT_EQ(a1->connections[0]->size, 1);
    EXPECT_STREQ(a1->connections[0]->ports[0]->posNodeName, "4");
}

} // namespace
