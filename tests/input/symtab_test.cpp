/*
 * Checks the tables in which names and nodes are interned, the unique identifiers built on them,
 * and the lookups that turn a device name or letter into an index. All tests share a fixture that
 * installs the device kinds, makes a table for twelve cards, sets it as the current one and
 * creates an empty circuit. Insertion and lookup take the address of a text pointer and redirect
 * it to the stored copy, so the tests compare pointers as well as text. An insertion returns 0 for
 * a new entry and 2 for one already stored, and a failed lookup returns ERR_NO_PARAM.
 */
#include "input/symtab.h"

#include "circuit/device.h"
#include "circuit/frontend_interface.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SymtabTest : public ::testing::Test {
protected:
    // The calls newUid and deleteUid are given no table, so inp_current_symtab has to be set
    // before a test uses them. A fatal failure of CKTinit here keeps the test body from running.
    void SetUp() override
    {
        input_kinds_install();
        table = inp_symtab_new(12);
        inp_current_symtab = table;
        ASSERT_EQ(CKTinit(&circuit), ERR_OK);
    }
    // The circuit is freed first, while the names and device kinds it was used with are still in
    // place.
    void TearDown() override
    {
        CKTfree(circuit);
        inp_symtab_free_names(table);
        input_kinds_remove();
    }
    inp_symtab* table = nullptr;
    CircuitRecord* circuit = nullptr;
};

} // namespace

// The string table gets one bucket more than there are cards and the node table exactly as many:
// 12 cards give 13 and 12, 1 card gives 2 and 1.
TEST_F(SymtabTest, SizesFollowTheCardCount)
{
    EXPECT_EQ(table->stringTableSize, 13);
    EXPECT_EQ(table->nodeTableSize, 12);
    inp_symtab* one = inp_symtab_new(1);
    EXPECT_EQ(one->stringTableSize, 2);
    EXPECT_EQ(one->nodeTableSize, 1);
    // Three names in two buckets: two of them share one, and each is still
    // found as itself.
    const char* names[] = { "a", "zz", "c" };
    char* stored[3];
    for (int i = 0; i < 3; i++) {
        stored[i] = txt_clone(names[i]);
        EXPECT_EQ(inp_name_insert(&stored[i], one), 0);
    }
    for (int i = 0; i < 3; i++) {
        // Four bytes are enough for the longest name, "zz", and its terminator. The probe is a
        // separate copy, so finding stored[i] proves that the lookup goes by text and then
        // redirects the pointer.
        char probe[4];
        std::strcpy(probe, names[i]);
        char* found = probe;
        EXPECT_EQ(inp_name_find(&found, one), 0);
        EXPECT_EQ(found, stored[i]);
    }
    inp_symtab_free_names(one);
}

// Insertion takes over the caller's heap text. For a duplicate that text is gone after the call
// and the pointer leads to the first copy, so no other pointer to the duplicate may be used. A
// failed lookup leaves the pointer as it was.
TEST_F(SymtabTest, InterningGivesOneStoredCopy)
{
    char* first = txt_clone("r1");
    EXPECT_EQ(inp_name_insert(&first, table), 0);
    char* second = txt_clone("r1");
    EXPECT_EQ(inp_name_insert(&second, table), 2);  // the copy is freed
    EXPECT_EQ(second, first);
    char* other = txt_clone("R1");
    EXPECT_EQ(inp_name_insert(&other, table), 0);  // case matters
    EXPECT_NE(other, first);

    char probe[] = "r1";
    char* found = probe;
    EXPECT_EQ(inp_name_find(&found, table), 0);
    EXPECT_EQ(found, first);
    char absent[] = "nope";
    found = absent;
    EXPECT_EQ(inp_name_find(&found, table), ERR_NO_PARAM);
    EXPECT_EQ(found, absent);

    // Sharing leaves the caller's text alone.
    char shared[] = "r1";
    // A stack array can be passed here because sharing never frees the text it is given, whereas
    // insertion would free this duplicate.
    found = shared;
    EXPECT_EQ(inp_name_share(&found, table), 2);
    EXPECT_EQ(found, first);
}

// The first node gets equation 1, since 0 is kept for ground even when ground is inserted later.
// The name "out" counts as new although a node has the same text, and it gets its own stored copy.
TEST_F(SymtabTest, NodesAndNamesAreSeparateTables)
{
    char* node = txt_clone("out");
    NodeRecord* made = nullptr;
    EXPECT_EQ(inp_node_insert(&node, circuit, table, &made), 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->equation, 1);
    char* again = txt_clone("out");
    NodeRecord* found = nullptr;
    EXPECT_EQ(inp_node_insert(&again, circuit, table, &found), 2);
    EXPECT_EQ(found, made);
    EXPECT_EQ(again, node);
    char* name = txt_clone("out");
    EXPECT_EQ(inp_name_insert(&name, table), 0);
    EXPECT_NE(name, node);

    char* ground = txt_clone("0");
    NodeRecord* groundNode = nullptr;
    EXPECT_EQ(inp_ground_insert(circuit, &ground, table, &groundNode), 0);
    EXPECT_EQ(groundNode->equation, 0);
}

