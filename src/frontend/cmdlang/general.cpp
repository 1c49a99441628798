// The general commands that only print or change the working directory:
// echo, cdump, cd, dump, bug, version and the answers of the asynchronous
// and remote run commands.
#include "frontend/cmdlang/general.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vectors/plot_hooks.h"

#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// The texts the build fixes (settings of the build, see src/CMakeLists.txt).
#ifndef ZN_MANUAL_TEXT
#define ZN_MANUAL_TEXT "The manual is the README of the source tree."
#endif
#ifndef ZN_BUG_REPORT_TEXT
#define ZN_BUG_REPORT_TEXT "Please report bugs on the zarnell issue tracker."
#endif
#ifndef ZN_BUG_TRACKER
#define ZN_BUG_TRACKER "the zarnell issue tracker"
#endif
#ifndef ZN_BUILD_DATE
#define ZN_BUILD_DATE __DATE__ "   " __TIME__
#endif

namespace {

// Indentation in columns, shared by the cdump helpers: cdump_body adds 2 around the children and
// takes it off again, so each nesting level prints two columns deeper than its parent.
int cdump_indent = 0;

void cdump_block(const control_block* block);

void cdump_body(const control_block* first)
{
    cdump_indent += 2;
    for (const control_block* child = first; child; child = child->next)
        cdump_block(child);
    cdump_indent -= 2;
}

// Called after cdump_body has put the indentation back, so that "end" stands under the keyword
// that opened the block. The "%*s" with an empty string prints cdump_indent spaces.
void cdump_end()
{
    std::fprintf(cp_cur_out, "%*send\n", cdump_indent, "");
}

void cdump_block(const control_block* block)
{
    FILE* out = cp_cur_out;
    std::fprintf(out, "%*s", cdump_indent, "");
    // Only label and goto print this; the empty string replaces a missing word so that "%s" is
    // never handed a null pointer.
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
        // A count of 1 is left out: 1 prints "break", 2 prints "break 2".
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
        // For a count of -1 no number is shown, just "repeat"; otherwise the total and what
        // remains are both printed, as in "repeat 5 (3 left to do)" for count 5 and remaining 3.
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
    // Only the first word is taken as the option, so "echo -n -n" prints "-n" without a newline.
    if (words && words->word && std::strcmp(words->word, "-n") == 0) {
        newline = false;
        words = words->next;
    }
    for (const WordListNode* w = words; w; w = w->next) {
        // cp_strip_quotes gives a string that this loop owns and must release for each word.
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
    // The outermost blocks of the current control level are walked through next; nested ones are
    // reached through child in cdump_block.
    for (const control_block* block = cp_control_heads[cp_control_level]; block; block = block->next)
        cdump_block(block);
}

void ft_quit(int status)
{
    // The display device is brought up to date once, here for quit as for
    // the end of the input. A batch run never starts the display layer
    // (its device is still the printf row, which has no update), so there
    // is nothing to update.
    if (!ft_batch_mode && plotHooks.deviceUpdate)
        plotHooks.deviceUpdate();
    // cp_cur_out may be a different stream from stdout; flushing it first puts pending output
    // ahead of the closing "done" line.
    std::fflush(cp_cur_out);
    std::printf("%s-%s done\n", ft_simulator_name(), ft_simulator_version());
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(ft_batch_exit_status(status));
}

void com_cd(WordListNode* words)
{
    char* directory = nullptr;
    // Without an argument HOME is used; if that is unset too, directory stays null, chdir is
    // skipped and the command just reports where it is.
    if (words && words->word) {
        directory = cp_strip_quotes(words->word);
    } else if (const char* home = std::getenv("HOME")) {
        directory = txt_clone(home);
    }
    if (directory && chdir(directory) != 0) {
        // errno is saved before fflush, which may overwrite it and make strerror name the wrong
        // error.
        int error = errno;
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s\n", directory, std::strerror(error));
    }
    mem_release(directory);
    char current[257];
    // The directory is reported even after a failed chdir, showing that it did not change. The
    // buffer takes a path of up to 256 characters and its terminator; getcwd fails on a longer one
    // and the message below is printed.
    if (getcwd(current, sizeof current)) {
        std::printf("Current directory: %s\n", current);
    } else {
        std::fputs("Can't get current working directory.\n", cp_cur_err);
    }
}

void com_dump(WordListNode*)
{
    if (current_circ && current_circ->ci_circuit)
        std::fputs("diagnostic output dump unavailable.", cp_cur_out);
    else
        std::fputs("Error: no circuit loaded.\n", cp_cur_err);
}

void com_aspice(WordListNode*)
{
    std::fputs("Asynchronous spice jobs are not available.\n", cp_cur_err);
}

void com_rspice(WordListNode*)
{
    std::fputs("Remote spice jobs are not available.\n", cp_cur_err);
}

void com_bug(WordListNode*)
{
    std::fputs("Please use the zarnell bug tracker at:\n", cp_cur_out);
    std::fprintf(cp_cur_out, "%s\n", ZN_BUG_TRACKER);
}

namespace {

enum class BannerForm { full, shortForm, longForm };

void general_banner(BannerForm form)
{
    FILE* out = cp_cur_out;
    const char* description = activeSimulator && activeSimulator->description ? activeSimulator->description : "";
    std::fputs("******\n", out);
    if (form == BannerForm::shortForm)
        std::fprintf(out, "** %s-%s\n", ft_simulator_name(), ft_simulator_version());
    else
        std::fprintf(out, "** %s-%s : %s\n", ft_simulator_name(), ft_simulator_version(), description);
    std::fprintf(out, "** %s\n", ZN_MANUAL_TEXT);
    // The build may set this text or the next to an empty string; testing the first character then
    // leaves its line out.
    if (*ZN_BUG_REPORT_TEXT)
        std::fprintf(out, "** %s\n", ZN_BUG_REPORT_TEXT);
    if (*ZN_BUILD_DATE)
        std::fprintf(out, "** Creation Date: %s\n", ZN_BUILD_DATE);
    if (form == BannerForm::longForm) {
        std::fputs("**\n"
                   "** GRELT 1.b1 (Morvik simulator) included\n"
                   "** MAVRIC extensions included\n"
                   "** Relevant compilation options (refer to user's manual):\n"
                   "** OpenMP multithreading for BSIM3, BSIM4 enabled\n"
                   "** X11 interface not compiled into zarnell\n"
                   "**\n",
                   out);
    }
    std::fputs("******\n", out);
}

} // namespace

void com_version(WordListNode* words)
{
    if (!words) {
        if (!ft_pipe_mode)
            general_banner(BannerForm::full);
        return;
    }
    char* text = wordlist_join(words);
    // Just the first two characters decide, so "-s", "-S" and "-short" all give the short banner.
    // A text that starts with neither option is compared whole with the version: equal prints
    // nothing, different prints the note on stderr.
    if (text[0] == '-' && (text[1] == 's' || text[1] == 'S')) {
        general_banner(BannerForm::shortForm);
    } else if (text[0] == '-' && (text[1] == 'f' || text[1] == 'F')) {
        general_banner(BannerForm::longForm);
    } else if (std::strcmp(text, ft_simulator_version()) != 0) {
        std::fflush(stdout);
        std::fprintf(stderr, "Note: rawfile is version %s (current version is %s)\n", text, ft_simulator_version());
    }
    mem_release(text);
}
