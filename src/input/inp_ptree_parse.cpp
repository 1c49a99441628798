// The grammar of source expressions: a shift-reduce parser over the
// tokens of pt_lex with one explicit stack of operands and one of pending
// operators and brackets, so nesting depth costs no machine stack.
//
// Operands are shifted as they come. An operator first reduces the
// pending operators that bind at least as tightly (more tightly for the
// right-grouping "?:"), then waits on the stack. "(", a call's "(" and "?"
// are brackets that stop every reduction; ")" and "," close the innermost
// bracket, ":" turns the innermost "?" into the ternary operator.
#include "input/inp_ptree.h"

#include "circuit/util/memory.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

enum PtPending : int {
    PTP_BINARY, // token: the operator
    PTP_NEGATE, // unary "-"
    PTP_NOT, // unary "!"
    PTP_PAREN, // "("
    PTP_CALL, // name "(": arguments gather in `arguments`
    PTP_QUESTION, // "?" waiting for its ":"
    PTP_TERNARY, // "?" ... ":" waiting for the else-branch
};

struct PtEntry {
    PtPending kind = PTP_PAREN;
    PtToken token = PTT_END;
    std::string name;
    ParseNode* arguments = nullptr;
};

PtEntry pt_entry(PtPending kind, PtToken token = PTT_END)
{
    PtEntry entry;
    entry.kind = kind;
    entry.token = token;
    return entry;
}

// Binding strength of the binary operators, the ternary's 1 lowest.
int pt_precedence(PtToken token)
{
    switch (token) {
    case PTT_OR: return 2;
    case PTT_AND: return 3;
    case PTT_EQ:
    case PTT_NE: return 4;
    case PTT_LT:
    case PTT_LE:
    case PTT_GT:
    case PTT_GE: return 5;
    case PTT_PLUS:
    case PTT_MINUS: return 6;
    case PTT_TIMES:
    case PTT_DIVIDE: return 7;
    case PTT_POWER: return 8;
    default: return 0;
    }
}

bool pt_is_binary(PtToken token)
{
    return pt_precedence(token) > 0;
}

// The strength of a pending operator; 0 for the brackets, which no
// reduction passes.
int pt_pending_precedence(const PtEntry& entry)
{
    switch (entry.kind) {
    case PTP_BINARY: return pt_precedence(entry.token);
    case PTP_NEGATE:
    case PTP_NOT: return 9;
    case PTP_TERNARY: return 1;
    default: return 0;
    }
}

class PtParser {
public:
    PtParser(PtBuilder& builder, const char** cursor)
        : b(builder)
        , cursor(cursor)
    {
        operands.reserve(PT_STACK_START);
        pending.reserve(PT_STACK_START);
    }

    ParseNode* run();

private:
    PtBuilder& b;
    const char** cursor;
    std::vector<ParseNode*> operands;
    std::vector<PtEntry> pending;
    bool failed = false;

    ParseNode* fail(const char* text)
    {
        std::fprintf(zn_error_stream(), "%s: %s\n", "PTerror", text);
        failed = true;
        return nullptr;
    }

    bool stackFull() const
    {
        return operands.size() + pending.size() >= PT_STACK_LIMIT;
    }

    ParseNode* popOperand()
    {
        ParseNode* node = operands.back();
        operands.pop_back();
        return node;
    }

    ParseNode* binary(PtToken token, ParseNode* left, ParseNode* right);
    void reduceTop();
    // Reduces the pending operators whose strength is above `floor` (or
    // equal to it when `equalToo`).
    void reduceAbove(int floor, bool equalToo);
    bool closeArgument();
};

ParseNode* PtParser::binary(PtToken token, ParseNode* left, ParseNode* right)
{
    switch (token) {
    case PTT_PLUS: return pt_make_operator(b, "+", left, right);
    case PTT_MINUS: return pt_make_operator(b, "-", left, right);
    case PTT_TIMES: return pt_make_operator(b, "*", left, right);
    case PTT_DIVIDE: return pt_make_operator(b, "/", left, right);
    case PTT_POWER: return pt_make_operator(b, "^", left, right);
    case PTT_EQ: return pt_make_call(b, "eq0", pt_make_operator(b, "-", left, right));
    case PTT_NE: return pt_make_call(b, "ne0", pt_make_operator(b, "-", left, right));
    case PTT_GT: return pt_make_call(b, "gt0", pt_make_operator(b, "-", left, right));
    case PTT_LT: return pt_make_call(b, "lt0", pt_make_operator(b, "-", left, right));
    case PTT_GE: return pt_make_call(b, "ge0", pt_make_operator(b, "-", left, right));
    case PTT_LE: return pt_make_call(b, "le0", pt_make_operator(b, "-", left, right));
    case PTT_OR:
        return pt_make_call(
            b, "ne0", pt_make_operator(b, "+", pt_make_call(b, "ne0", left), pt_make_call(b, "ne0", right)));
    case PTT_AND:
        return pt_make_call(
            b, "eq0", pt_make_operator(b, "+", pt_make_call(b, "eq0", left), pt_make_call(b, "eq0", right)));
    default: return nullptr;
    }
}

