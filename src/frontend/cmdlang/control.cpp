// The command loop: lines are built into control blocks, and a top-level
// block runs as soon as it is complete. Also the stack of control levels.
#include "frontend/cmdlang/control.h"

#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>

// Turns each input line into a control_block and hangs it into the tree of the current level, then
// hands a finished top-level block to doblock. cp_evloop reads the line, picks or creates the
// block it belongs in and lets control_fill set its kind; control_fill also moves the level's end
// pointer into a newly opened body or back out at "end". An end pointer whose block has no parent
// means nothing is open, and that is the moment control_execute runs. The heads, ends and level
// number are globals shared with the push, pop and reset functions, which must keep heads and ends
// in step.
control_block* cp_control_heads[CP_CONTROL_DEPTH] = {};
control_block* cp_control_ends[CP_CONTROL_DEPTH] = {};
int cp_control_level = 0;

namespace {

// The callers set few fields, so this relies on mem_alloc returning zeroed memory: kind must read
// as CB_UNFILLED (0) and unset links as null.
control_block* control_new_block()
{
    return static_cast<control_block*>(mem_alloc(sizeof(control_block)));
}

void control_debug_words(const char* label, const WordListNode* words)
{
    std::fputs(label, stdout);
    wordlist_print(words, stdout);
    std::fputs("\n", stdout);
}

// Opens the block: an unfilled first child becomes the level's end.
void control_open(control_block* block)
{
    // The child is a placeholder that the next input line fills. It has to exist at once, because
    // cp_evloop and cp_block_open recognise an open block by the parent of the end block.
    control_block* child = control_new_block();
    child->parent = block;
    block->child = child;
    cp_control_ends[cp_control_level] = child;
}

// Unlinks the last block of a chain from its chain.
void control_unlink(control_block* block)
{
    control_block* parent = block->parent;
    // A first block is reached from its parent's child, its parent's elseChain or the level's
    // head, a later one from its previous block. Exactly one of these links must be moved, or a
    // dangling pointer stays behind once the caller frees the block.
    if (block->previous)
        block->previous->next = block->next;
    else if (parent && parent->child == block)
        parent->child = block->next;
    else if (parent && parent->elseChain == block)
        parent->elseChain = block->next;
    else if (cp_control_heads[cp_control_level] == block)
        cp_control_heads[cp_control_level] = block->next;
    if (block->next)
        block->next->previous = block->previous;
    block->next = block->previous = nullptr;
}

// True when the block lies in the else chain of its if.
bool control_in_else(const control_block* block)
{
    // Only the first block of a chain is pointed at by the parent, so the walk goes back to it
    // before comparing.
    const control_block* first = block;
    while (first->previous)
        first = first->previous;
    return first->parent && first->parent->elseChain == first;
}

WordListNode* control_expand(const WordListNode* words)
{
    // Works on a copy, so the caller keeps its words. A null from the $ substitution ends the
    // expansion here, and callers must accept null.
    WordListNode* copy = cp_dollar_subst(wordlist_copy(words));
    if (!copy)
        return nullptr;
    copy = cp_backquote(copy);
    return cp_glob_words(copy);
}

// Copies whatever the block needs from the words, which stay the caller's. A line with a wrong or
// missing argument still opens its block, so that the following lines up to "end" are collected as
// a body instead of running one by one.
void control_fill(control_block* block, WordListNode* words)
{
    const char* keyword = words->word;
    WordListNode* arguments = words->next;
    int argumentCount = 0;
    for (const WordListNode* a = arguments; a; a = a->next)
        argumentCount++;

    if (std::strcmp(keyword, "while") == 0 || std::strcmp(keyword, "dowhile") == 0 ||
        std::strcmp(keyword, "if") == 0) {
        block->kind = keyword[0] == 'w' ? CB_WHILE : keyword[0] == 'd' ? CB_DOWHILE : CB_IF;
        // Stored unexpanded: cp_condition_true substitutes it afresh at each test, so a loop sees
        // variables its body has changed.
        block->condition = wordlist_copy(arguments);
        if (!arguments) {
            // Without a condition doblock skips a while, runs a dowhile body once and sends an if
            // to its else part. The escaped question marks keep the text from being read as a
            // trigraph.
            if (block->kind == CB_WHILE)
                std::fputs("Error: missing while condition, 'false' will be assumed.\n", stderr);
            else if (block->kind == CB_DOWHILE)
                std::fputs("Error: missing dowhile condition, '?\?\?' will be assumed.\n", stderr);
            else
                std::fputs("Error: missing if condition.\n", stderr);
        }
        control_open(block);
    } else if (std::strcmp(keyword, "repeat") == 0) {
        block->kind = CB_REPEAT;
        if (!arguments) {
            // -1 makes doblock repeat until something leaves the loop.
            block->count = -1;
        } else {
            // The count, unlike a condition, is expanded once, when the line is read; later
            // changes to a variable in it have no effect on this block.
            WordListNode* expanded = control_expand(arguments);
            cp_strip_quote_bits(expanded);
            const char* text = expanded && expanded->word ? expanded->word : "";
            const char* cursor = text;
            const double* value = numparse(&cursor);
            if (!value) {
                std::fprintf(stderr, "Error: bad repeat argument %s\n", text);
                // With a count of 0 the body is still collected but gets no pass.
                block->count = 0;
            } else if (*value < 0) {
                std::fputs("Error: can't repeat a negative number of times\n", stderr);
                block->count = 0;
            } else {
                // The fraction is cut off, so 2.9 gives two passes.
                block->count = static_cast<int>(*value);
            }
            // text points into these words, so they must outlive the error message above.
            wordlist_free(expanded);
        }
        control_open(block);
    } else if (std::strcmp(keyword, "foreach") == 0) {
        block->kind = CB_FOREACH;
        if (!arguments) {
            std::fputs("Error: missing foreach variable.\n", stderr);
        } else {
            block->variable = txt_clone(arguments->word);
            // Drops the quote bit of each character, so the variable is set under its plain name.
            for (char* p = block->variable; *p; p++)
                *p = static_cast<char>(*p & 0x7f);
            // File name patterns are expanded now, while $ and backquotes wait for doblock_expand
            // when the loop runs.
            block->words = cp_glob_words(wordlist_copy(arguments->next));
        }
        control_open(block);
    } else if (std::strcmp(keyword, "label") == 0 || std::strcmp(keyword, "goto") == 0) {
        bool isLabel = keyword[0] == 'l';
        block->kind = isLabel ? CB_LABEL : CB_GOTO;
        block->words = wordlist_copy(arguments);
        if (!arguments) {
            std::fputs("Error: missing label.\n", stderr);
        } else {
            // The name joins the keyword class at reading time, before the label is executed;
            // cp_free_all_control empties that class.
            if (isLabel)
                cp_kw_add_class_word(CC_LABEL, arguments->word);
            if (argumentCount > 1)
                std::fputs(isLabel ? "Warning: ignored extra junk after label.\n"
                                   : "Warning: ignored extra junk after goto.\n",
                           stderr);
        }
    } else if (std::strcmp(keyword, "continue") == 0 || std::strcmp(keyword, "break") == 0) {
        bool isBreak = keyword[0] == 'b';
        block->kind = isBreak ? CB_BREAK : CB_CONTINUE;
        // A bare break or continue means one level. A count below 1 is kept here and turned into a
        // warning by doblock.
        block->count = arguments ? txt_leading_int(arguments->word) : 1;
        if (argumentCount > 1)
            std::fprintf(stderr,
                         isBreak ? "Warning: ignored extra junk after break %d.\n"
                                 : "Warning: ignored extra junk after continue %d.\n",
                         block->count);
    } else if (std::strcmp(keyword, "end") == 0) {
        control_block* parent = block->parent;
        // The block stays unfilled and remains the level's end: running it just prints a warning,
        // and the next line fills it.
        if (!parent) {
            std::fputs("Error: no block to end.\n", stderr);
            return;
        }
        // This block was made for the "end" line itself and is not part of the body. If it was the
        // sole child, the parent is left with a null child, which is how an empty body looks to
        // doblock. The end then steps out to the parent; when that has no parent of its own,
        // cp_evloop runs it.
        control_unlink(block);
        cp_free_control(block);
        cp_control_ends[cp_control_level] = parent;
    } else if (std::strcmp(keyword, "else") == 0) {
        control_block* parent = block->parent;
        // Refused outside an if and also in a part that already follows an else, so an if has at
        // most one else chain.
        if (!parent || parent->kind != CB_IF || control_in_else(block)) {
            std::fputs("Error: misplaced else.\n", stderr);
            return;
        }
        // The block of the "else" line is reused as the still unfilled first block of the else
        // part. It keeps its parent and is already the level's end, so the next line lands in it.
        // An "end" right after it unlinks it again and leaves elseChain null.
        control_unlink(block);
        parent->elseChain = block;
    } else {
        block->kind = CB_STATEMENT;
        block->words = wordlist_copy(words);
    }
}

// Runs a completed top-level block and, after a jump, the blocks that
// follow the label in the level's chain.
void control_execute(control_block* block)
{
    // Kept in a local so that the label search below uses the chain this block was read into,
    // whatever the global level is by then.
    int level = cp_control_level;
    while (block) {
        int levels = 0;
        std::string label;
        int result = doblock(block, &levels, &label);
        if (result == CP_BROKEN) {
            std::fputs("Error: break not in loop or too many break levels given\n", stderr);
            return;
        }
        if (result == CP_CONTINUED) {
            std::fputs("Error: continue not in loop or too many continue levels given\n", stderr);
            return;
        }
        if (result == CP_GOTO_LABEL) {
            // The search starts at the head of the chain, so earlier lines can be reached. With
            // "label a", a command and "goto a", the jump continues at the command, comes to the
            // goto again and so loops. A label that is last in the chain has no next block, and
            // control returns to reading lines.
            control_block* target = cp_find_label(cp_control_heads[level], label.c_str());
            if (!target) {
                std::fprintf(stderr, "Error: label %s not found\n", label.c_str());
                return;
            }
            block = target->next;
        } else {
            block = block->next;
        }
    }
}

// The prompt of a line read inside an open block: one '>' per open block.
void control_set_block_prompt()
{
    // The old prompt is dropped before the early return, so none is left over once the last block
    // has closed.
    mem_release(cp_alt_prompt);
    cp_alt_prompt = nullptr;
    control_block* end = cp_control_ends[cp_control_level];
    if (!end || !end->parent)
        return;
    int depth = 0;
    for (control_block* b = end->parent; b; b = b->parent)
        depth++;
    // Two open blocks give ">> ". Beyond 16 the prompt stays at 16 characters before the space: a
    // "+" and fifteen ">".
    std::string prompt = depth > 16 ? "+" + std::string(15, '>') : std::string(static_cast<size_t>(depth), '>');
    prompt += ' ';
    cp_alt_prompt = txt_clone(prompt.c_str());
}

} // namespace

