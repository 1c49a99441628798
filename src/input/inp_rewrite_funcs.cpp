// User functions: every .func definition is taken out of the deck, and
// every call of a defined function is replaced by the function's body in
// parentheses with the arguments put in place of the parameters. A .func
// inside a subcircuit applies only to that subcircuit's body.
#include "input/inp_rewrite.h"
#include "input/inp_rewrite_util.h"

#include "circuit/util/text.h"

#include <string>
#include <vector>

namespace {

// One .func definition as RwFunctionTable::define reads it. Parameter names are never empty there
// and the body holds no blanks; expand_bodies later overwrites the body with one in which calls
// are already replaced.
struct RwFunction {
    std::string name;
    std::vector<std::string> parameters;
    std::string body;
};

bool rw_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string rw_without_blanks(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (!rw_blank(c))
            out += c;
    return out;
}

// Calls nested in their own arguments multiply a text at each level, so a
// short line can ask for more than memory holds: an expansion longer than
// this abandons the deck.
constexpr size_t RW_EXPANSION_LIMIT = size_t(1) << 20;

void rw_check_expansion(size_t length, const std::string& text)
{
    // A length of exactly 1048576 still passes. Callers ask before they build the longer text, and
    // the message shows at most 200 characters of the line.
    if (length > RW_EXPANSION_LIMIT)
        rw_fatal("ERROR: function call expansion longer than %zu characters in str: %.200s\n", RW_EXPANSION_LIMIT,
                 text.c_str());
}

// The characters that may stand around a parameter in a body.
bool rw_parameter_boundary(char c)
{
    // '\0' is what substitute passes when nothing stands before or after the name, so a parameter
    // at either end of the body still counts.
    return c == '\0' || rw_blank(c) || c == ',' || c == '=' || rw_operator_char(c);
}

// The table works as a stack of scopes: functions of an open subcircuit lie above those around it,
// and drop_to takes them off again. A pointer from find points into functions_, so it must not be
// kept across define or drop_to.
class RwFunctionTable {
public:
    const RwFunction* find(const std::string& name) const
    {
        // The search runs from the oldest definition up, so the first one with a given name is the
        // one found.
        for (const RwFunction& f : functions_)
            if (f.name == name)
                return &f;
        return nullptr;
    }
    size_t size() const { return functions_.size(); }
    // The count must be a size the table had earlier; a larger one would append empty functions.
    void drop_to(size_t count) { functions_.resize(count); }

    // Reads a .func card: name, parameters in parentheses, body in braces
    // (or, without braces, the text after the parameter list).
    void define(const std::string& text)
    {
        RwFunction f;
        // Skips the five characters of ".func".
        size_t i = 5;
        while (i < text.size() && rw_blank(text[i]))
            i++;
        size_t start = i;
        while (i < text.size() && !rw_blank(text[i]) && text[i] != '(')
            i++;
        f.name = text.substr(start, i - start);
        size_t open = text.find('(', i);
        size_t close = open == std::string::npos ? std::string::npos : text.find(')', open);
        if (open != std::string::npos && close != std::string::npos) {
            std::string list = text.substr(open + 1, close - open - 1);
            std::string parameter;
            // The added comma flushes the last parameter. Commas and blanks both separate and
            // empty pieces are dropped, so "(a, b)" gives a and b, and "()" gives none.
            for (char c : list + ",") {
                if (c == ',' || rw_blank(c)) {
                    if (!parameter.empty())
                        f.parameters.push_back(parameter);
                    parameter.clear();
                } else {
                    parameter += c;
                }
            }
        }
        // Without a closed parameter list the body is looked for right after the name, and the
        // function takes no arguments.
        size_t bodyFrom = close == std::string::npos ? i : close + 1;
        size_t brace = text.find('{', bodyFrom);
        if (brace != std::string::npos) {
            size_t end = text.find('}', brace + 1);
            // A brace that is not closed takes the rest of the card as the body.
            f.body = rw_without_blanks(text.substr(brace + 1, end == std::string::npos ? std::string::npos : end - brace - 1));
        } else {
            // Skips an optional "=", so ".func f(x) = x+1" gives the body "x+1".
            while (bodyFrom < text.size() && (rw_blank(text[bodyFrom]) || text[bodyFrom] == '='))
                bodyFrom++;
            f.body = rw_without_blanks(text.substr(bodyFrom));
        }
        functions_.push_back(f);
    }

    void expand_bodies()
    {
        // Runs in table order, so a body that calls an earlier function receives that function's
        // already expanded body.
        for (size_t k = 0; k < functions_.size(); k++)
            functions_[k].body = expand(functions_[k].body);
    }

