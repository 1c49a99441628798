// Parameter rewrites: .subckt parameters into "params:", .param cards split
// into one assignment each, and .param cards ordered so that every
// parameter follows the ones it uses.
#include "input/inp_rewrite.h"
#include "input/inp_rewrite_util.h"
#include "input/nupa.h"

#include "circuit/util/memory.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool rw_blank(char c)
{
    return c == ' ' || c == '\t';
}

bool rw_has(const std::string& word, const char* needle)
{
    // Matches anywhere in the word, not just the whole word.
    return word.find(needle) != std::string::npos;
}

std::string rw_trim(std::string s)
{
    while (!s.empty() && rw_blank(s.back()))
        s.pop_back();
    size_t start = 0;
    while (start < s.size() && rw_blank(s[start]))
        start++;
    return s.substr(start);
}

// The word that ends just before position end (blanks before end skipped).
std::string rw_word_before(const std::string& s, size_t end)
{
    while (end > 0 && rw_blank(s[end - 1]))
        end--;
    size_t start = end;
    while (start > 0 && !rw_blank(s[start - 1]))
        start--;
    return s.substr(start, end - start);
}

// One assignment of the ordering: its name and value.
struct RwAssignment {
    std::string name;
    std::string value;
    // Set when a later assignment has the same name; the last one wins and this one gets no place
    // in the order.
    bool superseded = false;
    // Indices, in the same vector, of the assignments whose names occur in the value.
    std::vector<size_t> uses;
    // -1 until rw_level has computed it, 0 when nothing is used, otherwise one more than the
    // highest level used. For a=1, b={a}, c={a+b} the levels are 0, 1 and 2.
    int level = -1;
};

// True when the name occurs in the value as a whole word. The character
// before the occurrence is examined only when a "}" follows it somewhere in
// the value; otherwise only an occurrence that ends the value counts.
bool rw_occurs(const std::string& name, const std::string& value)
{
    // An empty name would be found at every position.
    if (name.empty())
        return false;
    size_t at = 0;
    while ((at = value.find(name, at)) != std::string::npos) {
        size_t end = at + name.size();
        bool afterOk = end >= value.size() || !rw_ident_char(value[end]);
        // For the name a, "{a+1}" counts and "{ab+1}" does not; without braces "2*a" counts
        // because the name ends the value, and "a+1" does not.
        bool braceFollows = value.find('}', end) != std::string::npos;
        bool counts;
        if (braceFollows)
            counts = afterOk && (at == 0 || !rw_ident_char(value[at - 1]));
        else
            counts = end == value.size();
        if (counts)
            return true;
        at++;
    }
    return false;
}

int rw_level(std::vector<RwAssignment>& items, size_t k, std::vector<char>& visiting)
{
    // The level is kept in the item, so each assignment is worked out once however many others use
    // it. The reference stays valid because the vector does not grow during the recursion.
    RwAssignment& item = items[k];
    if (item.level >= 0)
        return item.level;
    // A cycle counts as no dependency; the evaluation reports the name.
    if (visiting[k])
        return 0;
    // Marks the assignments on the current path, which is how the recursion notices that it has
    // come back to one and stops.
    visiting[k] = 1;
    int level = 0;
    for (size_t d : item.uses)
        level = std::max(level, rw_level(items, d, visiting) + 1);
    visiting[k] = 0;
    item.level = level;
    return level;
}

