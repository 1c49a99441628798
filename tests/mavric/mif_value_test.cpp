// Parameter values of code models: MIFgetValue on the texts a .model card
// holds, and the set and ask operations on models and instances.
#include "mavric_session.h"

#include "mavric/mif_card.h"
#include "mavric/mif_device.h"

#include "circuit/run.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// One row of the value table. The type is a base kind, with PARM_VECTOR added for an array, and
// complex values are flattened in order, so "[<1 2> <3 4>]" expects 1, 2, 3, 4.
struct ValueCase {
    const char* what;
    int type;
    const char* text;
    const char* error;            // "" when the value reads
    std::vector<double> numbers;  // integers, reals, or real and imaginary parts
    // Compared only for string rows that read; the default lets the numeric rows leave it out.
    const char* textValue = "";
};

// GoogleTest finds this by name and argument type when it prints a parameter, so it has to stay in
// the namespace of ValueCase with this signature.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.what;
}

const ValueCase kValues[] = {
    { "hexadecimal", PARM_INT, "0x1f", "", { 31 } },
    { "octal", PARM_INT, "017", "", { 15 } },
    { "decimal", PARM_INT, "-42", "", { -42 } },
    { "a scale suffix", PARM_INT, "1k", "", { 1000 } },
    { "a fraction rounds half up", PARM_INT, "2.5", "", { 3 } },
    { "not an integer", PARM_INT, "abc", "Bad integer, octal, or hex value", {} },
    { "t", PARM_FLAG, "t", "", { 1 } },
    { "true", PARM_FLAG, "true", "", { 1 } },
    { "f", PARM_FLAG, "f", "", { 0 } },
    { "false", PARM_FLAG, "false", "", { 0 } },
    { "booleans are case-sensitive", PARM_FLAG, "TRUE", "Bad boolean value", {} },
    { "yes is no boolean", PARM_FLAG, "yes", "Bad boolean value", {} },
    { "a real with suffix", PARM_REAL, "2.2meg", "", { 2.2e6 } },
    { "not a real", PARM_REAL, "x", "Bad real value", {} },
    { "a complex pair", PARM_COMPLEX, "<1 2>", "", { 1, 2 } },
    { "a complex pair with commas", PARM_COMPLEX, "< -1.5, 2m >", "", { -1.5, 2e-3 } },
    { "half a pair", PARM_COMPLEX, "<1 2", "Bad complex value", {} },
    { "a bare number for complex", PARM_COMPLEX, "1", "Bad complex value", {} },
    { "a quoted text", PARM_STRING, "\"a b\"", "", {}, "a b" },
    { "a word", PARM_STRING, "and", "", {}, "and" },
    { "a real array", PARM_REAL | PARM_VECTOR, "[1 2 3]", "", { 1, 2, 3 } },
    { "an integer array", PARM_INT | PARM_VECTOR, "[ 0x10 1k ]", "", { 16, 1000 } },
    { "a complex array", PARM_COMPLEX | PARM_VECTOR, "[<1 2> <3 4>]", "", { 1, 2, 3, 4 } },
    { "an empty array", PARM_REAL | PARM_VECTOR, "[ ]", "Array parameter must have at least one value", {} },
    { "an array without brackets", PARM_REAL | PARM_VECTOR, "1 2",
      "Array parameter expected - No array delimiter found", {} },
    { "an open array", PARM_REAL | PARM_VECTOR, "[1 2", "Unexpected end of model card", {} },
    { "nothing", PARM_REAL, "", "Unexpected end of model card", {} },
    { "a kind without values", PARM_NODE, "n1", "Internal error - unexpected value type in MIFgetValue()", {} },
};

class ValueTable : public ::testing::TestWithParam<ValueCase> {};

