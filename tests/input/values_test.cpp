/*
 * Drives the value readers and keyword setters on a minimal circuit, one "Resistor" model with the
 * instance r1, whose names live in one symbol table. A reader takes the address of a text pointer
 * and moves it past what it consumed, so successive checks on one text depend on their order. The
 * keyword tests compare the returned message with inputKindLog, where accepted settings show up.
 * Joining error texts is tested without the fixture.
 */
#include "input/values.h"

#include "input/symtab.h"

#include "circuit/analysis_jobs.h"
#include "circuit/models.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

namespace {

class ValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kinds are installed before a device is looked up by name, and TearDown removes them
        // last, after the circuit is gone.
        input_kinds_install();
        table = inp_symtab_new(8);
        inp_current_symtab = table;
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
        resistor = inp_device_index("Resistor");
        char* modelName = txt_clone("R");
        // The name goes in by address, so the insert can replace the pointer with the table's
        // copy; the model must get the pointer as it stands afterwards.
        inp_name_insert(&modelName, table);
        ASSERT_EQ(CKTaddModel(circuit, resistor, &model, modelName), ERR_OK);
        char* name = txt_clone("r1");
        inp_name_insert(&name, table);
        ASSERT_EQ(CKTaddInstance(circuit, model, &instance, name), ERR_OK);
    }
    void TearDown() override
    {
        inp_parse_value_release();
        CKTfree(circuit);
        inp_symtab_free_names(table);
        input_kinds_remove();
    }
    // A fatal failure in SetUp skips the test body but still runs TearDown, so these pointers need
    // defined values from the start.
    inp_symtab* table = nullptr;
    CircuitRecord* circuit = nullptr;
    int resistor = -1;
    ModelHeader* model = nullptr;
    InstanceHeader* instance = nullptr;
};

} // namespace

TEST_F(ValuesTest, ScalarKinds)
{
    const char* text = "2.5 -2.5 7k";
    // Halves round upwards: floor(2.5 + 0.5) = 3, while floor(-2.5 + 0.5) = -2, not -3.
    EXPECT_EQ(inp_parse_value(PARM_INT, &text, table, circuit)->iValue, 3);
    EXPECT_EQ(inp_parse_value(PARM_INT, &text, table, circuit)->iValue, -2);  // floor(x + 0.5)
    EXPECT_DOUBLE_EQ(inp_parse_value(PARM_IN | PARM_REAL, &text, table, circuit)->rValue, 7000.0);
    // A word that is no number reads as 0 and stays for the next reader.
    const char* word = "abc";
    EXPECT_DOUBLE_EQ(inp_parse_value(PARM_REAL, &word, table, circuit)->rValue, 0.0);
    EXPECT_STREQ(word, "abc");
    EXPECT_EQ(inp_parse_value(PARM_FLAG, &word, table, circuit)->iValue, 1);
    // Unlike the real above, which falls back to 0, these two kinds report the unusable word with
    // a null pointer, so callers must test before dereferencing.
    EXPECT_EQ(inp_parse_value(PARM_COMPLEX, &word, table, circuit), nullptr);
    EXPECT_EQ(inp_parse_value(PARM_TREE, &word, table, circuit), nullptr);
}

TEST_F(ValuesTest, NamesNodesAndTexts)
{
    const char* text = "vin out 'file name'";
    char* name = inp_parse_value(PARM_INSTANCE, &text, table, circuit)->uValue;
    char probe[] = "vin";
    char* stored = probe;
    ASSERT_EQ(inp_name_find(&stored, table), 0);
    // This compares addresses, not characters: the reader must return the table's own string, the
    // one the find has just put into stored.
    EXPECT_EQ(name, stored);
    NodeRecord* node = inp_parse_value(PARM_NODE, &text, table, circuit)->nValue;
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->name, "out");
    // The opening quote is dropped and the text ends at the blank, so only the first word comes
    // back.
    EXPECT_STREQ(inp_parse_value(PARM_STRING, &text, table, circuit)->sValue, "file");
}

