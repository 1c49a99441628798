// The expression parser: a shift-reduce parser over explicit stacks, driven
// by the precedence table (no recursion, so nesting is bounded by the stack
// limit and never by the C stack).
//
// Operands wait on the operand stack; operators, prefix operators and the
// open brackets ("(", a call's "name(", "[", "[[", "?") on the operator
// stack. An incoming binary operator first reduces every operator on the
// stack that binds tighter (or as tight, when left-associative); a closing
// bracket reduces down to its opening one. A token that can only begin a
// new expression ends the current top-level expression.
#include "frontend/expr/expr.h"

#include "frontend/cmdlang/words.h"

#include "circuit/util/memory.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The parser's stacks together may hold this many entries.
constexpr size_t EXPR_STACK_LIMIT = 10000;

// Binding levels, loosest first.
enum : int {
    // Comma binds tighter than comparison but looser than addition, so "a, b + 1" is a, (b + 1).
    // Negation binds tightest: "-2^2" is (-2)^2 = 4. NOT lies below arithmetic, so "~a + b" is ~(a
    // + b).
    PREC_TERNARY = 1,
    PREC_OR = 2,
    PREC_AND = 3,
    PREC_COMPARE = 4,
    PREC_NOT = 5,
    PREC_COMMA = 6,
    PREC_ADD = 7,
    PREC_MULTIPLY = 8,
    PREC_POWER = 9,
    PREC_NEGATE = 10,
};

// The first three kinds are operators that can be reduced; the other five wait for their closing
// token. In the notes the dot marks how far the parser has read.
enum parse_entry_kind : int {
    PE_BINARY,    // exp op . exp
    PE_PREFIX,    // - . exp, ~ . exp
    PE_ELSE,      // exp ? exp : . exp
    PE_PAREN,     // ( . exp )
    PE_CALL,      // name ( . exp )
    PE_INDEX,     // exp [ . exp ]
    PE_RANGE,     // exp [[ . exp ]]
    PE_QUESTION,  // exp ? . exp : exp
};

// One waiting operator or open bracket. The name points into a token's string, so the tokens must
// outlive the stack; number and prec are 0 for brackets.
struct parse_entry {
    parse_entry_kind kind;
    int number;  // operator number
    int prec;
    bool right;  // right-associative
    const char* name;  // PE_CALL: the function name (owned by the token list)
};

// The string in value belongs to the token list. The location points into the parsed text, which
// must stay alive until parse is done.
struct parse_token {
    int code;
    expr_token_value value;
    expr_location location;
};

struct binary_row {
    int token;
    int number;
    int prec;
    bool right;
};

// Columns: token, operator number, level, right-associative.
constexpr binary_row PARSE_BINARY_ROWS[] = {
    { ',', EXPR_OP_COMMA, PREC_COMMA, true },      { '+', EXPR_OP_PLUS, PREC_ADD, false },
    { '-', EXPR_OP_MINUS, PREC_ADD, false },       { '*', EXPR_OP_TIMES, PREC_MULTIPLY, false },
    { '%', EXPR_OP_MOD, PREC_MULTIPLY, false },    { '/', EXPR_OP_DIVIDE, PREC_MULTIPLY, false },
    { '^', EXPR_OP_POWER, PREC_POWER, true },      { '=', EXPR_OP_EQ, PREC_COMPARE, false },
    { TOK_NE, EXPR_OP_NE, PREC_COMPARE, false },   { '>', EXPR_OP_GT, PREC_COMPARE, false },
    { '<', EXPR_OP_LT, PREC_COMPARE, false },      { TOK_GE, EXPR_OP_GE, PREC_COMPARE, false },
    { TOK_LE, EXPR_OP_LE, PREC_COMPARE, false },   { '&', EXPR_OP_AND, PREC_AND, false },
    { '|', EXPR_OP_OR, PREC_OR, false },
};

