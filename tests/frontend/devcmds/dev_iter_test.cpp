// The device words and the device iterator over a loaded
// circuit.
#include "support/deck_session.h"

#include "frontend/devcmds/devcmds.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// One word of a device list and one item to hold it against. The table test below calls
// deviceWordMatches on hand-made headers without a circuit; the later tests run the iterator on a
// loaded deck, where such words select what is visited.
struct WordCase {
    const char* what;
    const char* word;
    const char* instance;  // null: a model without instances
    const char* model;
    bool matches;
};

void PrintTo(const WordCase& c, std::ostream* os)
{
    *os << c.what;
}

class WordMatch : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordMatch, Table)
{
    const WordCase& c = GetParam();
    // A std::string can't be built from a null pointer, so a missing instance gets an empty name
    // here; the call below then passes a null instance.
    std::string instanceName = c.instance ? c.instance : "";
    std::string modelName = c.model;
    ModelHeader model {};
    // The header holds a plain char pointer into the local string, which therefore has to outlive
    // the call. Everything else in the headers is zero except the link from instance to model.
    model.modelName = modelName.data();
    InstanceHeader instance {};
    instance.instanceName = instanceName.data();
    instance.model = &model;
    EXPECT_EQ(deviceWordMatches(c.word, &model, c.instance ? &instance : nullptr), c.matches) << c.what;
}

// A word is a letter, an optional prefix with a colon, and a tail, or a letter with #model. "r1"
// is r and the tail "1": r10 has the tail "10" and fails. "rx:1" is r, prefix x and tail "1": rX:1
// passes because the prefix ignores case, while the first letter and the tail must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordMatch,
    ::testing::Values(
        WordCase { "an empty word matches everything", "", nullptr, "dmod", true },
        WordCase { "letter and the rest of the name", "r1", "r1", "R", true },
        WordCase { "the rest must be the whole rest", "r1", "r10", "R", false },
        WordCase { "the letter is compared exactly", "R1", "r1", "R", false },
        WordCase { "a letter alone: every instance of that letter", "r", "r7", "R", true },
        WordCase { "a letter needs an instance", "d1", nullptr, "dmod", false },
        WordCase { "#model names the model", "#dmod", "d1", "dmod", true },
        WordCase { "#model without instances", "#dmod", nullptr, "dmod", true },
        WordCase { "#model exactly", "#dmod", "d1", "dmod2", false },
        WordCase { "letter and #model", "d#dmod", "d1", "dmod", true },
        WordCase { "letter and #model, other letter", "r#dmod", "d1", "dmod", false },
        WordCase { "a top-level name after a colon", ":1", "r1", "R", true },
        WordCase { "top level excludes names whose second character is a colon", ":1", "r:1", "R", false },
        WordCase { "a prefix, ignoring case, and the tail after it", "rx:1", "rX:1", "R", true },
        WordCase { "another prefix", "rx:1", "ry:1", "R", false },
        WordCase { "the tail is exact", "rx:1", "rx:2", "R", false }));

// Names of the items the iterator visits, in order.
std::vector<std::string> visit(int extra, const std::vector<const char*>& words, int modelFlag)
{
    // The word list is built from an argv-style array, which needs the closing null pointer.
    // Without words the iterator gets a null list, which means no selection by name.
    std::vector<const char*> array = words;
    array.push_back(nullptr);
    WordListNode* list = words.empty() ? nullptr : wordlist_from_argv(array.data());
    std::vector<std::string> names;
    // deviceIterNew already stands on the first item, so live is tested before the first use, and
    // a selection that fits nothing gives an empty result.
    for (DeviceIterator it = deviceIterNew(extra, current_circ->ci_circuit, list, modelFlag); it.live;
         deviceIterate(&it))
        names.emplace_back(modelFlag ? it.model->modelName : it.instance->instanceName);
    // Freed after the loop, because the iterator is given this list to select by; the names were
    // copied into strings.
    wordlist_free(list);
    return names;
}

class DeviceIteration : public ::testing::Test {
protected:
    DeckSession session;
    void SetUp() override
    {
        // Three kinds of device with seven instances. Two diodes share dmod, one uses dnone, and
        // no device uses dspare.
        session.load("kinds\nV1 1 0 10\nR1 1 2 1k\nR2 2 0 1k\nR3 2 0 1k\nD1 2 0 dmod\nD2 2 0 dmod\nD3 2 0 dnone\n"
                     ".model dmod d\n.model dnone d\n.model dspare d\n.end\n");
        ASSERT_NE(current_circ, nullptr) << session.err;
    }
};