// The order in which the assignments are placed: by increasing level,
// within a level the later one first. Superseded ones are left out.
std::vector<size_t> rw_order(std::vector<RwAssignment>& items)
{
    // Must come before the uses are gathered, so that a use refers to the surviving assignment of
    // a name.
    for (size_t i = 0; i < items.size(); i++)
        for (size_t j = i + 1; j < items.size(); j++)
            if (items[i].name == items[j].name)
                items[i].superseded = true;
    for (size_t b = 0; b < items.size(); b++) {
        if (items[b].superseded)
            continue;
        // An assignment that names itself is not counted as its own use.
        for (size_t a = 0; a < items.size(); a++)
            if (a != b && !items[a].superseded && rw_occurs(items[a].name, items[b].value))
                items[b].uses.push_back(a);
    }
    std::vector<char> visiting(items.size(), 0);
    // Stays -1 for an empty list, which then gives an empty order.
    int highest = -1;
    for (size_t k = 0; k < items.size(); k++)
        if (!items[k].superseded)
            highest = std::max(highest, rw_level(items, k, visiting));
    std::vector<size_t> order;
    // For p=1, q=2, r={p} the levels are 0, 0 and 1, and the order is q, p, r, or the indices 1,
    // 0, 2.
    for (int level = 0; level <= highest; level++)
        for (size_t k = items.size(); k-- > 0;)
            if (!items[k].superseded && items[k].level == level)
                order.push_back(k);
    size_t distinct = 0;
    // Callers place only what the order lists, so an assignment missing here would silently vanish
    // from the deck.
    for (const RwAssignment& item : items)
        distinct += item.superseded ? 0 : 1;
    if (order.size() != distinct)
        rw_fatal("ERROR: found wrong number of parameters during levelization ( %d instead of %d parameter s)!\n",
                 static_cast<int>(order.size()), static_cast<int>(distinct));
    return order;
}

// Splits "name = value": the word before the first "=" and the text after
// it and its blanks. False without "=".
bool rw_split_assignment(const std::string& text, std::string* name, std::string* value)
{
    size_t equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    *name = rw_word_before(text, equals);
    // Only the first "=" splits, so later ones stay in the value. Without any "=", name and value
    // are left untouched.
    size_t v = equals + 1;
    while (v < text.size() && rw_blank(text[v]))
        v++;
    *value = text.substr(v);
    return true;
}

// Parameter names used as element values get braces: an occurrence after
// the element name and its node words, with a blank before it and a
// blank, ")" or the end after it.
void rw_brace_parameter_names(card_record* from, card_record* end, const std::vector<std::string>& names)
{
    RwControlSection control;
    for (card_record* card = from; card && card != end; card = card->next) {
        if (!card->text || control.inside(card))
            continue;
        // Dot cards and comments are not elements.
        if (card->text[0] == '.' || card->text[0] == '*')
            continue;
        // Zero or less means the node words could not be told from the values, so the card stays
        // as it is.
        int nodes = element_node_words(card->text);
        if (nodes <= 0)
            continue;
        std::string s = card->text;
        // Past the element name and the node words.
        size_t position = 0;
        // Word 0 is the element name, hence nodes + 1 words are passed over. In "r1 a b rval" the
        // search starts behind "b", so a node that shares a parameter's name is not touched and
        // the result is "r1 a b {rval}".
        for (int word = 0; word <= nodes && position < s.size(); word++) {
            while (position < s.size() && rw_blank(s[position]))
                position++;
            while (position < s.size() && !rw_blank(s[position]))
                position++;
        }
        bool changed = false;
        for (const std::string& name : names) {
            size_t at = position;
            while ((at = s.find(name, at)) != std::string::npos) {
                size_t end = at + name.size();
                // The blank required in front also keeps a name that already stands in braces from
                // getting a second pair.
                bool before = at > 0 && s[at - 1] == ' ';
                bool after = end == s.size() || s[end] == ' ' || s[end] == ')';
                if (before && after) {
                    s.replace(at, name.size(), "{" + name + "}");
                    changed = true;
                    // The two braces moved the end of the name by two characters, so the search
                    // goes on just behind the "}".
                    at = end + 2;
                } else {
                    at = end;
                }
            }
        }
        if (changed)
            rw_set_text(card, s);
    }
}

