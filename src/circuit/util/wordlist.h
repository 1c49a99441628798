// Word lists: the command language's doubly linked lists of words.
//
// A list is given by its head element; the empty list is null. Every
// element and its word are separate blocks from mem_alloc and are released
// together. Commands arrive as word lists, aliases and variables are
// substituted by splicing lists, and results are joined back into text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct WordListNode {
    char* word;          // owned; may be null
    WordListNode* next;  // null at the end
    WordListNode* prev;  // null at the head
};

// Releases every element and its word.
void wordlist_free(WordListNode* list);

// A deep copy (every word copied); null for null.
WordListNode* wordlist_copy(const WordListNode* list);

// A new list holding copies of the texts of a null-terminated array; null
// for an empty array.
WordListNode* wordlist_from_argv(const char* const* array);

// The words of a list as texts, a missing word as an empty one; and a new
// list holding copies of texts (null for none). The command language's
// substitutions work on the texts and hand the result back as a list.
std::vector<std::string> wordlist_to_strings(const WordListNode* list);
WordListNode* wordlist_from_strings(const std::vector<std::string>& words);

// Puts the replacement list (at least one element) in the place of the
// element and releases the element with its word. Returns the replacement's
// last element. When the element was the head of its list, the
// replacement's head is the new head.
WordListNode* wordlist_splice(WordListNode* replacement, WordListNode* element);

// Reverses the list in place; returns the new head (the former last element).
WordListNode* wordlist_reverse(WordListNode* list);

// One new text of all words separated by single blanks; an empty text for an
// empty list. A missing word counts as an empty one.
char* wordlist_join(const WordListNode* list);

// Writes the words separated by single blanks, each character masked to its
// low 7 bits, with no blank after the last word and no newline. Elements
// without a word write nothing but are still separated.
void wordlist_print(const WordListNode* list, FILE* stream);

// Byte order of two words (as unsigned characters): negative, 0 or
// positive. A missing word sorts before every text.
int wordlist_compare(const char* a, const char* b);

// Sorts the words in byte order; the elements keep their places and the
// words move between them.
void wordlist_sort(WordListNode* list);

// Keeps the elements from index min(first, last) to max(first, last) (the
// head is index 0), releases all others and returns the new head; when last
// is below first the kept part is reversed as well. Positions beyond the end
// of the list are simply not there to keep.
WordListNode* wordlist_range(int first, WordListNode* list, int last);
