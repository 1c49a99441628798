// Models and instances: creation, lookup, removal, parameters by keyword
// and branch lookups.
#include "circuit/models.h"

#include "support/recording_frontend.h"
#include "support/test_analysis.h"
#include "support/test_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Adds, finds, changes and removes models and instances through the CKT calls and compares the
// records, result codes and counters that come back. Each test runs on a fresh circuit with the
// test device installed at type 17 and a renamed copy of it at type 5, so a search across kinds
// has two to choose from. The tests build their records with the two helpers and keep the returned
// pointers, since most checks ask whether a lookup gives back that very record. The device table
// must be filled before the circuit is made, and the circuit is freed before the simulator is
// removed.
class ModelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_simulator_install(17);
        // A second kind at type 5 sharing the test device's operations.
        DeviceList[5] = &otherKind;
        // DeviceList already points at this member, so filling it here fills the table's entry
        // too. Apart from the type number, the two kinds differ just in their name.
        otherKind = testDeviceDescriptor;
        otherKind.deviceName = "OtherDevice";
        // A fatal failure here makes gtest skip the test body, which would otherwise work on a
        // null circuit. TearDown still runs.
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    }
    void TearDown() override
    {
        CKTfree(circuit);
        test_simulator_remove();
    }
    // Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed
    // add the test goes on with whatever the call left in the pointer.
    ModelHeader* addModel(int type, const char* name)
    {
        ModelHeader* model = nullptr;
        EXPECT_EQ(CKTaddModel(circuit, type, &model, test_uid(name, UID_MODEL)), ERR_OK);
        return model;
    }
    // The name must be new within the model: a repeated one yields ERR_EXISTS, which fails the
    // test here.
    InstanceHeader* addInstance(ModelHeader* model, const char* name)
    {
        InstanceHeader* instance = nullptr;
        EXPECT_EQ(CKTaddInstance(circuit, model, &instance, test_uid(name, UID_INSTANCE)), ERR_OK);
        return instance;
    }
    // A member rather than a local of SetUp, because DeviceList[5] keeps its address for the whole
    // test, TearDown included.
    DeviceDescriptor otherKind {};
    CircuitRecord* circuit = nullptr;
};

TEST_F(ModelsTest, InstanceParamByNameSetsKnownKeywordsOnly)
{
    InstanceHeader* instance = addInstance(addModel(17, "m"), "x1");
    // The cast relies on the header lying at the start of the device's own record, so one address
    // serves for both views.
    auto* here = reinterpret_cast<TestDeviceInstance*>(instance);
    ParamValue value {};
    value.rValue = 330;
    EXPECT_EQ(CKTinstanceParamByName("r", &value, 17, &instance), ERR_OK);
    EXPECT_DOUBLE_EQ(here->resistance, 330);
    EXPECT_EQ(here->resistanceGiven, 1);

    // A value other than 330, so that a wrongly accepted keyword would show in the resistance
    // checked below.
    value.rValue = 1;
    EXPECT_EQ(CKTinstanceParamByName("R", &value, 17, &instance), ERR_NO_PARAM) << "keywords match exactly";
    EXPECT_EQ(CKTinstanceParamByName("resistance", &value, 17, &instance), ERR_NO_PARAM);
    EXPECT_DOUBLE_EQ(here->resistance, 330) << "an unknown keyword changes nothing";
    // The instance is still one of type 17; the refusal comes from the type argument alone, as no
    // device is installed at 3.
    EXPECT_EQ(CKTinstanceParamByName("r", &value, 3, &instance), ERR_NO_PARAM) << "an empty kind cannot set";
}

TEST_F(ModelsTest, ModelParamByName)
{
    ModelHeader* model = addModel(17, "m");
    ParamValue value {};
    value.rValue = 3;
    EXPECT_EQ(CKTmodelParamByName("gain", &value, 17, &model), ERR_OK);
    EXPECT_DOUBLE_EQ(reinterpret_cast<TestDeviceModel*>(model)->gain, 3);
    // A word that merely begins with a known keyword is not enough.
    EXPECT_EQ(CKTmodelParamByName("gainx", &value, 17, &model), ERR_NO_PARAM);
}

