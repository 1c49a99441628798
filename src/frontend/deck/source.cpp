// Sourcing a command file or a deck.
#include "frontend/deck/source.h"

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

bool txt_prefix_nocase_text(const char* text, const char* word)
{
    for (; *word; text++, word++) {
        if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*word)))
            return false;
    }
    return true;
}

bool source_prefix(const char* text, const char* word)
{
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

// True when a control command, after an optional "set" or "unset", begins
// with "numparams" and so must run before parameters are evaluated.
bool source_is_numparams(const char* text)
{
    const char* p = text;
    if (source_prefix(p, "set"))
        p += 3;
    else if (source_prefix(p, "unset"))
        p += 5;
    while (*p == ' ' || *p == '\t')
        p++;
    return source_prefix(p, "numparams");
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

void source_run_deck(card_record* deck)
{
    std::vector<std::string> controls;
    std::string temperature;
    bool haveTemperature = false;
    bool inControl = false;
    bool circuitCards = false;
    for (card_record* card = deck->next; card; card = card->next) {
        char* text = card->text ? card->text : const_cast<char*>("");
        const char* first = text;
        while (*first == ' ' || *first == '\t')
            first++;
        if (source_prefix(text, ".temp")) {
            const char* value = text + 5;
            while (*value && *value != ' ' && *value != '\t')
                value++;
            while (*value == ' ' || *value == '\t')
                value++;
            temperature = value;
            haveTemperature = true;
            continue;
        }
        if (*first == '*' && !source_prefix(text, "*#"))
            continue;
        if (source_prefix(text, ".control")) {
            if (inControl)
                std::fputs("Warning: redundant .control card\n", zn_error_stream());
            inControl = true;
            continue;
        }
        if (source_prefix(text, ".endc")) {
            if (!inControl)
                std::fputs("Warning: misplaced .endc card\n", zn_error_stream());
            inControl = false;
            continue;
        }
        if (inControl || source_prefix(text, "*#")) {
            std::string command = source_prefix(text, "*#") ? text + 2 : text;
            controls.push_back(command);
            if (source_is_numparams(command.c_str()))
                cp_evloop(command.c_str());
            continue;
        }
        if (!*text)
            continue;
        inp_fold_case(text);
        if (!source_prefix(text, ".end") || std::isalpha(static_cast<unsigned char>(text[4])))
            circuitCards = true;
    }
    if (haveTemperature) {
        const char* cursor = temperature.c_str();
        if (const double* value = numparse(&cursor))
            cp_vset(value, "pretemp", CP_DOUBLE);
    }
    if (circuitCards)
        std::fputs("Note: circuit building is not available yet: no circuit was built from this deck.\n",
                   zn_error_stream());
    if (haveTemperature) {
        const char* cursor = temperature.c_str();
        if (const double* value = numparse(&cursor))
            cp_vset(value, "temp", CP_DOUBLE);
    }
    for (const std::string& command : controls)
        cp_evloop(command.c_str());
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
        } else if (*p != ' ' && !std::isprint(static_cast<unsigned char>(*p))) {
            *p = '_';
        } else {
            *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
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
        if (card->text && txt_prefix_nocase_text(card->text, ".opt")) {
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
    int status = inp_read_deck(stream, &deck, 0, directory.c_str(), commandFile ? 1 : 0);
    if (status != DECK_READ_OK || !deck) {
        std::fclose(stream);
        inp_free_cards(deck, 1);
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
    if (commandFile)
        source_run_command_file(deck);
    else
        source_run_deck(deck);
    // A fatal error below may have cleared the stack already.
    scope.pushed = cp_control_level == level;
}

void com_source(WordListNode* words)
{
    if (words->next) {
        std::fprintf(stderr, "%s: command is not implemented\n", "source");
        return;
    }
    const char* name = words->word;
    int wasInteractive = cp_interactive_input;
    cp_interactive_input = 0;
    FILE* stream = inp_pathopen(name, "r");
    if (!stream) {
        std::fprintf(stderr, "%s: %s\n", name, std::strerror(errno));
        cp_interactive_input = 1;
        return;
    }
    bool commandFile = txt_contains(name, ".spiceinit") || txt_contains(name, "spice.rc");
    inp_source_deck(stream, commandFile, name);
    cp_interactive_input = wasInteractive;
}
