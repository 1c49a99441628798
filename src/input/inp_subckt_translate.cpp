// Renaming one copy of a subcircuit body for an instance: element, node,
// model and voltage-source names.
#include "input/inp_subckt.h"

#include "input/deck.h"
#include "input/inp_rewrite_util.h"
#include "input/inp_poly.h"
#include "input/nupa.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Rewrites the text of the cards in one copied body so that its names become private to one
// instance. subckt_translate pairs the formal nodes with the actual ones first, then passes the
// cards one by one through SubcktTranslation::card, and an error ends the run. card() and its
// helpers read the text left to right through one shared cursor, pos_: name, nodes, controlling
// names, and last rest(), which takes whatever is still unread, so the order of these calls
// decides what each one sees. Node counts and node names also depend on subcktState, whose
// definitions, global models and global nodes must be filled in beforehand.
bool tr_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The cast matters: std::tolower is undefined for a negative value, which a plain char above 127
// may be.
char tr_lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The node count of a card; -1 after an error (reported).
int tr_node_count(const char* text)
{
    FILE* err = zn_error_stream();
    char letter = tr_lower(text[0]);
    std::vector<std::string> words = rw_words(text);
    switch (letter) {
    case '\0':
    case ' ':
    case '\t':
    case '$':
    case '*':
    case '.':
    // A k card has no nodes: its words are the names of two coupled elements, which card() reads
    // as controls.
    case 'k': return 0;
    case 'b':
    case 'c':
    case 'd':
    case 'e':
    case 'f':
    case 'g':
    case 'h':
    case 'i':
    case 'l':
    case 'r':
    case 'v':
    case 'w': return 2;
    case 'j':
    case 'u':
    case 'z': return 3;
    case 'o':
    case 's':
    case 't':
    case 'y': return 4;
    case 'x': {
        // The last word of an instance line is taken as the subcircuit name, so nothing may follow
        // it here. The lookup goes from the innermost level outwards.
        SubcktDefinition* d = words.empty() ? nullptr : subckt_find_definition(words.back());
        if (!d) {
            std::fprintf(err, "Error: no such subcircuit: %s\n", text);
            return -1;
        }
        return d->nodeCount;
    }
    case 'm':
    case 'p': {
        // These cards have a varying number of nodes, so the words are scanned up to the first one
        // that names a known model. That makes local model names depend on subckt_copy_body having
        // renamed and registered them before the count.
        size_t limit = letter == 'm' ? 7 : 18;
        size_t scanned = 0;
        for (size_t k = 1; k < words.size() && scanned < limit; k++) {
            scanned++;
            if (subckt_global_model(words[k]))
                break;
        }
        // The last word scanned is the model and is left out: in "m1 d g s b nch l=1u" the scan
        // stops at nch with scanned 5, giving 4 nodes. The limits therefore cap the count at 6 for
        // m and 17 for p.
        int count = static_cast<int>(scanned) - 1;
        if (count < 4) {
            std::fprintf(err, "Error: too few nodes for MOS or CPL: %s\n", text);
            return -1;
        }
        return count;
    }
    case 'q': {
        if (subcktState.settings.nobjthack)
            return 5;
        // Words after the element name, with the size checked first because size_t would wrap on
        // an empty line.
        size_t after = words.size() > 0 ? words.size() - 1 : 0;
        if (after < 2) {
            std::fprintf(err, "Error: too few nodes for BJT: %s\n", text);
            return -1;
        }
        if (after == 2)
            return 3;
        // The model's place tells whether there is a fourth node: "q1 c b e npn" has the model in
        // words[4], giving 3, while "q1 c b e s npn" has a node there, giving 4.
        return words.size() > 4 && subckt_global_model(words[4]) ? 3 : 4;
    }
    default: break;
    }
    // An unknown letter is only a warning: the card is still translated, with two nodes assumed.
    std::fprintf(err, "Warning: unknown device type: %c\n", letter);
    return 2;
}

// One body copy being translated for one instance.
class SubcktTranslation {
public:
    SubcktTranslation(const std::string& subckt, const std::string& instance) : subckt_(subckt), instance_(instance) {}

