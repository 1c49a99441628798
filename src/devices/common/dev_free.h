// Operations that kinds of several families share under their own names.
//
// MUTfreeAll releases a kind's whole model list: every instance record,
// every model record (nothing they point to), and clears the head. It is
// the freeAll operation of most kinds.
#pragma once

#include "circuit/device.h"

ErrorCode MUTfreeAll(ModelHeader** head);