// Runs one row through MIFgetValue and brings scalars and arrays into the same flat list, so that
// a single comparison serves the flag, integer, real and complex kinds.
TEST_P(ValueTable, Reads)
{
    const ValueCase& c = GetParam();
    const char* cursor = c.text;
    // Stays null unless the reader reports something; a std::string can't be built from a null
    // pointer, hence the choice of "" below.
    char* error = nullptr;
    ParamValue* value = MIFgetValue(nullptr, &cursor, c.type, nullptr, &error);
    EXPECT_EQ(std::string(error ? error : ""), c.error) << c.what;
    mem_release(error);
    // A row that expects an error must yield no value at all, not a partly read one: "[1 2" gives
    // null although two numbers were there.
    if (*c.error) {
        EXPECT_EQ(value, nullptr);
        return;
    }
    ASSERT_NE(value, nullptr);
    // The low byte is the base kind. Without the mask an array row such as PARM_REAL | PARM_VECTOR
    // would match no numeric case and be compared as a text.
    int base = c.type & 0xff;
    bool vector = c.type & PARM_VECTOR;
    std::vector<double> got;
    // A scalar takes one turn through the loop; an array takes one per value it reports.
    int count = vector ? value->v.numValue : 1;
    for (int i = 0; i < count; i++) {
        switch (base) {
        case PARM_FLAG:
        case PARM_INT: got.push_back(vector ? value->v.vec.iVec[i] : value->iValue); break;
        case PARM_REAL: got.push_back(vector ? value->v.vec.rVec[i] : value->rValue); break;
        case PARM_COMPLEX: {
            ComplexValue z = vector ? value->v.vec.cVec[i] : value->cValue;
            got.push_back(z.real);
            got.push_back(z.imag);
            break;
        }
        default: EXPECT_STREQ(value->sValue, c.textValue) << c.what; break;
        }
    }
    // The comparison is exact, without a tolerance, so a row needs the very double the reader
    // produces, as 2.2e6 for "2.2meg".
    if (base != PARM_STRING) {
        EXPECT_EQ(got, c.numbers) << c.what;
    }
    // The value is not used after this point, so the call has to stay behind the comparisons.
    MIFgetValueRelease();
}

// No name generator is given, so the tests are numbered by their position in the table and a row
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Texts, ValueTable, ::testing::ValuesIn(kValues));

// A model of t_ports given every kind of value on its card, and an
// instance of it after setup (so that the defaults are filled).
class ModelValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first ".model" is the deck's title line, not a card. The second sets five of the six
        // parameters and leaves out "ra", which keeps its default for the array test.
        session.load(".model\n.model tv t_ports b=true i=0x20 r=2 c=<1 -2> s=\"on\"\n"
                     "a1 [ 1 2 3 ] 4 tv\nv1 1 0 1\nv2 2 0 2\nv3 3 0 3\nr4 4 0 1k\n.end\n");
        // A failed ASSERT here leaves SetUp, and GoogleTest then skips the test body, so the tests
        // can use both pointers unchecked.
        ASSERT_EQ(session.errors("a1"), "");
        instance = session.instance("a1");
        ASSERT_NE(instance, nullptr);
        model = reinterpret_cast<ModelHeader*>(instance->model);
    }
    MavricSession session;
    mif_instance* instance = nullptr;
    ModelHeader* model = nullptr;
};

