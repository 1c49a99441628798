// Subcircuit expansion: the driver with the numeric-parameter passes, the
// collection of definitions and the expansion passes of one level.
#include "input/inp_subckt.h"

#include "input/deck.h"
#include "input/nupa.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

SubcktState subcktState;

namespace {

// How many levels of nested instances one list may need.
constexpr int kMaxNesting = 21;

bool sub_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool sub_begins(const card_record* card, const std::string& word)
{
    return card->text && txt_prefix_nocase(word.c_str(), card->text);
}

std::vector<std::string> sub_words(const char* text)
{
    std::vector<std::string> words;
    const char* p = text;
    while (*p) {
        while (*p && sub_blank(*p))
            p++;
        const char* start = p;
        while (*p && !sub_blank(*p))
            p++;
        if (p > start)
            words.emplace_back(start, p);
    }
    return words;
}

std::string sub_setting(const char* name, const char* fallback)
{
    char buffer[32];
    if (cp_getvar(name, CP_TEXT, buffer, sizeof buffer) && buffer[0])
        return buffer;
    return fallback;
}

void sub_free_definitions(SubcktDefinition* definition)
{
    while (definition) {
        SubcktDefinition* next = definition->next;
        mem_release(definition->name);
        mem_release(definition->formals);
        inp_free_cards(definition->body, 1);
        mem_release(definition);
        definition = next;
    }
}

card_record* sub_copy_cards(const card_record* cards)
{
    card_record* head = nullptr;
    card_record* tail = nullptr;
    for (const card_record* card = cards; card; card = card->next) {
        int number = card->lineNumber;
        card_record* copy = card_new(card->text, &number);
        copy->lineNumber = card->lineNumber;
        copy->fileLineNumber = card->fileLineNumber;
        if (tail)
            tail->next = copy;
        else
            head = copy;
        tail = copy;
    }
    return head;
}

SubcktDefinition* sub_find(SubcktDefinition* definitions, const std::string& name)
{
    for (SubcktDefinition* d = definitions; d; d = d->next)
        if (name == d->name)
            return d;
    return nullptr;
}

// The instance's subcircuit, searched among the definitions of this level.
SubcktDefinition* sub_called(const card_record* card, SubcktDefinition* definitions)
{
    if (!sub_begins(card, subcktState.settings.invoke))
        return nullptr;
    std::vector<std::string> words = sub_words(card->text);
    return words.size() > 1 ? sub_find(definitions, words.back()) : nullptr;
}

// Blanks the "(" at position open of the text and the ")" that closes it.
void sub_blank_parens(char* text, char* open)
{
    int depth = 0;
    for (char* p = open; *p; p++) {
        if (*p == '(')
            depth++;
        else if (*p == ')' && --depth == 0) {
            *p = ' ';
            break;
        }
    }
    *open = ' ';
    (void)text;
}

// True when the definition calls itself, directly or through other
// definitions of the level: its expansion could never end. Knowing it
// before the first copy keeps a body that calls itself twice from doubling
// its copies up to the nesting limit.
bool sub_recursive(SubcktDefinition* definition, SubcktDefinition* definitions)
{
    std::vector<SubcktDefinition*> pending { definition };
    std::vector<SubcktDefinition*> seen;
    while (!pending.empty()) {
        SubcktDefinition* d = pending.back();
        pending.pop_back();
        for (card_record* card = d->body; card; card = card->next) {
            SubcktDefinition* called = sub_called(card, definitions);
            if (!called)
                continue;
            if (called == definition)
                return true;
            bool known = false;
            for (SubcktDefinition* s : seen)
                known = known || s == called;
            if (!known) {
                seen.push_back(called);
                pending.push_back(called);
            }
        }
    }
    return false;
}

// Takes the definitions out of the list and expands its instance lines.
bool sub_expand_level(card_record** list)
{
    const SubcktSettings& settings = subcktState.settings;
    FILE* err = zn_error_stream();
    SubcktDefinition* definitions = nullptr;
    card_record head {};
    head.next = *list;
    card_record* previous = &head;
    bool ok = true;
    for (card_record* card = head.next; card && ok;) {
        if (sub_begins(card, settings.end)) {
            std::fprintf(err, "Error: misplaced %s line: %s\n", settings.end.c_str(), card->text);
            ok = false;
            break;
        }
        if (!sub_begins(card, settings.start)) {
            previous = card;
            card = card->next;
            continue;
        }
        int depth = 0;
        card_record* endCard = nullptr;
        for (card_record* c = card->next; c; c = c->next) {
            if (sub_begins(c, settings.start)) {
                depth++;
            } else if (sub_begins(c, settings.end)) {
                if (depth-- == 0) {
                    endCard = c;
                    break;
                }
            }
        }
        if (!endCard) {
            std::fprintf(err, "Error: no %s line.\n", settings.end.c_str());
            ok = false;
            break;
        }
        auto* definition = static_cast<SubcktDefinition*>(mem_alloc(sizeof(SubcktDefinition)));
        std::vector<std::string> words = sub_words(card->text);
        definition->name = txt_clone(words.size() > 1 ? words[1].c_str() : "");
        std::string formals;
        for (size_t k = 2; k < words.size(); k++)
            formals += (k > 2 ? " " : "") + words[k];
        definition->formals = txt_clone(formals.c_str());
        definition->nodeCount = words.size() > 2 ? static_cast<int>(words.size() - 2) : 0;
        definition->body = card->next;
        definition->next = definitions;
        definitions = definition;
        endCard->text[0] = '*';
        previous->next = endCard->next;
        endCard->next = nullptr;
        card->next = nullptr;
        inp_free_cards(card, 0);
        card = previous->next;
    }
    *list = head.next;
    if (!ok) {
        sub_free_definitions(definitions);
        return false;
    }

    subcktState.levels.push_back(definitions);
    // The bodies first, so that their own definitions stay local to them.
    for (SubcktDefinition* d = definitions; d && ok; d = d->next)
        ok = sub_expand_level(&d->body);

    std::vector<SubcktDefinition*> recursive;
    for (SubcktDefinition* d = definitions; d; d = d->next)
        if (sub_recursive(d, definitions))
            recursive.push_back(d);

    for (int passes = 0; ok;) {
        bool expanded = false;
        for (card_record* card = *list; card && ok; card = card->next) {
            SubcktDefinition* definition = sub_called(card, definitions);
            if (!definition)
                continue;
            if (std::find(recursive.begin(), recursive.end(), definition) != recursive.end()) {
                std::fputs("Error: infinite subckt recursion\n", err);
                ok = false;
                break;
            }
            card_record* copy = sub_copy_cards(definition->body);
            std::vector<std::string> words = sub_words(card->text);
            const char* actual = card->text;
            while (*actual && sub_blank(*actual))
                actual++;
            while (*actual && !sub_blank(*actual))
                actual++;
            subckt_rename_models(copy, words[0]);
            if (!subckt_translate(definition->name, copy, definition->formals, actual, words[0].c_str())) {
                inp_free_cards(copy, 1);
                ok = false;
                break;
            }
            card->text[0] = '*';
            if (copy) {
                card_record* last = copy;
                while (last->next)
                    last = last->next;
                last->next = card->next;
                card->next = copy;
                card = last;
            }
            expanded = true;
        }
        if (!ok || !expanded)
            break;
        if (++passes >= kMaxNesting) {
            bool more = false;
            for (card_record* card = *list; card && !more; card = card->next)
                more = sub_called(card, definitions) != nullptr;
            if (more) {
                std::fputs("Error: infinite subckt recursion\n", err);
                ok = false;
            }
            break;
        }
    }
    subcktState.levels.pop_back();
    sub_free_definitions(definitions);
    return ok;
}

} // namespace

