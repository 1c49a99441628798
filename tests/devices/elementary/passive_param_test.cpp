// The parameter tables of the resistor, capacitor, inductor and mutual
// inductance: their shape and texts. The round trip of every row (set,
// given flag, asked back, defaults) is in tests/devices/registry.
#include "passive_fixture.h"

#include <cmath>
#include <cstring>

namespace {

using ParamTableTest = PassiveCircuit;

// The expected face of one device kind. The row counts include alias rows, so adding a keyword to
// a table means changing the number here as well.
struct KindCase {
    int type;
    const char* name;
    const char* description;
    int instanceRows;
    int modelRows;
};

// The index must be 0 to 3. The array is static, so the returned reference stays valid after the
// call.
const KindCase& kindCase(int index)
{
    static const KindCase cases[] = {
        { TYPE_RESISTOR, "Resistor", "Simple linear resistor", 21, 13 },
        { TYPE_CAPACITOR, "Capacitor", "Fixed capacitor", 19, 13 },
        { TYPE_INDUCTOR, "Inductor", "Fixed inductor", 20, 9 },
        { TYPE_MUTUAL, "mutual", "Mutual inductors", 11, 0 },
    };
    return cases[index];
}

// PassiveCircuit already supplies the test fixture, so only the parameter interface is added. The
// parameter is an index into kindCase(), not a device type.
class KindTables : public PassiveCircuit, public ::testing::WithParamInterface<int> {};

TEST_P(KindTables, ShapeAndTexts)
{
    const KindCase& c = kindCase(GetParam());
    DeviceDescriptor* kind = DeviceList[c.type];
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->deviceName, c.name);
    EXPECT_STREQ(kind->deviceDescription, c.description);
    EXPECT_EQ(kind->deviceFlags, 0);
    EXPECT_EQ(*kind->instanceParamCount, c.instanceRows);
    // A kind without model parameters may leave the count pointer null, which is read as 0 rows.
    EXPECT_EQ(kind->modelParamCount ? *kind->modelParamCount : 0, c.modelRows);
    EXPECT_EQ(CKTdeviceTypeIndex(c.name), c.type);
    for (const ParamDescriptor* table : { kind->instanceParams, kind->modelParams }) {
        // The table's address tells which row count applies. With 0 model rows, as for the mutual
        // inductor, the inner loop never touches the table pointer.
        int rows = table == kind->instanceParams ? c.instanceRows : c.modelRows;
        for (int i = 0; i < rows; i++) {
            const ParamDescriptor& row = table[i];
            SCOPED_TRACE(row.keyword);
            // Comparing with the row directly above means that aliases must follow their row
            // without a gap. Several in a row still pass, since each repeats the id of the one
            // before. Their descriptions are not checked.
            if (row.dataType & PARM_ALIAS) {
                // An alias repeats the id of the row it stands for.
                ASSERT_GT(i, 0);
                EXPECT_EQ(row.paramId, table[i - 1].paramId);
            } else {
                ASSERT_NE(row.paramDescription, nullptr);
                EXPECT_GT(std::strlen(row.paramDescription), 0u);
            }
            EXPECT_TRUE(row.dataType & (PARM_IN | PARM_OUT));
        }
    }
    // Exactly one principal row, the first one, is the kind's default value.
    int principal = 0;
    for (int i = 0; i < c.instanceRows; i++)
        principal += (kind->instanceParams[i].dataType & PARM_PRINCIPAL) != 0;
    // The count alone would accept a principal row at another position, so the first row is
    // checked separately.
    EXPECT_EQ(principal, 1);
    EXPECT_TRUE(kind->instanceParams[0].dataType & PARM_PRINCIPAL);
}

// The result becomes part of the test's name. Googletest wants such names unique and made of
// letters, digits and underscores, which limits what KindCase::name may hold.
std::string kindName(const ::testing::TestParamInfo<int>& info)
{
    return kindCase(info.param).name;
}

