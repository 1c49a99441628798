// Completion keyword trees.
#include "frontend/cmdlang/keywords.h"

#include "frontend/startup/startup.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstring>

kw_node* cp_command_tree = nullptr;
kw_node* cp_kw_classes[CC_CLASS_COUNT] = {};

// Columns: the names in the order completion lists them.
const char* const cp_known_variable_names[] = {
    "acct", "addcontrol", "altshow", "appendwrite", "brief", "bypass",
    "chgtol", "color<num>", "cpdebug", "cptime", "curplot", "curplotdate",
    "curplotname", "curplottitle", "debug", "defad", "defas", "defl",
    "defw", "device", "diff_abstol", "diff_reltol", "diff_vntol", "display",
    "dontplot", "dpolydegree", "editor", "filetype", "fourgridsize", "geometry",
    "geometry<num>", "gmin", "gridsize", "hcopydev", "hcopydevtype", "hcopyfont",
    "hcopyfontsize", "hcopyscale", "height", "history", "ignoreeof", "itl1",
    "itl2", "itl3", "itl4", "itl5", "list", "lprplot5",
    "lprps", "maxwins", "modelcard", "modelline", "nfreqs", "noasciiplotvalue",
    "noaskquit", "nobjthack", "nobreak", "noclobber", "node", "noglob",
    "nogrid", "nomod", "nomoremode", "nonomatch", "nopadding", "nopage",
    "noparse", "noprintscale", "nosort", "nosubckt", "notrnoise", "numdgt",
    "opts", "pivrel", "pivtol", "plots", "pointchars", "polydegree",
    "polysteps", "program", "prompt", "rawfile", "rawfileprec", "renumber",
    "rhost", "rprogram", "slowplot", "sourcepath", "spicepath", "subend",
    "subinvoke", "substart", "term", "ticmarks", "tnom", "trtol",
    "units", "unixcom", "width", "x11lineararcs", "xbrushheight", "xbrushwidth",
    "xfont",
};
const int cp_known_variable_count = sizeof cp_known_variable_names / sizeof cp_known_variable_names[0];
static_assert(sizeof cp_known_variable_names / sizeof cp_known_variable_names[0] == 103);

namespace {

kw_node* kw_new_node(const char* word, size_t depth, kw_node* parent)
{
    auto* node = static_cast<kw_node*>(mem_alloc(sizeof(kw_node)));
    node->text = static_cast<char*>(mem_alloc(depth + 2));
    std::memcpy(node->text, word, depth + 1);
    node->intermediate = 1;
    node->parent = parent;
    return node;
}

void kw_free_node(kw_node* node)
{
    mem_release(node->text);
    mem_release(node);
}

kw_node* kw_find(kw_node* tree, const char* word)
{
    size_t length = std::strlen(word);
    kw_node* level = tree;
    kw_node* node = nullptr;
    for (size_t depth = 0; depth < length; depth++) {
        node = level;
        while (node && node->text[depth] != word[depth])
            node = node->next;
        if (!node)
            return nullptr;
        level = node->child;
    }
    return node;
}

// Removes the word's node when it is a word; nodes left with nothing to
// lead to go too.
void kw_remove_from(kw_node** tree, const char* word)
{
    if (!word || !*word)
        return;
    kw_node* node = kw_find(*tree, word);
    if (!node || node->intermediate)
        return;
    node->intermediate = 1;
    while (node && node->intermediate && !node->child) {
        kw_node* parent = node->parent;
        if (node->previous)
            node->previous->next = node->next;
        else if (parent)
            parent->child = node->next;
        else
            *tree = node->next;
        if (node->next)
            node->next->previous = node->previous;
        kw_free_node(node);
        node = parent;
    }
}

void kw_collect(const kw_node* node, WordListNode** head, WordListNode** tail)
{
    for (; node; node = node->next) {
        if (!node->intermediate) {
            auto* element = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
            element->word = txt_clone(node->text);
            element->prev = *tail;
            if (*tail)
                (*tail)->next = element;
            else
                *head = element;
            *tail = element;
        }
        kw_collect(node->child, head, tail);
    }
}

} // namespace

kw_node* cp_kw_add(kw_node** tree, const char* word, bool create)
{
    if (!word || !*word)
        return nullptr;
    if (!create) {
        kw_node* node = kw_find(*tree, word);
        return node && !node->intermediate ? node : nullptr;
    }
    size_t length = std::strlen(word);
    kw_node** level = tree;
    kw_node* parent = nullptr;
    kw_node* node = nullptr;
    for (size_t depth = 0; depth < length; depth++) {
        unsigned char c = static_cast<unsigned char>(word[depth]);
        kw_node* previous = nullptr;
        node = *level;
        while (node && static_cast<unsigned char>(node->text[depth]) < c) {
            previous = node;
            node = node->next;
        }
        if (!node || static_cast<unsigned char>(node->text[depth]) != c) {
            kw_node* made = kw_new_node(word, depth, parent);
            made->previous = previous;
            made->next = node;
            if (node)
                node->previous = made;
            if (previous)
                previous->next = made;
            else
                *level = made;
            node = made;
        }
        parent = node;
        level = &node->child;
    }
    return node;
}

void cp_kw_add_class_word(int classBit, const char* word)
{
    if (cp_no_completion || classBit < 0 || classBit >= CC_CLASS_COUNT)
        return;
    if (kw_node* node = cp_kw_add(&cp_kw_classes[classBit], word, true))
        node->intermediate = 0;
}

void cp_kw_add_command(const char* word, const uint32_t masks[4])
{
    if (cp_no_completion)
        return;
    if (kw_node* node = cp_kw_add(&cp_command_tree, word, true)) {
        node->intermediate = 0;
        for (int i = 0; i < 4; i++)
            node->masks[i] = masks[i];
    }
}

void cp_kw_remove(int classBit, const char* word)
{
    if (classBit >= 0 && classBit < CC_CLASS_COUNT)
        kw_remove_from(&cp_kw_classes[classBit], word);
}

void cp_kw_remove_command(const char* word)
{
    kw_remove_from(&cp_command_tree, word);
}

WordListNode* cp_kw_words(const kw_node* tree)
{
    WordListNode* head = nullptr;
    WordListNode* tail = nullptr;
    kw_collect(tree, &head, &tail);
    return head;
}

void cp_kw_free_tree(kw_node* tree)
{
    while (tree) {
        kw_node* next = tree->next;
        cp_kw_free_tree(tree->child);
        kw_free_node(tree);
        tree = next;
    }
}

void cp_kw_reset()
{
    cp_kw_free_tree(cp_command_tree);
    cp_command_tree = nullptr;
    for (kw_node*& tree : cp_kw_classes) {
        cp_kw_free_tree(tree);
        tree = nullptr;
    }
}
