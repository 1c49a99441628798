// Sourcing a command file or a deck.
#include "frontend/deck/source.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/deck/inp_source.h"

#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/words.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"
#include "input/deck.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool source_prefix(const char* text, const char* word)
{
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

void source_run_command_file(const card_record* deck)
{
    for (const card_record* card = deck; card; card = card->next) {
        const char* text = card->text ? card->text : "";
        if (text[0] == '*' && text[1] != '#')
            continue;
        if (source_prefix(text, ".control") || source_prefix(text, ".endc"))
            continue;
        if (source_prefix(text, "*#")) {
            cp_evloop(text + 2);
            continue;
        }
        // An "option" line keeps its options for the next deck that has
        // none of its own.
        if (source_prefix(text, "option")) {
            inp_make_options_card(text);
            continue;
        }
        cp_evloop(text);
    }
}

} // namespace

card_record* inp_pending_options = nullptr;

void inp_fold_case(char* text)
{
    for (char* p = text; *p; p++) {
        *p = static_cast<char>(*p & 0x7f);
        if (*p == '"') {
            // A quoted text keeps its characters; its quotes become blanks.
            *p = ' ';
            for (p++; *p && (*p & 0x7f) != '"'; p++)
                *p = static_cast<char>(*p & 0x7f);
            if (!*p)
                break;
            *p = ' ';
        } else if (*p < ' ' || *p == 0x7f) {
            // Seven bits by now: what the "C" locale counts as no printing
            // character is the controls below the blank and DEL.
            *p = '_';
        } else {
            *p = txt_ascii_lower(*p);
        }
    }
}

card_record* inp_take_options(card_record* deck)
{
    card_record* taken = nullptr;
    if (!deck)
        return nullptr;
    card_record* previous = deck;
    while (card_record* card = previous->next) {
        if (card->text && txt_prefix_nocase(".opt", card->text)) {
            previous->next = card->next;
            inp_fold_case(card->text);
            card->next = taken;
            taken = card;
        } else {
            previous = card;
        }
    }
    return taken;
}

void inp_make_options_card(const char* text)
{
    const char* cursor = text;
    char* first = tok_read_balanced(&cursor);
    mem_release(first);
    std::string line = std::string(".options ") + cursor;
    int number = 0;
    card_record* card = card_new(line.c_str(), &number);
    card->lineNumber = 0;
    card->next = inp_pending_options;
    inp_pending_options = card;
}

void inp_source_deck(FILE* stream, bool commandFile, const char* fileName)
{
    std::string directory = fileName ? path_dir_part(fileName) : ".";
    card_record* deck = nullptr;
    double readStart = elapsed_seconds();
    int status = inp_read_deck(stream, &deck, 0, directory.c_str(), commandFile ? 1 : 0);
    double parseTime = elapsed_seconds() - readStart;
    if (status != DECK_READ_OK || !deck) {
        std::fclose(stream);
        inp_free_cards(deck, 1);
        // A fatal deck error ends a batch run; a session goes on.
        if (status == DECK_READ_ABANDONED && ft_batch_mode)
            fatal_exit(1);
        return;
    }
    card_record* optionCards = nullptr;
    if (!commandFile) {
        optionCards = inp_take_options(deck);
        if (!deck->next)
            std::fputs("Warning: no lines in input\n", zn_error_stream());
    }
    std::fclose(stream);

    // While the file runs, its commands use the standard streams and a
    // control level of their own; both are given back however it ends.
    struct SourceScope {
        FILE* in = cp_cur_in;
        FILE* out = cp_cur_out;
        FILE* err = cp_cur_err;
        FILE* output = cp_output_stream;
        FILE* error = cp_error_stream;
        card_record* cards;
        card_record* options;
        bool pushed = false;
        ~SourceScope()
        {
            if (pushed)
                cp_popcontrol();
            inp_free_cards(cards, 1);
            // The option cards go with the circuit built from the deck; with
            // no circuit built they go with the deck.
            inp_free_cards(options, 1);
            cp_cur_in = in;
            cp_cur_out = out;
            cp_cur_err = err;
            cp_output_stream = output;
            cp_error_stream = error;
        }
    } scope;
    scope.cards = deck;
    scope.options = optionCards;
    cp_cur_in = cp_std_in;
    cp_cur_out = cp_std_out;
    cp_cur_err = cp_std_err;
    cp_output_stream = cp_std_out;
    cp_error_stream = cp_std_err;
    scope.pushed = cp_control_push();
    if (!scope.pushed)
        return;
    int level = cp_control_level;
    if (commandFile) {
        source_run_command_file(deck);
        db_clear();
        ft_deck_saves();
    } else {
        inp_source_deck_cards(&scope.cards, &scope.options, fileName, parseTime);
    }
    // A fatal error below may have cleared the stack already.
    scope.pushed = cp_control_level == level;
}
