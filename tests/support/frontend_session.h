// A command-language session inside a test process: the hooks installed,
// the lexer and its streams set up, and the command output stream going to
// a temporary file that the test reads back. Header-only, so that only the
// tests that link the front end use it.
#pragma once

#include "circuit/siminterface.h"
#include "circuit/util/errors.h"
#include "circuit/util/wordlist.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include <cstdio>
#include <string>
#include <vector>

// Everything written so far to a temporary file; the file is closed and
// *stream becomes a new, empty one (the caller points its stream variables
// at it again).
inline std::string take_temporary_text(FILE** stream)
{
    std::fflush(*stream);
    std::rewind(*stream);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, *stream)) > 0)
        text.append(buffer, n);
    std::fclose(*stream);
    *stream = std::tmpfile();
    return text;
}

class FrontendSession {
public:
    // interactive: commands as typed at the prompt (comment lines run,
    // prompts printed) or as read from a file.
    explicit FrontendSession(bool interactive = false)
    {
        cp_install_hooks();
        cp_lexer_init();
        // Conditions and vector commands need the constant plot as the
        // current one, as start-up makes it.
        vec_init();
        // Sourced decks build circuits through the simulator record, as
        // start-up installs it.
        activeSimulator = &simulatorRecord;
        cp_interactive_input = interactive ? 1 : 0;
        output_ = std::tmpfile();
        cp_std_out = cp_cur_out = output_;
    }
    ~FrontendSession()
    {
        if (cp_output_stream == output_)
            cp_output_stream = nullptr;
        cp_std_out = cp_cur_out = stdout;
        if (output_)
            std::fclose(output_);
    }
    FrontendSession(const FrontendSession&) = delete;
    FrontendSession& operator=(const FrontendSession&) = delete;

    // Everything written to the command output so far; the file is emptied
    // (a new one, which the output stream a sourced deck left on the old
    // file follows).
    std::string output()
    {
        FILE* old = output_;
        std::string text = take_temporary_text(&output_);
        if (cp_output_stream == old)
            cp_output_stream = output_;
        cp_std_out = cp_cur_out = output_;
        return text;
    }

private:
    FILE* output_ = nullptr;
};

// A stream holding the text, positioned at its start.
inline FILE* stream_of(const std::string& text)
{
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

// The words of a list (a null word as "<null>").
inline std::vector<std::string> words_of(const WordListNode* list)
{
    std::vector<std::string> out;
    for (; list; list = list->next)
        out.push_back(list->word ? list->word : "<null>");
    return out;
}

// The words of a text split at blanks, as a new word list (null for none).
inline WordListNode* words_from_text(const std::string& text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t\n", at)) != std::string::npos) {
        size_t end = text.find_first_of(" \t\n", at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    std::vector<const char*> array;
    for (const std::string& w : words)
        array.push_back(w.c_str());
    array.push_back(nullptr);
    return wordlist_from_argv(array.data());
}

// A word with every character marked as quoted (bit 7 set).
inline std::string quoted(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    return out;
}
