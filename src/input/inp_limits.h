// How deep an expression on a card may nest. The walks over a source
// expression's parse tree (check, derivatives, evaluation) recurse once
// per level of the tree, the evaluator of numeric-parameter and brace
// expressions once per level of parentheses; a deeper expression would
// overflow the stack, so it is refused with INP_TOO_DEEP_TEXT as the
// card's error. A chain of one operator (a + b + c ...) is as deep as it
// is long. The limits keep a wide margin to the stack of a sanitizer
// build.
#pragma once

enum : int {
    INP_TREE_DEPTH_LIMIT = 2000, // a source expression's tree and each of its derivatives
    INP_PAREN_DEPTH_LIMIT = 1000, // parentheses of a numeric-parameter expression
};

inline constexpr char INP_TOO_DEEP_TEXT[] = "expression too deeply nested";