// Takes the .param cards out of a body into a list, places them after the
// .subckt card and appends their assignments to its "params:" list.
void rw_absorb_params(card_record* subckt)
{
    // Takes only the unbroken run of .param cards directly behind the .subckt card, which is where
    // param_order has just put them; the first comment or other card ends it.
    for (card_record* card = subckt->next; card && !rw_comment(card) && rw_keyword(card, ".param"); card = card->next) {
        // Steps over the six characters of ".param".
        const char* p = card->text + 6;
        while (*p == ' ' || *p == '\t')
            p++;
        // Read afresh for each card because the previous round changed it. ".subckt s a b"
        // followed by ".param w=1" and ".param l=2" becomes ".subckt s a b params: w=1 l=2", which
        // keeps the sorted order.
        std::string text = subckt->text;
        if (!rw_has(text, "params:"))
            text += std::string(" params: ") + p;
        else
            text += std::string(" ") + p;
        rw_set_text(subckt, text);
        rw_disable(card);
    }
}

} // namespace

// Tells how many words after the element name are nodes, so that parameter names are only looked
// for behind them. Most letters have a fixed count; m, p and q are counted from the words on the
// card. The result can be negative on a short card, and the caller treats that like 0.
int element_node_words(const char* text)
{
    if (!text || !*text)
        return 0;
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    switch (letter) {
    case 'b':
    case 'c':
    case 'd':
    case 'f':
    case 'h':
    case 'i':
    case 'k':
    case 'l':
    case 'r':
    case 'v': return 2;
    case 'j':
    case 'u':
    case 'w':
    case 'z': return 3;
    case 'e':
    case 'g':
    case 'o':
    case 's':
    case 't':
    case 'y': return 4;
    default: break;
    }
    std::vector<std::string> words = rw_words_noparen(text);
    int count = static_cast<int>(words.size());
    // Counts up to the first word with "off" or "=", 20 at most, then takes away the element name
    // and the model: "m1 d g s b nch w=1" has 6 such words and so 4 nodes.
    if (letter == 'm') {
        int before = 0;
        for (const std::string& w : words) {
            if (before >= 20 || rw_has(w, "off") || rw_has(w, "="))
                break;
            before++;
        }
        return before - 2;
    }
    if (letter == 'p') {
        if (count >= 100)
            return 0;
        // Words with "=" are not nodes, nor are the element name and the model: "p1 a b c mod
        // len=1" gives 6 - 1 - 2 = 3.
        int assignments = 0;
        for (const std::string& w : words)
            assignments += rw_has(w, "=") ? 1 : 0;
        return count - assignments - 2;
    }
    if (letter == 'q') {
        // At most 12 words are looked at; s counts the marks that show a word is no node: "off",
        // "=", a comma at its end or a comma alone.
        int k = std::min(count, 12);
        int s = 0;
        for (int n = 0; n < k; n++) {
            const std::string& w = words[static_cast<size_t>(n)];
            if (rw_has(w, "off") || rw_has(w, "="))
                s++;
            size_t comma = w.find(',');
            if (comma != std::string::npos && comma == w.size() - 1)
                s++;
            if (w == ",")
                s++;
        }
        // c is the number of words left after the element name. If a word from there on has
        // neither letter nor comma, and none precedes it with a comma, it is a number behind the
        // model and one more word is taken off. "q1 c b e mod" has c = 4 and "q1 c b e mod 2" has
        // c = 5, yet both give 3 nodes. Starting at 1 or above keeps p - 1 a valid index.
        int c = k - 1 - s;
        for (int p = std::max(c, 1); p <= k - 1; p++) {
            const std::string& w = words[static_cast<size_t>(p)];
            bool letterOrComma = false;
            for (char ch : w)
                letterOrComma = letterOrComma || std::isalpha(static_cast<unsigned char>(ch)) || ch == ',';
            if (!letterOrComma && !rw_has(words[static_cast<size_t>(p - 1)], ","))
                return c - 2;
        }
        return c - 1;
    }
    // Letters without a rule, x among them, give 0, so rw_brace_parameter_names leaves those cards
    // alone.
    return 0;
}