    // Replaces every call of a defined function in the text.
    std::string expand(std::string s) const
    {
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] != '(') {
                i++;
                continue;
            }
            // The name is whatever identifier ends directly at the "("; a blank between them means
            // no call. For a plain group or an unknown name the scan moves on by one character, so
            // calls inside those parentheses are still found.
            size_t start = i;
            while (start > 0 && rw_ident_char(s[start - 1]))
                start--;
            const RwFunction* f = start < i ? find(s.substr(start, i - start)) : nullptr;
            if (!f) {
                i++;
                continue;
            }
            int depth = 0;
            size_t close = std::string::npos;
            std::vector<std::string> arguments;
            std::string argument;
            for (size_t k = i; k < s.size(); k++) {
                char c = s[k];
                // The outermost parenthesis is skipped, while nested ones stay in the argument
                // text. Only a comma at depth 1 separates, so "f(g(a,b),c)" has the two arguments
                // "g(a,b)" and "c".
                if (c == '(' && depth++ == 0)
                    continue;
                if (c == ')' && --depth == 0) {
                    close = k;
                    break;
                }
                if (c == ',' && depth == 1) {
                    arguments.push_back(argument);
                    argument.clear();
                    continue;
                }
                // Only blanks in front of an argument are dropped; later ones stay.
                if (argument.empty() && rw_blank(c))
                    continue;
                argument += c;
            }
            if (close == std::string::npos)
                rw_fatal("ERROR: did not find closing parenthesis for function call in str: %s\n", s.c_str());
            // "f()" has no arguments, while "f(a,)" has two, the second one empty.
            if (!arguments.empty() || !argument.empty())
                arguments.push_back(argument);
            // The counts must agree because the loop below indexes the arguments by parameter.
            if (arguments.size() != f->parameters.size())
                rw_fatal("ERROR: parameter mismatch for function call in str: %s\n", s.c_str());
            std::string body = f->body;
            // Arguments are expanded before they go in, since the scan does not return to inserted
            // text.
            for (size_t p = 0; p < f->parameters.size(); p++)
                body = substitute(body, f->parameters[p], expand(arguments[p]), s);
            std::string replacement = "(" + body + ")";
            // Measures the whole line as it will be after the replacement, before any memory is
            // taken for it.
            rw_check_expansion(s.size() - (close + 1 - start) + replacement.size(), s);
            s.replace(start, close + 1 - start, replacement);
            // Continues behind the inserted text. This also makes a function that calls itself end
            // after one replacement instead of looping.
            i = start + replacement.size();
        }
        return s;
    }

private:
    // `text` is the line being expanded, for the message.
    static std::string substitute(const std::string& body, const std::string& parameter, const std::string& argument,
                                  const std::string& text)
    {
        // Parentheses keep an arithmetic argument together: 1+3 for x in "x*2" must become
        // "(1+3)*2", not "1+3*2".
        std::string value = txt_has_arith_char(argument.c_str()) ? "(" + argument + ")" : argument;
        std::string out;
        size_t i = 0;
        while (i < body.size()) {
            if (body.compare(i, parameter.size(), parameter) == 0) {
                // Both neighbours are looked at in the body and not in the output, so text just
                // inserted does not affect the test. A name inside a longer identifier is copied
                // on character by character.
                char before = i == 0 ? '\0' : body[i - 1];
                char after = i + parameter.size() < body.size() ? body[i + parameter.size()] : '\0';
                if (rw_parameter_boundary(before) && rw_parameter_boundary(after)) {
                    rw_check_expansion(out.size() + value.size(), text);
                    out += value;
                    i += parameter.size();
                    continue;
                }
            }
            out += body[i++];
        }
        return out;
    }

    std::vector<RwFunction> functions_;
};

// Defines and disables the .func cards of the body that starts after the
// .subckt card (nested bodies left to their own); gives how many.
size_t rw_define_body_functions(card_record* subckt, RwFunctionTable* table)
{
    size_t added = 0;
    // Depth 0 is the body itself, so the first .ends met at depth 0 closes it and ends the walk.
    int depth = 0;
    for (card_record* card = subckt->next; card; card = card->next) {
        if (rw_comment(card))
            continue;
        if (rw_keyword(card, ".subckt")) {
            depth++;
        } else if (rw_keyword(card, ".ends")) {
            if (depth-- == 0)
                break;
        } else if (depth == 0 && rw_keyword(card, ".func")) {
            table->define(card->text);
            rw_disable(card);
            added++;
        }
    }
    return added;
}

} // namespace

void deck_funcs(card_record* first)
{
    RwFunctionTable table;
    // The first pass gathers only functions outside subcircuits, so a call may stand before its
    // definition. The depth test ignores a stray .ends.
    int depth = 0;
    for (card_record* card = first; card; card = card->next) {
        if (rw_comment(card))
            continue;
        if (rw_keyword(card, ".subckt"))
            depth++;
        else if (rw_keyword(card, ".ends") && depth > 0)
            depth--;
        else if (depth == 0 && rw_keyword(card, ".func")) {
            table.define(card->text);
            rw_disable(card);
        }
    }
    table.expand_bodies();

    // Table sizes to return to, one for each open subcircuit. With 2 functions outside and 3 in a
    // body, 2 is pushed, the table grows to 5, and .ends cuts it back to 2.
    std::vector<size_t> scopes;
    for (card_record* card = first; card; card = card->next) {
        if (rw_comment(card))
            continue;
        if (rw_keyword(card, ".subckt")) {
            size_t before = table.size();
            if (rw_define_body_functions(card, &table) > 0)
                table.expand_bodies();
            // Pushed even when the body defines nothing, so that each .ends pops the entry of its
            // own .subckt.
            scopes.push_back(before);
        }
        std::string expanded = table.expand(card->text);
        if (expanded != card->text)
            rw_set_text(card, expanded);
        // Comes after the expansion, so the .ends card is still handled with the body's functions
        // in scope.
        if (rw_keyword(card, ".ends") && !scopes.empty()) {
            table.drop_to(scopes.back());
            scopes.pop_back();
        }
    }
}
