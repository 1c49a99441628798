/*
 * Refuses an ask while the RUNNING_AC bit is set; a null circuit is let through.
 */
#include "devices/common/dev_ask.h"

#include "circuit/util/errors.h"

ErrorCode DEVrefuseDuringAc(const CircuitRecord* circuit, ErrorCode code, const char* routine, const char* text)
{
    if (!circuit || !(circuit->currentAnalysis & RUNNING_AC))
        return ERR_OK;
    set_pending_error(text, routine);
    return code;
}