void PtParser::reduceTop()
{
    PtEntry entry = pending.back();
    pending.pop_back();
    switch (entry.kind) {
    case PTP_NEGATE: operands.push_back(pt_make_call(b, "-", popOperand())); break;
    case PTP_NOT: operands.push_back(pt_make_call(b, "eq0", popOperand())); break;
    case PTP_BINARY: {
        ParseNode* right = popOperand();
        ParseNode* left = popOperand();
        operands.push_back(binary(entry.token, left, right));
        break;
    }
    case PTP_TERNARY: {
        ParseNode* otherwise = popOperand();
        ParseNode* then = popOperand();
        ParseNode* condition = popOperand();
        ParseNode* arguments = pt_make_operator(b, ",", pt_make_operator(b, ",", condition, then), otherwise);
        operands.push_back(pt_make_call(b, "ternary_fcn", arguments));
        break;
    }
    default: break;
    }
}

void PtParser::reduceAbove(int floor, bool equalToo)
{
    while (!pending.empty()) {
        int strength = pt_pending_precedence(pending.back());
        if (strength == 0 || strength < floor || (strength == floor && !equalToo))
            return;
        reduceTop();
    }
}

// "," or ")" inside a call: the argument on top joins the call's list.
bool PtParser::closeArgument()
{
    reduceAbove(1, true);
    if (pending.empty() || pending.back().kind != PTP_CALL)
        return false;
    ParseNode* argument = popOperand();
    PtEntry& call = pending.back();
    call.arguments = call.arguments ? pt_make_operator(b, ",", call.arguments, argument) : argument;
    return true;
}

ParseNode* PtParser::run()
{
    bool expectOperand = true;
    bool haveLookahead = false;
    PtLexeme next {};
    for (;;) {
        if (stackFull())
            return fail("memory exhausted");
        PtLexeme lexeme = haveLookahead ? next : pt_lex(cursor);
        haveLookahead = false;

        if (expectOperand) {
            switch (lexeme.token) {
            case PTT_NUMBER:
                operands.push_back(pt_make_constant(b, lexeme.number));
                expectOperand = false;
                continue;
            case PTT_NAME:
                next = pt_lex(cursor);
                if (next.token == PTT_LPAREN) {
                    pending.push_back(pt_entry(PTP_CALL));
                    pending.back().name = lexeme.name;
                } else {
                    haveLookahead = true;
                    operands.push_back(pt_make_symbol(b, lexeme.name.c_str()));
                    expectOperand = false;
                }
                continue;
            case PTT_LPAREN: pending.push_back(pt_entry(PTP_PAREN)); continue;
            case PTT_MINUS: pending.push_back(pt_entry(PTP_NEGATE)); continue;
            case PTT_NOT: pending.push_back(pt_entry(PTP_NOT)); continue;
            default: return fail("syntax error");
            }
        }

        if (pt_is_binary(lexeme.token)) {
            // Every binary operator groups left to right.
            reduceAbove(pt_precedence(lexeme.token), true);
            pending.push_back(pt_entry(PTP_BINARY, lexeme.token));
            expectOperand = true;
            continue;
        }
        switch (lexeme.token) {
        case PTT_QUESTION:
            // "?:" groups right to left: a pending ternary stays.
            reduceAbove(1, false);
            pending.push_back(pt_entry(PTP_QUESTION));
            expectOperand = true;
            continue;
        case PTT_COLON:
            reduceAbove(1, true);
            if (pending.empty() || pending.back().kind != PTP_QUESTION)
                return fail("syntax error");
            pending.back().kind = PTP_TERNARY;
            expectOperand = true;
            continue;
        case PTT_COMMA:
            if (!closeArgument())
                return fail("syntax error");
            expectOperand = true;
            continue;
        case PTT_RPAREN:
            reduceAbove(1, true);
            if (!pending.empty() && pending.back().kind == PTP_PAREN) {
                pending.pop_back();
                continue;
            }
            if (!closeArgument())
                return fail("syntax error");
            {
                PtEntry call = pending.back();
                pending.pop_back();
                operands.push_back(pt_make_call(b, call.name.c_str(), call.arguments));
            }
            continue;
        case PTT_END:
            reduceAbove(1, true);
            if (!pending.empty() || operands.size() != 1)
                return fail("syntax error");
            return operands.back();
        default: return fail("syntax error");
        }
    }
}

} // namespace

ParseNode* PTgrammar(PtBuilder& b, const char** cursor)
{
    PtParser parser(b, cursor);
    return parser.run();
}