TEST_F(ModelsTest, ModelLookupAcrossKindsFindsTheLowestType)
{
    // The higher type is added first, so finding the other one shows that the type number decides
    // and not the age.
    ModelHeader* high = addModel(17, "shared");
    ModelHeader* low = addModel(5, "shared");
    ASSERT_NE(high, low) << "different kinds may share a name";
    // The type goes in and comes out: -1 asks for all kinds, and a hit stores the type of the
    // model found, here 5.
    int type = -1;
    ModelHeader* found = nullptr;
    EXPECT_EQ(CKTlookupModel(circuit, &type, &found, test_uid("shared", UID_MODEL)), ERR_OK);
    EXPECT_EQ(found, low);
    EXPECT_EQ(type, 5);

    type = -1;
    // Must be null again, because a model passed in is itself taken as the answer, as the last
    // check of this test shows.
    found = nullptr;
    EXPECT_EQ(CKTlookupModel(circuit, &type, &found, test_uid("none", UID_MODEL)), ERR_NO_MODEL);
    EXPECT_EQ(type, -1);
    type = 17;
    EXPECT_EQ(CKTlookupModel(circuit, &type, &found, test_uid("none", UID_MODEL)), ERR_NO_MODEL);
    // A type outside the table has its own code: "shared" exists in two kinds, yet the result is
    // ERR_NO_PARAM and not ERR_NO_MODEL.
    type = 99;
    EXPECT_EQ(CKTlookupModel(circuit, &type, &found, test_uid("shared", UID_MODEL)), ERR_NO_PARAM);
    // A given model answers with its own type.
    type = 0;
    // No name is needed in this form, and the 0 passed in as type is overwritten with the model's
    // 17.
    found = high;
    EXPECT_EQ(CKTlookupModel(circuit, &type, &found, nullptr), ERR_OK);
    EXPECT_EQ(type, 17);
}

TEST_F(ModelsTest, ModelOfAnEmptyKindIsRefused)
{
    ModelHeader* model = nullptr;
    // The same empty type 3 gives ERR_NO_PARAM when a parameter is set by keyword, so callers
    // can't test for one code in both places.
    EXPECT_EQ(CKTaddModel(circuit, 3, &model, test_uid("m", UID_MODEL)), ERR_UNSUPPORTED);
    EXPECT_EQ(model, nullptr);
}

TEST_F(ModelsTest, InstanceLookupResults)
{
    ModelHeader* a = addModel(17, "ma");
    // Stays without instances, which gives the table below a model of the right kind that lacks
    // x1.
    ModelHeader* b = addModel(17, "mb");
    InstanceHeader* x1 = addInstance(a, "x1");
    InstanceHeader* again = nullptr;
    // A repeated add is reported but still hands over the existing record, so a caller can carry
    // on with it.
    EXPECT_EQ(CKTaddInstance(circuit, a, &again, test_uid("x1", UID_INSTANCE)), ERR_EXISTS);
    EXPECT_EQ(again, x1);
    EXPECT_EQ(CKTaddInstance(circuit, nullptr, &again, test_uid("x9", UID_INSTANCE)), ERR_NO_MODEL);

    // The model pointer and the model name are two ways to narrow the search. With both null the
    // whole kind is searched, or all kinds when the type is -1.
    struct Case {
        const char* what;
        int type;
        ModelHeader* model;
        const char* modelName;
        const char* name;
        ErrorCode result;
        // A hit stores 17, whatever went in; a miss leaves the type as it was, so 0, -1 and 77
        // come back unchanged.
        int typeAfter;
    };
    // The code for a miss depends on how the search was narrowed. Looking for x9 by kind alone
    // runs off the end of the model list and gives ERR_NO_MODEL, while a miss in a given or named
    // model, or over all kinds, gives ERR_NO_DEVICE.
    const Case cases[] = {
        { "in a given model", 0, a, nullptr, "x1", ERR_OK, 17 },
        { "missing in a given model", 0, b, nullptr, "x1", ERR_NO_DEVICE, 0 },
        { "by kind", 17, nullptr, nullptr, "x1", ERR_OK, 17 },
        { "by kind, end of list", 17, nullptr, nullptr, "x9", ERR_NO_MODEL, 17 },
        { "by kind and model name", 17, nullptr, "ma", "x1", ERR_OK, 17 },
        { "model of that name without it", 17, nullptr, "mb", "x1", ERR_NO_DEVICE, 17 },
        { "over all kinds", -1, nullptr, nullptr, "x1", ERR_OK, 17 },
        { "over all kinds, none", -1, nullptr, nullptr, "x9", ERR_NO_DEVICE, -1 },
        { "bad type", 77, nullptr, nullptr, "x1", ERR_NO_PARAM, 77 },
    };
    for (const Case& c : cases) {
        int type = c.type;
        // Reset for each row, as the last check expects a miss to leave it null.
        InstanceHeader* found = nullptr;
        char* modelName = c.modelName ? test_uid(c.modelName, UID_MODEL) : nullptr;
        EXPECT_EQ(CKTlookupInstance(circuit, &type, &found, test_uid(c.name, UID_INSTANCE), c.model, modelName),
                  c.result)
            << c.what;
        EXPECT_EQ(type, c.typeAfter) << c.what;
        EXPECT_EQ(found, c.result == ERR_OK ? x1 : nullptr) << c.what;
    }
}

