// The command streams and redirection: "< file", "> file", ">> file" and
// ">& file" (the error stream too) change the streams of one command.
#include "frontend/cmdlang/more.h"
#include "frontend/cmdlang/words.h"
#include "frontend/vars/variables.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

FILE* cp_cur_in = stdin;
FILE* cp_cur_out = stdout;
FILE* cp_cur_err = stderr;
FILE* cp_std_in = stdin;
FILE* cp_std_out = stdout;
FILE* cp_std_err = stderr;

namespace {

std::string redirect_unquoted(const char* text)
{
    std::string s = text ? text : "";
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return s;
}

bool redirect_is(const WordListNode* node, const char* text)
{
    return node && node->word && std::strcmp(node->word, text) == 0;
}

// Removes the elements from first to last (inclusive) from the list.
void redirect_cut(WordListNode* first, WordListNode* last)
{
    if (first->prev)
        first->prev->next = last->next;
    if (last->next)
        last->next->prev = first->prev;
    last->next = nullptr;
    first->prev = nullptr;
    wordlist_free(first);
}

WordListNode* redirect_fail(WordListNode* words)
{
    wordlist_free(words);
    return nullptr;
}

} // namespace

WordListNode* cp_redirect(WordListNode* words)
{
    if (!words)
        return nullptr;
    bool inputDone = false;
    bool outputDone = false;
    bool errorDone = false;
    WordListNode* node = words->next;
    while (node) {
        if (redirect_is(node, "<")) {
            WordListNode* name = node->next;
            if (inputDone) {
                std::fputs("Error: ambiguous input redirect.\n", stderr);
                return redirect_fail(words);
            }
            if (!name) {
                std::fputs("Error: missing name for input.\n", stderr);
                return redirect_fail(words);
            }
            inputDone = true;
            if (name->word && name->word[0] != '<') {
                std::string file = redirect_unquoted(name->word);
                FILE* in = std::fopen(file.c_str(), "r");
                if (!in) {
                    std::perror(file.c_str());
                    return redirect_fail(words);
                }
                cp_cur_in = in;
            }
            WordListNode* after = name->next;
            redirect_cut(node, name);
            node = after;
            continue;
        }
        if (redirect_is(node, ">")) {
            WordListNode* last = node;
            bool append = false;
            bool errorToo = false;
            if (redirect_is(last->next, ">")) {
                append = true;
                last = last->next;
            }
            if (redirect_is(last->next, "&")) {
                errorToo = true;
                last = last->next;
            }
            WordListNode* name = last->next;
            if (outputDone) {
                std::fputs("Error: ambiguous output redirect.\n", stderr);
                return redirect_fail(words);
            }
            if (errorToo && errorDone) {
                std::fputs("Error: ambiguous error redirect.\n", stderr);
                return redirect_fail(words);
            }
            if (!name || !name->word) {
                std::fputs("Error: missing name for output.\n", stderr);
                return redirect_fail(words);
            }
            std::string file = redirect_unquoted(name->word);
            struct stat info;
            if (cp_noclobber_flag && stat(file.c_str(), &info) == 0) {
                std::fprintf(stderr, "Error: %s: file exists\n", file.c_str());
                return redirect_fail(words);
            }
            FILE* out = std::fopen(file.c_str(), append ? "a" : "w+");
            if (!out) {
                std::perror(file.c_str());
                return redirect_fail(words);
            }
            outputDone = true;
            cp_cur_out = out;
            cp_output_stream = out;
            if (errorToo) {
                errorDone = true;
                cp_cur_err = out;
                cp_error_stream = out;
            }
            cp_more_active = false;
            WordListNode* after = name->next;
            redirect_cut(node, name);
            node = after;
            continue;
        }
        node = node->next;
    }
    return words;
}

void cp_reset_streams()
{
    if (cp_cur_in != cp_std_in)
        std::fclose(cp_cur_in);
    if (cp_cur_out != cp_std_out)
        std::fclose(cp_cur_out);
    if (cp_cur_err != cp_std_err && cp_cur_err != cp_cur_out)
        std::fclose(cp_cur_err);
    cp_cur_in = cp_std_in;
    cp_cur_out = cp_std_out;
    cp_cur_err = cp_std_err;
    cp_output_stream = cp_std_out;
    cp_error_stream = cp_std_err;
    cp_more_active = true;
}