const binary_row* parse_binary_row(int token)
{
    for (const binary_row& row : PARSE_BINARY_ROWS) {
        if (row.token == token)
            return &row;
    }
    return nullptr;
}

// A '?' counts as an open bracket until its ':' turns the entry into PE_ELSE, which is an
// operator.
bool parse_is_operator(const parse_entry& e)
{
    return e.kind == PE_BINARY || e.kind == PE_PREFIX || e.kind == PE_ELSE;
}

// Owns the tokens, the operands still waiting and the finished chain. The destructor releases what
// run has not handed out, so parse can return from any point without cleaning up. The whole text
// is split into tokens first, because telling name(name) from other calls takes three tokens of
// lookahead.
class expr_parser {
public:
    explicit expr_parser(const char* text) { tokenise(text); }
    ~expr_parser()
    {
        for (parse_token& t : tokens_)
            mem_release(t.value.str);
        for (expr_node* n : operands_)
            expr_node_free(n);
        expr_node_free(head_);
    }
    expr_parser(const expr_parser&) = delete;
    expr_parser& operator=(const expr_parser&) = delete;

    // 0, 1 (syntax error, or a call that could not be made) or 2.
    int run(expr_node** result)
    {
        // Status 1 also stands for a call that could not be built; syntaxError_ keeps that case
        // from being announced as a syntax error.
        int status = parse();
        if (status == 1 && syntaxError_)
            std::fprintf(stderr, "%s: %s\n", "PPerror", "syntax error");
        if (status == 2)
            std::fprintf(stderr, "%s: %s\n", "PPerror", "memory exhausted");
        if (status == 0) {
            *result = head_;
            // The caller owns the chain from here, so the destructor must no longer see it.
            head_ = nullptr;
        }
        return status;
    }

private:
    std::vector<parse_token> tokens_;
    std::vector<expr_node*> operands_;
    std::vector<parse_entry> stack_;
    expr_node* head_ = nullptr;
    expr_node* tail_ = nullptr;
    size_t trees_ = 0;
    bool syntaxError_ = false;

    void tokenise(const char* text)
    {
        const char* cursor = text;
        for (;;) {
            parse_token t {};
            t.code = lexer(&t.value, &t.location, &cursor);
            tokens_.push_back(t);
            if (t.code == TOK_END)
                break;
        }
    }

    // Positions past the list read as TOK_END, so the lookahead at i + 3 needs no test of its own.
    int code(size_t i) const { return i < tokens_.size() ? tokens_[i].code : TOK_END; }

    // Finished trees count as well, so a long row of expressions meets the limit just as deep
    // nesting does.
    bool full() const { return operands_.size() + stack_.size() + trees_ >= EXPR_STACK_LIMIT; }

    int syntax()
    {
        syntaxError_ = true;
        return 1;
    }

    expr_node* pop_operand()
    {
        expr_node* n = operands_.back();
        operands_.pop_back();
        return n;
    }

    // Turns the top operator and its operands into one node. Operands come off in reverse, the
    // right one first. For "c ? x : y" three come off, and the result is a "?:" node with c on the
    // left and a comma node of x and y on the right, which keeps the tree binary.
    void reduce_one()
    {
        parse_entry e = stack_.back();
        stack_.pop_back();
        if (e.kind == PE_PREFIX) {
            expr_node* operand = pop_operand();
            operands_.push_back(mkunode(operand, e.number));
        } else if (e.kind == PE_BINARY) {
            expr_node* right = pop_operand();
            expr_node* left = pop_operand();
            operands_.push_back(mkbnode(e.number, left, right));
        } else {
            expr_node* otherwise = pop_operand();
            expr_node* then = pop_operand();
            expr_node* condition = pop_operand();
            operands_.push_back(mkbnode(EXPR_OP_TERNARY, condition, mkbnode(EXPR_OP_COMMA, then, otherwise)));
        }
    }

