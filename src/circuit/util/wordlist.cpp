/*
 * Builds, edits, sorts and prints doubly linked lists of words. Each node owns its word, copied in
 * by wordlist_new_node and released by wordlist_free_node, and a word may be null. The building
 * functions append by passing the current tail as prev and remember the first node as the head.
 * Splicing, reversing and taking a range relink or free the nodes they are given, so older
 * pointers into the list may no longer fit.
 */
#include "circuit/util/wordlist.h"

#include "circuit/util/memory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

WordListNode* wordlist_new_node(const char* word, WordListNode* prev)
{
    auto* node = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    node->word = word ? txt_clone(word) : nullptr;
    node->prev = prev;
    // next of the new node is not set here, so the end of a list depends on mem_alloc returning
    // zeroed memory.
    if (prev)
        prev->next = node;
    return node;
}

void wordlist_free_node(WordListNode* node)
{
    mem_release(node->word);
    mem_release(node);
}

} // namespace

void wordlist_free(WordListNode* list)
{
    while (list) {
        // next has to be read before the node is released.
        WordListNode* next = list->next;
        wordlist_free_node(list);
        list = next;
    }
}

WordListNode* wordlist_copy(const WordListNode* list)
{
    WordListNode* head = nullptr;
    WordListNode* tail = nullptr;
    for (; list; list = list->next) {
        tail = wordlist_new_node(list->word, tail);
        if (!head)
            head = tail;
    }
    return head;
}

WordListNode* wordlist_from_argv(const char* const* array)
{
    WordListNode* head = nullptr;
    WordListNode* tail = nullptr;
    for (; array && *array; array++) {
        tail = wordlist_new_node(*array, tail);
        if (!head)
            head = tail;
    }
    return head;
}

std::vector<std::string> wordlist_to_strings(const WordListNode* list)
{
    std::vector<std::string> words;
    // A null word becomes an empty string, so converting to strings and back does not restore it.
    for (; list; list = list->next)
        words.push_back(list->word ? list->word : "");
    return words;
}

WordListNode* wordlist_from_strings(const std::vector<std::string>& words)
{
    WordListNode* head = nullptr;
    WordListNode* tail = nullptr;
    for (const std::string& word : words) {
        tail = wordlist_new_node(word.c_str(), tail);
        if (!head)
            head = tail;
    }
    return head;
}

WordListNode* wordlist_splice(WordListNode* replacement, WordListNode* element)
{
    // The replacement must be a non-null list head. Putting x y in place of b in a b c gives a x y
    // c and returns y, so a caller can go on behind the inserted words. If element was the head,
    // replacement is the new head.
    WordListNode* last = replacement;
    while (last->next)
        last = last->next;
    replacement->prev = element->prev;
    if (element->prev)
        element->prev->next = replacement;
    last->next = element->next;
    if (element->next)
        element->next->prev = last;
    wordlist_free_node(element);
    return last;
}

WordListNode* wordlist_reverse(WordListNode* list)
{
    WordListNode* head = nullptr;
    while (list) {
        WordListNode* next = list->next;
        // Swaps the two links of each node and steps on through the saved next. The list must be
        // given by its head, whose null prev becomes the new end.
        list->next = list->prev;
        list->prev = next;
        head = list;
        list = next;
    }
    return head;
}

char* wordlist_join(const WordListNode* list)
{
    // Counts one byte per word for a separator and one for the terminator, so "ab" and "c" reserve
    // 6 bytes and use 5. A null word adds no text but keeps its separator.
    size_t total = 1;
    for (const WordListNode* node = list; node; node = node->next)
        total += (node->word ? std::strlen(node->word) : 0) + 1;
    auto* text = static_cast<char*>(mem_alloc(total));
    char* out = text;
    for (const WordListNode* node = list; node; node = node->next) {
        if (node != list)
            *out++ = ' ';
        if (node->word) {
            size_t length = std::strlen(node->word);
            std::memcpy(out, node->word, length);
            out += length;
        }
    }
    *out = '\0';
    return text;
}

void wordlist_print(const WordListNode* list, FILE* stream)
{
    for (const WordListNode* node = list; node; node = node->next) {
        if (node != list)
            std::fputc(' ', stream);
        if (node->word) {
            // The mask clears the top bit, so only 7-bit characters reach the stream.
            for (const char* p = node->word; *p; p++)
                std::fputc(static_cast<unsigned char>(*p) & 0x7f, stream);
        }
    }
}

int wordlist_compare(const char* a, const char* b)
{
    // Null sorts before any text, and two nulls are equal.
    if (!a || !b)
        return (a != nullptr) - (b != nullptr);
    // Unsigned bytes put values above 127 after ASCII, whether or not plain char is signed.
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    while (*ua && *ua == *ub) {
        ua++;
        ub++;
    }
    return static_cast<int>(*ua) - static_cast<int>(*ub);
}

void wordlist_sort(WordListNode* list)
{
    if (!list || !list->next)
        return;
    std::vector<char*> words;
    for (WordListNode* node = list; node; node = node->next)
        words.push_back(node->word);
    std::stable_sort(words.begin(), words.end(),
        [](const char* a, const char* b) { return wordlist_compare(a, b) < 0; });
    size_t i = 0;
    // Only the word pointers move; the nodes keep their places and links, so the caller's head
    // stays valid but a pointer to a node may now show another word.
    for (WordListNode* node = list; node; node = node->next)
        node->word = words[i++];
}

WordListNode* wordlist_range(int first, WordListNode* list, int last)
{
    // Positions count from 0 and both ends are included; nodes outside are freed. For a b c d,
    // first 2 and last 1 keep b c and return c b. A range beyond the list gives null.
    const bool reversed = last < first;
    const int low = std::min(first, last);
    const int high = std::max(first, last);
    WordListNode* head = nullptr;
    WordListNode* tail = nullptr;
    int index = 0;
    while (list) {
        WordListNode* next = list->next;
        if (index >= low && index <= high) {
            list->prev = tail;
            list->next = nullptr;
            if (tail)
                tail->next = list;
            else
                head = list;
            tail = list;
        } else {
            wordlist_free_node(list);
        }
        list = next;
        index++;
    }
    return reversed ? wordlist_reverse(head) : head;
}