// Sorts the assignments on a .subckt card so that used ones come first and puts "params:" before
// them: ".subckt s a b w={l*2} l=1" becomes ".subckt s a b params: l=1 w={l*2}". Of a repeated
// name only the last assignment remains.
void deck_subckt_params(card_record* card)
{
    std::string s = card->text;
    // A card without assignments, or one that already has its "params:" list, needs no work.
    if (s.find('=') == std::string::npos || s.find("params:") != std::string::npos)
        return;
    size_t equals = s.find('=');
    // Goes back from the first "=" over blanks and the name before it; all text in front of that
    // is the subcircuit name and its nodes.
    size_t start = equals;
    while (start > 0 && rw_blank(s[start - 1]))
        start--;
    while (start > 0 && !rw_blank(s[start - 1]))
        start--;
    std::string head = rw_trim(s.substr(0, start));
    std::vector<RwAssignment> items;
    std::vector<std::string> texts;
    size_t pos = start;
    while (pos < s.size()) {
        while (pos < s.size() && rw_blank(s[pos]))
            pos++;
        if (pos >= s.size())
            break;
        size_t itemStart = pos;
        size_t eq = s.find('=', pos);
        if (eq == std::string::npos) {
            // Words after the last assignment stay with it.
            if (!texts.empty())
                texts.back().append(1, ' ').append(s, itemStart, std::string::npos);
            break;
        }
        size_t v = eq + 1;
        while (v < s.size() && rw_blank(s[v]))
            v++;
        size_t end = v;
        while (end < s.size() && !rw_blank(s[end]))
            end++;
        // The original text is kept beside the split form: items serve only to find the order, and
        // the same index picks the text to write out.
        std::string text = s.substr(itemStart, end - itemStart);
        RwAssignment item;
        rw_split_assignment(text, &item.name, &item.value);
        items.push_back(item);
        texts.push_back(text);
        pos = end;
    }
    std::vector<size_t> order = rw_order(items);
    std::vector<std::string> ordered;
    for (size_t k : order)
        ordered.push_back(texts[k]);
    rw_set_text(card, head + " params: " + rw_join(ordered));
}

// ".param a=1 b = {a + 1}" becomes the two cards ".param a=1" and ".param b={a + 1}".
// deck_param_order relies on this, as it sorts whole cards by their first assignment.
void deck_param_split(card_record* first, int* lineCounter)
{
    for (card_record* card = first; card; card = card->next) {
        if (rw_comment(card) || !rw_keyword(card, ".param"))
            continue;
        std::string s = card->text;
        std::vector<std::string> parts;
        for (size_t i = 0; i < s.size(); i++) {
            if (!rw_assignment_equals(s, i))
                continue;
            std::string name = rw_word_before(s, i);
            size_t v = i + 1;
            while (v < s.size() && rw_blank(s[v]))
                v++;
            size_t end = v;
            int depth = 0;
            // A blank ends the value only outside braces and parentheses, so "{a + 1}" stays in
            // one piece.
            while (end < s.size() && (depth > 0 || !rw_blank(s[end]))) {
                if (s[end] == '{' || s[end] == '(')
                    depth++;
                else if ((s[end] == '}' || s[end] == ')') && depth > 0)
                    depth--;
                end++;
            }
            parts.push_back(name + "=" + s.substr(v, end - v));
            // The loop's own step then lands on the end of the value, so an "=" inside it does not
            // start another assignment.
            i = end > i ? end - 1 : i;
        }
        if (parts.size() < 2)
            continue;
        card_record* after = card;
        for (const std::string& part : parts)
            after = rw_insert_after(after, ".param " + part, lineCounter);
        rw_disable(card);
        // Goes on behind the new cards, which need no second look.
        card = after;
    }
}

