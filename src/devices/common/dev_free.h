// Operations that kinds of several families share under their own names.
//
// MUTfreeAll releases a kind's whole model list: every instance record,
// every model record (nothing they point to), and clears the head. It is
// the freeAll operation of most kinds.
#pragma once

#include "circuit/device.h"

ErrorCode MUTfreeAll(ModelHeader** head);

// The same walk for a kind whose instances own storage: `release` (when
// not null) frees what one instance points at before its record goes.
ErrorCode DEVfreeAllWith(ModelHeader** head, void (*release)(InstanceHeader* instance));

// DEVfreeAllWith as a freeAll operation of its own.
template <void (*Release)(InstanceHeader*)> ErrorCode DEVfreeAllReleasing(ModelHeader** head)
{
    return DEVfreeAllWith(head, Release);
}