card_record* subckt_collect_and_expand(card_record* deck)
{
    card_record* list = deck;
    if (!sub_expand_level(&list)) {
        inp_free_cards(list, 1);
        return nullptr;
    }
    return list;
}

card_record* inp_subckt_expand(card_record* deck)
{
    SubcktSettings& settings = subcktState.settings;
    settings.start = sub_setting("substart", ".subckt");
    settings.end = sub_setting("subend", ".ends");
    settings.invoke = sub_setting("subinvoke", "x");
    settings.model = sub_setting("modelline", ".model");
    settings.nobjthack = cp_getvar("nobjthack", CP_BOOL, nullptr);
    subcktState.globalNodes.clear();
    subcktState.globalModels.clear();
    subcktState.levels.clear();

    nupa_init();
    for (card_record* card = deck; card; card = card->next) {
        if (txt_prefix_nocase(".subckt", card->text))
            np_define_subckt(card->text, card->lineNumber, 'U');
        else if (txt_prefix_nocase(".model", card->text))
            np_define_subckt(card->text, card->lineNumber, 'O');
    }
    for (card_record* card = deck; card; card = card->next) {
        char* copy = nupa_copy(card->text, card->lineNumber);
        mem_release(card->text);
        card->text = copy;
    }
    for (card_record* card = deck; card; card = card->next) {
        if (sub_begins(card, settings.model)) {
            std::vector<std::string> words = sub_words(card->text);
            if (words.size() > 1)
                subcktState.globalModels.push_back(words[1]);
        }
        if (txt_prefix_nocase(".global", card->text)) {
            std::vector<std::string> words = sub_words(card->text);
            for (size_t k = 1; k < words.size(); k++)
                subcktState.globalNodes.push_back(words[k]);
            card->text[0] = '*';
        }
        // Parentheses around node lists.
        if (sub_begins(card, settings.start)) {
            if (char* open = std::strchr(card->text, '('))
                sub_blank_parens(card->text, open);
        } else if (card->text[0] != '*' && card->text[0] != '.') {
            char* p = card->text;
            while (*p && sub_blank(*p))
                p++;
            while (*p && !sub_blank(*p))
                p++;
            while (*p && sub_blank(*p))
                p++;
            if (*p == '(')
                sub_blank_parens(card->text, p);
        }
    }

    card_record* result = subckt_collect_and_expand(deck);
    if (!result)
        return nullptr;
    for (card_record* card = result; card; card = card->next) {
        if (sub_begins(card, settings.invoke)) {
            std::fprintf(zn_error_stream(), "Error: unknown subckt: %s\n", card->text);
            nupa_done();
            inp_free_cards(result, 1);
            return nullptr;
        }
    }
    for (card_record* card = result; card; card = card->next) {
        if (txt_prefix_nocase(".meas", card->text) && std::strstr(card->text, "param"))
            continue;
        nupa_eval_line(card->text, card->lineNumber, card->fileLineNumber);
    }
    nupa_copy_inst_params();
    if (!nupa_done()) {
        inp_free_cards(result, 1);
        return nullptr;
    }
    return result;
}