TEST_F(ModelsTest, RemoveModelReleasesNamesAndIgnoresStrangers)
{
    ModelHeader* kept = addModel(17, "kept");
    // Made second and so at the head of the newest-first list. Its removal must move
    // modelHeads[17] on to the older model.
    ModelHeader* gone = addModel(17, "gone");
    addInstance(gone, "g1");
    addInstance(gone, "g2");
    RecordingFrontEnd* recorder = recording_frontend();
    // Taken after all the adds, so the difference seen later is what the removal alone releases.
    size_t before = recorder->uids.size();

    EXPECT_EQ(CKTremoveModel(circuit, gone), ERR_OK);
    EXPECT_EQ(circuit->modelHeads[17], kept);
    EXPECT_EQ(kept->nextModel, nullptr);
    EXPECT_EQ(recorder->uids.size(), before - 3) << "two instance names and the model name";
    EXPECT_EQ(circuit->statistics->perKind[17].instances, 0);

    // A model that is not in its kind's list: nothing happens.
    TestDeviceModel stranger {};
    // The type sends the search to the list of kind 17. The record is a local variable, so the
    // call must not release it either.
    stranger.header.modelType = 17;
    EXPECT_EQ(CKTremoveModel(circuit, &stranger.header), ERR_OK);
    EXPECT_EQ(circuit->modelHeads[17], kept);
}