    // Reduces the operators that bind at least as tight as an incoming
    // operator of that level.
    void reduce_for(int prec, bool right)
    {
        // Equal levels are reduced only for a left-associative newcomer: "8 - 3 - 2" builds 8 - 3
        // first and gives 3, while "2^3^2" keeps the first '^' waiting and gives 2^9 = 512. An
        // open bracket stops the loop.
        while (!stack_.empty() && parse_is_operator(stack_.back())
               && (stack_.back().prec > prec || (stack_.back().prec == prec && !right)))
            reduce_one();
    }

    // Reduces every operator down to the innermost open bracket; false when
    // no bracket is open.
    bool reduce_to_bracket()
    {
        while (!stack_.empty() && parse_is_operator(stack_.back()))
            reduce_one();
        return !stack_.empty();
    }

    void push(parse_entry_kind kind, int number = 0, int prec = 0, bool right = false, const char* name = nullptr)
    {
        stack_.push_back(parse_entry { kind, number, prec, right, name });
    }

    // The special call form name(name): v(out) and i(vsrc) stay one leaf.
    expr_node* name_call(const char* function, const char* argument)
    {
        // The first test is needed because strchr also finds the terminating zero, so an empty
        // name would match.
        if (function[0] && function[1] == '\0' && std::strchr("vViI", function[0])) {
            std::string joined = std::string(function) + "(" + argument + ")";
            return mknamenode(joined.c_str());
        }
        return mkfuncnode(function, mknamenode(argument));
    }

    void end_tree(size_t first, size_t last)
    {
        // Called with the operator stack empty, so the one operand left is the whole tree. Its
        // name is the source text from the first to the last token. A chained tree gets a count
        // for the link, as a child does for its parent.
        expr_node* tree = pop_operand();
        tree->en_name = txt_copy_range(tokens_[first].location.start, tokens_[last].location.stop);
        if (tail_) {
            tail_->en_next = tree;
            tree->en_uses++;
        } else {
            head_ = tree;
        }
        tail_ = tree;
        trees_++;
    }

