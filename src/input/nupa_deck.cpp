// The evaluation pass of the numeric parameters: .param lines define
// numbers, instance lines open a level with their actual values, brace
// lines get their values written into their placeholders, and the end of
// the pass asks whether a deck with errors is used.
#include "input/nupa_internal.h"

#include "circuit/util/dstring.h"
#include "circuit/util/errors.h"
#include "circuit/util/hash.h"
#include "circuit/util/memory.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

constexpr int kPlaceholderWidth = 17;  // "numparm__" and eight hex digits

// Writes the value text into the next placeholder at or after *position.
bool np_insert_number(NupaDictionary* dict, char* working, size_t* position, const std::string& value)
{
    // Works in place: 17 bytes replace 17, so the working text keeps its length and the later
    // placeholders keep their positions. On success *position moves behind the field; on failure
    // it stays and the error is reported.
    size_t length = std::strlen(working);
    char* found = *position <= length ? std::strstr(working + *position, "numparm__") : nullptr;
    long id = 0;
    bool good = false;
    if (found) {
        const char* digits = found + 9;
        good = true;
        for (int k = 0; k < 8; k++)
            if (!std::isxdigit(static_cast<unsigned char>(digits[k])))
                good = false;
        if (good) {
            // Copying the eight digits stops strtol from reading on into the text behind them;
            // "0000001f" gives 31. The id must lie between 1 and the number of placeholders handed
            // out.
            id = std::strtol(std::string(digits, 8).c_str(), nullptr, 16);
            good = id >= 1 && id <= nupaPlaceholders;
        }
    }
    if (!good) {
        const char* from = found ? found : working + (*position <= length ? *position : length);
        np_error(dict, "insertnumber: fails.\n  s+i = \"%s\" u=\"%s\" id=%ld", from, value.c_str(), id);
        return false;
    }
    char field[64];
    // "2.5" is padded with 14 blanks, so nothing of the placeholder is left behind the value.
    std::snprintf(field, sizeof field, "%-17s", value.c_str());
    std::memcpy(found, field, kPlaceholderWidth);
    *position = static_cast<size_t>(found - working) + kPlaceholderWidth;
    return true;
}

// Inserts the values of the brace expressions (and & forms) of the original
// line into the placeholders of the working text. True when all went in.
bool np_substitute(NupaDictionary* dict, const char* original, char* working)
{
    // Walks the original and the working text in step: the next expression found goes into the
    // next placeholder, and position remembers where that search starts. An evaluation that fails
    // clears ok but still fills its placeholder, which keeps the following values lined up.
    std::string s(original ? original : "");
    size_t position = 0;
    bool ok = true;
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '{') {
            size_t close = np_matching(s, i, '{', '}');
            if (close == std::string::npos) {
                np_error(dict, "Closing \"}\" not found.");
                return false;
            }
            std::string inner = s.substr(i + 1, close - i - 1);
            // Moves behind the closing brace, so a nested brace does not ask for a placeholder of
            // its own; np_replace_braces made one for the outer pair.
            i = close + 1;
            std::string trimmed = inner;
            while (!trimmed.empty() && np_blank(trimmed.back()))
                trimmed.pop_back();
            while (!trimmed.empty() && np_blank(trimmed.front()))
                trimmed.erase(0, 1);
            std::string value;
            if (np_upper(trimmed) == "LAST") {
                value = "last";
            } else if (evaluate(dict, &value, inner.c_str(), 0)) {
                // A true result from evaluate means failure.
                np_error(dict, "Cannot compute substitute");
                ok = false;
            }
            if (!np_insert_number(dict, working, &position, value))
                ok = false;
            continue;
        }
        // An & in the first column is left out, as in np_ampersand_forms, because it marks a
        // parameter line.
        if (c == '&' && i > 0) {
            char next = i + 1 < s.size() ? s[i + 1] : '\0';
            if (next == '&') {
                i += 2;
                continue;
            }
            std::string value;
            bool failed = false;
            if (next == '(') {
                size_t close = np_matching(s, i + 1, '(', ')');
                if (close == std::string::npos) {
                    np_error(dict, "Closing \")\" not found.");
                    return false;
                }
                failed = evaluate(dict, &value, s.substr(i + 2, close - i - 2).c_str(), 0);
                i = close + 1;
            } else if (np_name_start(next)) {
                size_t end = i + 1;
                while (end < s.size() && !np_blank(s[end]))
                    end++;
                failed = evaluate(dict, &value, s.substr(i + 1, end - i - 1).c_str(), 1);
                i = end;
            } else {
                i++;
                continue;
            }
            if (failed) {
                np_error(dict, "Cannot compute &(expression)");
                ok = false;
            }
            if (!np_insert_number(dict, working, &position, value))
                ok = false;
            continue;
        }
        i++;
    }
    return ok;
}