TEST_F(DeviceIteration, WithoutWordsTheDefaultKindsOrEveryKind)
{
    // Sources and diodes are visited by default, resistors are not.
    std::vector<std::string> defaults = visit(0, {}, 0);
    // Compared as sets, because the order in which the kinds come up is not part of what is
    // tested.
    EXPECT_EQ(std::set<std::string>(defaults.begin(), defaults.end()),
              (std::set<std::string> { "v1", "d1", "d2", "d3" }));
    std::vector<std::string> every = visit(DEVITER_EVERY_KIND, {}, 0);
    // One source, three resistors and three diodes.
    EXPECT_EQ(every.size(), 7u);
    // One kind's items follow each other.
    std::string kinds;
    // Adds a letter each time the kind changes. If the resistors came in two separate runs, the
    // string would be like "rdr": three letters but two distinct ones, and the sizes below would
    // differ.
    for (const std::string& name : every) {
        if (kinds.empty() || kinds.back() != name[0])
            kinds += name[0];
    }
    EXPECT_EQ(std::set<char>(kinds.begin(), kinds.end()).size(), kinds.size()) << kinds;
}

TEST_F(DeviceIteration, WordsChooseTheItems)
{
    EXPECT_EQ(visit(0, { "r2" }, 0), std::vector<std::string> { "r2" });
    std::vector<std::string> two = visit(0, { "r3", "v1" }, 0);
    EXPECT_EQ(std::set<std::string>(two.begin(), two.end()), (std::set<std::string> { "r3", "v1" }));
    EXPECT_TRUE(visit(0, { "q1" }, 0).empty());
    // A model is chosen through its instances, and reported once.
    EXPECT_EQ(visit(0, { "d2", "d1" }, 1), std::vector<std::string> { "dmod" });
    EXPECT_EQ(visit(0, { "#dnone" }, 1), std::vector<std::string> { "dnone" });
    // Every model of every kind: the default models of the sources and
    // resistors, and the diode models in use (reading the deck disables an
    // unused .model card).
    std::vector<std::string> models = visit(DEVITER_EVERY_KIND, {}, 1);
    std::set<std::string> diodes;
    for (const std::string& m : models) {
        // The default models of the other kinds are left out, so the check doesn't depend on their
        // names.
        if (m[0] == 'd')
            diodes.insert(m);
    }
    EXPECT_EQ(diodes, (std::set<std::string> { "dmod", "dnone" }));
}

// Stands in for a function that prints one cell: it notes the column in the vector passed as
// argument and returns 1, so its caller sees one row per group.
int count_column(const DeviceIterator*, int column, void* argument, int)
{
    static_cast<std::vector<int>*>(argument)->push_back(column);
    return 1;
}

TEST_F(DeviceIteration, ColumnGroupsStayWithinOneKind)
{
    // Three resistors with two columns per group: groups of 2 and 1, then
    // one group per other kind.
    dev_show_columns = 2;
    WordListNode* list = nullptr;
    std::map<char, std::vector<size_t>> groups;
    // deviceIterSkip moves past the whole group just shown, where deviceIterate would go on by one
    // item and show the same devices again.
    for (DeviceIterator it = deviceIterNew(DEVITER_EVERY_KIND, current_circ->ci_circuit, list, 0); it.live;
         deviceIterSkip(&it)) {
        std::vector<int> columns;
        EXPECT_EQ(deviceIterColumns(&it, count_column, &columns, 0), 0);  // one row each
        // The number of calls made for the group is its width, filed under the first letter of the
        // kind.
        groups[it.instance->instanceName[0]].push_back(columns.size());
    }
    // The third resistor stands alone although a second column is free: a group is not filled up
    // with devices of another kind.
    EXPECT_EQ(groups['r'], (std::vector<size_t> { 2, 1 }));
    EXPECT_EQ(groups['d'], (std::vector<size_t> { 2, 1 }));
    EXPECT_EQ(groups['v'], (std::vector<size_t> { 1 }));
    // The column count is global, so it is set to 3 again for the tests that run after this one in
    // the same process.
    dev_show_columns = 3;
}

} // namespace