    // Pairs formals and actuals by position and must succeed before any card is translated. With
    // formals "a b" and actual text "n1 n2 amp", amp is dropped, a maps to n1 and b to n2. The two
    // counts must be equal.
    bool map_nodes(const char* formals, const char* actualText)
    {
        std::vector<std::string> formal = rw_words(formals);
        std::vector<std::string> actual = rw_words(actualText);
        if (!actual.empty())
            actual.pop_back();  // the subcircuit name
        // The messages print an x of their own, so the first letter of the instance name is cut:
        // "x1" gives "1" and is shown as x1.
        std::string bare = instance_.size() > 1 ? instance_.substr(1) : std::string();
        if (actual.size() < formal.size()) {
            std::fprintf(zn_error_stream(), "Too few parameters for subcircuit type \"%s\" (instance: x%s)\n",
                         subckt_.c_str(), bare.c_str());
            return false;
        }
        if (actual.size() > formal.size()) {
            std::fprintf(zn_error_stream(), "Too many parameters for subcircuit type \"%s\" (instance: x%s)\n",
                         subckt_.c_str(), bare.c_str());
            return false;
        }
        for (size_t k = 0; k < formal.size(); k++)
            map_.emplace_back(formal[k], actual[k]);
        return true;
    }

    // A node of the body as it is named in the instance.
    std::string node(const std::string& word) const
    {
        // The order of the tests sets the precedence: ground words first, then global nodes, then
        // formals. A formal that has the name of a global node therefore stays global and its
        // actual node is not used.
        if (word == "null" || word == "0")
            return word;
        for (const std::string& global : subcktState.globalNodes)
            if (word == global)
                return word;
        for (const auto& pair : map_)
            if (pair.first == word)
                return pair.second;
        return instance_ + "." + word;
    }

    // True for the words that node() does not prefix with the instance name. Both must test the
    // same sets, or code_model would treat a known node as a private name.
    bool mapped(const std::string& word) const
    {
        if (word == "null" || word == "0")
            return true;
        for (const std::string& global : subcktState.globalNodes)
            if (word == global)
                return true;
        for (const auto& pair : map_)
            if (pair.first == word)
                return true;
        return false;
    }

    // The type letter is repeated in front because the first character of a card decides its
    // device type, and the instance name begins with another letter.
    std::string element(const std::string& name) const
    {
        return std::string(1, name.empty() ? '?' : name[0]) + "." + instance_ + "." + name;
    }

    // The translated text, or false after a reported error.
    bool card(const std::string& text, std::string* out)
    {
        text_ = text;
        pos_ = 0;
        out->clear();
        char letter = tr_lower(text.empty() ? '\0' : text[0]);
        // Must come before the test for '.', which passes the other dot cards through unchanged.
        if (txt_prefix_nocase(".ic", text.c_str()) || txt_prefix_nocase(".nodeset", text.c_str()))
            return initial_conditions(out);
        // Model cards pass through here as they are; subckt_copy_body gives them their instance
        // names. The comment cards that stand for binned families also keep their text.
        if (letter == '*' || letter == '$' || letter == '.' || letter == '\0' || tr_blank(letter)) {
            *out = text;
            return true;
        }
        std::string name = word();
        if (letter == 'a')
            return code_model(name, out);
        if (letter == 'e' || letter == 'f' || letter == 'g' || letter == 'h')
            return controlled_source(letter, name, out);
        // No letter is put in front: the instance name already begins with x, so "x1.x2" is still
        // read as an instance line by the next expansion pass.
        if (letter == 'x') {
            *out = instance_ + "." + name + " ";
        } else {
            *out = element(name) + " ";
        }
        // Counted on the untranslated text, since the letter and the model position are looked up
        // there. A negative count has already been reported.
        int count = tr_node_count(text.c_str());
        if (count < 0)
            return false;
        for (int k = 0; k < count; k++) {
            std::string n = word();
            if (n.empty()) {
                std::fprintf(zn_error_stream(), "Error: too few nodes: %s\n", text.c_str());
                return false;
            }
            *out += node(n) + " ";
        }
        // Names of other elements that follow the nodes: two for k, one for w. In x1, "k1 l1 l2
        // 0.9" becomes "k.x1.k1 l.x1.l1 l.x1.l2 0.9".
        int controls = letter == 'k' ? 2 : (letter == 'w' ? 1 : 0);
        for (int k = 0; k < controls; k++) {
            std::string control = word();
            if (control.empty()) {
                std::fprintf(zn_error_stream(), "Error: too few devs: %s\n", text.c_str());
                return false;
            }
            *out += (tr_lower(control[0]) == 'x' ? instance_ + "." + control : element(control)) + " ";
        }
        *out += rest();
        trim(out);
        return true;
    }

private:
    // The next blank-separated word, leaving pos_ just behind it. At the end of the text it gives
    // an empty string, which the callers take as a missing word.
    std::string word()
    {
        while (pos_ < text_.size() && tr_blank(text_[pos_]))
            pos_++;
        size_t start = pos_;
        while (pos_ < text_.size() && !tr_blank(text_[pos_]))
            pos_++;
        return text_.substr(start, pos_ - start);
    }