// The line of the definition of a subcircuit, or null after a report.
const char* np_find_subckt(NupaDictionary* dict, const std::string& name)
{
    // Names are stored in upper case, so the lookup needs the same. textPosition comes from
    // np_define_subckt and serves as an index into lineText, hence the range check. The returned
    // text stays owned by the dictionary.
    std::string upper = np_upper(name);
    NupaEntry* entry = np_lookup(dict, upper.c_str());
    if (!entry || entry->entryKind != 'U' || entry->textPosition < 0 || entry->textPosition >= dict->lineCapacity ||
        !dict->lineText[entry->textPosition]) {
        np_error(dict, "Cannot find called subcircuit");
        return nullptr;
    }
    return dict->lineText[entry->textPosition];
}

// Binds the actual values of an instance line to the formal parameters of
// its definition, at a new level named after the instance.
void np_subckt_call(NupaDictionary* dict, const char* definition, const char* instance, const std::string& instanceName)
{
    // Builds a list of assignments from the two lines and gives it to np_assignment. A definition
    // of amp ending in "params: r=1 c=2" gives "R=$;C=$;", and the instance "x1 a b amp {5} {c0}"
    // turns that into "R=5;C=c0;". Values are matched by position, so the order of the formals in
    // the definition matters.
    std::string def = np_upper(np_cut_comment(definition));
    std::string inst = np_cut_comment(instance);
    size_t key = def.find("SUBCKT");
    std::string name;
    if (key != std::string::npos) {
        size_t k = key + 6;
        while (k < def.size() && np_blank(def[k]))
            k++;
        size_t start = k;
        while (k < def.size() && !np_blank(def[k]))
            k++;
        name = def.substr(start, k - start);
    }
    if (name.empty()) {
        np_error(dict, " ! a subckt line!");
        return;
    }
    // The formal names, each as "NAME=$;".
    std::string list;
    int formals = 0;
    size_t params = def.find("PARAMS:");
    if (params != std::string::npos) {
        size_t k = params + 7;
        while (k < def.size()) {
            while (k < def.size() && np_blank(def[k]))
                k++;
            if (k >= def.size())
                break;
            size_t start = k;
            while (k < def.size() && def[k] != '=' && !np_blank(def[k]))
                k++;
            std::string formal = def.substr(start, k - start);
            while (k < def.size() && np_blank(def[k]))
                k++;
            if (k >= def.size() || def[k] != '=')
                continue;
            if (formal.empty() || !np_name_start(formal[0])) {
                np_error(dict, "identifier expected.");
                return;
            }
            list += formal + "=$;";
            formals++;
            // Skip the default value.
            k++;
            while (k < def.size() && np_blank(def[k]))
                k++;
            // The default is not used, but it has to be passed over whole: counting brackets lets
            // {a + b} contain blanks without ending the value early.
            int depth = 0;
            while (k < def.size() && (depth > 0 || !np_blank(def[k]))) {
                if (def[k] == '{' || def[k] == '(')
                    depth++;
                else if ((def[k] == '}' || def[k] == ')') && depth > 0)
                    depth--;
                k++;
            }
        }
    }
    // The actual values follow the subcircuit name on the instance line.
    size_t k = 0;
    // Skips the instance name, so that the search for the subcircuit name starts at the second
    // word.
    while (k < inst.size() && np_blank(inst[k]))
        k++;
    while (k < inst.size() && !np_blank(inst[k]))
        k++;
    bool found = false;
    while (k < inst.size()) {
        while (k < inst.size() && np_blank(inst[k]))
            k++;
        size_t start = k;
        while (k < inst.size() && !np_blank(inst[k]))
            k++;
        if (start < k && np_upper(inst.substr(start, k - start)) == name) {
            found = true;
            break;
        }
    }
    if (!found) {
        np_error(dict, "Cannot find called subcircuit");
        return;
    }
    int actuals = 0;
    while (k < inst.size()) {
        // Blanks and commas both separate values, while braces or &(...) keep an expression that
        // contains them in one piece.
        while (k < inst.size() && (np_blank(inst[k]) || inst[k] == ','))
            k++;
        if (k >= inst.size())
            break;
        std::string item;
        char c = inst[k];
        if (c == '&' && k + 1 < inst.size() && inst[k + 1] == '(') {
            size_t close = np_matching(inst, k + 1, '(', ')');
            if (close == std::string::npos)
                close = inst.size() - 1;
            item = inst.substr(k + 2, close - k - 2);
            k = close + 1;
        } else if (c == '{') {
            size_t close = np_matching(inst, k, '{', '}');
            if (close == std::string::npos)
                close = inst.size() - 1;
            item = inst.substr(k + 1, close - k - 1);
            k = close + 1;
        } else if (np_ident_char(c) || c == '.') {
            size_t start = k;
            while (k < inst.size() && !np_blank(inst[k]) && inst[k] != ',')
                k++;
            item = inst.substr(start, k - start);
        } else {
            np_error(dict, "Subckt call, symbol %c not understood", c);
            break;
        }
        // The first '$' left marks the next formal still without a value. A surplus value finds
        // none, so it is counted but not stored.
        size_t dollar = list.find('$');
        if (dollar != std::string::npos)
            list.replace(dollar, 1, item);
        actuals++;
    }
    // The level must be open before np_assignment runs, so that the formals land in its table and
    // go away with it at .ends. np_lookup still finds the names of outer levels from here. A wrong
    // count is reported, yet the list is assigned all the same.
    np_scope(dict, 'u', instanceName.c_str());
    if (formals != actuals)
        np_error(dict, " Mismatch: %d  formal but %d actual params.\n%s", formals, actuals, list.c_str());
    np_assignment(dict, list.c_str(), 'N');
}

} // namespace

