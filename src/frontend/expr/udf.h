// User-defined functions: "define f(a,b) a*b + 1" gives a name and formal
// arguments to an expression; afterwards f(2,3) can be called like a
// built-in function. A call is expanded while the calling expression is
// parsed: mkfuncnode asks udf_expand_call (through expr_user_function_hook)
// for every name that is not a built-in function, and the call becomes a
// copy of the body in which each formal argument stands for the actual
// argument's subtree.
//
// Definitions are identified by name (letter case counts) and arity, so
// f(x) and f(x,y) coexist. The body tree belongs to its definition: its
// leaves that name vectors hold private copies of them, linked into no
// plot, so they keep the values of the time of the definition.
//
// In a body, v(f) and i(f) with f a formal argument name the node or the
// branch of the actual argument: vdb(2) is db(v(2)), vm(out) is
// mag(v(out)).
#pragma once

#include <cstdio>

struct WordListNode;
struct expr_node;

struct udf_record {
    // The function name, then each formal argument name, each ended by a
    // NUL character ("f(a,b)" is stored as f, a, b and an empty name).
    char* udf_name;
    int udf_arity;
    expr_node* udf_tree;
    udf_record* udf_next;
};

// Every definition, newest first.
extern udf_record* udf_list;

// define [name(args) body]: defines, or prints the definitions named.
void com_define(WordListNode* words);
// undefine name ... | *: removes definitions.
void com_undefine(WordListNode* words);

// The tree of a call of a user-defined function, or null. *failed is set
// when a definition matched but the call cannot be expanded (a message has
// been written, the argument has been released); without it, a null result
// leaves the argument to the caller.
expr_node* udf_expand_call(const char* name, expr_node* argument, bool* failed);
// A copy of a body with the formal arguments (the packed list that follows
// the function name in udf_name, `arity` names) replaced by the actual
// arguments. Every node it returns, shared or new, counts one more use for
// the holder. Null after "Error: bad v() syntax".
expr_node* trcopy(expr_node* tree, const char* formals, int arity, expr_node* argument);

// While a definition body is parsed: true when the text is v(f), V(f),
// i(f) or I(f) with f one of the formal arguments. The name lookup then
// keeps such a name a placeholder, whatever vectors exist.
bool udf_formal_reference(const char* text);

// Printing on the command output stream: "name (a, b) = body".
void udf_print(const udf_record* definition);
// The definitions of the name before the first '(' of the text; all of them
// for an empty name.
void udf_print_named(const char* text);
// A leaf prints its vector's name, a call "name (arg)", a binary operator
// "(left)op(right)", a unary one "op(operand)".
void expr_tree_print(const expr_node* tree, FILE* stream);

// Drops every definition (for tests).
void udf_reset();