    static void trim(std::string* out)
    {
        while (!out->empty() && tr_blank(out->back()))
            out->pop_back();
    }

    bool initial_conditions(std::string* out)
    {
        std::string s = text_;
        size_t i = 0;
        while ((i = s.find('(', i)) != std::string::npos) {
            size_t close = s.find(')', i);
            if (close == std::string::npos) {
                std::fprintf(zn_error_stream(), "Error: missing closing ')' for .ic|.nodeset statement %s\n",
                             text_.c_str());
                return false;
            }
            std::string renamed = node(s.substr(i + 1, close - i - 1));
            s = s.substr(0, i + 1) + renamed + s.substr(close);
            // Steps over the new name and both parentheses, so that renamed text is not renamed
            // again. In ".ic v(n3)=1" the '(' is at 5 and n3 becomes x1.n3, so the search goes on
            // at 5 + 5 + 2 = 12, the '='.
            i += renamed.size() + 2;
        }
        *out = s;
        return true;
    }

    bool code_model(const std::string& name, std::string* out)
    {
        *out = "a." + instance_ + "." + name + " ";
        std::vector<std::string> tokens;
        const char* cursor = text_.c_str() + pos_;
        // Each token is owned by this loop and released once copied; null ends the line.
        while (char* token = MIFreadToken(&cursor)) {
            tokens.emplace_back(token);
            mem_release(token);
        }
        // Stops before the last token, the model name, which is appended unchanged after the loop
        // because it is no node.
        for (size_t k = 0; k + 1 < tokens.size(); k++) {
            const std::string& t = tokens[k];
            // The token after % is a port type, not a node, so it is copied as it stands. The
            // bound k + 2 keeps this step from taking the model name.
            if (t == "%") {
                *out += "%";
                if (k + 2 < tokens.size())
                    *out += tokens[++k];
                *out += " ";
            } else if (t == "[" || t == "]" || t == "~") {
                *out += t + " ";
            } else if (mapped(t)) {
                *out += node(t) + " ";
            } else if (tr_lower(t[0]) == 'v') {
                *out += "v." + instance_ + "." + t + " ";
            } else {
                *out += instance_ + "." + t + " ";
            }
        }
        if (!tokens.empty())
            *out += tokens.back();
        trim(out);
        return true;
    }

    bool controlled_source(char letter, const std::string& name, std::string* out)
    {
        FILE* err = zn_error_stream();
        *out = element(name) + " ";
        for (int k = 0; k < 2; k++) {
            std::string n = word();
            if (n.empty()) {
                std::fprintf(err, "Error: too few nodes: %s\n", text_.c_str());
                return false;
            }
            *out += node(n) + " ";
        }
        int dimension = 1;
        // Looking for the POLY keyword moves the cursor over blanks; without the keyword it goes
        // back here.
        size_t mark = pos_;
        while (pos_ < text_.size() && tr_blank(text_[pos_]))
            pos_++;
        if (text_.compare(pos_, 4, "poly") == 0 || text_.compare(pos_, 4, "POLY") == 0) {
            pos_ += 4;
            while (pos_ < text_.size() && tr_blank(text_[pos_]))
                pos_++;
            if (pos_ >= text_.size() || text_[pos_] != '(') {
                std::fprintf(err, "Error: no left paren after POLY %s\n", text_.c_str());
                return false;
            }
            pos_++;
            size_t close = text_.find(')', pos_);
            if (close == std::string::npos) {
                std::fprintf(err, "Error: no right paren after POLY %s\n", text_.c_str());
                return false;
            }
            // The dimension sets how many controlling names are read below. Text that is no number
            // gives 0, so none are read and the remainder goes to rest().
            dimension = std::atoi(text_.substr(pos_, close - pos_).c_str());
            pos_ = close + 1;
            char poly[32];
            std::snprintf(poly, sizeof poly, "POLY( %d ) ", dimension);
            *out += poly;
        } else {
            pos_ = mark;
        }
        bool nodePairs = letter == 'e' || letter == 'g';
        // e and g are controlled by node pairs, f and h by the currents of named sources. POLY(2)
        // thus reads 4 nodes for e but 2 source names for f; without POLY it is 2 nodes or 1
        // source.
        int controls = nodePairs ? 2 * dimension : dimension;
        for (int k = 0; k < controls; k++) {
            std::string control = control_word();
            if (control.empty()) {
                std::fprintf(err, "Error: too few devs: %s\n", text_.c_str());
                return false;
            }
            *out += (nodePairs ? node(control) : element(control)) + " ";
        }
        *out += rest();
        trim(out);
        return true;
    }

