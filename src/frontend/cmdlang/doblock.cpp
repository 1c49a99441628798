// Executing control blocks, and the truth of conditions.
#include "frontend/cmdlang/control.h"
#include "frontend/expr/expr.h"
#include "frontend/vectors/vectors.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <string>

namespace {

// What a pass through a loop body asks of its loop.
enum : int {
    // Executes the block trees by recursion: doblock handles one block and calls doblock_body or
    // doblock_part for the chains below it, which call doblock again for each member. Breaks,
    // continues and jumps travel upwards as return values, with the remaining levels and the label
    // name in the two output parameters, until a loop or a matching label consumes them. The
    // blocks are kept for further passes, so words are copied before they are expanded or handed
    // to docommand. The running count of a repeat is the one piece of state written into a block.
    LOOP_NEXT = 10,   // the pass ended (or continue 1): go on looping
    LOOP_LEAVE = 11,  // break 1: the loop ends normally
};

// Globbing, backquotes and $ substitution of a copy of the words.
WordListNode* doblock_expand(const WordListNode* words)
{
    // Globbing comes first, so pattern characters that come out of a variable or a backquote are
    // left alone. The result may be null, and the caller frees it.
    WordListNode* copy = cp_glob_words(wordlist_copy(words));
    copy = cp_backquote(copy);
    copy = cp_dollar_subst(copy);
    cp_strip_quote_bits(copy);
    return copy;
}

// One pass through a loop body.
int doblock_body(control_block* first, int* levels, std::string* label)
{
    control_block* block = first;
    while (block) {
        int inner = 0;
        std::string target;
        int result = doblock(block, &inner, &target);
        switch (result) {
        case CP_NORMAL: block = block->next; break;
        case CP_BROKEN:
            // The count includes this loop. For "break 2" in an inner loop, inner is 2, so 1 is
            // passed up; the outer loop sees 1 and leaves as well.
            if (inner <= 1)
                return LOOP_LEAVE;
            *levels = inner - 1;
            return CP_BROKEN;
        case CP_CONTINUED:
            // "continue 2" likewise abandons the inner loop and starts the next pass of the outer
            // one.
            if (inner <= 1)
                return LOOP_NEXT;
            *levels = inner - 1;
            return CP_CONTINUED;
        default:
            // The label is looked for from the start of this body, so a jump may go backwards. If
            // it is not here, the name goes up for the enclosing chain to try. Execution resumes
            // at the label block itself.
            block = cp_find_label(first, target.c_str());
            if (!block) {
                *label = target;
                return CP_GOTO_LABEL;
            }
            break;
        }
    }
    return LOOP_NEXT;
}

// One part of an if: its blocks in order, a jump inside the part followed.
int doblock_part(control_block* first, int* levels, std::string* label)
{
    control_block* block = first;
    while (block) {
        int inner = 0;
        std::string target;
        int result = doblock(block, &inner, &target);
        if (result == CP_NORMAL) {
            block = block->next;
        } else if (result == CP_GOTO_LABEL) {
            block = cp_find_label(first, target.c_str());
            if (!block) {
                *label = target;
                return CP_GOTO_LABEL;
            }
        } else {
            *levels = inner;
            return result;
        }
    }
    return CP_NORMAL;
}

void doblock_empty_warning(const control_block* block, const char* kind)
{
    // The child is null when "end" directly followed the opening line. A label counts as a child,
    // which is why it silences the warning.
    if (block->child)
        return;
    std::fprintf(stderr, "Warning: Executing empty '%s' block.\n", kind);
    std::fputs("         (Use a label statement as a no-op to suppress this warning.)\n", stderr);
}

} // namespace

bool cp_condition_true(const WordListNode* words)
{
    WordListNode* copy = cp_dollar_subst(wordlist_copy(words));
    // A condition that substitutes to nothing is false, as is one that fails to parse.
    if (!copy)
        return false;
    copy = cp_backquote(copy);
    cp_strip_quote_bits(copy);
    expr_node* trees = ft_parse_wordlist(copy, 0);
    wordlist_free(copy);
    if (!trees)
        return false;
    // Any nonzero element of any vector the first expression gives (both
    // parts of a complex one) makes the condition hold.
    bool truth = false;
    // For example a vector 0, 0, 3 holds, while 0, 0 or one of length zero does not; a complex 0 +
    // 2i holds through its imaginary part. The search stops at the first nonzero element.
    for (const vec_record* value = ft_evaluate(trees); value && !truth; value = value->vr_link) {
        for (int i = 0; i < value->vr_length && !truth; i++) {
            if (value->vr_complex)
                truth = value->vr_complex[i].real != 0 || value->vr_complex[i].imag != 0;
            else if (value->vr_real)
                truth = value->vr_real[i] != 0;
        }
    }
    expr_node_free(trees);
    return truth;
}

