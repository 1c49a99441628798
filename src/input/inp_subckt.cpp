// Subcircuit expansion: the driver with the numeric-parameter passes, the
// collection of definitions and the expansion passes of one level.
#include "input/inp_subckt.h"

#include "input/deck.h"
#include "input/inp_rewrite_util.h"
#include "input/nupa.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

SubcktState subcktState;

namespace {

// How many levels of nested instances one list may need.
constexpr int kMaxNesting = 21;

// The depth given to a definition that calls itself: more than any limit.
constexpr int kEndlessNesting = 1 << 20;

bool sub_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool sub_begins(const card_record* card, const std::string& word)
{
    return card->text && txt_prefix_nocase(word.c_str(), card->text);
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

// The instance's subcircuit, searched among the definitions of this level.
SubcktDefinition* sub_called(const card_record* card, const SubcktLevel& level)
{
    if (!sub_begins(card, subcktState.settings.invoke))
        return nullptr;
    std::vector<std::string> words = rw_words(card->text);
    if (words.size() < 2)
        return nullptr;
    auto found = level.find(words.back());
    return found == level.end() ? nullptr : found->second;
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

// How many levels of nesting an instance of the definition needs: 1 for a
// body that calls no definition of the level, else one more than the
// deepest it calls; kEndlessNesting when it calls itself, directly or
// through other definitions (then its expansion could never end). Each
// definition is looked at once per level (the depths are kept), and
// without recursion, so a hierarchy thousands deep is measured in one walk
// before any copy is made: a body that calls another twice per level would
// otherwise double its copies up to the nesting limit.
int sub_nesting(SubcktDefinition* root, const SubcktLevel& level, std::unordered_map<SubcktDefinition*, int>* depths)
{
    struct Frame {
        SubcktDefinition* definition;
        std::vector<SubcktDefinition*> called;
        size_t next = 0;
        int deepest = 0;
    };
    auto known = depths->find(root);
    if (known != depths->end())
        return known->second;
    auto frame_of = [&level](SubcktDefinition* d) {
        Frame frame { d, {} };
        for (card_record* card = d->body; card; card = card->next) {
            SubcktDefinition* called = sub_called(card, level);
            if (called && std::find(frame.called.begin(), frame.called.end(), called) == frame.called.end())
                frame.called.push_back(called);
        }
        return frame;
    };
    // 0 marks a definition whose depth is being found (on the walk's stack).
    std::vector<Frame> stack;
    stack.push_back(frame_of(root));
    (*depths)[root] = 0;
    int result = 0;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.called.size()) {
            SubcktDefinition* called = top.called[top.next++];
            auto found = depths->find(called);
            if (found == depths->end()) {
                (*depths)[called] = 0;
                stack.push_back(frame_of(called));
            } else {
                // On the stack: the definition reaches itself.
                int depth = found->second == 0 ? kEndlessNesting : found->second;
                top.deepest = std::max(top.deepest, depth);
            }
            continue;
        }
        result = std::min(kEndlessNesting, top.deepest + 1);
        (*depths)[top.definition] = result;
        stack.pop_back();
        if (!stack.empty())
            stack.back().deepest = std::max(stack.back().deepest, result);
    }
    return result;
}

// Expands the instance lines of a list with the definitions of its level:
// pass after pass, each pass the instances that the copies of the pass
// before brought (the first pass: those of the list), so every card is
// looked at once. An instance whose hierarchy needs more than kMaxNesting
// levels in all is refused before it is copied.
bool sub_expand_instances(card_record* list, const SubcktLevel& level)
{
    const SubcktSettings& settings = subcktState.settings;
    std::unordered_map<SubcktDefinition*, int> depths;
    std::vector<card_record*> pending;
    for (card_record* card = list; card; card = card->next)
        if (sub_begins(card, settings.invoke))
            pending.push_back(card);
    for (int pass = 1; !pending.empty(); pass++) {
        std::vector<card_record*> next;
        for (card_record* card : pending) {
            SubcktDefinition* definition = sub_called(card, level);
            if (!definition)
                continue;
            if (pass - 1 + sub_nesting(definition, level, &depths) > kMaxNesting) {
                std::fputs("Error: infinite subckt recursion\n", zn_error_stream());
                return false;
            }
            std::vector<std::string> words = rw_words(card->text);
            const char* actual = card->text;
            while (*actual && sub_blank(*actual))
                actual++;
            while (*actual && !sub_blank(*actual))
                actual++;
            card_record* copy = subckt_copy_body(definition, words[0]);
            if (!subckt_translate(definition->name, copy, definition->formals, actual, words[0].c_str())) {
                inp_free_cards(copy, 1);
                return false;
            }
            card->text[0] = '*';
            if (!copy)
                continue;
            card_record* last = copy;
            for (;;) {
                if (sub_begins(last, settings.invoke))
                    next.push_back(last);
                if (!last->next)
                    break;
                last = last->next;
            }
            last->next = card->next;
            card->next = copy;
        }
        pending = std::move(next);
    }
    return true;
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
        std::vector<std::string> words = rw_words(card->text);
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

    // This level's definitions by name; the list holds the latest first,
    // and the latest definition of a name is the one used.
    SubcktLevel level;
    for (SubcktDefinition* d = definitions; d; d = d->next)
        level.emplace(d->name, d);
    subcktState.levels.push_back(level);
    // The bodies first, so that their own definitions stay local to them.
    for (SubcktDefinition* d = definitions; d && ok; d = d->next)
        ok = sub_expand_level(&d->body);
    if (ok)
        ok = sub_expand_instances(*list, level);
    subcktState.levels.pop_back();
    sub_free_definitions(definitions);
    return ok;
}

} // namespace

