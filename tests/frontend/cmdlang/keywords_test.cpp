// Completion keyword trees.
#include "support/frontend_session.h"

#include "frontend/cmdlang/keywords.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

// The list is built anew for each call and freed here, while the tree stays as it was, so a test
// can list a class repeatedly.
Words class_words(int bit)
{
    WordListNode* list = cp_kw_words(cp_kw_classes[bit]);
    Words out = words_of(list);
    wordlist_free(list);
    return out;
}

TEST(Keywords, WordsComeBackInTreeOrder)
{
    // The words s and set are also prefixes of others, and they are added out of order, so the
    // result shows the order of the tree.
    for (const char* word : { "set", "setplot", "alias", "see", "s" })
        cp_kw_add_class_word(CC_COMMAND, word);
    // Depth first: a node's word, the words below it, then its siblings,
    // siblings in ascending character order.
    EXPECT_EQ(class_words(CC_COMMAND), (Words { "alias", "s", "see", "set", "setplot" }));
    EXPECT_NE(cp_kw_add(&cp_kw_classes[CC_COMMAND], "set", false), nullptr);
    EXPECT_EQ(cp_kw_add(&cp_kw_classes[CC_COMMAND], "se", false), nullptr);  // only leads to words
    // The trees are globals and no session is set up here, so they are emptied for the next test.
    cp_kw_reset();
}

TEST(Keywords, RemovingAWordPrunesWhatOnlyLedToIt)
{
    cp_kw_add_class_word(CC_ALIAS, "abc");
    cp_kw_add_class_word(CC_ALIAS, "abd");
    cp_kw_add_class_word(CC_ALIAS, "a");
    cp_kw_remove(CC_ALIAS, "abc");
    // Removing abc drops only its last node, since a and b still lead to abd.
    EXPECT_EQ(class_words(CC_ALIAS), (Words { "a", "abd" }));
    cp_kw_remove(CC_ALIAS, "ab");  // not a word: nothing happens
    EXPECT_EQ(class_words(CC_ALIAS), (Words { "a", "abd" }));
    cp_kw_remove(CC_ALIAS, "abd");
    cp_kw_remove(CC_ALIAS, "a");
    // Once the last word is gone, the root itself must be null again.
    EXPECT_EQ(cp_kw_classes[CC_ALIAS], nullptr);
}

TEST(Keywords, CommandTreeKeepsArgumentClasses)
{
    const uint32_t masks[4] = { 0x2000, 0x4000, 0, 1 };
    cp_kw_add_command("set", masks);
    kw_node* node = cp_kw_add(&cp_command_tree, "set", false);
    ASSERT_NE(node, nullptr);
    // The masks are kept by position: index 1 holds the second value passed in.
    EXPECT_EQ(node->masks[1], 0x4000u);
    EXPECT_STREQ(node->text, "set");
    cp_kw_remove_command("set");
    EXPECT_EQ(cp_command_tree, nullptr);
}

TEST(Keywords, NothingIsAddedWhileCompletionIsOff)
{
    cp_no_completion = 1;
    cp_kw_add_class_word(CC_LABEL, "x");
    EXPECT_EQ(cp_kw_classes[CC_LABEL], nullptr);
    // The switch is a global; left on, it would keep later tests from adding words.
    cp_no_completion = 0;
}

TEST(Keywords, KnownVariableNames)
{
    EXPECT_EQ(cp_known_variable_count, 103);
    EXPECT_STREQ(cp_known_variable_names[0], "acct");
    // Index 102 is the last of the 103 names. A name added to the table or taken from it changes
    // the count here, and usually this index too.
    EXPECT_STREQ(cp_known_variable_names[102], "xfont");
}

} // namespace