int doblock(control_block* block, int* levels, std::string* label)
{
    switch (block->kind) {
    // Left by a stray "end" or "else" whose error was already printed when the line was read.
    case CB_UNFILLED: std::fputs("Warning: ignoring previous error\n", stderr); return CP_NORMAL;
    // docommand frees what it is given, so it gets a copy and the block can run again in a later
    // pass.
    case CB_STATEMENT: docommand(wordlist_copy(block->words)); return CP_NORMAL;
    case CB_WHILE:
    case CB_DOWHILE: {
        bool isWhile = block->kind == CB_WHILE;
        if (isWhile)
            doblock_empty_warning(block, "while");
        if (isWhile && !block->condition)
            return CP_NORMAL;
        for (;;) {
            if (isWhile && !cp_condition_true(block->condition))
                return CP_NORMAL;
            // An empty body has no statement to trigger the per-command work, so it is done here;
            // otherwise such a loop would spin without checking for an interrupt between passes.
            if (!block->child)
                cp_after_command();
            int result = doblock_body(block->child, levels, label);
            if (result == LOOP_LEAVE)
                return CP_NORMAL;
            if (result != LOOP_NEXT)
                return result;
            // A dowhile tests after the pass, and also after "continue", which arrives here as
            // LOOP_NEXT. Without a condition it ends after one pass.
            if (!isWhile && !(block->condition && cp_condition_true(block->condition)))
                return CP_NORMAL;
        }
    }
    case CB_IF: {
        // A missing condition counts as false, so the else part runs.
        bool holds = block->condition && cp_condition_true(block->condition);
        return doblock_part(holds ? block->child : block->elseChain, levels, label);
    }
    case CB_FOREACH: {
        if (!block->variable)
            return CP_NORMAL;
        // The list is expanded once before the first pass, so the body cannot change which values
        // follow. The variable keeps its last value after the loop.
        WordListNode* values = doblock_expand(block->words);
        for (const WordListNode* v = values; v; v = v->next) {
            cp_vset(v->word ? v->word : "", block->variable, CP_TEXT);
            int result = doblock_body(block->child, levels, label);
            if (result == LOOP_LEAVE)
                break;
            if (result != LOOP_NEXT) {
                // A break or jump meant for an outer block leaves from the middle of the list, so
                // the list is freed here too.
                wordlist_free(values);
                return result;
            }
        }
        wordlist_free(values);
        return CP_NORMAL;
    }
    case CB_BREAK:
    case CB_CONTINUE:
        if (block->count < 1) {
            std::fprintf(stderr, block->kind == CB_BREAK ? "Warning: break %d a no-op\n" : "Warning: continue %d a no-op\n",
                         block->count);
            return CP_NORMAL;
        }
        *levels = block->count;
        return block->kind == CB_BREAK ? CP_BROKEN : CP_CONTINUED;
    // Does the per-command work, so a loop built inside a body from a label and a goto also checks
    // for interrupts.
    case CB_LABEL: cp_after_command(); return CP_NORMAL;
    case CB_GOTO: {
        // Expanded when executed, so the target may come from a variable. A name that expands to
        // nothing makes the goto a no-op.
        WordListNode* name = doblock_expand(block->words);
        if (!name || !name->word) {
            wordlist_free(name);
            return CP_NORMAL;
        }
        *label = name->word;
        wordlist_free(name);
        return CP_GOTO_LABEL;
    }
    case CB_REPEAT: {
        doblock_empty_warning(block, "repeat");
        // Zero means no run is under way, and the full count is loaded. With a count of 3,
        // remaining goes 3, 2, 1, 0 and so is ready for the next run, say inside an outer loop.
        if (block->remaining == 0)
            block->remaining = block->count;
        while (block->remaining > 0 || block->remaining == -1) {
            if (!block->child)
                cp_after_command();
            // -1 must stay as it is: counted down to -2 it would fail the loop test and end the
            // endless repeat.
            if (block->remaining != -1)
                block->remaining--;
            int result = doblock_body(block->child, levels, label);
            if (result == LOOP_NEXT)
                continue;
            // Without this, a repeat left early would resume with its leftover passes the next
            // time it is executed.
            block->remaining = 0;
            return result == LOOP_LEAVE ? CP_NORMAL : result;
        }
        return CP_NORMAL;
    }
    default: std::fprintf(stderr, "doblock: Internal Error: bad block type %d\n", block->kind); return CP_NORMAL;
    }
}