// The end of Range is excluded, so this yields the indices 0 to 3 and has to grow with the array
// in kindCase().
INSTANTIATE_TEST_SUITE_P(Passive, KindTables, ::testing::Range(0, 4), kindName);

TEST_F(ParamTableTest, KeywordsSetByName)
{
    // The card keywords reach the same fields as the ids.
    InstanceHeader* r1 = instance(TYPE_RESISTOR, "r1", "1", "0");
    ParamValue value {};
    value.rValue = 0.02;
    ASSERT_EQ(CKTinstanceParamByName("tc", &value, TYPE_RESISTOR, &r1), ERR_OK);
    EXPECT_DOUBLE_EQ(ask(r1, RES_TC1), 0.02);
    ModelHeader* sheet = model(TYPE_RESISTOR, "sheet");
    value.rValue = 3e-7;
    ASSERT_EQ(CKTmodelParamByName("dw", &value, TYPE_RESISTOR, &sheet), ERR_OK);
    EXPECT_DOUBLE_EQ(askModel(sheet, RES_MOD_NARROW), 3e-7);
    InstanceHeader* c1 = instance(TYPE_CAPACITOR, "c1", "1", "0");
    value.rValue = 1e-9;
    ASSERT_EQ(CKTinstanceParamByName("c", &value, TYPE_CAPACITOR, &c1), ERR_OK);
    // Read straight from the record, so the check covers the set alone and does not depend on the
    // ask.
    EXPECT_DOUBLE_EQ(reinterpret_cast<CapacitorInstance*>(c1)->capacitance, 1e-9);
}

TEST_F(ParamTableTest, SensitivityAsksSucceedWithoutAValue)
{
    struct Case {
        int type;
        std::vector<int> ids;
    };
    const Case cases[] = {
        { TYPE_RESISTOR, { 201, 202, 203, 204, 205, 206 } },
        { TYPE_CAPACITOR, { 201, 202, 203, 204, 205, 206 } },
        { TYPE_INDUCTOR, { 201, 202, 203, 204, 205, 206 } },
        { TYPE_MUTUAL, { 601, 602, 603, 604, 605, 606 } },
    };
    for (const Case& c : cases) {
        InstanceHeader* probe = instance(c.type, numbered_name("s", c.type).c_str(), nullptr, nullptr);
        for (int id : c.ids) {
            ParamValue value {};
            // A marker value: the ask must report success and still leave the 42 in place. It is
            // written anew for each id, so one id cannot hide a change made by another.
            value.rValue = 42;
            EXPECT_EQ(CKTinstanceParamGet(circuit, probe, id, &value, nullptr), ERR_OK) << c.type << " " << id;
            EXPECT_DOUBLE_EQ(value.rValue, 42);
        }
    }
}

TEST_F(ParamTableTest, FreeingTheCircuitReleasesEveryRecord)
{
    // Several models with several instances of each kind: the sanitizer
    // build reports anything MUTfreeAll leaves behind.
    for (int type : { TYPE_RESISTOR, TYPE_CAPACITOR, TYPE_INDUCTOR, TYPE_MUTUAL }) {
        // Two models with three instances each give six instances per kind. The type and the loop
        // indices go into the names to keep them apart.
        for (int m = 0; m < 2; m++) {
            ModelHeader* owner = model(type, numbered_name("m", type, m).c_str());
            for (int i = 0; i < 3; i++)
                instance(type, numbered_name("i", type, m, i).c_str(),
                         nullptr, nullptr, {}, owner);
        }
    }
    ASSERT_NE(circuit->modelHeads[TYPE_CAPACITOR], nullptr);
    // The call works on the capacitor list here, so it must not rely on the records being mutual
    // inductances. It has to null the list head too, or a later walk over the list would reach
    // freed records.
    ASSERT_EQ(MUTfreeAll(&circuit->modelHeads[TYPE_CAPACITOR]), ERR_OK);
    EXPECT_EQ(circuit->modelHeads[TYPE_CAPACITOR], nullptr);
}

} // namespace