// Many instances in two models of one kind: every name is found in its own
// model only, a second add of a name gives the first record back, and a
// removed model's instances are gone from every lookup, even when a new
// model takes over the released memory.
TEST_F(ModelsTest, InstanceLookupsOverManyInstancesAndRemoval)
{
    ModelHeader* a = addModel(17, "ma");
    ModelHeader* b = addModel(17, "mb");
    const int count = 2000;
    std::vector<InstanceHeader*> inA;
    std::vector<InstanceHeader*> inB;
    // Names built by appending: GCC 12 at -O3 warns falsely (-Wrestrict)
    // about a literal + std::string.
    auto numbered = [](int i) {
        std::string name = "r";
        name += std::to_string(i);
        return name;
    };
    for (int i = 0; i < count; i++) {
        std::string name = numbered(i);
        inA.push_back(addInstance(a, name.c_str()));
        // mb gets the even names alone, so the instance for an even i sits at inB[i / 2]: r4 is
        // inB[2].
        if (i % 2 == 0)
            inB.push_back(addInstance(b, name.c_str()));
    }
    for (int i = 0; i < count; i++) {
        char* name = test_uid(numbered(i).c_str(), UID_INSTANCE);
        InstanceHeader* found = nullptr;
        // The type pointer may be null when a model is given, since there is no kind left to
        // choose.
        ASSERT_EQ(CKTlookupInstance(circuit, nullptr, &found, name, a, nullptr), ERR_OK) << i;
        EXPECT_EQ(found, inA[static_cast<size_t>(i)]);
        found = nullptr;
        EXPECT_EQ(CKTlookupInstance(circuit, nullptr, &found, name, b, nullptr), i % 2 ? ERR_NO_DEVICE : ERR_OK) << i;
        EXPECT_EQ(found, i % 2 ? nullptr : inB[static_cast<size_t>(i / 2)]);
        InstanceHeader* again = nullptr;
        // Repeats all 2000 adds. The instance count checked further down shows that the refused
        // ones were not counted.
        EXPECT_EQ(CKTaddInstance(circuit, a, &again, name), ERR_EXISTS);
        EXPECT_EQ(again, inA[static_cast<size_t>(i)]);
    }
    // By kind: the newest model (mb) is searched first and holds the even
    // names; an odd name is found in ma after mb.
    int type = 17;
    InstanceHeader* found = nullptr;
    EXPECT_EQ(CKTlookupInstance(circuit, &type, &found, test_uid("r4", UID_INSTANCE), nullptr, nullptr), ERR_OK);
    EXPECT_EQ(found, inB[2]);
    found = nullptr;
    EXPECT_EQ(CKTlookupInstance(circuit, &type, &found, test_uid("r5", UID_INSTANCE), nullptr, nullptr), ERR_OK);
    EXPECT_EQ(found, inA[5]);
    // 2000 in ma and 1000 in mb make 3000.
    EXPECT_EQ(circuit->statistics->instanceCount, count + count / 2);

    ASSERT_EQ(CKTremoveModel(circuit, a), ERR_OK);
    found = nullptr;
    type = 17;
    // r5 was in ma alone, so the search now passes through mb and reaches the end of the list.
    EXPECT_EQ(CKTlookupInstance(circuit, &type, &found, test_uid("r5", UID_INSTANCE), nullptr, nullptr), ERR_NO_MODEL);
    // r1 is an odd name, so no model holds it any more. Should a fresh model get the address of a
    // removed one, an index entry left under that address would wrongly answer for it; four rounds
    // give this several chances to show.
    for (int round = 0; round < 4; round++) {
        ModelHeader* fresh = addModel(17, ("fresh" + std::to_string(round)).c_str());
        found = nullptr;
        EXPECT_EQ(CKTlookupInstance(circuit, nullptr, &found, test_uid("r1", UID_INSTANCE), fresh, nullptr),
                  ERR_NO_DEVICE);
        InstanceHeader* made = nullptr;
        EXPECT_EQ(CKTaddInstance(circuit, fresh, &made, test_uid("r1", UID_INSTANCE)), ERR_OK);
        EXPECT_EQ(made->model, fresh);
        ASSERT_EQ(CKTremoveModel(circuit, fresh), ERR_OK);
    }
    // The 1000 instances of mb remain, and each round took its own one out again.
    EXPECT_EQ(circuit->statistics->instanceCount, count / 2);
}

// Instances of two models made in turn, then one model removed (and with it
// every other entry of the index): each instance left is still found, each
// removed one is gone and can be made again, for several sizes of the index.
TEST_F(ModelsTest, RemovingOneModelKeepsTheOthersInstancesFound)
{
    // With two models filled, the index holds 10, 80, 1400 and 10000 entries before the removal.
    // Each size starts from an empty circuit, because the loop removes all three of its models at
    // the end.
    for (int count : { 5, 40, 700, 5000 }) {
        ModelHeader* gone = addModel(17, ("gone" + std::to_string(count)).c_str());
        ModelHeader* kept = addModel(17, ("kept" + std::to_string(count)).c_str());
        std::vector<char*> keptNames;
        std::vector<InstanceHeader*> keptInstances;
        for (int i = 0; i < count; i++) {
            std::string x = "x";
            x += std::to_string(i);
            std::string y = "y";
            y += std::to_string(i);
            addInstance(gone, x.c_str());
            keptInstances.push_back(addInstance(kept, y.c_str()));
            // Keeps the name pointer stored in the record, so the lookups below pass the one the
            // circuit itself holds.
            keptNames.push_back(keptInstances.back()->instanceName);
        }
        ASSERT_EQ(CKTremoveModel(circuit, gone), ERR_OK);
        for (size_t i = 0; i < keptNames.size(); i++) {
            InstanceHeader* found = nullptr;
            ASSERT_EQ(CKTlookupInstance(circuit, nullptr, &found, keptNames[i], kept, nullptr), ERR_OK)
                << count << " " << i;
            EXPECT_EQ(found, keptInstances[i]);
        }
        ModelHeader* again = addModel(17, ("again" + std::to_string(count)).c_str());
        // x0 was a name in the removed model, so this add must succeed as a new one.
        InstanceHeader* made = addInstance(again, "x0");
        InstanceHeader* twice = nullptr;
        EXPECT_EQ(CKTaddInstance(circuit, again, &twice, made->instanceName), ERR_EXISTS);
        EXPECT_EQ(twice, made);
        ASSERT_EQ(CKTremoveModel(circuit, again), ERR_OK);
        ASSERT_EQ(CKTremoveModel(circuit, kept), ERR_OK);
    }
    EXPECT_EQ(circuit->statistics->instanceCount, 0);
}

