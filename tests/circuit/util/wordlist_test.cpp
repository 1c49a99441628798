#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

WordListNode* make_list(const Words& words)
{
    std::vector<const char*> argv;
    for (const auto& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);
    return wordlist_from_argv(argv.data());
}

// The words of a list, checking on the way that every prev link points back
// at the element before it.
Words words_of(const WordListNode* list)
{
    Words out;
    const WordListNode* before = nullptr;
    for (const WordListNode* node = list; node; node = node->next) {
        EXPECT_EQ(node->prev, before) << "broken prev link at element " << out.size();
        out.push_back(node->word ? node->word : "<null>");
        before = node;
    }
    return out;
}

std::string printed(const WordListNode* list)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    wordlist_print(list, stream);
    std::fclose(stream);
    std::string out(text, size);
    std::free(text);
    return out;
}

TEST(WordListTest, JoinSeparatesBySingleBlanks)
{
    struct Case {
        Words words;
        const char* joined;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, "a b c"},  // no blank at the end
        {{"one"}, "one"},
        {{"", "x"}, " x"},           // an empty word still gets its separator
        {{}, ""},                    // the empty list gives an empty text
    };
    for (const auto& c : cases) {
        WordListNode* list = make_list(c.words);
        char* text = wordlist_join(list);
        EXPECT_STREQ(text, c.joined);
        mem_release(text);
        wordlist_free(list);
    }
}

TEST(WordListTest, FromArgvAndCopyMakeIndependentWords)
{
    const char* empty[] = {nullptr};
    EXPECT_EQ(wordlist_from_argv(empty), nullptr);
    EXPECT_EQ(wordlist_copy(nullptr), nullptr);

    WordListNode* list = make_list({"alpha", "beta"});
    WordListNode* copy = wordlist_copy(list);
    EXPECT_EQ(words_of(copy), (Words {"alpha", "beta"}));
    EXPECT_NE(copy->word, list->word);
    copy->word[0] = 'A';
    EXPECT_STREQ(list->word, "alpha");
    wordlist_free(list);
    wordlist_free(copy);
}

TEST(WordListTest, StringsRoundTripWithMissingWordsEmpty)
{
    EXPECT_EQ(wordlist_from_strings({}), nullptr);
    EXPECT_TRUE(wordlist_to_strings(nullptr).empty());

    // Texts with blanks and empty texts stay one word each.
    WordListNode* list = wordlist_from_strings({"a b", "", "c"});
    EXPECT_EQ(words_of(list), (Words {"a b", "", "c"}));
    EXPECT_EQ(wordlist_to_strings(list), (Words {"a b", "", "c"}));
    // A missing word reads as an empty text.
    mem_release(list->next->word);
    list->next->word = nullptr;
    EXPECT_EQ(wordlist_to_strings(list), (Words {"a b", "", "c"}));
    wordlist_free(list);
}

TEST(WordListTest, RangeKeepsAndReleasesInBothDirections)
{
    struct Case {
        int first, last;
        Words kept;
    };
    // On (a, b, c, d): head is index 0.
    const Case cases[] = {
        {1, 2, {"b", "c"}},
        {2, 1, {"c", "b"}},            // last below first: reversed
        {0, 0, {"a"}},
        {0, 3, {"a", "b", "c", "d"}},
        {3, 0, {"d", "c", "b", "a"}},
        {2, 10, {"c", "d"}},           // past the end: simply not there
        {10, 2, {"d", "c"}},
        {5, 7, {}},                    // nothing left
    };
    for (const auto& c : cases) {
        WordListNode* list = wordlist_range(c.first, make_list({"a", "b", "c", "d"}), c.last);
        EXPECT_EQ(words_of(list), c.kept) << "range " << c.first << ".." << c.last;
        wordlist_free(list);
    }
}

TEST(WordListTest, SpliceReplacesOneElement)
{
    // Middle: (a, b, c) with b replaced by (x, y) gives (a, x, y, c).
    WordListNode* list = make_list({"a", "b", "c"});
    WordListNode* last = wordlist_splice(make_list({"x", "y"}), list->next);
    EXPECT_STREQ(last->word, "y");
    EXPECT_EQ(words_of(list), (Words {"a", "x", "y", "c"}));
    wordlist_free(list);

    // Head: the replacement's head becomes the list's head.
    WordListNode* replacement = make_list({"x"});
    list = make_list({"a", "b"});
    last = wordlist_splice(replacement, list);
    EXPECT_EQ(last, replacement);
    EXPECT_EQ(words_of(replacement), (Words {"x", "b"}));
    wordlist_free(replacement);

    // Tail: the replacement's last element ends the list.
    list = make_list({"a", "b"});
    last = wordlist_splice(make_list({"x", "y"}), list->next);
    EXPECT_EQ(last->next, nullptr);
    EXPECT_EQ(words_of(list), (Words {"a", "x", "y"}));
    wordlist_free(list);
}

TEST(WordListTest, ReverseSwapsLinks)
{
    EXPECT_EQ(wordlist_reverse(nullptr), nullptr);
    WordListNode* list = make_list({"a", "b", "c"});
    WordListNode* formerLast = list->next->next;
    WordListNode* reversed = wordlist_reverse(list);
    EXPECT_EQ(reversed, formerLast);
    EXPECT_EQ(words_of(reversed), (Words {"c", "b", "a"}));
    EXPECT_EQ(list->next, nullptr);
    wordlist_free(reversed);
}

TEST(WordListTest, PrintMasksBitSevenAndSeparatesMissingWords)
{
    WordListNode* list = make_list({"ab", "\xc1z"});  // 0xc1 masked to 0x41 'A'
    EXPECT_EQ(printed(list), "ab Az");
    // An element without a word writes nothing but keeps its separators.
    mem_release(list->next->word);
    list->next->word = nullptr;
    WordListNode* tail = make_list({"c"});
    list->next->next = tail;
    tail->prev = list->next;
    EXPECT_EQ(printed(list), "ab  c");
    EXPECT_EQ(printed(nullptr), "");
    wordlist_free(list);
}

TEST(WordListTest, SortUsesUnsignedByteOrderAndKeepsElements)
{
    WordListNode* list = make_list({"b", "B", "a"});
    WordListNode* second = list->next;
    wordlist_sort(list);
    EXPECT_EQ(words_of(list), (Words {"B", "a", "b"}));
    EXPECT_EQ(list->next, second);  // the words moved, not the elements
    wordlist_free(list);

    // A byte above 127 sorts after every ASCII letter; a prefix sorts first.
    list = make_list({"\xe9t\xe9", "zz", "ab", "abc", "a"});
    wordlist_sort(list);
    EXPECT_EQ(words_of(list), (Words {"a", "ab", "abc", "zz", "\xe9t\xe9"}));
    wordlist_free(list);

    EXPECT_LT(wordlist_compare("z", "\x80"), 0);
    EXPECT_EQ(wordlist_compare("same", "same"), 0);
    EXPECT_GT(wordlist_compare("abd", "abc"), 0);
}

} // namespace
