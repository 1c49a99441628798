// The copy pass of the numeric parameters: every card gets a working copy
// in which each brace expression has become a 17-character placeholder,
// the line is classified and its original text kept by line number.
#include "input/nupa_internal.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <cstdio>
#include <cstring>
#include <string>

// Turns cards into working copies and holds the state that the copy and evaluation passes share. A
// card goes through np_working_text, which stores the original under its line number, rewrites &
// forms as braces, swaps braces for numbered placeholders and classifies the result. The
// evaluation pass reads the stored text and kind back by line number. Subcircuit names have to be
// entered through np_define_subckt before the instance lines are copied, because the cut of those
// lines looks them up.
NupaDictionary* nupa_dictionary = nullptr;
int nupaCopies = 0;
int nupaEvaluations = 0;
long nupaPlaceholders = 0;
bool nupaInControl = false;

NupaDictionary* np_dict()
{
    if (!nupa_dictionary)
        nupa_dictionary = np_init_dictionary();
    return nupa_dictionary;
}

namespace {

// Makes room in the per-line arrays for the line number.
void np_line_slot(NupaDictionary* dict, int lineNumber)
{
    if (lineNumber < dict->lineCapacity)
        return;
    int capacity = dict->lineCapacity ? dict->lineCapacity : 64;
    while (capacity <= lineNumber)
        capacity *= 2;
    dict->lineText = static_cast<char**>(mem_realloc(dict->lineText, static_cast<size_t>(capacity) * sizeof(char*)));
    dict->lineKind = static_cast<char*>(mem_realloc(dict->lineKind, static_cast<size_t>(capacity)));
    for (int i = dict->lineCapacity; i < capacity; i++) {
        dict->lineText[i] = nullptr;
        dict->lineKind[i] = '?';
    }
    dict->lineCapacity = capacity;
}

// "&(...)" becomes "{...}" and "&name" becomes "{name}"; an "&" in the
// first column stays.
void np_ampersand_forms(std::string* s)
{
    for (size_t i = 1; i < s->size(); i++) {
        if ((*s)[i] != '&')
            continue;
        if (i + 1 < s->size() && (*s)[i + 1] == '(') {
            size_t close = np_matching(*s, i + 1, '(', ')');
            if (close == std::string::npos)
                continue;
            std::string inner = s->substr(i + 2, close - i - 2);
            // i stays on the new brace, so the scan goes on inside the expression. The card "r1 1
            // 0 &(2*a)" becomes "r1 1 0 {2*a}", which np_replace_braces then treats like a written
            // brace.
            s->replace(i, close - i + 1, "{" + inner + "}");
        } else if (i + 1 < s->size() && np_name_start((*s)[i + 1])) {
            size_t end = i + 1;
            while (end < s->size() && (np_ident_char((*s)[end]) || (*s)[end] == '.'))
                end++;
            std::string name = s->substr(i + 1, end - i - 1);
            s->replace(i, end - i, "{" + name + "}");
        }
    }
}

// Each outermost brace expression becomes a placeholder with blanks
// around it. True when one was replaced.
bool np_replace_braces(std::string* s)
{
    bool replaced = false;
    size_t i = 0;
    while ((i = s->find('{', i)) != std::string::npos) {
        size_t close = np_matching(*s, i, '{', '}');
        if (close == std::string::npos)
            break;
        char placeholder[32];
        // Numbers start at 1 and run on from card to card, so the first is numparm__00000001.
        // np_insert_number rejects an id above this counter.
        std::snprintf(placeholder, sizeof placeholder, "numparm__%08lx", static_cast<unsigned long>(++nupaPlaceholders));
        std::string replacement;
        if (i > 0 && static_cast<unsigned char>((*s)[i - 1]) > ' ')
            replacement += ' ';
        replacement += ' ';
        replacement += placeholder;
        replacement += ' ';
        if (close + 1 < s->size() && static_cast<unsigned char>((*s)[close + 1]) >= ' ')
            replacement += ' ';
        s->replace(i, close - i + 1, replacement);
        i += replacement.size();
        replaced = true;
    }
    return replaced;
}

// Cuts an instance line right after the rightmost word that names a known
// subcircuit.
void np_cut_instance(NupaDictionary* dict, std::string* s)
{
    // Walks back from the end word by word, because the values to drop stand after the name. With
    // AMP known, "x1 a b amp numparm__00000001" is cut to "x1 a b amp". The first word is the
    // instance name and is not looked up; with no known name the line stays whole.
    size_t end = s->size();
    while (end > 0) {
        while (end > 0 && np_blank((*s)[end - 1]))
            end--;
        size_t start = end;
        while (start > 0 && !np_blank((*s)[start - 1]))
            start--;
        if (start == end)
            break;
        if (start > 0) {
            std::string word = np_upper(s->substr(start, end - start));
            NupaEntry* entry = np_lookup(dict, word.c_str());
            if (entry && entry->entryKind == 'U') {
                s->resize(end);
                return;
            }
        }
        end = start;
    }
}

// Returns the letter on which nupa_eval_line switches, and may change the text on the way.
// nupaInControl carries over from card to card, so cards must come in deck order: after .control,
// lines are 'C' and stay unevaluated until .endc.
char np_classify(NupaDictionary* dict, std::string* s, bool replaced)
{
    if (nupaInControl && !txt_prefix_nocase(".endc", s->c_str()))
        return 'C';
    char first = s->empty() ? '\0' : (*s)[0];
    switch (first) {
    case '.': {
        std::string word = np_first_word(*s);
        if (txt_prefix_nocase(".PARAM", word.c_str()))
            return 'P';
        if (txt_prefix_nocase(".SUBCKT", word.c_str())) {
            std::string upper = np_upper(*s);
            // The position found in the upper-case copy fits s, as changing case keeps the length.
            // The formals cut off here remain in the stored original, where np_subckt_call reads
            // them.
            size_t cut = upper.find("PARAMS:");
            if (cut != std::string::npos)
                s->resize(cut);
            return 'S';
        }
        if (txt_prefix_nocase(".CONTROL", word.c_str())) {
            nupaInControl = true;
            return 'C';
        }
        if (txt_prefix_nocase(".ENDC", word.c_str())) {
            nupaInControl = false;
            return 'E';
        }
        if (txt_prefix_nocase(".ENDS", word.c_str()))
            return 'U';
        return replaced ? 'B' : '.';
    }
    // The working copy turns into a comment, while kind 'P' has the stored original evaluated as a
    // parameter line.
    case '&': (*s)[0] = '*'; return 'P';
    case 'x':
    case 'X': np_cut_instance(dict, s); return 'X';
    case '+': return '+';
    case '*':
    case '$':
    case '#': return '*';
    default: return replaced ? 'B' : ' ';
    }
}

} // namespace

