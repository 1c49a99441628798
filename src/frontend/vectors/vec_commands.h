// The commands that create, reshape, compare and throw away vectors and
// plots (let, display and print live with the expression language and the
// raw files):
//   unlet name ...               the vectors become temporary and go
//   setplot [plot]               makes a plot current ("new": an empty one)
//   setscale [vector]            the current plot's default scale
//   destroy [plot ... | all]     throws plots away
//   transpose vector ...         transposes the last two dimensions
//   reshape vector ... [shape]   new dimensions, same data
//   cross name index [expr ...]  one point of each expression's vector
//   compose name param=value ... an evenly spaced sequence
//   compose name values expr ... the values of expressions, one block each
//   diff plot1 plot2 [vector ...] the points where two plots differ
#pragma once

#include <vector>

struct WordListNode;
struct expr_node;
struct vec_record;

void com_unlet(WordListNode* words);
void com_setplot(WordListNode* words);
void com_setscale(WordListNode* words);
void com_destroy(WordListNode* words);
void com_transpose(WordListNode* words);
void com_reshape(WordListNode* words);
void com_cross(WordListNode* words);
void com_compose(WordListNode* words);
void com_diff(WordListNode* words);

// Evaluates every tree of the chain and collects the vectors of the values
// in order (a wildcard value gives several); false when a tree gives no
// value. The vectors belong to the trees or are temporaries of the plot.
bool vec_values_of(expr_node* trees, std::vector<vec_record*>* values);