TEST_F(ValuesTest, VectorStopsAtTheFirstWordThatIsNoNumber)
{
    const char* text = "1 2 3 tc=4";
    ParamValue* value = inp_parse_value(PARM_REAL | PARM_VECTOR, &text, table, circuit);
    ASSERT_EQ(value->v.numValue, 3);
    EXPECT_DOUBLE_EQ(value->v.vec.rVec[2], 3.0);
    EXPECT_STREQ(text, "tc=4");
    const char* ints = "(1.4, 2.6)";
    // Brackets and commas only separate. Each element rounds like a scalar: floor(1.4 + 0.5) = 1
    // and floor(2.6 + 0.5) = 3.
    value = inp_parse_value(PARM_INT | PARM_VECTOR, &ints, table, circuit);
    ASSERT_EQ(value->v.numValue, 2);
    EXPECT_EQ(value->v.vec.iVec[0], 1);
    EXPECT_EQ(value->v.vec.iVec[1], 3);
    // A vector row without an element kind (the BSIM1 and BSIM2 "ic")
    // reads reals.
    const char* untyped = "1.5,2 off";
    value = inp_parse_value(PARM_IN | PARM_VECTOR, &untyped, table, circuit);
    ASSERT_NE(value, nullptr);
    ASSERT_EQ(value->v.numValue, 2);
    EXPECT_DOUBLE_EQ(value->v.vec.rVec[0], 1.5);
    EXPECT_DOUBLE_EQ(value->v.vec.rVec[1], 2.0);
    EXPECT_STREQ(untyped, "off");
}

TEST_F(ValuesTest, KeywordListSetsUntilTheFirstUnknownWord)
{
    const char* text = "10 m=2 bogus=3 tc=1";
    double leading = 0;
    int given = 0;
    // The bare 10 comes back through leading and given and is not logged as a setting. m=2 is
    // applied before bogus ends the list, and stays applied; tc=1 is never reached.
    char* result = inp_dev_params(&text, circuit, resistor, instance, &leading, &given, table);
    EXPECT_STREQ(result, " unknown parameter (bogus) \n");
    EXPECT_EQ(given, 1);
    EXPECT_DOUBLE_EQ(leading, 10.0);
    EXPECT_EQ(inputKindLog, (std::vector<std::string> { "r1 m=2" }));
    mem_release(result);
}

TEST_F(ValuesTest, KeywordListReportsARefusedValue)
{
    const char* text = "refuse=1 m=2";
    double leading = 0;
    // Starts at 1 so that the 0 expected below proves the call clears it.
    int given = 1;
    char* result = inp_dev_params(&text, circuit, resistor, instance, &leading, &given, table);
    EXPECT_STREQ(result, "parameter value out of range or the wrong type\n");
    EXPECT_EQ(given, 0);
    EXPECT_TRUE(inputKindLog.empty());
    mem_release(result);
    const char* empty = "  ";
    // Null means no error, so there is no message to release.
    EXPECT_EQ(inp_dev_params(&empty, circuit, resistor, instance, &leading, &given, table), nullptr);
}