    int parse()
    {
        size_t i = 0;
        size_t first = 0;  // first token of the current top-level expression
        bool operand = true;  // an operand is expected
        // The loop has two states. While operand is true, the token must begin an operand or be a
        // prefix operator, so '-' is a negation. Otherwise it must continue, close or end the
        // expression, and '-' is a subtraction.
        for (;;) {
            if (full())
                return 2;
            int t = code(i);
            if (operand) {
                switch (t) {
                case TOK_NUM: operands_.push_back(mknumnode(tokens_[i].value.num)); i++; operand = false; break;
                case TOK_STR:
                    // Blanks before '(' make no difference, so "f (x)" is a call. A call with a
                    // single name as argument is built at once from its four tokens; any other
                    // leaves an open PE_CALL until its ')' comes.
                    if (code(i + 1) != '(') {
                        operands_.push_back(mknamenode(tokens_[i].value.str));
                        i++;
                        operand = false;
                    } else if (code(i + 2) == TOK_STR && code(i + 3) == ')') {
                        expr_node* call = name_call(tokens_[i].value.str, tokens_[i + 2].value.str);
                        if (!call)
                            return 1;
                        operands_.push_back(call);
                        i += 4;
                        operand = false;
                    } else {
                        push(PE_CALL, 0, 0, false, tokens_[i].value.str);
                        i += 2;
                    }
                    break;
                case '(': push(PE_PAREN); i++; break;
                case '-': push(PE_PREFIX, EXPR_OP_UMINUS, PREC_NEGATE); i++; break;
                case '~': push(PE_PREFIX, EXPR_OP_NOT, PREC_NOT); i++; break;
                case TOK_END:
                    // Blank text succeeds without a tree; an end right after an operator or an
                    // open bracket is an error.
                    if (stack_.empty() && operands_.empty())
                        return 0;
                    return syntax();
                default: return syntax();
                }
                continue;
            }
            if (const binary_row* row = parse_binary_row(t)) {
                reduce_for(row->prec, row->right);
                push(PE_BINARY, row->number, row->prec, row->right);
                i++;
                operand = true;
                continue;
            }
            switch (t) {
            // Nothing is reduced first, so an index belongs to the operand just read: "-a[1]" is
            // -(a[1]).
            case '[': push(PE_INDEX); i++; operand = true; break;
            case TOK_LRANGE: push(PE_RANGE); i++; operand = true; break;
            case ']':
            case TOK_RRANGE: {
                parse_entry_kind want = t == ']' ? PE_INDEX : PE_RANGE;
                // The kinds must match: in "a[1]]" the closing token wants PE_RANGE but finds
                // PE_INDEX.
                if (!reduce_to_bracket() || stack_.back().kind != want)
                    return syntax();
                stack_.pop_back();
                expr_node* index = pop_operand();
                expr_node* vector = pop_operand();
                operands_.push_back(mkbnode(t == ']' ? EXPR_OP_INDEX : EXPR_OP_RANGE, vector, index));
                i++;
                break;
            }
            case ')': {
                if (!reduce_to_bracket())
                    return syntax();
                parse_entry open = stack_.back();
                if (open.kind == PE_CALL) {
                    stack_.pop_back();
                    // An argument is sure to be waiting, because a ')' right after the '(' has
                    // already failed as a missing operand.
                    expr_node* call = mkfuncnode(open.name, pop_operand());
                    if (!call)
                        return 1;
                    operands_.push_back(call);
                } else if (open.kind == PE_PAREN) {
                    stack_.pop_back();
                } else {
                    return syntax();
                }
                i++;
                break;
            }
            case '?':
                // Reduces the condition but not an earlier PE_ELSE of the same level, so "a ? b :
                // c ? d : e" is a ? b : (c ? d : e).
                reduce_for(PREC_TERNARY, true);
                push(PE_QUESTION);
                i++;
                operand = true;
                break;
            case ':':
                if (!reduce_to_bracket() || stack_.back().kind != PE_QUESTION)
                    return syntax();
                stack_.back() = parse_entry { PE_ELSE, EXPR_OP_TERNARY, PREC_TERNARY, true, nullptr };
                i++;
                operand = true;
                break;
            case TOK_END:
            case TOK_NUM:
            case TOK_STR:
            case '(':
            case '~':
                // The current expression is complete; another may follow.
                if (reduce_to_bracket())
                    return syntax();
                // The token at i is not used up; the next pass reads it again as the start of a
                // new expression. '-' is not among these cases, so "a -b" is one subtraction and
                // not two expressions.
                end_tree(first, i - 1);
                first = i;
                operand = true;
                if (t == TOK_END)
                    return 0;
                break;
            default: return syntax();
            }
        }
    }
};

} // namespace

// Uses up the whole text whatever the status. The result stays null unless the status is 0, and it
// is also null for blank text, which has status 0. The caller owns the chain.
int PPparse_expr(const char** cursor, expr_node** result)
{
    *result = nullptr;
    expr_parser parser(*cursor);
    int status = parser.run(result);
    *cursor += std::strlen(*cursor);
    return status;
}

// Null stands for no words, a failed parse, blank text or, when check is set, a leaf that
// checkvalid refuses. The joined text can go right after the parse, since the source names of the
// trees are copies.
expr_node* ft_parse_wordlist(const WordListNode* words, int check)
{
    if (!words) {
        std::fputs("Warning: NULL arithmetic expression\n", cp_cur_err);
        return nullptr;
    }
    char* text = wordlist_join(words);
    const char* cursor = text;
    expr_node* chain = nullptr;
    int status = PPparse_expr(&cursor, &chain);
    mem_release(text);
    if (status != 0)
        return nullptr;
    if (check && !checkvalid(chain)) {
        expr_node_free(chain);
        return nullptr;
    }
    return chain;
}
