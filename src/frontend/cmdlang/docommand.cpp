// Running a statement: substitution per command, redirection, the command
// table, and the fallbacks for names without a handler.
#include "frontend/cmdlang/control.h"

#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/resources/resources.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"
#include "input/deck.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

// Runs one statement: docommand cuts it at ";" and passes the pieces in order to docommand_one,
// which expands the words, applies redirections and calls the handler from the command table. A
// name without a handler goes to cp_run_script_or_let and, if it has no table row either and
// cp_unixcom_flag is set, to the system shell. Word lists are handed down with their ownership, so
// each function frees or passes on what it receives. After the last piece, cp_after_command clears
// the run flags and collects temporary vectors, and the streams are reset.
extern char** environ;

namespace {

void docommand_debug(const char* stage, const WordListNode* words)
{
    if (!cp_debug_flag)
        return;
    std::fprintf(stderr, "%s : [ ", stage);
    for (; words; words = words->next)
        std::fprintf(stderr, "%s ", words->word ? words->word : "");
    std::fputs("]\n", stderr);
}

// The commands whose arguments may hold '<' and '>'.
bool docommand_keeps_redirection(const char* name)
{
    return std::strcmp(name, "stop") == 0 || std::strcmp(name, "define") == 0;
}

int docommand_count(const WordListNode* words)
{
    int n = 0;
    for (; words; words = words->next)
        n++;
    return n;
}

// Runs a command line the user wrote through the system shell; its exit
// status.
int docommand_system(const WordListNode* words)
{
    char* line = wordlist_join(words);
    // Buffered output must be written first, or it could appear after that of the child process.
    std::fflush(stdout);
    std::fflush(stderr);
    int status = std::system(line);
    mem_release(line);
    return status;
}

// Runs one command of a statement; false when a redirection failed, which
// abandons the rest of the statement.
bool docommand_one(WordListNode* words)
{
    words = cp_dollar_subst(words);
    docommand_debug("After variable substitution", words);
    // Nothing is left to run, but the commands after the next ";" still go ahead.
    if (!words)
        return true;
    words = cp_backquote(words);
    docommand_debug("After backquote substitution", words);
    words = cp_glob_words(words);
    docommand_debug("After globbing", words);
    // With debugging on, the expanded words have already been shown, so the echo is left out.
    if (cp_echo_flag && !cp_debug_flag) {
        std::fputs("Becomes >", stderr);
        wordlist_print(words, stderr);
        std::fputs("\n", stderr);
    }
    if (!words || !words->word) {
        wordlist_free(words);
        return true;
    }

    // Ends any redirection of the command before, so that "a > f ; b" does not send the output of
    // b to the file.
    cp_reset_streams();
    // The words must keep their quote bits until cp_redirect has run, so the name is masked in a
    // copy. Cutting it at 63 characters does no harm, since it is compared with two short names.
    char masked[64];
    std::snprintf(masked, sizeof masked, "%s", words->word);
    for (char* p = masked; *p; p++)
        *p = static_cast<char>(*p & 0x7f);
    if (!docommand_keeps_redirection(masked)) {
        words = cp_redirect(words);
        if (!words)
            return false;
    }
    // Done after redirection, which may still need to tell quoted characters apart, and before the
    // table lookup, which needs plain names.
    cp_strip_quote_bits(words);

    const char* name = words->word;
    const command_entry* row = cp_find_command(name);
    WordListNode* arguments = words->next;
    if (row && row->handler) {
        int count = docommand_count(arguments);
        if (count < row->minArgs) {
            // The row's own function takes over when arguments are missing; the handler is not
            // called here, and no error is counted.
            if (row->argumentFunction) {
                row->argumentFunction(arguments, row);
            } else {
                std::fprintf(stderr, "%s: too few args.\n", name);
                run_error_count();
            }
        } else if (count > row->maxArgs) {
            std::fprintf(stderr, "%s: too many args.\n", name);
            run_error_count();
        } else {
            row->handler(arguments);
        }
    } else if (!cp_run_script_or_let(name, arguments)) {
        // A command that is not there fails, and a batch run with it.
        if (row) {
            std::fprintf(stderr, "%s: command is not implemented\n", name);
            run_error_count();
        } else if (!cp_unixcom_flag || docommand_system(words) != 0) {
            std::fprintf(stderr, "%s: no such command available in %s\n", name, ft_program_name);
            run_error_count();
        }
    }
    // The arguments given to the handler and the name used in the messages are part of this list,
    // so a handler must copy whatever it wants to keep.
    wordlist_free(words);
    return true;
}

} // namespace

