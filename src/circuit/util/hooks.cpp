/*
 * Holds the shared hook record, null-filled at start and after reset.
 */
#include "circuit/util/hooks.h"

UtilHooks utilHooks = {};

void util_hooks_reset()
{
    utilHooks = UtilHooks {};
}