// Sorts cards that are already out of the deck, links them in behind insertAfter and returns the
// first one placed, or null when there are none. The vector is a copy, so the caller's pointers
// remain and must be dropped afterwards: the cards are by then in the deck or freed.
card_record* param_order(std::vector<card_record*> cards, card_record* insertAfter, card_record* rangeFirst,
                         card_record* rangeEnd)
{
    // Runs parallel to cards, so one index serves both. A card without "=" is reported here,
    // before any card has been linked or freed.
    std::vector<RwAssignment> items;
    for (card_record* card : cards) {
        RwAssignment item;
        if (!rw_split_assignment(card->text, &item.name, &item.value))
            rw_fatal("ERROR: could not find '=' on parameter line '%s'!\n", card->text);
        items.push_back(item);
    }
    std::vector<size_t> order = rw_order(items);
    std::vector<std::string> names;
    for (size_t k : order)
        names.push_back(items[k].name);
    rw_brace_parameter_names(rangeFirst, rangeEnd, names);

    for (size_t k = 0; k < cards.size(); k++) {
        if (items[k].superseded) {
            // Handed over as a chain of one, so no neighbour goes with it.
            cards[k]->next = nullptr;
            inp_free_cards(cards[k], 0);
            cards[k] = nullptr;
        }
    }
    card_record* head = nullptr;
    card_record* tail = insertAfter;
    // Saved first because placing the first card overwrites insertAfter->next. With X behind
    // insertAfter and the order B, A, the chain becomes insertAfter, B, A, X.
    card_record* rest = insertAfter ? insertAfter->next : nullptr;
    for (size_t k : order) {
        card_record* card = cards[k];
        if (tail)
            tail->next = card;
        if (!head)
            head = card;
        tail = card;
    }
    if (tail)
        tail->next = rest;
    return head;
}

// Lifts the .param cards out in one walk, each to the innermost open subcircuit or to the top
// level. A body's cards are sorted and merged into its .subckt card at the .ends; the top-level
// ones go back right behind the title once the walk is done. The title must not be null.
void deck_param_order(card_record* title)
{
    struct Body {
        card_record* subckt;
        std::vector<card_record*> params;
    };
    std::vector<Body> bodies;
    std::vector<card_record*> topLevel;
    // Cards taken out of the deck belong here until they are placed again,
    // so that an abandoned deck frees them too.
    struct TakenCards {
        std::vector<Body>* bodies;
        std::vector<card_record*>* topLevel;
        // Runs on every way out, so a list has to be emptied once its cards are back in the deck.
        // Being declared after both lists, the guard is destroyed before them.
        ~TakenCards()
        {
            for (card_record* card : *topLevel)
                inp_free_cards(card, 0);
            for (Body& body : *bodies)
                for (card_record* card : body.params)
                    inp_free_cards(card, 0);
        }
    } taken { &bodies, &topLevel };
    card_record* previous = title;
    card_record* card = title->next;
    card_record* last = nullptr;
    while (card) {
        if (!rw_comment(card) && rw_keyword(card, ".param")) {
            // previous stays where it is after a removal, so several .param cards in a row are
            // unlinked correctly.
            previous->next = card->next;
            card->next = nullptr;
            (bodies.empty() ? topLevel : bodies.back().params).push_back(card);
            card = previous->next;
            continue;
        }
        if (!rw_comment(card) && rw_keyword(card, ".subckt")) {
            bodies.push_back(Body { card, {} });
        } else if (!rw_comment(card) && rw_keyword(card, ".ends") && !bodies.empty()) {
            if (!bodies.back().params.empty()) {
                // The range runs from the card behind .subckt up to, not including, the .ends, so
                // this body's names are braced in its own elements and in nested bodies.
                param_order(bodies.back().params, bodies.back().subckt, bodies.back().subckt->next, card);
                rw_absorb_params(bodies.back().subckt);
            }
            // Discards the list without freeing the cards, which param_order has already placed or
            // freed.
            bodies.pop_back();
        }
        previous = card;
        card = card->next;
    }
    // Looked for only after the removals, so it is a card that is still in the deck. It ends the
    // range for the top-level names, which stops just before it.
    for (card_record* c = title; c; c = c->next)
        last = c;
    // Bodies left open by a missing .ends keep their cards where they are.
    for (Body& body : bodies) {
        // Each card goes behind the one placed before it, which keeps their original order; they
        // are neither sorted nor merged.
        card_record* after = body.subckt;
        for (card_record* card : body.params) {
            card->next = after->next;
            after->next = card;
            after = card;
        }
        body.params.clear();
    }
    // The range starts behind the title and covers subcircuit bodies too, so top-level names get
    // braces there as well.
    if (!topLevel.empty())
        param_order(topLevel, title, title->next, last);
    // The cards belong to the deck again, so the guard must find nothing left to free.
    topLevel.clear();
}
