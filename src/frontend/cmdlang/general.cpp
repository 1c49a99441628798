// The general commands echo, cdump and quit.
#include "frontend/cmdlang/general.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/plot_hooks.h"

#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int cdump_indent = 0;

void cdump_block(const control_block* block);

void cdump_body(const control_block* first)
{
    cdump_indent += 2;
    for (const control_block* child = first; child; child = child->next)
        cdump_block(child);
    cdump_indent -= 2;
}

void cdump_end()
{
    std::fprintf(cp_cur_out, "%*send\n", cdump_indent, "");
}

void cdump_block(const control_block* block)
{
    FILE* out = cp_cur_out;
    std::fprintf(out, "%*s", cdump_indent, "");
    const char* first = block->words && block->words->word ? block->words->word : "";
    switch (block->kind) {
    case CB_UNFILLED: std::fputs("(unfilled)\n", out); break;
    case CB_STATEMENT:
        wordlist_print(block->words, out);
        std::fputs("\n", out);
        break;
    case CB_WHILE:
    case CB_DOWHILE:
    case CB_IF:
        std::fputs(block->kind == CB_WHILE ? "while " : block->kind == CB_DOWHILE ? "dowhile " : "if ", out);
        wordlist_print(block->condition, out);
        std::fputs("\n", out);
        cdump_body(block->child);
        cdump_end();
        break;
    case CB_FOREACH:
        std::fprintf(out, "foreach %s ", block->variable ? block->variable : "");
        wordlist_print(block->words, out);
        std::fputs("\n", out);
        cdump_body(block->child);
        cdump_end();
        break;
    case CB_BREAK:
    case CB_CONTINUE: {
        const char* word = block->kind == CB_BREAK ? "break" : "continue";
        if (block->count == 1)
            std::fprintf(out, "%s\n", word);
        else
            std::fprintf(out, "%s %d\n", word, block->count);
        break;
    }
    case CB_LABEL: std::fprintf(out, "label %s\n", first); break;
    case CB_GOTO: std::fprintf(out, "goto %s\n", first); break;
    case CB_REPEAT:
        std::fputs("repeat ", out);
        if (block->count == -1)
            std::fputs("\n", out);
        else
            std::fprintf(out, "%d (%d left to do)\n", block->count, block->remaining);
        cdump_body(block->child);
        cdump_end();
        break;
    default: std::fprintf(out, "bad type %d\n", block->kind); break;
    }
}

} // namespace

void com_echo(WordListNode* words)
{
    FILE* out = cp_cur_out;
    bool newline = true;
    if (words && words->word && std::strcmp(words->word, "-n") == 0) {
        newline = false;
        words = words->next;
    }
    for (const WordListNode* w = words; w; w = w->next) {
        char* plain = cp_strip_quotes(w->word ? w->word : "");
        std::fputs(plain, out);
        mem_release(plain);
        if (w->next)
            std::fputs(" ", out);
    }
    if (newline)
        std::fputs("\n", out);
}

void com_cdump(WordListNode*)
{
    cdump_indent = 0;
    for (const control_block* block = cp_control_heads[cp_control_level]; block; block = block->next)
        cdump_block(block);
}

void com_quit(WordListNode*)
{
    ft_quit(0);
}

void ft_quit(int status)
{
    if (plotHooks.deviceUpdate)
        plotHooks.deviceUpdate();
    std::fflush(cp_cur_out);
    std::printf("%s-%s done\n", ft_simulator_name(), ft_simulator_version());
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(ft_batch_exit_status(status));
}