void nupa_init()
{
    np_free_dictionary(nupa_dictionary);
    nupa_dictionary = np_init_dictionary();
    nupaCopies = 0;
    nupaEvaluations = 0;
    nupaPlaceholders = 0;
    nupaInControl = false;
}

void nupa_reset()
{
    np_free_dictionary(nupa_dictionary);
    nupa_dictionary = nullptr;
    nupaCopies = 0;
    nupaEvaluations = 0;
    nupaPlaceholders = 0;
    nupaInControl = false;
}

char nupa_line_kind(int lineNumber)
{
    NupaDictionary* dict = nupa_dictionary;
    if (!dict || lineNumber < 0 || lineNumber >= dict->lineCapacity)
        return '?';
    return dict->lineKind[lineNumber];
}

// The text belongs to the dictionary: the pointer is good until the same line is copied again or
// the dictionary is freed.
const char* nupa_line_text(int lineNumber)
{
    NupaDictionary* dict = nupa_dictionary;
    if (!dict || lineNumber < 0 || lineNumber >= dict->lineCapacity)
        return nullptr;
    return dict->lineText[lineNumber];
}

void np_define_subckt(const char* text, int lineNumber, char kind)
{
    NupaDictionary* dict = np_dict();
    std::string s(text);
    size_t i = 0;
    while (i < s.size() && np_blank(s[i]))
        i++;
    while (i < s.size() && !np_blank(s[i]))
        i++;
    while (i < s.size() && np_blank(s[i]))
        i++;
    size_t start = i;
    while (i < s.size() && !np_blank(s[i]))
        i++;
    if (start == i) {
        np_error(dict, "Subcircuit or Model without name.");
        return;
    }
    std::string name = np_upper(s.substr(start, i - start));
    np_define(dict, name.c_str(), 'N', kind, 0.0, lineNumber);
}

namespace {

// The working text of a card, as nupa_copy makes it.
std::string np_working_text(const char* text, int lineNumber)
{
    NupaDictionary* dict = np_dict();
    std::string s(text ? text : "");
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.pop_back();
    dict->srcLine = lineNumber;
    if (lineNumber >= 0) {
        np_line_slot(dict, lineNumber);
        mem_release(dict->lineText[lineNumber]);
        // Stored before the rewriting below, since evaluation needs the expressions that the
        // placeholders replace.
        dict->lineText[lineNumber] = txt_clone(s.c_str());
        nupaCopies++;

        size_t first = 0;
        while (first < s.size() && np_blank(s[first]))
            first++;
        if (first < s.size() && (std::strchr("*.&+#$", s[first]) || ((s[first] == 'x' || s[first] == 'X') && !nupaInControl)))
            s.erase(0, first);
        np_ampersand_forms(&s);
        // Must follow the & rewriting, so that those forms get placeholders too, and precede
        // np_classify, which needs to know whether one was made.
        bool replaced = np_replace_braces(&s);
        char kind = np_classify(dict, &s, replaced);
        char old = dict->lineKind[lineNumber];
        if (old == 'P' || old == 'S' || old == 'X')
            std::fprintf(zn_error_stream(), " Numparam warning: overwriting P,S or X line (linenum == %d).\n", lineNumber);
        dict->lineKind[lineNumber] = kind;
    }
    dict->srcLine = -1;
    return s;
}

} // namespace

char* nupa_copy(const char* text, int lineNumber)
{
    std::string s = np_working_text(text, lineNumber);
    char* copy = static_cast<char*>(mem_alloc(s.size() + 1));
    std::memcpy(copy, s.c_str(), s.size() + 1);
    return copy;
}

// The old text may be released here, so it must come from the allocator that mem_release serves. A
// null card becomes an empty string.
void nupa_copy_card(char** text, int lineNumber)
{
    std::string s = np_working_text(*text, lineNumber);
    // Most cards come out as they went in: their text stays.
    if (*text && s == *text)
        return;
    mem_release(*text);
    *text = static_cast<char*>(mem_alloc(s.size() + 1));
    std::memcpy(*text, s.c_str(), s.size() + 1);
}
