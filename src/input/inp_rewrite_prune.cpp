// Pruning: subcircuit and model definitions that nothing in the circuit
// uses are disabled card by card.
#include "input/inp_rewrite.h"
#include "input/inp_rewrite_util.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

bool rw_digit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool rw_alpha(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Names in the order first found, with a set to find them by.
struct RwNames {
    std::vector<std::string> list;
    std::unordered_set<std::string> set;

    bool has(const std::string& name) const { return set.count(name) != 0; }
};

void rw_record(RwNames* names, const std::string& name)
{
    if (names->set.insert(name).second)
        names->list.push_back(name);
}

// A word in the model position counts as a model name when it begins with
// a letter, or looks like digit-letter-digit... (a name such as 2n2222).
bool rw_looks_like_model(const std::string& w)
{
    if (w.empty())
        return false;
    if (rw_alpha(w[0]))
        return true;
    if (w.size() > 2 && rw_digit(w[0]) && rw_alpha(w[1]) && rw_digit(w[2]))
        return true;
    if (w.size() > 3 && rw_digit(w[0]) && rw_alpha(w[1]) && rw_alpha(w[2]) && rw_digit(w[3]))
        return true;
    return false;
}

bool rw_definition_start(const card_record* card)
{
    return rw_keyword(card, ".subckt") || rw_keyword(card, ".macro");
}

bool rw_definition_end(const card_record* card)
{
    return rw_keyword(card, ".ends") || rw_keyword(card, ".eom");
}

std::string rw_second_word(const card_record* card)
{
    std::vector<std::string> words = rw_words(card->text);
    return words.size() > 1 ? words[1] : std::string();
}

struct RwUsage {
    bool haveModels = false;
    RwNames subckts;
    RwNames models;
};

// Records the subcircuits and models that the element cards of a range use,
// outside control sections and outside the definitions nested in it.
void rw_scan_uses(card_record* from, card_record* end, RwUsage* usage)
{
    RwControlSection control;
    int definitions = 0;
    for (card_record* card = from; card && card != end; card = card->next) {
        if (rw_comment(card))
            continue;
        if (control.inside(card))
            continue;
        if (rw_definition_start(card)) {
            definitions++;
            continue;
        }
        if (rw_definition_end(card)) {
            if (definitions > 0)
                definitions--;
            continue;
        }
        if (definitions > 0 || card->text[0] == '.')
            continue;
        char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(card->text[0])));
        // Without model cards only subcircuit calls and code-model
        // instances name something: the other cards are not split.
        if (letter != 'x' && letter != 'a' && !usage->haveModels)
            continue;
        std::vector<std::string> words = rw_words(card->text);
        if (words.empty())
            continue;
        if (letter == 'x') {
            std::string name = words.back();
            for (size_t k = 0; k < words.size(); k++) {
                if (words[k].find('=') != std::string::npos) {
                    name = k > 0 ? words[k - 1] : words[0];
                    break;
                }
            }
            rw_record(&usage->subckts, name);
        } else if (letter == 'a') {
            rw_record(&usage->models, words.back());
        } else if (usage->haveModels) {
            size_t position = 1 + static_cast<size_t>(std::max(0, element_node_words(card->text)));
            if (position >= words.size())
                continue;
            const std::string* word = &words[position];
            if (letter == 'r' && !word->empty() &&
                ((*word)[0] == '+' || (*word)[0] == '-' || rw_digit((*word)[0]))) {
                if (position + 1 >= words.size())
                    continue;
                word = &words[position + 1];
            }
            if (rw_looks_like_model(*word))
                rw_record(&usage->models, *word);
        }
    }
}

// The card after the end of the definition that begins at card (nested
// definitions counted), or null.
card_record* rw_definition_after(card_record* card)
{
    int depth = 0;
    for (card_record* c = card; c; c = c->next) {
        if (rw_comment(c))
            continue;
        if (rw_definition_start(c))
            depth++;
        else if (rw_definition_end(c) && --depth == 0)
            return c->next;
    }
    return nullptr;
}

// A model is used when its name is one of the used names, or when it has
// "." and digits only after its first point (a binned model) and one of
// the used names begins it.
bool rw_model_used(const std::string& name, const RwNames& used)
{
    if (used.has(name))
        return true;
    size_t point = name.find('.');
    if (point == std::string::npos)
        return false;
    for (size_t k = point + 1; k < name.size(); k++)
        if (!rw_digit(name[k]))
            return false;
    for (size_t length = 0; length < name.size(); length++)
        if (used.has(name.substr(0, length)))
            return true;
    return false;
}

} // namespace

void deck_prune_unused(card_record* first)
{
    RwUsage usage;
    for (card_record* card = first; card; card = card->next) {
        if (!card->text)
            continue;
        if (rw_keyword(card, ".model") || rw_keyword(card, ".cmodel"))
            usage.haveModels = true;
        if (rw_keyword(card, ".param") && !std::strchr(card->text, '='))
            rw_disable(card);
    }
    rw_scan_uses(first, nullptr, &usage);

    // The bodies of used subcircuits use further subcircuits and models;
    // each name's first definition in the deck is the one scanned.
    std::unordered_map<std::string, card_record*> definitions;
    for (card_record* card = first; card; card = card->next) {
        if (!rw_comment(card) && rw_definition_start(card))
            definitions.emplace(rw_second_word(card), card);
    }
    for (size_t k = 0; k < usage.subckts.list.size(); k++) {
        auto found = definitions.find(usage.subckts.list[k]);
        if (found != definitions.end())
            rw_scan_uses(found->second->next, rw_definition_after(found->second), &usage);
    }

    card_record* card = first;
    while (card) {
        if (rw_comment(card)) {
            card = card->next;
            continue;
        }
        if (rw_definition_start(card)) {
            std::string name = rw_second_word(card);
            if (!usage.subckts.has(name)) {
                card_record* after = rw_definition_after(card);
                for (card_record* c = card; c && c != after; c = c->next)
                    rw_disable(c);
                card = after;
                continue;
            }
        }
        if (usage.haveModels && (rw_keyword(card, ".model") || rw_keyword(card, ".cmodel"))) {
            if (!rw_model_used(rw_second_word(card), usage.models))
                rw_disable(card);
        }
        card = card->next;
    }
}