    // A controlling node or source, which may stand in parentheses and be
    // separated by commas.
    std::string control_word()
    {
        auto separator = [](char c) { return tr_blank(c) || c == '(' || c == ')' || c == ','; };
        while (pos_ < text_.size() && separator(text_[pos_]))
            pos_++;
        size_t start = pos_;
        while (pos_ < text_.size() && !separator(text_[pos_]))
            pos_++;
        std::string w = text_.substr(start, pos_ - start);
        // Closing marks are consumed with the word, or the ')' of "(a,b) 2.0" would be left at the
        // head of rest(). A following '(' is left alone, as it may open the next pair or a value.
        while (pos_ < text_.size() && (text_[pos_] == ')' || text_[pos_] == ','))
            pos_++;
        return w;
    }

    // The rest of the card with its v(...) and i(...) references renamed.
    std::string rest()
    {
        while (pos_ < text_.size() && tr_blank(text_[pos_]))
            pos_++;
        std::string s = text_.substr(pos_);
        std::string out;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            char lower = tr_lower(c);
            // A letter before v or i means the end of a longer function name, which must not be
            // taken for a reference. With formal a mapped to n5 in x1, "v(a,n3)*2+i(v1)" becomes
            // "v(n5,x1.n3)*2+i(v.x1.v1)".
            if ((lower == 'v' || lower == 'i') && (i == 0 || !std::isalpha(static_cast<unsigned char>(s[i - 1])))) {
                size_t j = i + 1;
                while (j < s.size() && tr_blank(s[j]))
                    j++;
                if (j < s.size() && s[j] == '(') {
                    size_t close = s.find(')', j);
                    if (close != std::string::npos) {
                        std::string inner = s.substr(j + 1, close - j - 1);
                        out += c;
                        out += '(';
                        out += lower == 'v' ? voltage(inner) : current(inner);
                        out += ')';
                        // Continues behind the ')' in the source text; the renamed part exists
                        // only in out and is not scanned again. Without a ')' the text is copied
                        // character by character.
                        i = close + 1;
                        continue;
                    }
                }
            }
            out += c;
            i++;
        }
        return out;
    }

    // Handles both v(n) and the difference v(n1,n2). Blanks are trimmed first because node()
    // compares whole words exactly.
    std::string voltage(const std::string& inner) const
    {
        size_t comma = inner.find(',');
        auto one = [this](std::string n) {
            size_t a = 0;
            while (a < n.size() && tr_blank(n[a]))
                a++;
            size_t b = n.size();
            while (b > a && tr_blank(n[b - 1]))
                b--;
            return node(n.substr(a, b - a));
        };
        if (comma == std::string::npos)
            return one(inner);
        return one(inner.substr(0, comma)) + "," + one(inner.substr(comma + 1));
    }

    std::string current(const std::string& inner) const
    {
        std::string name = inner;
        while (!name.empty() && tr_blank(name.front()))
            name.erase(0, 1);
        while (!name.empty() && tr_blank(name.back()))
            name.pop_back();
        if (name.empty())
            return name;
        char c = name[0];
        // For these letters the result must match what element() makes of the source's own card,
        // or the reference would name no element. Other names get only the instance prefix.
        if (c == 'b' || c == 'e' || c == 'h' || c == 'v' || c == 'B' || c == 'V')
            return std::string(1, c) + "." + instance_ + "." + name;
        return instance_ + "." + name;
    }

    std::string subckt_;
    std::string instance_;
    // Formal and actual nodes in formal order; node() takes the first match, so the earlier of two
    // equal formals wins.
    std::vector<std::pair<std::string, std::string>> map_;
    std::string text_;
    size_t pos_ = 0;
};

} // namespace

int subckt_node_count(const card_record* card)
{
    int count = tr_node_count(card->text);
    // Folds the error value into 0, so a caller cannot tell a failed count from a card without
    // nodes.
    return count < 0 ? 0 : count;
}

// Works in place on the copied list. On a failure the cards before the failing one are already
// renamed and are not restored, so the copy is then of no further use as a body.
int subckt_translate(const char* subcktName, card_record* body, const char* formals, const char* actualText,
                     const char* instanceName)
{
    SubcktTranslation translation(subcktName, instanceName);
    if (!translation.map_nodes(formals, actualText))
        return 0;
    for (card_record* card = body; card; card = card->next) {
        std::string out;
        if (!translation.card(card->text, &out))
            return 0;
        // Only the text is replaced, never the card record: familyCards in inp_subckt_models.cpp
        // refers to copied cards by address. The old text is released only once its translation
        // has succeeded.
        mem_release(card->text);
        card->text = txt_clone(out.c_str());
    }
    return 1;
}