// Parses name=value pairs separated by ';', after an optional '&' and an optional dot word such as
// .param. A pair is defined before the next is read, so "A=2;B=A*3" gives B the value 6. A syntax
// error ends the line at once with true; a formula that fails is reported and not defined, the
// pairs after it are still read, and the result is true at the end.
bool np_assignment(NupaDictionary* dict, const char* text, char mode)
{
    std::string s = np_cut_comment(text);
    size_t i = 0;
    while (i < s.size() && np_blank(s[i]))
        i++;
    if (i < s.size() && s[i] == '&')
        i++;
    if (i < s.size() && s[i] == '.') {
        while (i < s.size() && !np_blank(s[i]))
            i++;
    }
    bool error = false;
    for (;;) {
        while (i < s.size() && !np_name_start(s[i]))
            i++;
        if (i >= s.size())
            break;
        size_t start = i;
        while (i < s.size() && np_ident_char(s[i]))
            i++;
        std::string name = np_upper(s.substr(start, i - start));
        if (np_is_keyword(dict, name.c_str())) {
            np_error(dict, " Identifier expected");
            return true;
        }
        while (i < s.size() && np_blank(s[i]))
            i++;
        if (i >= s.size() || s[i] != '=') {
            np_error(dict, " = sign expected .");
            return true;
        }
        i++;
        while (i < s.size() && np_blank(s[i]))
            i++;
        if (i < s.size() && s[i] == '"') {
            size_t close = s.find('"', i + 1);
            // A string has no number: kind 'S' keeps the offset of its opening quote in s, where a
            // subcircuit entry keeps a line number. Without a closing quote the string takes the
            // rest of the line.
            np_define(dict, name.c_str(), mode, 'S', 0.0, static_cast<int>(i));
            i = close == std::string::npos ? s.size() : close + 1;
        } else {
            std::string expression;
            if (i < s.size() && s[i] == '{') {
                size_t close = np_matching(s, i, '{', '}');
                if (close == std::string::npos)
                    close = s.size();
                expression = s.substr(i + 1, close - i - 1);
                i = close < s.size() ? close + 1 : close;
            } else {
                size_t start = i;
                int depth = 0;
                // Ends the expression at a separator outside parentheses, so "max(a,b);c=1" yields
                // "max(a,b)" and the comma inside stays. A doubled - or / at depth zero ends it
                // too.
                while (i < s.size()) {
                    char c = s[i];
                    if (c == '(')
                        depth++;
                    else if (c == ')' && depth > 0)
                        depth--;
                    else if (depth == 0 && (c == ',' || c == ';' || c == ')' || c == '}'))
                        break;
                    if ((c == '-' || c == '/') && i + 1 < s.size() && s[i + 1] == c && depth == 0)
                        break;
                    i++;
                }
                expression = s.substr(start, i - start);
            }
            bool failed = false;
            double value = np_formula(dict, expression.c_str(), &failed);
            if (failed) {
                np_error(dict, " Formula() error.");
                std::fprintf(zn_error_stream(), "      %s\n", expression.c_str());
                error = true;
            } else {
                np_define(dict, name.c_str(), mode, 'R', value, 0);
            }
        }
        while (i < s.size() && np_blank(s[i]))
            i++;
        if (i >= s.size())
            break;
        if (s[i] != ';') {
            np_error(dict, " ; sign expected.");
            return true;
        }
        // A ';' at the end of the line is accepted, because the loop then finds no further name
        // and stops.
        i++;
    }
    return error;
}

