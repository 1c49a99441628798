// The deck part of sourcing and the making of a circuit record.
#include "frontend/deck/inp_source.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/cmdlang/control.h"
#include "frontend/cmdlang/keywords.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/more.h"
#include "frontend/cmdlang/words.h"
#include "frontend/deck/source.h"
#include "frontend/simif/circuits.h"
#include "frontend/startup/startup.h"
#include "frontend/vars/variables.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/wordlist.h"
#include "input/deck.h"
#include "input/inp_poly.h"
#include "input/inp_subckt.h"
#include "input/symtab.h"
#include "input/values.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

bool inp_deck_error_flag = false;

namespace {

bool src_prefix(const char* text, const char* word)
{
    return std::strncmp(text, word, std::strlen(word)) == 0;
}

// True when a control command, after an optional "set" or "unset", begins
// with "numparams" and so must run before parameters are evaluated.
bool src_numparams(const char* text)
{
    const char* p = text;
    if (src_prefix(p, "unset"))
        p += 5;
    else if (src_prefix(p, "set"))
        p += 3;
    while (*p == ' ' || *p == '\t')
        p++;
    return src_prefix(p, "numparams");
}

std::string src_first_word(const char* text)
{
    const char* end = text;
    while (*end && *end != ' ' && *end != '\t')
        end++;
    return std::string(text, end);
}

bool src_output_card(const std::string& word)
{
    return word == ".width" || word == ".plot" || word == ".print" || word == ".save" || word == ".op" ||
           word == ".tf" || src_prefix(word.c_str(), ".four") || src_prefix(word.c_str(), ".meas");
}

bool src_output_card_leaves(const std::string& word)
{
    return word == ".width" || word == ".plot" || word == ".print" || word == ".save" ||
           src_prefix(word.c_str(), ".four");
}

void src_append_word(WordListNode** list, const char* text)
{
    auto* node = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    node->word = txt_clone(text);
    WordListNode* last = *list;
    if (!last) {
        *list = node;
        return;
    }
    while (last->next)
        last = last->next;
    last->next = node;
    node->prev = last;
}

card_record* src_copy_cards(const card_record* cards)
{
    card_record* head = nullptr;
    card_record* tail = nullptr;
    for (const card_record* card = cards; card; card = card->next) {
        int number = card->lineNumber;
        card_record* copy = card_new(card->text, &number);
        copy->lineNumber = card->lineNumber;
        copy->fileLineNumber = card->fileLineNumber;
        if (card->errorText)
            copy->errorText = txt_clone(card->errorText);
        copy->physicalLines = src_copy_cards(card->physicalLines);
        if (tail)
            tail->next = copy;
        else
            head = copy;
        tail = copy;
    }
    return head;
}

void src_unlink_next(card_record* previous)
{
    card_record* card = previous->next;
    previous->next = card->next;
    card->next = nullptr;
    inp_free_cards(card, 0);
}

void src_write_debug(const char* name, const card_record* deck)
{
    FILE* out = std::fopen(name, "w");
    if (!out)
        return;
    for (const card_record* card = deck; card; card = card->next)
        std::fprintf(out, "%s\n", card->text);
    std::fclose(out);
}

bool src_bool_variable(const char* name)
{
    return cp_getvar(name, CP_BOOL, nullptr);
}

// The ".end" card (followed by nothing or a blank).
bool src_end_card(const char* text)
{
    return src_prefix(text, ".end") && (text[4] == '\0' || text[4] == ' ' || text[4] == '\t');
}

// A .control block that no .endc closes: an error of the deck.
void src_unterminated_control(FILE* err)
{
    std::fputs("Error: missing .endc card: the .control block is not closed\n", err);
    card_error_count();
}

// The fatal rule of deck errors: batch runs end, sessions go on.
void src_abandon()
{
    if (ft_batch_mode)
        fatal_exit(1);
}

// A line of a card's error text that reports an error: every line but the
// blank ones and the warnings, which begin, after blanks, with "Warning"
// (" Warning: obsolete control card - ignored ", ...).
bool src_error_line(const std::string& line)
{
    size_t start = line.find_first_not_of(" \t");
    return start != std::string::npos && strncasecmp(line.c_str() + start, "warning", 7) != 0;
}

// The error lines of one card, each after the card's header line. True
// when a line is an error rather than a warning.
bool src_print_card_errors(const card_record* card)
{
    bool anError = false;
    std::string errors = card->errorText;
    size_t start = 0;
    bool first = true;
    while (start < errors.size()) {
        size_t end = errors.find('\n', start);
        std::string line = errors.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (first) {
            if (std::strstr(card->text, ".model"))
                cp_more_printf("Model issue on line %d : %.*s ...\n%s\n", card->fileLineNumber, 56, card->text,
                               line.c_str());
            else {
                // The card and its error go out whole, however long the
                // card: the formatting buffer is for short lines.
                cp_more_printf("Error on line %d : ", card->fileLineNumber);
                cp_more_puts(card->text);
                cp_more_puts("\n");
                cp_more_puts(line.c_str());
                cp_more_puts("\n");
            }
            first = false;
        } else {
            cp_more_printf("%s\n", line.c_str());
        }
        if (src_error_line(line))
            anError = true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return anError;
}

// The option variables of one option card, from its second word.
var_record* src_option_card_vars(const card_record* card)
{
    const char* rest = card->text;
    while (*rest && *rest != ' ' && *rest != '\t')
        rest++;
    int wasInteractive = cp_interactive_input;
    cp_interactive_input = 0;
    WordListNode* words = cp_lex_line(rest);
    cp_interactive_input = wasInteractive;
    var_record* variables = words && words->word ? cp_parse_setform(words) : nullptr;
    wordlist_free(words);
    return variables;
}

// The variables of a new deck's option cards, read before its subcircuits
// are expanded, so that the variable scale is the deck's when the binned
// models that its subcircuits use are chosen (each instance copies only
// the bins its cards choose). inp_dodeck then takes them rather than
// reading the cards again, and says "Scale set" where it always did.
struct SrcEarlyOptions {
    const card_record* cards = nullptr;
    std::vector<var_record*> perCard;
};
SrcEarlyOptions srcEarlyOptions;

void src_drop_early_options()
{
    for (var_record* variables : srcEarlyOptions.perCard)
        cp_free_vars(variables);
    srcEarlyOptions = SrcEarlyOptions();
}

void src_read_options_early(const card_record* optionCards)
{
    src_drop_early_options();
    srcEarlyOptions.cards = optionCards;
    for (const card_record* card = optionCards; card; card = card->next) {
        var_record* variables = src_option_card_vars(card);
        for (var_record* v = variables; v; v = v->next) {
            if (v->kind == CP_DOUBLE && v->name && std::strcmp(v->name, "scale") == 0)
                cp_vset(&v->value.real, "scale", CP_DOUBLE);
        }
        srcEarlyOptions.perCard.push_back(variables);
    }
}

// The option variables of the option cards, from each card's second word
// (those read early when they were).
void src_parse_options(circ_record* record, card_record* optionCards)
{
    bool early = srcEarlyOptions.cards == optionCards && optionCards;
    size_t index = 0;
    for (card_record* card = optionCards; card; card = card->next, index++) {
        var_record* variables = nullptr;
        if (early && index < srcEarlyOptions.perCard.size()) {
            variables = srcEarlyOptions.perCard[index];
            srcEarlyOptions.perCard[index] = nullptr;
        } else {
            variables = src_option_card_vars(card);
        }
        for (var_record* v = variables; v; v = v->next) {
            if (v->kind == CP_DOUBLE && v->name && std::strcmp(v->name, "scale") == 0) {
                cp_vset(&v->value.real, "scale", CP_DOUBLE);
                std::printf("Scale set\n");
            }
        }
        var_record** tail = &record->ci_option_vars;
        while (*tail)
            tail = &(*tail)->next;
        *tail = variables;
    }
    src_drop_early_options();
}


// --- The steps of inp_source_deck_cards ---

// What the first pass over the deck sets apart.
struct SrcDeckParts {
    std::string title;
    std::vector<std::string> controls;  // control-block lines and "*#" commands, in order
    WordListNode* outputs = nullptr;    // the output cards' lines
    std::string temperature;            // the text after ".temp"
    bool haveTemperature = false;
    bool deckHasOptions = false;        // the option cards are the deck's (not the pending ones)
};

// 1. The control block and the output cards leave the deck ("set
//    numparams" lines run at once); comments inside the control block,
//    blank cards and the .control and .endc cards go too. A control block
//    that no .endc closes is an error of the deck.
void src_separate_cards(card_record* deck, SrcDeckParts* parts)
{
    bool inControl = false;
    FILE* err = zn_error_stream();
    card_record* previous = deck;
    while (card_record* card = previous->next) {
        char* text = card->text;
        const char* first = text;
        while (*first == ' ' || *first == '\t')
            first++;
        bool command = src_prefix(text, "*#");
        if (src_prefix(text, ".temp")) {
            const char* value = text + 5;
            while (*value && *value != ' ' && *value != '\t')
                value++;
            while (*value == ' ' || *value == '\t')
                value++;
            parts->temperature = value;
            parts->haveTemperature = true;
        } else if (*first == '*' && !command) {
            if (inControl) {
                src_unlink_next(previous);
                continue;
            }
        } else if (src_prefix(text, ".control")) {
            if (inControl)
                std::fputs("Warning: redundant .control card\n", err);
            inControl = true;
            src_unlink_next(previous);
            continue;
        } else if (src_prefix(text, ".endc")) {
            if (!inControl)
                std::fputs("Warning: misplaced .endc card\n", err);
            inControl = false;
            src_unlink_next(previous);
            continue;
        } else if (inControl && src_end_card(text)) {
            // The deck ends inside its control block: the block ends here
            // and the card stays the deck's end.
            src_unterminated_control(err);
            inControl = false;
        } else if (inControl || command) {
            std::string line = command ? text + 2 : text;
            parts->controls.push_back(line);
            src_unlink_next(previous);
            if (src_numparams(line.c_str()))
                cp_evloop(line.c_str());
            continue;
        } else if (!*text) {
            src_unlink_next(previous);
            continue;
        } else {
            inp_fold_case(text);
            std::string word = src_first_word(text);
            if (src_output_card(word)) {
                src_append_word(&parts->outputs, text);
                if (src_output_card_leaves(word)) {
                    src_unlink_next(previous);
                    continue;
                }
            }
        }
        previous = card;
    }
    if (inControl)
        src_unterminated_control(err);
}

// 2. The .temp card's value becomes "pretemp"; true when it was read. One
//    temperature is run; the values after it are not.
bool src_read_temperature(const SrcDeckParts& parts, double* value)
{
    *value = 0.0;
    if (!parts.haveTemperature)
        return false;
    const char* cursor = parts.temperature.c_str();
    int error = 0;
    *value = inp_parse_number(&cursor, &error, 1);
    bool read = error == 0;
    while (*cursor == ' ' || *cursor == '\t')
        cursor++;
    if (read && *cursor)
        std::fprintf(zn_error_stream(), "Warning: .temp takes one temperature: %s ignored\n", cursor);
    if (read)
        cp_vset(value, "pretemp", CP_DOUBLE);
    if (zndebug_flag) {
        double pretemp = 0.0;
        cp_getvar("pretemp", CP_DOUBLE, &pretemp);
        std::printf("test temperature %f\n", pretemp);
    }
    return read;
}

// 3. Subcircuits expanded (with the numeric parameters) and POLY sources
//    translated; the copy of the read deck becomes its physical lines.
//    False when the expansion failed and the deck is abandoned.
bool src_expand_deck(card_record* deck, card_record** copy, SrcDeckParts* parts)
{
    std::fprintf(zn_output_stream(), "\nCircuit: %s\n\n", parts->title.c_str());
    if (!src_bool_variable("nosubckt")) {
        card_record* expanded = inp_subckt_expand(deck->next);
        deck->next = expanded;
        if (!expanded) {
            inp_free_cards(*copy, 1);
            *copy = nullptr;
            inp_free_cards(deck->physicalLines, 1);
            deck->physicalLines = nullptr;
            wordlist_free(parts->outputs);
            parts->outputs = nullptr;
            src_abandon();
            return false;
        }
    }
    inp_poly_deck(deck->next);
    inp_free_cards(deck->physicalLines, 1);
    deck->physicalLines = *copy;
    *copy = nullptr;
    if (zndebug_flag)
        src_write_debug("debug-out2.txt", deck);
    return true;
}

// 4. The circuit, from the deck, its output lines and its option cards
//    (those of the deck, then those pending from "option" commands). *made
//    is the new record, or null when none was made; false when the deck
//    was abandoned.
bool src_make_circuit(card_record** deckRef, card_record** optionRef, SrcDeckParts* parts, const char* fileName,
                      circ_record** made)
{
    card_record* options = *optionRef;
    *optionRef = nullptr;
    if (parts->deckHasOptions && inp_pending_options) {
        card_record* last = inp_pending_options;
        while (last->next)
            last = last->next;
        last->next = src_copy_cards(options);
    }
    card_record* deck = *deckRef;
    *deckRef = nullptr;
    circ_record* before = current_circ;
    WordListNode* outputs = parts->outputs;
    parts->outputs = nullptr;
    if (inp_dodeck(deck, parts->title.c_str(), outputs, false, options, fileName) != 0)
        return false;
    if (current_circ != before)
        *made = current_circ;
    return true;
}

// 5. The runs of .param cards and the .meas cards leave the expanded deck
//    for the record. A .meas that needs the whole run turns autostop off.
void src_keep_param_and_meas(circ_record* made)
{
    made->ci_meas_cards = nullptr;
    made->ci_param_cards = nullptr;
    bool autostop = src_bool_variable("autostop");
    card_record* prev = made->ci_expanded;
    while (prev && prev->next) {
        card_record* card = prev->next;
        if (src_prefix(card->text, ".param")) {
            card_record* last = card;
            while (last->next && src_prefix(last->next->text, ".param"))
                last = last->next;
            prev->next = last->next;
            last->next = nullptr;
            inp_free_cards(made->ci_param_cards, 1);
            made->ci_param_cards = card;
            if (!prev->next) {
                std::fputs("Warning: Missing .end card!\n", zn_error_stream());
                break;
            }
            continue;
        }
        if (src_prefix(card->text, ".meas")) {
            if (autostop && (std::strstr(card->text, " max ") || std::strstr(card->text, " min ") ||
                             std::strstr(card->text, " avg ") || std::strstr(card->text, " rms ") ||
                             std::strstr(card->text, " integ "))) {
                std::printf("Warning: .OPTION AUTOSTOP will not be effective because one of "
                            "'max|min|avg|rms|integ' is used in .meas\n");
                std::printf("         AUTOSTOP being disabled...\n");
                cp_remvar("autostop");
                autostop = false;
            }
            prev->next = card->next;
            card->next = nullptr;
            card_record** tail = &made->ci_meas_cards;
            while (*tail)
                tail = &(*tail)->next;
            *tail = card;
            continue;
        }
        prev = card;
    }
}

// 6. The temperature, the control commands in order, and the deck's .save
//    cards as the save requests.
void src_run_controls(const SrcDeckParts& parts, bool temperatureRead, double temperature, const circ_record* made)
{
    if (temperatureRead)
        cp_vset(&temperature, "temp", CP_DOUBLE);
    if (zndebug_flag && made)
        src_write_debug("debug-out3.txt", made->ci_expanded);
    for (const std::string& command : parts.controls)
        cp_evloop(command.c_str());
    db_clear();
    ft_deck_saves();
}
} // namespace

int inp_dodeck(card_record* deck, const char* title, WordListNode* outputLines, bool reuse, card_record* optionCards,
               const char* fileName)
{
    // A rebuilt deck drops the errors of its last build. A new deck keeps
    // what the reader and the POLY translation left on its cards, so that
    // they are printed with the build's own errors.
    if (reuse) {
        for (card_record* card = deck; card; card = card->next) {
            mem_release(card->errorText);
            card->errorText = nullptr;
        }
    }
    circ_record* previous = current_circ;
    circ_record* record = current_circ;
    if (!reuse || !record) {
        // The current circuit keeps its completion words; the new one
        // starts with none.
        if (previous) {
            previous->ci_completion_words[0] = cp_kw_classes[CC_DEVICE];
            previous->ci_completion_words[1] = cp_kw_classes[CC_NODE];
            cp_kw_classes[CC_DEVICE] = nullptr;
            cp_kw_classes[CC_NODE] = nullptr;
        }
        record = static_cast<circ_record*>(mem_alloc(sizeof(circ_record)));
        current_circ = record;
        reuse = false;
    }
    bool parse = !src_bool_variable("noparse");
    if (parse) {
        src_parse_options(record, optionCards);
        double start = elapsed_seconds();
        inp_symtab* symtab = nullptr;
        record->ci_circuit = if_build_circuit(deck, &symtab);
        record->ci_stats.netloadtime = elapsed_seconds() - start;
    }

    cp_more_init();
    inp_deck_error_flag = false;
    for (card_record* card = deck; card; card = card->next) {
        record->ci_stats.decklineno++;
        if (card->errorText) {
            inp_deck_error_flag = true;
            if (src_print_card_errors(card))
                card_error_count();
        }
    }
    if (!src_bool_variable("brief")) {
        cp_more_puts("\nProcessed Netlist\n");
        cp_more_puts("=================\n");
        bool hidden = false;
        for (card_record* card = deck; card; card = card->next) {
            if (src_prefix(card->text, ".prot"))
                hidden = true;
            if (!hidden)
                cp_more_printf("%s\n", card->text);
            if (hidden && src_prefix(card->text, ".unprot"))
                hidden = false;
        }
        cp_more_puts("\n");
    }

    if (!reuse) {
        record->ci_next_circ = circ_list;
        circ_list = record;
    }
    mem_release(record->ci_title);
    record->ci_title = txt_clone(title ? title : "");
    record->ci_expanded = deck;
    if (record->ci_option_cards != optionCards)
        inp_free_cards(record->ci_option_cards, 1);
    record->ci_option_cards = optionCards;
    record->ci_source_lines = deck && deck->physicalLines ? deck->physicalLines : deck;
    record->ci_running = 0;
    record->ci_has_run = 0;
    wordlist_free(record->ci_output_lines);
    record->ci_output_lines = outputLines;
    char* name = fileName ? txt_clone(fileName) : nullptr;
    mem_release(record->ci_file_name);
    record->ci_file_name = name;

    if (parse) {
        for (var_record* v = record->ci_option_vars; v; v = v->next) {
            switch (v->kind) {
            case CP_BOOL: {
                int on = 1;
                if_option(record->ci_circuit, v->name, CP_BOOL, &on);
                break;
            }
            case CP_INT: if_option(record->ci_circuit, v->name, CP_INT, &v->value.integer); break;
            case CP_DOUBLE: if_option(record->ci_circuit, v->name, CP_DOUBLE, &v->value.real); break;
            case CP_TEXT: if_option(record->ci_circuit, v->name, CP_TEXT, v->value.text); break;
            default:
                std::fputs("ERROR: enumeration value `CP_LIST' not handled in inp_dodeck\nAborting...\n", stderr);
                src_abandon();
                // In a session the deck is abandoned: its record goes and
                // the circuit before it is current again.
                for (circ_record** link = &circ_list; *link; link = &(*link)->ci_next_circ) {
                    if (*link == record) {
                        *link = record->ci_next_circ;
                        break;
                    }
                }
                circ_record_free(record);
                current_circ = reuse ? nullptr : previous;
                if (current_circ) {
                    cp_kw_free_tree(cp_kw_classes[CC_DEVICE]);
                    cp_kw_free_tree(cp_kw_classes[CC_NODE]);
                    cp_kw_classes[CC_DEVICE] = current_circ->ci_completion_words[0];
                    cp_kw_classes[CC_NODE] = current_circ->ci_completion_words[1];
                    current_circ->ci_completion_words[0] = nullptr;
                    current_circ->ci_completion_words[1] = nullptr;
                    inp_current_symtab = current_circ->ci_symbols;
                }
                return 1;
            }
        }
    }
    // The event-driven limits replace those of the deck's option cards;
    // option commands given later change them.
    if (parse && record->ci_circuit && EVTsetLimits)
        EVTsetLimits(record->ci_circuit);
    cp_kw_add_class_word(CC_CIRCUIT, record->ci_title);
    return 0;
}

void inp_source_deck_cards(card_record** deckRef, card_record** optionRef, const char* fileName, double parseTime)
{
    card_record* deck = *deckRef;
    card_record* copy = src_copy_cards(deck);
    SrcDeckParts parts;
    parts.title = deck->text;
    src_separate_cards(deck, &parts);
    double temperature = 0.0;
    bool temperatureRead = src_read_temperature(parts, &temperature);

    circ_record* made = nullptr;
    if (deck->next) {
        // The option cards: the deck's own, or the pending ones when it has
        // none (src_make_circuit hands them on).
        parts.deckHasOptions = *optionRef != nullptr;
        if (!*optionRef)
            *optionRef = src_copy_cards(inp_pending_options);
        if (!src_bool_variable("noparse"))
            src_read_options_early(*optionRef);
        if (!src_expand_deck(deck, &copy, &parts)) {
            src_drop_early_options();
            return;
        }
        if (!src_make_circuit(deckRef, optionRef, &parts, fileName, &made))
            return;
    } else {
        wordlist_free(parts.outputs);
    }
    inp_free_cards(copy, 1);

    if (made) {
        made->ci_stats.netparsetime = parseTime;
        src_keep_param_and_meas(made);
    }
    src_run_controls(parts, temperatureRead, temperature, made);
}
