// Evaluation of numeric-parameter expressions.
//
// The evaluator keeps one accumulator and one pending operator per binding
// level (1 binds tightest, 7 loosest). An operand lands in accumulator 0; a
// binary operator of level L first folds levels 1 to L from the bottom up
// (accumulator i := pending operator i applied to accumulators i and i-1)
// and then waits at level L. After the last operand the fold runs up to the
// highest level used. So every operator associates to the left.
#include "input/nupa.h"

#include "input/inp_limits.h"

#include "circuit/util/numbers.h"
#include "circuit/util/random.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns the text of a formula into a double in one left-to-right pass that computes while it reads
// and builds no tree. np_formula makes a fresh NpEvaluator for each formula; evaluate adds the
// look-up of a bare name and writes the result as fixed-width text. The reading loop sorts what it
// meets into numbers, names, parentheses and operators, and a parenthesised group calls the same
// expression method again on a slice of the text, so nesting is recursion. The first failure sets
// a flag that stays set, ends the reading at every depth and makes the result 1.0.
enum NpOperator : int {
    NP_NONE,
    NP_POWER,
    NP_TIMES,
    NP_DIVIDE,
    NP_MODULO,
    NP_INTDIV,
    NP_PLUS,
    NP_MINUS,
    NP_EQUAL,
    NP_UNEQUAL,
    NP_LESS,
    NP_GREATER,
    NP_LESS_EQUAL,
    NP_GREATER_EQUAL,
    NP_AND,
    NP_OR,
};

// The result is an index into the accumulators and pending operators of expression, so it must
// stay below 8, the size of those arrays.
int np_level(NpOperator op)
{
    switch (op) {
    case NP_POWER: return 2;
    case NP_TIMES:
    case NP_DIVIDE:
    case NP_MODULO:
    case NP_INTDIV: return 3;
    case NP_PLUS:
    case NP_MINUS: return 4;
    case NP_EQUAL:
    case NP_UNEQUAL:
    case NP_LESS:
    case NP_GREATER:
    case NP_LESS_EQUAL:
    case NP_GREATER_EQUAL: return 5;
    case NP_AND: return 6;
    case NP_OR: return 7;
    case NP_NONE: break;
    }
    return 0;
}

// x is the left operand and y the right one. Truth values are plain numbers, 1.0 and 0.0.
double np_apply(NpOperator op, double x, double y)
{
    switch (op) {
    // With no operator waiting, the lower accumulator's value passes up unchanged; the fold relies
    // on this to carry an operand through unused levels.
    case NP_NONE: return y;
    // The power works on the magnitude of x, so (-2)^3 gives 8. A base below 1e-30 in size gives 0
    // whatever the exponent, which also keeps log away from zero.
    case NP_POWER: return std::fabs(x) < 1e-30 ? 0.0 : std::exp(y * std::log(std::fabs(x)));
    case NP_TIMES: return x * y;
    case NP_DIVIDE: return x / y;
    // The quotient is cut toward zero, so the result takes the sign of x: -7 % 3 is -7 - (-2)*3 =
    // -1.
    case NP_MODULO: return x - std::trunc(x / y) * y;
    case NP_INTDIV: return std::trunc(std::fabs(x / y));
    case NP_PLUS: return x + y;
    case NP_MINUS: return x - y;
    case NP_EQUAL: return x == y ? 1.0 : 0.0;
    case NP_UNEQUAL: return x != y ? 1.0 : 0.0;
    case NP_LESS: return x < y ? 1.0 : 0.0;
    case NP_GREATER: return x > y ? 1.0 : 0.0;
    case NP_LESS_EQUAL: return x <= y ? 1.0 : 0.0;
    case NP_GREATER_EQUAL: return x >= y ? 1.0 : 0.0;
    // And is the smaller operand, or the larger one. With operands 0 and 1 this is the usual
    // logic, but 2 & 3 gives 2, not 1.
    case NP_AND: return x < y ? x : y;
    case NP_OR: return x > y ? x : y;
    }
    return y;
}

// Square brackets count as letters, so a[0] is read as one name.
bool np_name_start(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '[' || c == ']';
}