bool cp_block_open()
{
    control_block* end = cp_control_ends[cp_control_level];
    return end && end->parent;
}

WordListNode* getcommand(const char* text)
{
    if (cp_debug_flag)
        std::fprintf(stderr, "calling getcommand %s\n", text ? text : "");
    // Has to come before each read, since the line before may have opened or closed a block.
    control_set_block_prompt();
    WordListNode* words = cp_parse_line(text);
    if (cp_debug_flag)
        control_debug_words("getcommand ", words);
    return words;
}

// One line per turn of the loop: read it, place it in the tree, run the result if no block is
// open, free the words. Executed blocks stay in their chain.
int cp_evloop(const char* text)
{
    for (;;) {
        WordListNode* words = getcommand(text);
        if (!words) {
            // End of input inside an open block discards the control structures and reads on; with
            // nothing open any more, a further end of input returns 0.
            if (!cp_block_open() || text)
                return 0;
            cp_reset_control();
            continue;
        }
        if (!words->word || !words->word[0]) {
            wordlist_free(words);
            if (text)
                return 1;
            // Gives the event number back, so that an empty line does not use one up.
            cp_event_number--;
            continue;
        }

        int level = cp_control_level;
        control_block* end = cp_control_ends[level];
        control_block* block = end;
        // An unfilled end is a placeholder and is filled in place. A filled one gets a new sibling
        // with the same parent, which keeps the line inside the same body. With no end at all the
        // line starts the level's chain.
        if (end && end->kind != CB_UNFILLED) {
            block = control_new_block();
            block->parent = end->parent;
            block->previous = end;
            end->next = block;
            cp_control_ends[level] = block;
        } else if (!end) {
            block = control_new_block();
            cp_control_heads[level] = cp_control_ends[level] = block;
        }
        control_fill(block, words);

        // Read again because control_fill may have moved the end into a new body or out to the
        // parent.
        control_block* current = cp_control_ends[level];
        if (current && !current->parent) {
            // A fatal error or an interrupt abandons the block: the line's
            // words go with it.
            try {
                control_execute(current);
            } catch (...) {
                wordlist_free(words);
                throw;
            }
        }
        wordlist_free(words);
        if (text)
            return 1;
    }
}

