// The model cards of subcircuit bodies: each instance's copies renamed
// (".model nm" -> ".model x1:nm", and the element cards that use nm), and
// the binned families whose bins an instance gets only when it uses them.
//
// What a definition's model cards need is found once, at its first
// instance (SubcktModels); every copy of its body then reuses it:
//   1. the names of the body's model cards, in body order, which the
//      element cards of each copy are compared with;
//   2. the families made on use: a family is the bins "nm.1", "nm.2", ...
//      that MOSFET cards use as "nm". Its cards are copied once, into the
//      family, and each instance's copy gets one comment card where the
//      first bin stood. After the numeric-parameter values are in the
//      element cards, the eval pass meets that comment card, and the bins
//      that the instance's MOSFET cards choose by their l and w (the rule
//      of inp_model_bin: the first bin in order whose ranges hold the
//      scaled sizes) are copied in behind it, renamed, and evaluated next,
//      in the instance's scope, as their full copies would have been. The
//      bins no card of the instance chooses are never made.
// A family is copied whole instead when making it on use could change the
// deck: a bin limit that is an expression or absent, a kind that does not
// bin, a random function on a bin (fewer evaluations would change every
// later draw), another local model whose name begins with the family's, a
// bin named by another kind of card or by a MOSFET card after the first
// bin, or a card between the bins that is no model card or comment, or an
// old-style "&" assignment (it would be evaluated after the bins that
// follow it, not before). Within the body of a definition nested in
// another one the families are copied whole (that copy is copied again
// with the outer body, whose instances then make them on use).
#include "input/inp_subckt.h"

#include "input/deck.h"
#include "input/inp_rewrite_util.h"
#include "input/models.h"
#include "input/nupa.h"
#include "input/values.h"

#include "circuit/util/memory.h"
#include "frontend/vars/variables.h"

#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One binned family made on use.
struct SubcktFamily {
    std::string base;                          // the name its bins are used by
    std::vector<card_record*> bins;            // copies of the bins' cards, in body order (owned)
    std::vector<std::array<double, 4>> limits; // lmin, lmax, wmin, wmax of each bin
    const card_record* first = nullptr;        // the body card of the first bin
};

struct SubcktModels {
    std::vector<std::string> local;     // the names of the body's model cards, in body order
    std::unordered_map<std::string, size_t> byName;      // a name -> its first position in local
    std::unordered_map<std::string, size_t> byUsedName;  // a name without its bin -> first position
    std::vector<int> familyOf;          // per position in local: the family made on use, or -1
    std::vector<SubcktFamily> families;
    std::unordered_map<const card_record*, int> binFamily;  // a body card of a bin -> its family

    SubcktModels() = default;
    SubcktModels(const SubcktModels&) = delete;
    SubcktModels& operator=(const SubcktModels&) = delete;
    ~SubcktModels()
    {
        for (SubcktFamily& family : families)
            for (card_record* bin : family.bins)
                inp_free_cards(bin, 0);
    }
};

