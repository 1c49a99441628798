// The table of the numerical-device sub-card kinds that the deck reader
// uses (inp_numdev_card_table, set at start-up): per kind its keyword,
// description, parameter rows and the two card operations.
#pragma once

#include "circuit/numdev_card.h"

extern const NumdevCardKind numericalCardTable[NUMDEV_CARD_KINDS];
