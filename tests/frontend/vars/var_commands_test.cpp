// The commands set, unset, shift and strcmp, and the set listing.
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Word lists built from literals are passed straight to the set, unset, shift and strcmp commands,
// and the tests then look at the variable store, at stderr or at the paged listing. The fixture
// empties the store before and after a test and diverts paged output into a string.
WordListNode* list_of(const std::vector<const char*>& words)
{
    std::vector<const char*> array(words);
    // The null pointer marks the end of the array for wordlist_from_argv.
    array.push_back(nullptr);
    return wordlist_from_argv(array.data());
}

void run(void (*command)(WordListNode*), const std::vector<const char*>& words)
{
    // No words become a null list, the form of a command without arguments. The list is freed
    // after the command, so the variables checked later must not point into it.
    WordListNode* list = words.empty() ? nullptr : list_of(words);
    command(list);
    wordlist_free(list);
}

// The hook is a plain function pointer and cannot carry state, so the text collects in a global.
std::string pagedText;
void test_paged_puts(const char* text)
{
    pagedText += text;
}

class VarCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        cp_vars_reset();
        cp_vars_install_hooks();
        // Set after cp_vars_install_hooks, so that the installation cannot replace it.
        varScopeHooks.pagedPuts = test_paged_puts;
        pagedText.clear();
    }
    void TearDown() override { cp_vars_reset(); }
};

std::vector<std::string> global_names()
{
    std::vector<std::string> names;
    for (var_record* v = cp_global_vars; v; v = v->next)
        names.push_back(v->name);
    return names;
}

TEST_F(VarCommands, SetInTheOrderOfTheRecords)
{
    run(com_set, { "a", "b", "=", "2", "c", "=", "(", "1", "x", "3", ")" });
    // c, b, a were set in that order, each put at the head of the list.
    EXPECT_EQ(global_names(), (std::vector<std::string> { "a", "b", "c" }));
}

TEST_F(VarCommands, ListingMarksScopesAndShowsValues)
{
    run(com_set, { "zeta", "alpha", "=", "1.5", "list", "=", "(", "a", "2", ")", "text", "=", "hello" });
    run(com_set, {});
    // The listing is sorted by name although zeta was set first, and a boolean such as zeta shows
    // no value.
    EXPECT_EQ(pagedText, "  alpha\t1.5\n  list\t( a 2 )\n  text\thello\n  zeta\n");
}

TEST_F(VarCommands, UnsetOneOrAll)
{
    run(com_set, { "a", "b", "c" });
    run(com_unset, { "b" });
    EXPECT_EQ(global_names(), (std::vector<std::string> { "a", "c" }));
    run(com_unset, { "*" });
    EXPECT_EQ(cp_global_vars, nullptr);
}

TEST_F(VarCommands, ShiftMovesTheListOn)
{
    run(com_set, { "argv", "=", "(", "one", "two", ")", "plain", "=", "1" });
    // Without arguments, shift works on argv.
    run(com_shift, {});
    var_record* list = nullptr;
    ASSERT_TRUE(cp_getvar("argv", CP_LIST, &list));
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->value.text, "two");
    run(com_shift, {});
    ASSERT_TRUE(cp_getvar("argv", CP_LIST, &list));
    // Shifting out the last element leaves argv set with an empty list; the variable is not
    // removed.
    EXPECT_EQ(list, nullptr);
    testing::internal::CaptureStderr();
    run(com_shift, {});
    run(com_shift, { "plain" });
    run(com_shift, { "none" });
    run(com_set, { "l", "=", "(", "a", "b", "c", ")" });
    run(com_shift, { "l", "5" });
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error: variable argv not long enough\nError: plain not of type list\nError: none: no such variable\n"
              "Error: variable l not long enough\n");
    // The refused shift by 5 took nothing away: the list is still a b c, so a shift by 2 leaves c.
    run(com_shift, { "l", "2" });
    ASSERT_TRUE(cp_getvar("l", CP_LIST, &list));
    EXPECT_STREQ(list->value.text, "c");
}

TEST_F(VarCommands, StrcmpGivesMinusOneZeroOrOne)
{
    struct {
        const char* a;
        const char* b;
        int result;
    } cases[] = { { "abc", "abd", -1 }, { "abd", "abc", 1 }, { "\"same\"", "same", 0 }, { "", "a", -1 } };
    for (const auto& c : cases) {
        // The first word names the variable that receives the result. Enclosing quotes are
        // ignored, so "same" in quotes equals same.
        run(com_strcmp, { "r", c.a, c.b });
        // 99 is not a possible result, so a value that was never written would show.
        int32_t result = 99;
        ASSERT_TRUE(cp_getvar("r", CP_INT, &result));
        EXPECT_EQ(result, c.result) << c.a << " " << c.b;
    }
}

} // namespace
