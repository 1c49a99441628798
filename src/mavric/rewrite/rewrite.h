// The shipped code-model library rewrite.cm: the two models that the deck
// rewrites turn older source forms into.
//   spice2poly: the POLY controlled sources. Inputs "in", an array of
//     voltages (%vd, two nodes each) or voltage-source currents (%vnam);
//     output "out", a voltage (%vd) or a current (%id) between two nodes;
//     parameter "coef", the polynomial's coefficients in the older order:
//     the constant, x1 .. xn, then each degree's products with their
//     indices in rising order (x1², x1·x2, ..., x2², then x1³, ...).
//   multi_input_pwl: the gate-type E sources. Inputs "in" (%vd), output
//     "out" (%vd); "x" and "y" two points of a line, "model" the gate:
//     and/nand follow the smallest input, or/nor the largest; the output
//     lies on the line through (x1, y1) and (x2, y2) and is flat beyond
//     them; nand and nor give y1 + y2 minus that.
#pragma once

#include "mavric/cmkit/cm_kit.h"

extern const cm_kit_model spice2poly_model;
extern const cm_kit_model multi_input_pwl_model;

// The input kinds and their texts that both models accept.
extern const int rewrite_input_kinds[];
extern const char* const rewrite_input_texts[];
enum : int { REWRITE_INPUT_KIND_COUNT = 5 };