namespace {

// The comment card of one family in one instance's copy, with the element
// cards of the copy that use the family.
struct SubcktFamilyCard {
    const SubcktFamily* family;
    std::string instance;
    std::vector<card_record*> users;
};
std::unordered_map<const card_record*, SubcktFamilyCard> familyCards;
// Every definition's SubcktModels of the expansion in progress.
std::vector<std::unique_ptr<SubcktModels>> definitionModels;

char sm_lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool sm_model_card(const card_record* card)
{
    return txt_prefix_nocase(subcktState.settings.model.c_str(), card->text);
}

// The text of a word with the "." and digits of a binned model cut.
std::string sm_without_bin(const std::string& word)
{
    size_t point = word.rfind('.');
    if (point == std::string::npos || point + 1 >= word.size())
        return word;
    for (size_t k = point + 1; k < word.size(); k++)
        if (!std::isdigit(static_cast<unsigned char>(word[k])))
            return word;
    return word.substr(0, point);
}

// The positions of the model words of an element line (from 0, the name
// being word 0) that may name a local model.
void sm_model_positions(const std::vector<std::string>& words, const SubcktModels& models,
                        std::vector<size_t>* positions, bool* stripBin)
{
    *stripBin = false;
    if (words.empty())
        return;
    switch (sm_lower(words[0][0])) {
    case 'a': positions->push_back(words.size() - 1); break;
    case 'c':
    case 'r':
        positions->push_back(3);
        positions->push_back(4);
        break;
    case 'd': positions->push_back(3); break;
    case 'j':
    case 'u':
    case 'w':
    case 'z': positions->push_back(4); break;
    case 'm':
    case 'o':
    case 's':
    case 'y':
        positions->push_back(5);
        *stripBin = true;
        break;
    case 'p':
        for (size_t k = 1; k < words.size(); k++)
            if (words[k].find("len") != std::string::npos) {
                positions->push_back(k - 1);
                break;
            }
        break;
    case 'q': positions->push_back(words.size() > 4 && models.byName.count(words[4]) ? 4 : 5); break;
    default: break;
    }
}

// The first model word of an element line that names a local model: its
// position in the line and the position of that model in local order,
// compared as subckt_rename_models always did (the first model position,
// then the first local name). False when none does.
bool sm_local_use(const std::vector<std::string>& words, const SubcktModels& models, size_t* wordAt, size_t* local)
{
    std::vector<size_t> positions;
    bool stripBin = false;
    sm_model_positions(words, models, &positions, &stripBin);
    for (size_t position : positions) {
        if (position == 0 || position >= words.size())
            continue;
        const auto& index = stripBin ? models.byUsedName : models.byName;
        auto found = index.find(stripBin ? sm_without_bin(words[position]) : words[position]);
        if (found != index.end()) {
            *wordAt = position;
            *local = found->second;
            return true;
        }
    }
    return false;
}

// The four bin limits of a card when each is written as a number (none an
// expression); false otherwise.
bool sm_plain_limits(const char* text, std::array<double, 4>* limits)
{
    static const char* const keys[] = { "lmin", "lmax", "wmin", "wmax" };
    int found[4] = {};
    if (!inp_line_values(text, keys, 4, limits->data(), found))
        return false;
    // Every value after a key must read as a number: a placeholder of a
    // brace expression does not.
    const char* cursor = text;
    while (*cursor) {
        const char* before = cursor;
        char* word = nullptr;
        inp_net_token(&cursor, &word, 1);
        bool key = false;
        for (const char* k : keys)
            key = key || std::strcmp(word, k) == 0;
        mem_release(word);
        if (key) {
            int error = 0;
            inp_parse_number(&cursor, &error, 1);
            if (error)
                return false;
        }
        if (cursor == before)
            break;
    }
    return true;
}

// True when the original text of a card calls a function whose value is
// drawn at random.
bool sm_random(const card_record* card)
{
    const char* original = nupa_line_text(card->lineNumber);
    if (!original)
        original = card->text;
    std::string lower;
    for (const char* c = original; *c; c++)
        lower += sm_lower(*c);
    return lower.find("gauss") != std::string::npos || lower.find("unif") != std::string::npos ||
           lower.find("limit") != std::string::npos;
}

// The families of a body that can be made on use.
void sm_find_families(SubcktModels* models, const std::vector<card_record*>& cards, const std::vector<size_t>& localAt)
{
    // Bins by the name they are used by, in body order.
    std::unordered_map<std::string, std::vector<size_t>> bins;
    std::vector<std::string> bases;
    for (size_t k = 0; k < models->local.size(); k++) {
        std::string base = sm_without_bin(models->local[k]);
        if (base == models->local[k])
            continue;
        auto& list = bins[base];
        if (list.empty())
            bases.push_back(base);
        list.push_back(k);
    }
    if (bases.empty())
        return;

    // The element cards that name a local model, as the renaming finds them.
    struct Use {
        size_t card;
        size_t local;
        size_t wordAt;
    };
    std::vector<Use> uses;
    for (size_t c = 0; c < cards.size(); c++) {
        if (!std::isalpha(static_cast<unsigned char>(sm_lower(cards[c]->text[0]))))
            continue;
        std::vector<std::string> words = rw_words(cards[c]->text);
        size_t wordAt = 0, local = 0;
        if (sm_local_use(words, *models, &wordAt, &local))
            uses.push_back({ c, local, wordAt });
    }

    for (const std::string& base : bases) {
        const std::vector<size_t>& members = bins[base];
        bool lazy = true;
        // No other local model begins with the name: binning would weigh it.
        for (size_t k = 0; k < models->local.size() && lazy; k++) {
            const std::string& name = models->local[k];
            bool bin = sm_without_bin(name) == base && name != base;
            if (name.compare(0, base.size(), base) == 0 && !bin)
                lazy = false;
        }
        SubcktFamily family;
        family.base = base;
        for (size_t k : members) {
            if (!lazy)
                break;
            const card_record* card = cards[localAt[k]];
            std::array<double, 4> limits {};
            const char* kind = inp_model_card_bsim_kind(card->text);
            lazy = kind && inp_model_kind_bins(kind) && sm_plain_limits(card->text, &limits) && !sm_random(card);
            family.limits.push_back(limits);
        }
        size_t firstCard = localAt[members.front()];
        size_t lastCard = localAt[members.back()];
        for (const Use& use : uses) {
            if (!lazy)
                break;
            const std::string& used = models->local[use.local];
            if (sm_without_bin(used) != base || used == base)
                continue;
            lazy = sm_lower(cards[use.card]->text[0]) == 'm' && use.wordAt == 5 && use.card < firstCard;
        }
        // Between the bins only comments and model cards: no assignment
        // (an "&" line is a comment with one), no instance.
        for (size_t c = firstCard + 1; c < lastCard && lazy; c++) {
            char kind = nupa_line_kind(cards[c]->lineNumber);
            bool scope = kind == 'P' || kind == 'X' || kind == 'S' || kind == 'U';
            lazy = !scope && (cards[c]->text[0] == '*' || sm_model_card(cards[c]));
        }
        if (!lazy)
            continue;
        int index = static_cast<int>(models->families.size());
        family.first = cards[firstCard];
        for (size_t k : members) {
            const card_record* card = cards[localAt[k]];
            int number = card->lineNumber;
            card_record* copy = card_new(card->text, &number);
            copy->lineNumber = card->lineNumber;
            copy->fileLineNumber = card->fileLineNumber;
            family.bins.push_back(copy);
            models->familyOf[k] = index;
            models->binFamily[card] = index;
        }
        models->families.push_back(std::move(family));
    }
}

// What the definition's model cards need, found at its first instance.
SubcktModels* sm_models_of(SubcktDefinition* definition)
{
    if (definition->models)
        return definition->models;
    definitionModels.push_back(std::make_unique<SubcktModels>());
    SubcktModels* models = definitionModels.back().get();
    definition->models = models;
    std::vector<card_record*> cards;
    std::vector<size_t> localAt;  // per local name: its card's position in cards
    for (card_record* card = definition->body; card; card = card->next) {
        if (sm_model_card(card)) {
            std::vector<std::string> words = rw_words(card->text);
            if (words.size() > 1) {
                models->byName.emplace(words[1], models->local.size());
                models->byUsedName.emplace(sm_without_bin(words[1]), models->local.size());
                models->local.push_back(words[1]);
                localAt.push_back(cards.size());
            }
        }
        cards.push_back(card);
    }
    models->familyOf.assign(models->local.size(), -1);
    // Only the definitions of the deck's own level: a nested body's copies
    // are copied again with their outer body.
    if (subcktState.levels.size() == 1)
        sm_find_families(models, cards, localAt);
    return models;
}

// ".model nm ..." of an instance's copy: ".model x1:nm ...".
void sm_rename_model_card(card_record* card, const std::string& instanceName)
{
    std::vector<std::string> words = rw_words(card->text);
    std::string renamed = instanceName + ":" + words[1];
    subckt_add_global_model(renamed);
    words[0] = ".model";
    words[1] = renamed;
    mem_release(card->text);
    card->text = txt_clone(rw_join(words).c_str());
}

} // namespace