// Ids count from 0 in the order b, i, r, c, s; 0x20 on the card comes back as 32.
TEST_F(ModelValues, AskedBackAsTheCardGaveThem)
{
    ParamValue v {};
    ASSERT_EQ(MIFqueryModel(nullptr, model, 0, &v), ERR_OK);
    EXPECT_EQ(v.iValue, 1);
    ASSERT_EQ(MIFqueryModel(nullptr, model, 1, &v), ERR_OK);
    EXPECT_EQ(v.iValue, 32);
    ASSERT_EQ(MIFqueryModel(nullptr, model, 2, &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.rValue, 2.0);
    ASSERT_EQ(MIFqueryModel(nullptr, model, 3, &v), ERR_OK);
    EXPECT_DOUBLE_EQ(v.cValue.real, 1.0);
    EXPECT_DOUBLE_EQ(v.cValue.imag, -2.0);
    ASSERT_EQ(MIFqueryModel(nullptr, model, 4, &v), ERR_OK);
    EXPECT_STREQ(v.sValue, "on");
    // The caller releases the text that the query returned.
    mem_release(v.sValue);
    // With six parameters the valid ids are 0 to 5, so 6 and -1 are the nearest ids outside the
    // range.
    EXPECT_EQ(MIFqueryModel(nullptr, model, 6, &v), ERR_NO_PARAM);
    EXPECT_EQ(MIFqueryModel(nullptr, model, -1, &v), ERR_NO_PARAM);
}

TEST_F(ModelValues, ADefaultedArrayTakesTheLargestPortCountAtEverySetup)
{
    // "ra" (id 5) defaults to 2.0 per port of "in": three ports here.
    CircuitRecord* c = session.circuit();
    // The second round starts from an array already filled by the first, and must arrive at three
    // values again rather than keep or add to the old ones.
    for (int round = 0; round < 2; round++) {
        ASSERT_EQ(CKTteardownDevices(c), ERR_OK);
        ASSERT_EQ(CKTsetupDevices(c), ERR_OK);
        ParamValue v {};
        ASSERT_EQ(MIFqueryModel(nullptr, model, 5, &v), ERR_OK);
        ASSERT_EQ(v.v.numValue, 3) << round;
        for (int i = 0; i < 3; i++)
            EXPECT_DOUBLE_EQ(v.v.vec.rVec[i], 2.0);
        // Each round's query returns an array that is released here, before the next round asks
        // again.
        mem_release(v.v.vec.rVec);
    }
}

TEST_F(ModelValues, SetReplacesAValueAndRefusesUnknownIds)
{
    ParamValue r {};
    r.rValue = 5;
    EXPECT_EQ(MIFsetModelParam(2, &r, model), ERR_OK);
    // Read through the instance, which shows that a value set on the model reaches the parameters
    // the instance uses.
    EXPECT_DOUBLE_EQ(instance->params[2]->elements[0].rvalue, 5.0);
    double values[] = { 1, 2, 3, 4 };
    ParamValue array {};
    array.v.numValue = 4;
    array.v.vec.rVec = values;
    EXPECT_EQ(MIFsetModelParam(5, &array, model), ERR_OK);
    // The size follows the array handed in, four values, even though "in" has three ports.
    EXPECT_EQ(instance->params[5]->size, 4);
    EXPECT_EQ(instance->params[5]->isNull, 0);
    EXPECT_DOUBLE_EQ(instance->params[5]->elements[3].rvalue, 4.0);
    EXPECT_EQ(MIFsetModelParam(6, &r, model), ERR_NO_PARAM);
}

TEST_F(ModelValues, InstanceVariablesFollowTheParameterIds)
{
    // Six parameters, so variable 0 ("count") is id 6 and "seen" id 7.
    ASSERT_EQ(CKTsetupDevices(session.circuit()), ERR_OK);
    // Stamping comes after the setup above, and both queries below read what the instance holds
    // once it has run.
    ASSERT_EQ(MIFstamp(reinterpret_cast<ModelHeader*>(instance->model), session.circuit()), ERR_OK);
    ParamValue v {};
    ASSERT_EQ(MIFqueryInstance(nullptr, reinterpret_cast<InstanceHeader*>(instance), 6, &v, nullptr), ERR_OK);
    EXPECT_EQ(v.iValue, 3);
    ASSERT_EQ(MIFqueryInstance(nullptr, reinterpret_cast<InstanceHeader*>(instance), 7, &v, nullptr), ERR_OK);
    EXPECT_EQ(v.v.numValue, 3);
    mem_release(v.v.vec.rVec);
    // Parameter ids are refused here just as MIFqueryModel refuses 6: the instance answers for 6
    // and 7 only, so 5 and 8 are the ids on either side.
    EXPECT_EQ(MIFqueryInstance(nullptr, reinterpret_cast<InstanceHeader*>(instance), 5, &v, nullptr), ERR_NO_PARAM);
    EXPECT_EQ(MIFqueryInstance(nullptr, reinterpret_cast<InstanceHeader*>(instance), 8, &v, nullptr), ERR_NO_PARAM);
}

} // namespace