void docommand(WordListNode* words)
{
    if (cp_debug_flag) {
        std::fputs("docommand ", stdout);
        wordlist_print(words, stdout);
        std::fputs("\n", stdout);
    }
    // The statement is split at ";" before anything is substituted, so that
    // a value set by one command is seen by the next, and a ";" that comes
    // out of a value stays a word.
    std::vector<WordListNode*> commands;
    WordListNode* start = words;
    while (start) {
        WordListNode* end = start;
        while (end && !(end->word && std::strcmp(end->word, ";") == 0))
            end = end->next;
        // Read before the separator is cut out, because its links are cleared and it is freed
        // below.
        WordListNode* after = end ? end->next : nullptr;
        if (end) {
            // Cut the separator out and end the command before it.
            if (end->prev)
                end->prev->next = nullptr;
            if (after)
                after->prev = nullptr;
            end->next = end->prev = nullptr;
            // A separator at the very start of a piece means an empty command, which is skipped:
            // "a ; ; b" gives the two commands a and b.
            if (end != start)
                commands.push_back(start);
            wordlist_free(end);
        } else {
            commands.push_back(start);
        }
        start = after;
    }
    size_t next = 0;
    for (; next < commands.size(); next++) {
        WordListNode* command = commands[next];
        // docommand_one now owns the list. Clearing the slot keeps the clean-up below from freeing
        // it a second time, so that loop releases just the commands a failed redirection left
        // unrun.
        commands[next] = nullptr;
        if (!docommand_one(command))
            break;
    }
    for (WordListNode* rest : commands)
        wordlist_free(rest);
    // Once per statement, not per command: temporary vectors stay until all commands of the line
    // are done.
    cp_after_command();
    cp_reset_streams();
}

void (*cp_data_size_check)() = memory_check;

void cp_after_command()
{
    ft_run_in_progress = 0;
    ft_interrupt_pending = 0;
    if (cp_data_size_check)
        cp_data_size_check();
    // Temporary vectors are collected here, so code that calls this must not hold on to any. The
    // interrupt check comes last, when the clean-up is complete.
    vec_gc();
    ft_check_interrupt();
}

int cp_run_script_or_let(const char* name, WordListNode* arguments)
{
    // Opened just to learn whether a readable file is there; com_source gets the name and not this
    // handle.
    FILE* script = inp_pathopen(name, "r");
    if (script) {
        struct stat info;
        // Opening a directory for reading can succeed, so a name that matches one must be ruled
        // out before it is sourced. It then falls through to the let test.
        bool regular = fstat(fileno(script), &info) == 0 && S_ISREG(info.st_mode);
        std::fclose(script);
        if (regular) {
            // For the arguments a and b this builds "argc = 2 argv = ( a b )", which is split like
            // a typed line and given to com_set.
            std::string text = "argc = " + std::to_string(docommand_count(arguments)) + " argv = ( ";
            for (const WordListNode* a = arguments; a; a = a->next) {
                text += a->word ? a->word : "";
                text += ' ';
            }
            text += ")";
            WordListNode* setform = cp_lex_line(text.c_str());
            com_set(setform);
            wordlist_free(setform);
            // The list has this one node, which relies on mem_alloc zeroing its links.
            auto* file = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
            file->word = txt_clone(name);
            com_source(file);
            wordlist_free(file);
            // The two variables exist for the script run alone.
            cp_remvar("argc");
            cp_remvar("argv");
            return 1;
        }
    }
    // "x = 3" arrives with x as the name and "=", "3" as arguments, and let receives all three
    // words. The "=" has to be a word of its own.
    if (arguments && arguments->word && std::strcmp(arguments->word, "=") == 0) {
        const command_entry* let = cp_find_command("let");
        if (let && let->handler) {
            auto* words = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
            words->word = txt_clone(name);
            // A copy, because the arguments still belong to the caller, who frees them together
            // with the name.
            words->next = wordlist_copy(arguments);
            if (words->next)
                words->next->prev = words;
            let->handler(words);
            wordlist_free(words);
        } else {
            std::fprintf(stderr, "%s: command is not implemented\n", "let");
        }
        // Also returned when let has no handler: the error has been printed, and a 0 would make
        // the caller report the name again.
        return 1;
    }
    return 0;
}

// With words it runs them as one command line and ignores the status; without, it starts an
// interactive shell and waits until that exits.
void com_shell(WordListNode* words)
{
    if (words) {
        docommand_system(words);
        return;
    }
    const char* shell = std::getenv("SHELL");
    if (!shell || !*shell)
        shell = "/bin/sh";
    std::fflush(stdout);
    std::fflush(stderr);
    char* argv[] = { const_cast<char*>(shell), nullptr };
    pid_t child = 0;
    if (posix_spawnp(&child, shell, nullptr, nullptr, argv, environ) != 0) {
        std::perror(shell);
        return;
    }
    int status = 0;
    // A signal can interrupt the wait; trying again keeps the command loop from reading input
    // while the shell is still running.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// Checks the preconditions and rebuilds nothing, since docommand_system leaves finding the program
// to the system shell.
void com_rehash(WordListNode*)
{
    if (!cp_unixcom_flag) {
        std::fputs("Error: unixcom not set.\n", stderr);
        return;
    }
    if (!std::getenv("PATH"))
        std::fputs("Error: no PATH in environment.\n", stderr);
}