card_record* subckt_copy_body(SubcktDefinition* definition, const std::string& instanceName)
{
    SubcktModels* models = sm_models_of(definition);
    card_record* head = nullptr;
    card_record* tail = nullptr;
    std::vector<card_record*> familyCard(models->families.size(), nullptr);
    for (const card_record* card = definition->body; card; card = card->next) {
        card_record* copy = nullptr;
        auto bin = models->binFamily.find(card);
        if (bin != models->binFamily.end()) {
            if (card != models->families[bin->second].first)
                continue;
            // The family's comment card stands where its first bin stood.
            const SubcktFamily& family = models->families[bin->second];
            std::string text = "*bins of " + instanceName + ":" + family.base + " made as used";
            int number = card->lineNumber;
            copy = card_new(text.c_str(), &number);
            familyCards[copy] = { &family, instanceName, {} };
            familyCard[bin->second] = copy;
            // Cards that count nodes take the family's bins as models.
            subcktState.globalModelBins.insert(instanceName + ":" + family.base);
        } else {
            int number = card->lineNumber;
            copy = card_new(card->text, &number);
        }
        copy->lineNumber = card->lineNumber;
        copy->fileLineNumber = card->fileLineNumber;
        if (tail)
            tail->next = copy;
        else
            head = copy;
        tail = copy;
    }

    // The copy's own model cards, then the element cards that use a local
    // model (made on use or not).
    for (card_record* card = head; card; card = card->next) {
        if (card->text[0] != '*' && sm_model_card(card) && rw_words(card->text).size() > 1)
            sm_rename_model_card(card, instanceName);
    }
    if (models->local.empty())
        return head;
    for (card_record* card = head; card; card = card->next) {
        if (!std::isalpha(static_cast<unsigned char>(sm_lower(card->text[0]))))
            continue;
        std::vector<std::string> words = rw_words(card->text);
        size_t wordAt = 0, local = 0;
        if (!sm_local_use(words, *models, &wordAt, &local))
            continue;
        bool stripBin = false;
        std::vector<size_t> positions;
        sm_model_positions(words, *models, &positions, &stripBin);
        words[wordAt] = instanceName + ":" + (stripBin ? sm_without_bin(words[wordAt]) : words[wordAt]);
        mem_release(card->text);
        card->text = txt_clone(rw_join(words).c_str());
        int family = models->familyOf[local];
        if (family >= 0)
            familyCards[familyCard[family]].users.push_back(card);
    }
    return head;
}

