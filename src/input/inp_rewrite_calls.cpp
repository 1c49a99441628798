// Subcircuit calls: a call that assigns the multiplier m gives its
// subcircuit an m parameter, and every call of a parameterised subcircuit
// is rewritten to positional values, one per parameter of the definition
// in its order, defaults filled in.
#include "input/inp_rewrite.h"
#include "input/inp_rewrite_util.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct RwValue {
    std::string name;
    std::string value;
};

bool rw_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool rw_digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The assignments of a card; *firstName the position where the name of the
// first one begins (the text's length when there is none).
std::vector<RwValue> rw_collect_assignments(const std::string& s, size_t* firstName = nullptr)
{
    std::vector<RwValue> found;
    if (firstName)
        *firstName = s.size();
    for (size_t i = 0; i < s.size(); i++) {
        if (!rw_assignment_equals(s, i))
            continue;
        size_t end = i;
        while (end > 0 && rw_blank(s[end - 1]))
            end--;
        size_t start = end;
        while (start > 0 && !rw_blank(s[start - 1]))
            start--;
        if (firstName && found.empty())
            *firstName = start;
        size_t v = i + 1;
        while (v < s.size() && rw_blank(s[v]))
            v++;
        size_t stop = v;
        if (stop < s.size() && s[stop] == '{') {
            size_t brace = s.find('}', stop);
            stop = brace == std::string::npos ? s.size() : brace + 1;
        } else {
            while (stop < s.size() && !rw_blank(s[stop]))
                stop++;
        }
        std::string value = s.substr(v, stop - v);
        bool plain = !value.empty() &&
                     (value[0] == '{' || rw_digit(value[0]) || (value[0] == '.' && value.size() > 1 && rw_digit(value[1])));
        found.push_back({ s.substr(start, end - start), plain ? value : "{" + value + "}" });
        i = stop > i ? stop - 1 : i;
    }
    return found;
}

// The subcircuit a call names: the last word before the first word that
// holds "=", or its last word.
std::string rw_called_name(const std::string& text)
{
    std::vector<std::string> words = rw_words(text);
    if (words.empty())
        return std::string();
    for (size_t k = 1; k < words.size(); k++)
        if (words[k].find('=') != std::string::npos)
            return words[k - 1];
    return words.back();
}

bool rw_defines(const card_record* card, const std::string& name)
{
    if (rw_comment(card) || !rw_keyword(card, ".subckt"))
        return false;
    std::vector<std::string> words = rw_words(card->text);
    return words.size() > 1 && words[1] == name;
}

bool rw_is_call(const card_record* card)
{
    return !rw_comment(card) && (card->text[0] == 'x' || card->text[0] == 'X');
}

bool rw_names(const std::vector<RwValue>& values, const std::string& name)
{
    for (const RwValue& v : values)
        if (v.name == name)
            return true;
    return false;
}

// Gives the definition an m parameter, which every element of its body
// takes as its multiplier.
void rw_subckt_add_m(card_record* definition)
{
    std::string text = definition->text;
    text += text.find("params:") != std::string::npos ? " m=1" : " params: m=1";
    rw_set_text(definition, text);
    for (card_record* card = definition->next; card && !rw_keyword(card, ".ends"); card = card->next) {
        if (rw_comment(card) || card->text[0] == 'b' || card->text[0] == 'B' || rw_keyword(card, ".model"))
            continue;
        rw_set_text(card, std::string(card->text) + " m={m}");
    }
}

void rw_disable_definition(card_record* definition)
{
    for (card_record* card = definition; card; card = card->next) {
        bool end = !rw_comment(card) && rw_keyword(card, ".ends");
        rw_disable(card);
        if (end)
            break;
    }
}

} // namespace

void deck_call_params(card_record* first)
{
    // The .subckt cards of each name, in deck order, so that every call
    // finds its definitions without a walk over the whole deck.
    std::unordered_map<std::string, std::vector<card_record*>> definitions;
    for (card_record* card = first; card; card = card->next) {
        if (rw_comment(card) || !rw_keyword(card, ".subckt"))
            continue;
        std::vector<std::string> words = rw_words(card->text);
        if (words.size() > 1)
            definitions[words[1]].push_back(card);
    }
    auto definitionsOf = [&definitions](const std::string& name) -> const std::vector<card_record*>& {
        static const std::vector<card_record*> none;
        auto found = definitions.find(name);
        return found == definitions.end() ? none : found->second;
    };

    for (card_record* call = first; call; call = call->next) {
        if (!rw_is_call(call) || !rw_names(rw_collect_assignments(call->text), "m"))
            continue;
        std::string name = rw_called_name(call->text);
        card_record* definition = nullptr;
        for (card_record* card : definitionsOf(name))
            if (rw_defines(card, name))
                definition = card;
        if (!definition)
            continue;
        std::vector<RwValue> defaults = rw_collect_assignments(definition->text);
        if (defaults.empty() || !rw_names(defaults, "m"))
            rw_subckt_add_m(definition);
    }

    for (card_record* call = first; call; call = call->next) {
        if (!rw_is_call(call))
            continue;
        std::string name = rw_called_name(call->text);
        const std::vector<card_record*>& named = definitionsOf(name);
        bool withParams = false;
        for (card_record* card : named)
            withParams = withParams || (rw_defines(card, name) && std::strstr(card->text, "params:"));
        if (!withParams)
            continue;
        for (card_record* definition : named) {
            if (!rw_defines(definition, name))
                continue;
            std::vector<RwValue> defaults = rw_collect_assignments(definition->text);
            size_t cut = 0;
            std::vector<RwValue> given = rw_collect_assignments(call->text, &cut);
            bool matches = given.empty();
            for (const RwValue& g : given)
                matches = matches || rw_names(defaults, g.name);
            if (!matches) {
                // A definition without any of the call's names is not the one meant.
                rw_disable_definition(definition);
                continue;
            }
            std::string text = std::string(call->text).substr(0, cut);
            while (!text.empty() && rw_blank(text.back()))
                text.pop_back();
            for (const RwValue& d : defaults) {
                std::string value = d.value;
                for (const RwValue& g : given)
                    if (g.name == d.name)
                        value = g.value;
                text += " " + value;
            }
            rw_set_text(call, text);
            break;
        }
    }
}