// A number that is not finite (1e999 overflows the doubles), or an integer
// beyond the integers, is no value: the reader refuses it as a whole
// instead of handing an infinite resistance or an undefined conversion on.
TEST_F(ValuesTest, NumbersThatAreNotFiniteAreRefused)
{
    // 1e20 and 3e9 are finite doubles but exceed 2147483647, the largest 32-bit int. Both vector
    // rows start with a good element, so a null result shows that no partial vector is returned.
    const struct {
        int type;
        const char* text;
    } refused[] = {
        { PARM_REAL, "1e999" },
        { PARM_REAL, "-1e999" },
        { PARM_INT, "1e999" },
        { PARM_INT, "1e20" },
        { PARM_REAL | PARM_VECTOR, "1 1e999 2" },
        { PARM_INT | PARM_VECTOR, "1 3e9" },
    };
    for (const auto& c : refused) {
        const char* text = c.text;
        EXPECT_EQ(inp_parse_value(c.type, &text, table, circuit), nullptr) << c.text;
    }
    int error = -1;
    const char* text = "1e999 5";
    // A refused number also yields 0.0, so only the error code tells it from a real zero.
    EXPECT_EQ(inp_parse_finite(&text, &error), 0.0);
    EXPECT_EQ(error, 2);
    EXPECT_STREQ(text, "5");  // behind the number
    EXPECT_EQ(inp_parse_finite(&text, &error), 5.0);
    EXPECT_EQ(error, 0);
    // A leading value of that kind ends the keyword list with the text.
    const char* card = "1e999 m=2";
    double leading = 0;
    int given = 1;
    char* result = inp_dev_params(&card, circuit, resistor, instance, &leading, &given, table);
    EXPECT_STREQ(result, "parameter value out of range or the wrong type\n");
    EXPECT_EQ(given, 0);
    EXPECT_TRUE(inputKindLog.empty());
    mem_release(result);
}

TEST_F(ValuesTest, SetAndAskByKeyword)
{
    ParamValue value {};
    value.rValue = 5;
    EXPECT_EQ(inp_set_param_by_name("resistance", &value, circuit, resistor, instance), 0);
    // Keywords match by exact case; the failed call leaves no entry in the log.
    EXPECT_EQ(inp_set_param_by_name("Resistance", &value, circuit, resistor, instance), ERR_NO_PARAM);
    EXPECT_EQ(inputKindLog, (std::vector<std::string> { "r1 resistance=5" }));

    // The test kind answers no asks; an unknown name is the lookup's code.
    int type = -1;
    InstanceHeader* found = nullptr;
    char unknown[] = "rx";
    EXPECT_NE(inp_ask_inst_param(unknown, "resistance", &value, circuit, &type, &found, nullptr, nullptr), 0);
}

TEST_F(ValuesTest, JobParameterByKeyword)
{
    TaskRecord* task = nullptr;
    ASSERT_EQ(newTask(circuit, &task, nullptr, nullptr), ERR_OK);
    JobHeader* job = nullptr;
    ASSERT_EQ(CKTaddAnalysis(circuit, ANALYSIS_TRAN, nullptr, &job, task), ERR_OK);
    ParamValue value {};
    value.rValue = 1e-3;
    EXPECT_EQ(inp_set_job_param(ANALYSIS_TRAN, circuit, job, "tstop", &value), 0);
    // The job is handled through its generic header, and the cast reaches the transient fields
    // behind it.
    EXPECT_DOUBLE_EQ(reinterpret_cast<TranJob*>(job)->tstop, 1e-3);
    EXPECT_EQ(inp_set_job_param(ANALYSIS_TRAN, circuit, job, "", &value), ERR_NO_PARAM);
    EXPECT_EQ(inp_set_job_param(ANALYSIS_TRAN, circuit, job, "bogus", &value), ERR_NO_PARAM);
    // The keyword that worked above now fails with the code of an unknown keyword, so the code
    // alone does not tell which argument was wrong.
    EXPECT_EQ(inp_set_job_param(99, circuit, job, "tstop", &value), ERR_NO_PARAM);
    // Deleting the task needs the circuit, so it happens before TearDown frees that.
    deleteTask(circuit, task);
}

TEST(ErrorJoinTest, JoinsWithANewlineAndConsumesBoth)
{
    EXPECT_EQ(inp_error_join(nullptr, nullptr), nullptr);
    char* one = inp_error_join(txt_clone("a"), nullptr);
    EXPECT_STREQ(one, "a");
    char* two = inp_error_join(nullptr, txt_clone("b"));
    EXPECT_STREQ(two, "b");
    // The join takes ownership of one and two, so neither may be used or released afterwards. The
    // result is passed on likewise, leaving one release at the end.
    char* both = inp_error_join(one, two);
    EXPECT_STREQ(both, "a\nb");
    char* empty = inp_error_join(txt_clone(""), both);
    EXPECT_STREQ(empty, "a\nb");
    mem_release(empty);
}