// Acts on the kind that the copy pass stored for the line. Calls must follow deck order: an
// instance line opens a level and a later .ends line closes it. The result is 1 for a brace line
// whose placeholders were all filled and 0 otherwise; text is written to for brace lines only.
int nupa_eval_line(char* text, int lineNumber, int origLineNumber)
{
    NupaDictionary* dict = np_dict();
    dict->srcLine = lineNumber;
    dict->origLine = origLineNumber;
    char kind = nupa_line_kind(lineNumber);
    const char* original = lineNumber >= 0 && lineNumber < dict->lineCapacity ? dict->lineText[lineNumber] : nullptr;
    int result = 0;
    switch (kind) {
    // The original is evaluated, since in the working text a leading & has become a comment sign.
    case 'P': np_assignment(dict, original ? original : "", 'N'); break;
    case 'B': result = np_substitute(dict, original, text) ? 1 : 0; break;
    case 'X': {
        std::string working(text);
        // The upper-case name becomes the name of the level, so a parameter R of instance x1 is
        // later exported as X1.R.
        std::string instanceName = np_upper(np_first_word(working));
        if (!instanceName.empty())
            instanceName[0] = 'X';
        // np_cut_instance dropped what stands after a known subcircuit name, so the last word of
        // the working text is that name; the actual values come from the original.
        if (const char* definition = np_find_subckt(dict, np_last_word(working)))
            np_subckt_call(dict, definition, original ? original : "", instanceName);
        break;
    }
    case 'U': np_scope(dict, 'o'); break;
    default: break;
    }
    nupaEvaluations++;
    dict->srcLine = -1;
    return result;
}

// Ends the pass and tells whether to go on: true without errors or without a dictionary, otherwise
// the user's answer. The error count is not cleared here; it goes away when nupa_init replaces the
// dictionary.
bool nupa_done()
{
    NupaDictionary* dict = nupa_dictionary;
    bool goOn = true;
    if (dict && dict->errorCount > 0) {
        std::printf(" Copies=%d Evals=%d Placeholders=%ld Symbols=%d Errors=%d\n", nupaCopies, nupaEvaluations,
                    nupaPlaceholders, dict->globalTable->entryCount, dict->errorCount);
        std::printf("Numparam expansion errors: Run Spice anyway? y/n ?\n");
        // Sends the question out before the read below waits for the answer.
        std::fflush(stdout);
        goOn = false;
        // Only a person at a terminal is asked; anything else means no.
        if (isatty(fileno(stdin))) {
            char array[128];
            DynString answer;
            dstr_init(&answer, array, sizeof array);
            if (np_read_stdin_line(&answer))
                goOn = answer.buffer[0] == 'y' || answer.buffer[0] == 'Y';
            dstr_free(&answer);
        }
    }
    // The placeholder count stays until the next expansion: it bounds the
    // placeholders that the .meas param lines, evaluated after a run, still
    // fill.
    nupaCopies = 0;
    nupaEvaluations = 0;
    return goOn;
}