control_block* cp_find_label(control_block* first, const char* name)
{
    // Looks along this one chain without entering nested bodies; of two labels with the same name
    // the earlier one wins.
    for (control_block* b = first; b; b = b->next) {
        if (b->kind != CB_LABEL || !b->words || !b->words->word)
            continue;
        const char* w = b->words->word;
        const char* n = name;
        // Quote bits are ignored on both sides, and both names must end together, so "ab" does not
        // match "abc".
        while (*w && *n && (*w & 0x7f) == (*n & 0x7f)) {
            w++;
            n++;
        }
        if (!*w && !*n)
            return b;
    }
    return nullptr;
}

// Frees the block and all its following siblings, so a single block must be unlinked first.
// Siblings are handled by the loop and just the nested parts by recursion, which keeps the stack
// depth tied to nesting and not to the number of lines.
void cp_free_control(control_block* block)
{
    while (block) {
        control_block* next = block->next;
        wordlist_free(block->condition);
        mem_release(block->variable);
        wordlist_free(block->words);
        cp_free_control(block->child);
        cp_free_control(block->elseChain);
        mem_release(block);
        block = next;
    }
}

bool cp_control_push()
{
    if (cp_debug_flag)
        std::fprintf(stderr, "push: stackp: %d -> %d\n", cp_control_level, cp_control_level + 1);
    // The highest index is 255, so a push at level 255 is refused. The level is then unchanged,
    // and a caller that gets false must not pop.
    if (cp_control_level >= CP_CONTROL_DEPTH - 1) {
        std::fprintf(stderr, "Error: stack overflow -- max depth = %d\n", CP_CONTROL_DEPTH);
        return false;
    }
    cp_control_level++;
    cp_control_heads[cp_control_level] = nullptr;
    cp_control_ends[cp_control_level] = nullptr;
    return true;
}