// A point may continue a name but not begin one, because a leading point starts a number.
bool np_name_char(char c)
{
    return np_name_start(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '.';
}

// Changes just the letters a to z, whatever the locale. Names pass through here before each
// look-up, so the case in which they were typed makes no difference.
std::string np_upper_text(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A uniform draw in [0, 1), reseeded from "rndseed" when it changed.
double np_uniform()
{
    rnd_apply_seed_var();
    return rnd_uniform();
}

// function is the number from np_function_number. x is the last argument, a the first and b the
// middle one; a call with one argument arrives with a = 1 and b = 0, and one with two arguments
// with b = 0.
double np_call(int function, double a, double b, double x)
{
    switch (function) {
    case 1: return x * x;
    case 2: return std::sqrt(x);
    case 3: return std::sin(x);
    case 4: return std::cos(x);
    case 5: return std::exp(x);
    case 6: return std::log(x);
    case 7: return std::atan(x);
    case 8: return std::fabs(x);
    case 9: return std::pow(a, x);
    case 10: return std::pow(std::fabs(a), x);
    case 11: return a > x ? a : x;
    case 12: return a < x ? a : x;
    case 13: return std::floor(x);
    case 14: return std::log(x);
    case 15: return std::sinh(x);
    case 16: return std::cosh(x);
    case 17: return std::sinh(x) / std::cosh(x);
    // A choice: b when the truncated a is not zero, else x. All three arguments were evaluated
    // before the call, so an error in the branch not taken still fails the formula.
    case 18: return np_trunc(a) != 0 ? b : x;
    case 19: return x;
    // The deviation b is divided by x: a = 5, b = 0.3, x = 3 spreads the draw by 0.1 around 5.
    // Function 22 takes b as a fraction of a instead.
    case 20: return a + rnd_gauss_polar() * b / x;
    case 21: return x > 0 ? 1.0 : (x == 0 ? 0.0 : -1.0);
    case 22: return a + rnd_gauss_polar() * a * b / x;
    // The draw in [0, 1) is stretched to [-1, 1), so the result runs from a - x up to, but not
    // including, a + x for a positive x. A draw of 0.75 gives a + 0.5*x. Function 23 scales the
    // spread by a as well.
    case 23: return a + (2.0 * np_uniform() - 1.0) * a * x;
    case 24: return a + (2.0 * np_uniform() - 1.0) * x;
    // Takes one of the two ends, never a value between them: a draw above 0.5 gives a + x, any
    // other a - x.
    case 25: return 2.0 * np_uniform() - 1.0 > 0 ? a + x : a - x;
    default: break;
    }
    return x;
}

// The deepest nesting of parentheses in the text.
int np_paren_depth(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    for (char c : text) {
        if (c == '(')
            deepest = std::max(deepest, ++depth);
        else if (c == ')')
            depth--;
    }
    return deepest;
}

// One evaluator serves one formula: the error flag is never cleared, so an evaluator that has
// failed cannot be used again.
class NpEvaluator {
public:
    explicit NpEvaluator(NupaDictionary* dict) : dict_(dict) {}
    bool failed() const { return error_; }

    // Evaluates one whole expression, either the full formula or one argument of a group. The
    // state of the fold is local, so a nested call cannot disturb the operators that wait in its
    // caller; just the error flag and the depth are shared.
    double expression(std::string_view input)
    {
        std::string_view text = input;
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        // The whole text's nesting first, in one pass: refused here, a
        // deep text costs no pass per level.
        if (depth_ == 0 && np_paren_depth(text) > INP_PAREN_DEPTH_LIMIT) {
            fail("%s", INP_TOO_DEEP_TEXT);
            return 1.0;
        }
        double acc[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };
        NpOperator pending[8] = { NP_NONE, NP_NONE, NP_NONE, NP_NONE, NP_NONE, NP_NONE, NP_NONE, NP_NONE };
        int highest = 0;
        // Counts the negations read since the last operand; the next operand uses them all up.
        int nots = 0;
        // True where an operand must come next. It tells a sign from a subtraction and catches two
        // operands or two operators in a row.
        bool expectOperand = true;
        bool anyToken = false;
        bool negateNext = false;
        size_t i = 0;
        size_t n = text.size();

        // Example 2+3*4: "+" folds to level 4 and leaves 2 there, "*" folds to level 3 and leaves
        // 3 there. The last fold takes 4 up to level 3, giving 3*4 = 12, then to level 4, giving
        // 2+12 = 14.
        auto fold = [&](int level) {
            for (int k = 1; k <= level; k++) {
                acc[k] = np_apply(pending[k], acc[k], acc[k - 1]);
                // Each operator is cleared once applied, or the next fold would apply it again.
                pending[k] = NP_NONE;
                acc[k - 1] = 0.0;
            }
        };
        auto operand = [&](double value) {
            if (!expectOperand) {
                fail(" Misplaced operator");
                return;
            }
            // Negations bind tighter than any binary operator, as they act on the operand before
            // it reaches the accumulator: !a = b compares !a with b. Two of them turn 5 into 0 and
            // then 1.
            for (; nots > 0; nots--)
                value = value == 0.0 ? 1.0 : 0.0;
            acc[0] = value;
            expectOperand = false;
            anyToken = true;
        };
        // Operands that are no number cannot take the negation of "* -".
        auto checkNegation = [&]() {
            if (negateNext)
                fail(" Problem with formula eval -- wrongly determined negation!");
            return !error_;
        };

        while (i < n && !error_) {
            char c = text[i];
            if (static_cast<unsigned char>(c) <= ' ') {
                i++;
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
                double value = number(text, &i);
                if (error_)
                    break;
                // The sign belongs to the number itself, so 2^-1 is 2 to the power -1, or 0.5.
                if (negateNext) {
                    value = -value;
                    negateNext = false;
                }
                operand(value);
                continue;
            }
            if (np_name_start(c)) {
                size_t start = i;
                while (i < n && np_name_char(text[i]))
                    i++;
                std::string name = np_upper_text(std::string(text.substr(start, i - start)));
                int keyword = -1;
                if (np_is_keyword(dict_, name.c_str(), &keyword)) {
                    NpOperator op = NP_NONE;
                    switch (keyword) {
                    case 0: op = NP_AND; break;
                    case 1: op = NP_OR; break;
                    case 3: op = NP_INTDIV; break;
                    case 4: op = NP_MODULO; break;
                    // The continue statements in this switch go on with the reading loop and so
                    // skip the call of binary below, which is for two-sided operators.
                    case 2:
                        if (!expectOperand)
                            fail(" Misplaced operator");
                        nots++;
                        anyToken = true;
                        continue;
                    case 11:
                        if (!checkNegation())
                            break;
                        operand(defined(text, &i));
                        continue;
                    default: fail(" Unexpected Keyword"); continue;
                    }
                    // A negation before keyword 11 leaves the switch with an error and no
                    // operator; binary must not be reached then.
                    if (!error_)
                        binary(op, &expectOperand, &anyToken, &negateNext, acc, pending, &highest, fold);
                    continue;
                }
                int function = np_function_number(dict_, name.c_str());
                size_t after = i;
                while (after < n && static_cast<unsigned char>(text[after]) <= ' ')
                    after++;
                // A function's name counts as a function just when a parenthesis follows, blanks
                // allowed. Without one it is looked up like any other name.
                if (function && after < n && text[after] == '(') {
                    if (!checkNegation())
                        break;
                    // group expects the position of the opening parenthesis itself, so the blanks
                    // after the name are passed over first.
                    i = after;
                    double a = 1.0, b = 0.0, x = 0.0;
                    if (!group(text, &i, &a, &b, &x))
                        break;
                    operand(np_call(function, a, b, x));
                    continue;
                }
                if (!checkNegation())
                    break;
                NupaEntry* entry = np_lookup(dict_, name.c_str());
                // An entry of another kind is reported in the same way as a missing one.
                if (!entry || entry->entryKind != 'R') {
                    fail("Undefined number [%s]", name.c_str());
                    break;
                }
                operand(entry->value);
                continue;
            }
            if (c == '(') {
                // A minus right after another operator is taken for numbers alone, so 2*-(3) is
                // refused, while -(3) passes as a leading sign.
                if (!checkNegation())
                    break;
                double a = 1.0, b = 0.0, x = 0.0;
                if (!group(text, &i, &a, &b, &x))
                    break;
                // The value of a plain group is its last argument: (1,2) gives 2, though the first
                // one is evaluated too and can fail.
                operand(x);
                continue;
            }
            NpOperator op = NP_NONE;
            // At the end of the text the look-ahead is a zero character, which matches no
            // two-character operator, so nothing is read past the view.
            char next = i + 1 < n ? text[i + 1] : '\0';
            size_t width = 1;
            switch (c) {
            case '!':
                if (next == '=') {
                    op = NP_UNEQUAL;
                    width = 2;
                } else {
                    if (!expectOperand) {
                        fail(" Misplaced operator");
                        break;
                    }
                    nots++;
                    anyToken = true;
                    i++;
                    continue;
                }
                break;
            case '^': op = NP_POWER; break;
            case '*':
                op = next == '*' ? NP_POWER : NP_TIMES;
                width = next == '*' ? 2 : 1;
                break;
            case '/': op = NP_DIVIDE; break;
            case '%': op = NP_MODULO; break;
            case '\\': op = NP_INTDIV; break;
            case '+': op = NP_PLUS; break;
            case '-': op = NP_MINUS; break;
            case '=':
                op = NP_EQUAL;
                width = next == '=' ? 2 : 1;
                break;
            case '<':
                if (next == '>') {
                    op = NP_UNEQUAL;
                    width = 2;
                } else if (next == '=') {
                    op = NP_LESS_EQUAL;
                    width = 2;
                } else {
                    op = NP_LESS;
                }
                break;
            case '>':
                op = next == '=' ? NP_GREATER_EQUAL : NP_GREATER;
                width = next == '=' ? 2 : 1;
                break;
            case '&':
                op = NP_AND;
                width = next == '&' ? 2 : 1;
                break;
            case '|':
                op = NP_OR;
                width = next == '|' ? 2 : 1;
                break;
            // A closing parenthesis without a partner and a comma outside a group also end up
            // here.
            default: fail("Syntax error: letter [%c]", c); break;
            }
            if (error_)
                break;
            i += width;
            binary(op, &expectOperand, &anyToken, &negateNext, acc, pending, &highest, fold);
        }
        if (error_)
            return 1.0;
        // An operand is still due when the text is empty or ends in an operator, as in "2+".
        if (expectOperand) {
            fail(" Expression err: %s", std::string(text).c_str());
            return 1.0;
        }
        // Without any operator highest is 0, the fold does nothing and the operand is returned
        // from accumulator 0.
        fold(highest);
        return acc[highest];
    }

private:
    // Files a two-sided operator, or takes a sign where an operand was due. acc and pending must
    // be the arrays that fold works on, since both are used here together.
    template <typename Fold>
    void binary(NpOperator op, bool* expectOperand, bool* anyToken, bool* negateNext, double* acc,
                NpOperator* pending, int* highest, Fold& fold)
    {
        // A sign that opens the expression becomes a subtraction from 0 at level 4, so -2^2 is 0 -
        // 4 = -4. Later, as in 2*-3, a minus just marks the next number; a plus or a second minus
        // there is an error.
        if (*expectOperand) {
            if (!*anyToken && (op == NP_PLUS || op == NP_MINUS)) {
                // A leading sign: 0 + x, 0 - x.
                acc[0] = 0.0;
            } else if (op == NP_MINUS && !*negateNext) {
                *negateNext = true;
                return;
            } else {
                fail(" Misplaced operator");
                return;
            }
        }
        int level = np_level(op);
        // The fold must come before the new operator is stored, or an earlier one at the same
        // level would be overwritten. In 10-4-3 the second minus first turns level 4 into 6 and
        // then waits there for the 3.
        fold(level);
        pending[level] = op;
        if (level > *highest)
            *highest = level;
        *expectOperand = true;
        *anyToken = true;
    }

    // The format is argument 2 for the attribute because the hidden this pointer is argument 1.
    void fail(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // Only the first error is reported; those that follow from it while the calls unwind are
        // dropped.
        if (error_)
            return;
        char message[1024];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(message, sizeof message, format, arguments);
        va_end(arguments);
        // The finished message goes through "%s" because it can quote the formula, and a percent
        // sign in that, as in "5%", must not be read as a format.
        np_error(dict_, "%s", message);
        error_ = true;
    }

    // Where the longest number strtod could read at text[i] ends: digits with
    // one point and an exponent ('e', or 'p' after "0x" hexadecimal digits),
    // the exponent's sign and digits taken even if strtod then backs off.
    static size_t number_extent(std::string_view text, size_t i)
    {
        // In hexadecimal text 'e' is a digit, so the flag decides both which digits count and
        // which letter starts the exponent.
        const bool hex = i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
        auto digitsFrom = [text](size_t k, bool hexDigits) {
            while (k < text.size() && (hexDigits ? std::isxdigit(static_cast<unsigned char>(text[k]))
                                                 : std::isdigit(static_cast<unsigned char>(text[k]))))
                k++;
            return k;
        };
        size_t k = digitsFrom(hex ? i + 2 : i, hex);
        if (k < text.size() && text[k] == '.')
            k = digitsFrom(k + 1, hex);
        const char exponent = hex ? 'p' : 'e';
        if (k < text.size() && std::tolower(static_cast<unsigned char>(text[k])) == exponent) {
            k++;
            if (k < text.size() && (text[k] == '+' || text[k] == '-'))
                k++;
            // The exponent's digits are decimal even after a hexadecimal number.
            k = digitsFrom(k, false);
        }
        return k;
    }

    // Reads a number at *i, with its scale letter and unit, and moves *i past them. The caller
    // comes here only on a digit or a point, so strtod meets no sign, blank, "inf" or "nan" at the
    // start.
    double number(std::string_view text, size_t* i)
    {
        // The number is read from a copy of its characters: the text is a
        // part of a larger one, with no end of its own. The copy holds no
        // more than strtod can take (so a long run of digits, points and
        // signs is not copied again for each number in it).
        const std::string digits(text.substr(*i, number_extent(text, *i) - *i));
        const char* start = digits.c_str();
        char* end = nullptr;
        double value = std::strtod(start, &end);
        // This happens for a point without digits. The message quotes the whole word found there.
        if (end == start) {
            size_t word = *i;
            while (word < text.size() && (np_name_char(text[word]) || text[word] == '.'))
                word++;
            fail("Number format error: \"%s\"", std::string(text.substr(*i, word - *i)).c_str());
            return 1.0;
        }
        // The length is what strtod really used: for "2e" the copy holds two characters but the
        // length is 1, and the "e" is then passed over as a unit.
        const size_t length = static_cast<size_t>(end - start);
        *i += length;
        long power = 0;
        if (*i < text.size() && std::isalpha(static_cast<unsigned char>(text[*i]))) {
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[*i])));
            switch (letter) {
            case 'F': power = -15; break;
            case 'G': power = 9; break;
            case 'K': power = 3; break;
            case 'M':
                // M alone is milli; only M, E, G in a row, in any case, is mega. So 3m is 0.003
                // and 3meg is 3000000.
                power = *i + 2 < text.size() && std::toupper(static_cast<unsigned char>(text[*i + 1])) == 'E' &&
                                std::toupper(static_cast<unsigned char>(text[*i + 2])) == 'G'
                            ? 6
                            : -3;
                break;
            case 'N': power = -9; break;
            case 'P': power = -12; break;
            case 'U': power = -6; break;
            default: break;
            }
        }
        // The scale joins the number's own exponent before the one rounding
        // (2.2u is the double nearest 2.2e-6, not 2.2 times 1e-6).
        if (power != 0)
            value = num_decimal_text(start, length, power);
        // Letters after the number are skipped as a unit: 10uF is 10e-6 and 5V is 5. The skipping
        // stops at a digit, so 2k5 leaves a 5 that then fails as a second operand.
        while (*i < text.size() && (std::isalpha(static_cast<unsigned char>(text[*i])) || text[*i] == '_' ||
                                    text[*i] == '[' || text[*i] == ']'))
            (*i)++;
        return value;
    }

    // The parenthesised group at *i: argument 1, argument 2 and the last
    // argument, each evaluated on its own.
    bool group(std::string_view text, size_t* i, double* a, double* b, double* x)
    {
        // Every level of parentheses is one level of recursion.
        if (depth_ >= INP_PAREN_DEPTH_LIMIT) {
            fail("%s", INP_TOO_DEEP_TEXT);
            return false;
        }
        // Counts this group as open until the method returns, on whichever path. A depth above 0
        // also tells the nested expression calls that the whole text has been measured already.
        struct Level {
            int& depth;
            explicit Level(int& d)
                : depth(d)
            {
                depth++;
            }
            ~Level()
            {
                depth--;
            }
        } level(depth_);
        size_t open = *i;
        // This counts parentheses within the text and is separate from depth_. Commas are noted
        // just at depth 1, so in max(min(1,2),3) the comma of the inner call is left to the inner
        // call.
        int depth = 0;
        size_t close = std::string::npos;
        std::vector<size_t> commas;
        for (size_t k = open; k < text.size(); k++) {
            if (text[k] == '(')
                depth++;
            else if (text[k] == ')' && --depth == 0) {
                close = k;
                break;
            } else if (text[k] == ',' && depth == 1)
                commas.push_back(k);
        }
        if (close == std::string::npos) {
            fail("Closing \")\" not found.");
            return false;
        }
        *i = close + 1;
        std::string_view inner = text.substr(open + 1, close - open - 1);
        // b is not set here and keeps the 0 the caller gave it.
        if (commas.empty()) {
            *a = 1.0;
            *x = expression(inner);
            return !error_;
        }
        // The comma positions become offsets into inner. With one comma first equals last, so a is
        // what stands before it and x what follows, and b keeps its value.
        size_t first = commas.front() - open - 1;
        size_t last = commas.back() - open - 1;
        *a = expression(inner.substr(0, first));
        // With more than two commas this slice still holds a comma, and expression refuses it:
        // (1,2,3,4) fails on "2,3".
        if (!error_ && commas.size() > 1)
            *b = expression(inner.substr(first + 1, last - first - 1));
        if (!error_)
            *x = expression(inner.substr(last + 1));
        return !error_;
    }

    // Reads a name in parentheses without evaluating it, so an unknown name gives 0 instead of an
    // error. *i moves past the closing parenthesis only on success.
    double defined(std::string_view text, size_t* i)
    {
        size_t k = *i;
        while (k < text.size() && static_cast<unsigned char>(text[k]) <= ' ')
            k++;
        if (k >= text.size() || text[k] != '(') {
            fail(" Defined() syntax");
            return 1.0;
        }
        k++;
        while (k < text.size() && static_cast<unsigned char>(text[k]) <= ' ')
            k++;
        size_t start = k;
        while (k < text.size() && np_name_char(text[k]))
            k++;
        std::string name = np_upper_text(std::string(text.substr(start, k - start)));
        while (k < text.size() && static_cast<unsigned char>(text[k]) <= ' ')
            k++;
        if (name.empty() || k >= text.size() || text[k] != ')') {
            fail(" Defined() syntax");
            return 1.0;
        }
        *i = k + 1;
        // An entry of any kind counts as defined, even one whose value a formula could not read.
        return np_lookup(dict_, name.c_str()) ? 1.0 : 0.0;
    }

    NupaDictionary* dict_;
    bool error_ = false;
    // The number of groups now open, which is also how deep expression and group are nested in
    // each other.
    int depth_ = 0;
};

} // namespace