SubcktDefinition* subckt_find_definition(const std::string& name)
{
    for (size_t level = subcktState.levels.size(); level-- > 0;) {
        auto found = subcktState.levels[level].find(name);
        if (found != subcktState.levels[level].end())
            return found->second;
    }
    return nullptr;
}

void subckt_add_global_model(const std::string& name)
{
    subcktState.globalModels.insert(name);
    // "nm.12" is used as "nm".
    size_t point = name.rfind('.');
    if (point == std::string::npos || point + 1 >= name.size())
        return;
    for (size_t k = point + 1; k < name.size(); k++)
        if (name[k] < '0' || name[k] > '9')
            return;
    subcktState.globalModelBins.insert(name.substr(0, point));
}

bool subckt_global_model(const std::string& word)
{
    return subcktState.globalModels.count(word) != 0 || subcktState.globalModelBins.count(word) != 0;
}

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
    subcktState.globalModelBins.clear();
    subcktState.levels.clear();
    subckt_models_reset();
    // Whatever way the expansion ends, what it kept for the binned
    // families goes.
    struct ModelsReset {
        ~ModelsReset() { subckt_models_reset(); }
    } modelsReset;

    nupa_init();
    for (card_record* card = deck; card; card = card->next) {
        if (txt_prefix_nocase(".subckt", card->text))
            np_define_subckt(card->text, card->lineNumber, 'U');
        else if (txt_prefix_nocase(".model", card->text))
            np_define_subckt(card->text, card->lineNumber, 'O');
    }
    for (card_record* card = deck; card; card = card->next)
        nupa_copy_card(&card->text, card->lineNumber);
    for (card_record* card = deck; card; card = card->next) {
        if (sub_begins(card, settings.model)) {
            std::vector<std::string> words = rw_words(card->text);
            if (words.size() > 1)
                subckt_add_global_model(words[1]);
        }
        if (txt_prefix_nocase(".global", card->text)) {
            std::vector<std::string> words = rw_words(card->text);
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
        // The bins chosen there come next and are evaluated in turn.
        if (subckt_make_chosen_bins(card))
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
