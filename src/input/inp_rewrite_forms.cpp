// Structural forms: .macro definitions, parenthesised node lists,
// function-like .param cards, the ground alias "gnd", gate-type E sources
// and the control block added for batch runs.
#include "input/inp_rewrite.h"
#include "input/inp_rewrite_util.h"

#include "frontend/vars/variables.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Passes over the linked deck that bring special card forms into those the later passes read. Each
// pass walks the list from its first card and either stores an edited copy of a card's text or
// disables cards and inserts new ones, numbered through the shared lineCounter. The helpers cut a
// text by words, where only space and tab separate. deck_macro_forms has to run before the
// functions are expanded, since it produces .func cards.
bool rw_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string rw_trim(const std::string& s)
{
    size_t start = 0;
    while (start < s.size() && rw_blank(s[start]))
        start++;
    size_t end = s.size();
    while (end > start && rw_blank(s[end - 1]))
        end--;
    return s.substr(start, end - start);
}

// Skips n words (and the blanks before them) from the start of the text.
size_t rw_skip_words(const std::string& s, int n)
{
    // With fewer than n words the result is the text's length, otherwise the position just after
    // the nth word.
    size_t i = 0;
    for (int k = 0; k < n; k++) {
        while (i < s.size() && rw_blank(s[i]))
            i++;
        while (i < s.size() && !rw_blank(s[i]))
            i++;
    }
    return i;
}

// When the word after the first `words` words begins with "(", that
// parenthesis and the first ")" after it become blanks.
bool rw_unparen_nodes(std::string* s, int words)
{
    size_t i = rw_skip_words(*s, words);
    while (i < s->size() && rw_blank((*s)[i]))
        i++;
    if (i >= s->size() || (*s)[i] != '(')
        return false;
    (*s)[i] = ' ';
    size_t close = s->find(')', i);
    if (close != std::string::npos)
        (*s)[close] = ' ';
    // True even when no ")" follows, because the "(" is already blanked and the text has changed.
    return true;
}