// A null text is evaluated as an empty one, which is an error. error may be null; when given, it
// is set on success too.
double np_formula(NupaDictionary* dict, const char* text, bool* error)
{
    NpEvaluator evaluator(dict);
    double value = evaluator.expression(text ? text : "");
    if (error)
        *error = evaluator.failed();
    return evaluator.failed() ? 1.0 : value;
}

// In mode 1 the text is a single name and must not be null; in any other mode it is a formula. The
// output is written even on failure, then with the value 1.0.
bool evaluate(NupaDictionary* dict, std::string* output, const char* text, int mode)
{
    double value = 1.0;
    bool error = false;
    if (mode == 1) {
        std::string name = np_upper_text(text);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        NupaEntry* entry = np_lookup(dict, name.c_str());
        // Here the returned flag is whatever np_error answers, not a fixed true.
        if (!entry || entry->entryKind != 'R')
            error = np_error(dict, "Undefined number [%s]", name.c_str()) != 0;
        else
            value = entry->value;
    } else {
        value = np_formula(dict, text, &error);
    }
    char formatted[64];
    // The text is 17 characters long for any finite value: a sign or blank, nine decimals and an
    // exponent of two or three digits, padded on the left. 2.5 becomes two blanks and
    // 2.500000000e+00.
    std::snprintf(formatted, sizeof formatted, "% 17.9le", value);
    *output = formatted;
    return error;
}