bool subckt_make_chosen_bins(card_record* card)
{
    if (familyCards.empty() || card->text[0] != '*')
        return false;
    auto found = familyCards.find(card);
    if (found == familyCards.end())
        return false;
    const SubcktFamilyCard& made = found->second;
    const SubcktFamily& family = *made.family;

    double scale = 1.0;
    if (!cp_getvar("scale", CP_DOUBLE, &scale))
        scale = 1.0;
    std::vector<bool> chosen(family.bins.size(), false);
    for (const card_record* user : made.users) {
        // The sizes after the model word, read as the card's parser will:
        // the name, four nodes, the model.
        const char* cursor = user->text;
        for (int k = 0; k < 6; k++) {
            char* word = nullptr;
            if (k == 0)
                inp_next_token(&cursor, &word, 1);
            else
                inp_net_token(&cursor, &word, 1);
            mem_release(word);
        }
        static const char* const sizeKeys[] = { "l", "w" };
        double size[2] = {};
        int sizeFound[2] = {};
        if (!inp_line_values(cursor, sizeKeys, 2, size, sizeFound))
            continue;
        double length = size[0] * scale;
        double width = size[1] * scale;
        for (size_t k = 0; k < family.bins.size(); k++) {
            const std::array<double, 4>& bin = family.limits[k];
            if (inp_in_bin_range(length, bin[0], bin[1]) && inp_in_bin_range(width, bin[2], bin[3])) {
                chosen[k] = true;
                break;
            }
        }
    }

    card_record* after = card;
    for (size_t k = 0; k < family.bins.size(); k++) {
        if (!chosen[k])
            continue;
        const card_record* bin = family.bins[k];
        int number = bin->lineNumber;
        card_record* copy = card_new(bin->text, &number);
        copy->lineNumber = bin->lineNumber;
        copy->fileLineNumber = bin->fileLineNumber;
        sm_rename_model_card(copy, made.instance);
        copy->next = after->next;
        after->next = copy;
        after = copy;
    }
    familyCards.erase(found);
    return true;
}

void subckt_models_reset()
{
    familyCards.clear();
    definitionModels.clear();
}