std::vector<std::string> rw_pair_values(const std::string& pair)
{
    // "0, 1" gives "0" and "1". An empty text gives one empty part, so the caller's count check
    // notices a missing pair.
    std::vector<std::string> values;
    size_t start = 0;
    for (;;) {
        size_t comma = pair.find(',', start);
        values.push_back(rw_trim(pair.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return values;
}

// Translates one gate-type E source into a multi_input_pwl device and its
// model card.
void rw_gate_source(card_record* card, const char* gate, size_t gatePosition, int* lineCounter)
{
    // As an example, "e1 out 0 and(2) a 0 b 0 0,1 1,5" is cut into the name "e1", outputs "out 0",
    // inputs "a 0 b 0" and the pairs "0,1" and "1,5".
    std::string s = card->text;
    size_t nameEnd = rw_skip_words(s, 1);
    std::string name = rw_trim(s.substr(0, nameEnd));
    std::string outputs = rw_trim(s.substr(nameEnd, gatePosition > nameEnd ? gatePosition - nameEnd : 0));
    size_t close = s.find(')', gatePosition);
    if (close == std::string::npos)
        rw_fatal("ERROR: mal formed line: %s\n", card->text);
    // Needs the ")" found above: npos + 1 would wrap to 0 and cut from the start of the text.
    size_t after = close + 1;
    size_t comma = s.find(',', after);
    std::string inputs;
    std::string first;
    std::string second;
    if (comma == std::string::npos) {
        inputs = rw_trim(s.substr(after));
    } else {
        // The first comma lies inside the first pair, so the scan goes back over blanks and one
        // word to the pair's start; what comes before are the inputs.
        size_t wordStart = comma;
        while (wordStart > after && rw_blank(s[wordStart - 1]))
            wordStart--;
        while (wordStart > after && !rw_blank(s[wordStart - 1]))
            wordStart--;
        inputs = rw_trim(s.substr(after, wordStart - after));
        size_t v = comma + 1;
        while (v < s.size() && rw_blank(s[v]))
            v++;
        size_t end = v;
        // A braced value runs to its "}", so blanks inside the expression do not end the pair.
        if (end < s.size() && s[end] == '{') {
            size_t brace = s.find('}', end);
            end = brace == std::string::npos ? s.size() : brace + 1;
        } else {
            while (end < s.size() && !rw_blank(s[end]))
                end++;
        }
        first = s.substr(wordStart, end - wordStart);
        second = rw_trim(s.substr(end));
    }
    std::vector<std::string> x1y1 = rw_pair_values(first);
    std::vector<std::string> x2y2 = rw_pair_values(second);
    // A wrong count only prints a message. The resizing below makes indexes 0 and 1 valid and
    // drops surplus values.
    if (x1y1.size() != 2 || x2y2.size() != 2)
        std::fputs("ERROR: only expecting 2 pair values for multi-input vcvs!\n", stderr);
    // A missing value stays empty in the model card.
    x1y1.resize(2);
    x2y2.resize(2);

    std::string instance = name + " %vd[ " + inputs + " ] %vd( " + outputs + " ) " + name;
    // Only the device name changes, "e1" to "a1"; the model name at the end stays "e1" and so
    // matches the .model card.
    instance[0] = 'a';
    // The pairs are regrouped by coordinate: "0,1" and "1,5" give x = [0 1] and y = [1 5].
    std::string model = ".model " + name + " multi_input_pwl ( x = [" + x1y1[0] + " " + x2y2[0] + "] y = [" +
                        x1y1[1] + " " + x2y2[1] + "] model = \"" + gate + "\" )";
    // deck_gate_vcvs relies on exactly two cards being added here, directly after the source.
    card_record* added = rw_insert_after(card, instance, lineCounter);
    rw_insert_after(added, model, lineCounter);
    rw_disable(card);
}

} // namespace

void deck_macro_forms(card_record* first)
{
    for (card_record* card = first; card; card = card->next) {
        if (rw_comment(card))
            continue;
        std::string s = card->text;
        bool changed = false;
        if (rw_keyword(card, ".macro")) {
            s = ".subckt" + s.substr(6);
            changed = true;
        } else if (rw_keyword(card, ".eom")) {
            s = ".ends" + s.substr(4);
            changed = true;
        }
        // Tests the rewritten text, so a former .macro card loses its node parentheses in the same
        // pass. The words skipped are ".subckt" and its name, or just the call's own name.
        if ((rw_keyword(s.c_str(), ".subckt") && rw_unparen_nodes(&s, 2)) ||
            ((s[0] == 'x' || s[0] == 'X') && rw_unparen_nodes(&s, 1))) {
            s = text_squeeze_blanks(s);
            changed = true;
        }
        if (rw_keyword(s.c_str(), ".param")) {
            size_t i = 6;
            while (i < s.size() && rw_blank(s[i]))
                i++;
            // Only the text before the first blank or "=" decides: ".param f(x)=x*2" becomes
            // ".func f(x) x*2", while ".param a=max(1,2)" stays.
            size_t end = i;
            while (end < s.size() && s[end] != '=' && !rw_blank(s[end]))
                end++;
            if (s.substr(i, end - i).find('(') != std::string::npos) {
                size_t equals = s.find('=');
                if (equals != std::string::npos)
                    s[equals] = ' ';
                s = ".func" + s.substr(6);
                changed = true;
            }
        }
        if (changed)
            rw_set_text(card, s);
    }
}

void deck_ground_alias(card_record* first)
{
    for (card_record* card = first; card; card = card->next) {
        if (rw_comment(card) || !std::strstr(card->text, "gnd"))
            continue;
        std::string s = card->text;
        // " 0 " is as long as "gnd", so the search position stays valid; the squeeze afterwards
        // takes out the extra blanks.
        for (size_t at = s.find("gnd"); at != std::string::npos; at = s.find("gnd", at + 1)) {
            if (at == 0 || at + 3 >= s.size())
                continue;
            // Delimiters are required on both sides, so a node named "agnd" is left alone.
            char before = s[at - 1];
            char after = s[at + 3];
            if ((before == ' ' || before == '(' || before == ',') && (after == ' ' || after == ')' || after == ','))
                s.replace(at, 3, " 0 ");
        }
        rw_set_text(card, text_squeeze_blanks(s));
    }
}

void deck_gate_vcvs(card_record* first, int* lineCounter)
{
    // The order matters: "and(" is also found inside "nand(" and "or(" inside "nor(", so the
    // longer names are tried first.
    static const char* const gates[] = { "nand", "and", "nor", "or" };
    RwControlSection control;
    for (card_record* card = first; card; card = card->next) {
        if (!card->text || control.inside(card))
            continue;
        if (card->text[0] != 'e' && card->text[0] != 'E')
            continue;
        for (const char* gate : gates) {
            std::string call = std::string(gate) + "(";
            const char* found = std::strstr(card->text, call.c_str());
            if (!found)
                continue;
            rw_gate_source(card, gate, static_cast<size_t>(found - card->text), lineCounter);
            // Moves on to the inserted model card; the loop's own step then passes it, so neither
            // new card is examined.
            card = card->next->next;
            break;
        }
    }
}

void deck_batch_control(card_record* first, int* lineCounter)
{
    if (!first || !cp_getvar("addcontrol", CP_BOOL, nullptr))
        return;
    char rawfile[512];
    bool haveRawfile = cp_getvar("rawfile", CP_TEXT, rawfile, sizeof rawfile);
    std::string op;
    bool haveOp = false;
    bool haveEnd = false;
    bool haveRun = false;
    RwControlSection control;
    card_record* previous = nullptr;
    for (card_record* card = first; card; previous = card, card = card->next) {
        if (rw_comment(card))
            continue;
        bool isEndc = rw_keyword(card, ".endc");
        bool inControl = control.inside(card);
        // The blank in the keyword keeps .option cards from matching.
        if (rw_keyword(card, ".op ")) {
            rw_disable(card);
            // Leaves out the first column, which holds the "*" once the card is disabled.
            op = card->text + 1;
            haveOp = true;
            continue;
        }
        if (rw_keyword(card, ".end"))
            haveEnd = true;
        if (inControl && rw_keyword(card, "run"))
            haveRun = true;
        if (isEndc && previous) {
            // Inserting after the previous card places the commands just before .endc.
            card_record* before = previous;
            // haveRun carries over from one control section to the next, so at most one "run" is
            // added, while each .endc gets its own "write".
            if (!haveRun) {
                before = rw_insert_after(before, "run", lineCounter);
                haveRun = true;
            }
            if (haveRawfile)
                before = rw_insert_after(before, std::string("write ") + rawfile, lineCounter);
            previous = before;
        }
    }
    if (haveRun || !haveEnd)
        return;
    // Each card goes in after the last one added, which gives .control, run, the saved op, write
    // and .endc in that order, right behind the first card.
    card_record* after = rw_insert_after(first, ".control", lineCounter);
    after = rw_insert_after(after, "run", lineCounter);
    if (haveOp)
        after = rw_insert_after(after, op, lineCounter);
    if (haveRawfile)
        after = rw_insert_after(after, std::string("write ") + rawfile, lineCounter);
    rw_insert_after(after, ".endc", lineCounter);
}