void cp_popcontrol()
{
    if (cp_debug_flag)
        std::fprintf(stderr, "pop: stackp: %d -> %d\n", cp_control_level, cp_control_level - 1);
    // Level 0 is the base and cannot be popped; its blocks go through cp_free_all_control.
    if (cp_control_level <= 0) {
        std::fputs("cp_popcontrol: Internal Error: stack empty\n", stderr);
        return;
    }
    cp_free_control(cp_control_heads[cp_control_level]);
    cp_control_heads[cp_control_level] = nullptr;
    cp_control_ends[cp_control_level] = nullptr;
    cp_control_level--;
}

void cp_free_all_control()
{
    for (int level = cp_control_level; level >= 0; level--) {
        cp_free_control(cp_control_heads[level]);
        cp_control_heads[level] = nullptr;
        cp_control_ends[level] = nullptr;
    }
    cp_control_level = 0;
    // Labels of all levels share this one class and popping a level leaves them in it, so they are
    // dropped here. The pointer must be nulled for later labels to start a new tree.
    cp_kw_free_tree(cp_kw_classes[CC_LABEL]);
    cp_kw_classes[CC_LABEL] = nullptr;
}

void cp_reset_control()
{
    std::fputs("Warning: clearing control structures\n", stderr);
    // Asked before the clearing, which would erase the answer.
    if (cp_block_open())
        std::fputs("Warning: EOF before block terminated\n", stderr);
    cp_free_all_control();
}