// Both removals return 0, so the return value does not tell whether anything was removed; only the
// lookup afterwards does. The probe pointer is set again before the last lookup because the
// earlier one redirected it to the stored copy.
TEST_F(SymtabTest, RemovalIsByIdentity)
{
    char* stored = txt_clone("x1");
    inp_name_insert(&stored, table);
    char equal[] = "x1";
    EXPECT_EQ(inp_name_remove(table, equal), 0);  // same text, other pointer: nothing removed
    char probe[] = "x1";
    char* found = probe;
    EXPECT_EQ(inp_name_find(&found, table), 0);
    EXPECT_EQ(inp_name_remove(table, stored), 0);
    found = probe;
    EXPECT_EQ(inp_name_find(&found, table), ERR_NO_PARAM);
}

TEST_F(SymtabTest, NewUidJoinsParentAndNameAndInternsByKind)
{
    char* uid = nullptr;
    EXPECT_EQ(newUid(circuit, &uid, "m1", "drain", 64, nullptr), ERR_NO_PARAM);  // unknown kind
    EXPECT_EQ(newUid(circuit, &uid, "m1", "drain", UID_OTHER, nullptr), 0);
    EXPECT_STREQ(uid, "m1#drain");
    char* again = nullptr;
    // Asking again under another kind gives the same pointer, so instance and other identifiers
    // share one table of names.
    EXPECT_EQ(newUid(circuit, &again, "m1", "drain", UID_INSTANCE, nullptr), 0);
    EXPECT_EQ(again, uid);

    // The node records are on the stack: the table may keep a pointer to one but must not free it.
    // With a null parent the name is stored bare, without the "#".
    NodeRecord fake {};
    NodeRecord* node = &fake;
    char* signal = nullptr;
    EXPECT_EQ(newUid(circuit, &signal, nullptr, "n7", UID_SIGNAL, &node), 0);
    EXPECT_STREQ(signal, "n7");
    NodeRecord other {};
    NodeRecord* second = &other;
    char* signalAgain = nullptr;
    EXPECT_EQ(newUid(circuit, &signalAgain, nullptr, "n7", UID_SIGNAL, &second), 0);
    EXPECT_EQ(signalAgain, signal);
    EXPECT_EQ(second, &fake);  // the stored node comes back

    EXPECT_EQ(deleteUid(circuit, uid, UID_OTHER), 0);
    EXPECT_EQ(deleteUid(circuit, signal, UID_SIGNAL), 0);
    EXPECT_EQ(deleteUid(circuit, signal, 3), ERR_NO_PARAM);
}

// Slots follow the alphabet regardless of case, with x left out: w is 22, x has none, and y and z
// move down by one to 23 and 24. Device names, in contrast, must match in case, and a name not in
// the installed list gives -1.
TEST_F(SymtabTest, DeviceIndexIsExactAndDefaultSlotsSkipX)
{
    EXPECT_GE(inp_device_index("Resistor"), 0);
    EXPECT_EQ(inp_device_index("resistor"), -1);
    EXPECT_EQ(inp_device_index("Mos2"), -1);
    EXPECT_EQ(inp_default_model_slot('a'), 0);
    EXPECT_EQ(inp_default_model_slot('W'), 22);
    EXPECT_EQ(inp_default_model_slot('x'), -1);
    EXPECT_EQ(inp_default_model_slot('Y'), 23);
    EXPECT_EQ(inp_default_model_slot('z'), 24);
    EXPECT_EQ(inp_default_model_slot('1'), -1);
}

// The third list has a null second entry, which the search must pass over: Beta is found at 0 and
// Alpha no longer at all. The second pass repeats the questions with the list unchanged, so a
// remembered answer is tested as well as a fresh one.
TEST_F(SymtabTest, DeviceIndexFollowsTheListInstalledNow)
{
    // The same names asked again, of one list and then of another of the
    // same length in the other order: each answer is the current list's.
    DeviceDescriptor alpha {};
    DeviceDescriptor beta {};
    alpha.deviceName = "Alpha";
    beta.deviceName = "Beta";
    const char* const names[] = { "Alpha", "Beta", "Gamma" };
    const struct {
        DeviceDescriptor* first;
        DeviceDescriptor* second;
        int alphaAt;
        int betaAt;
    } lists[] = { { &alpha, &beta, 0, 1 }, { &beta, &alpha, 1, 0 }, { &beta, nullptr, -1, 0 } };
    for (const auto& list : lists) {
        DeviceDescriptor* kinds[] = { list.first, list.second };
        DEVlistInstall(kinds, 2);
        for (int pass = 0; pass < 2; pass++) {
            EXPECT_EQ(inp_device_index(names[0]), list.alphaAt) << pass;
            EXPECT_EQ(inp_device_index(names[1]), list.betaAt) << pass;
            EXPECT_EQ(inp_device_index(names[2]), -1) << pass;
        }
    }
    // Puts the fixture's kinds back, because the descriptors installed in the loop are locals of
    // this test.
    input_kinds_install();
    EXPECT_GE(inp_device_index("Resistor"), 0);
}