// The records of one model lie together in the order its list runs (newest
// first, up through memory), whatever other model's instances were made
// in between, and come zero-filled beyond the header.
TEST_F(ModelsTest, InstanceRecordsFollowTheirModelsListUpThroughMemory)
{
    ModelHeader* a = addModel(17, "ma");
    ModelHeader* b = addModel(17, "mb");
    for (int i = 0; i < 12; i++) {
        // Names built by appending (see above: GCC 12 at -O3 and -Wrestrict).
        for (auto [model, prefix] : { std::pair { a, 'a' }, std::pair { b, 'b' } }) {
            std::string name(1, prefix);
            name += std::to_string(i);
            addInstance(model, name.c_str());
        }
    }
    for (ModelHeader* model : { a, b }) {
        int count = 0;
        const char* previous = nullptr;
        // The walk meets a11 first and a0 last. As addresses must rise along it, each new record
        // has to lie below the one made before it.
        for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance, count++) {
            const auto* here = reinterpret_cast<const char*>(instance);
            if (previous) {
                EXPECT_GT(here, previous);
                // Leaves less than 16 bytes for padding between neighbours. A record of the other
                // model in between would make the step at least twice the record size.
                EXPECT_LT(here - previous, static_cast<long>(sizeof(TestDeviceInstance)) + 16);
            }
            previous = here;
            // The check starts past the header, which is already filled with the name and links.
            const auto* tail = here + sizeof(InstanceHeader);
            EXPECT_TRUE(std::all_of(tail, here + sizeof(TestDeviceInstance), [](char c) { return c == 0; }));
        }
        // Without this count an empty or cut-off list would pass, as the checks inside the loop
        // would hardly run.
        EXPECT_EQ(count, 12);
    }
    // Removing one model leaves the other's records as they were.
    InstanceHeader* kept = b->instances;
    ASSERT_EQ(CKTremoveModel(circuit, a), ERR_OK);
    EXPECT_EQ(b->instances, kept);
    InstanceHeader* found = nullptr;
    EXPECT_EQ(CKTlookupInstance(circuit, nullptr, &found, test_uid("b3", UID_INSTANCE), b, nullptr), ERR_OK);
}

TEST_F(ModelsTest, BranchLookupAsksTheKindsInTypeOrder)
{
    ModelHeader* model = addModel(17, "m");
    InstanceHeader* source = addInstance(model, "v1");
    addInstance(model, "r1");
    ParamValue on {};
    on.iValue = 1;
    // Parameter 3 set to 1 gives v1 a branch of its own. r1 is left without it and serves as the
    // counterexample below.
    ASSERT_EQ(CKTinstanceParamSet(circuit, source, 3, &on, nullptr), ERR_OK);

    // The lookup changes the circuit: it appends an unknown, which gets number 1 because no node
    // was added before.
    int equation = CKTlookupBranch(circuit, test_uid("v1", UID_INSTANCE));
    EXPECT_EQ(equation, 1) << "the branch unknown is made on the first lookup";
    EXPECT_STREQ(CKTnameOfNode(circuit, equation), "v1#branch");
    EXPECT_EQ(CKTnodeOfNumber(circuit, equation)->kind, NODE_CURRENT);
    EXPECT_EQ(CKTlookupBranch(circuit, test_uid("v1", UID_INSTANCE)), 1) << "and reused afterwards";
    EXPECT_EQ(circuit->nextEquation, 2);
    // 0 stands for "no branch", both for an instance without one and for an unknown name. It can't
    // be mistaken for a branch, as 0 is the ground's number.
    EXPECT_EQ(CKTlookupBranch(circuit, test_uid("r1", UID_INSTANCE)), 0);
    EXPECT_EQ(CKTlookupBranch(circuit, test_uid("nobody", UID_INSTANCE)), 0);
}

} // namespace
