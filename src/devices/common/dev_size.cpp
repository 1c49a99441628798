// The refusal of negative widths, lengths and multipliers.
#include "devices/common/dev_size.h"

#include "circuit/frontend_interface.h"

// Checks the sizes in the caller's order and stops at the first negative one, so a call reports
// one error at most. ERR_BAD_VALUE is returned even when no front end takes the message.
ErrorCode DEVrefuseNegativeSizes(const char* instanceName, std::initializer_list<DevSize> sizes)
{
    for (const DevSize& size : sizes) {
        // The negated test lets NaN pass, as zero does.
        if (!(size.value < 0.0))
            continue;
        const char* format = size.kind == DEV_SIZE_WIDTH ? "%s: width less than zero"
            : size.kind == DEV_SIZE_LENGTH               ? "%s: length less than zero"
                                                         : "%s: multiplier m less than zero";
        if (activeFrontEnd && activeFrontEnd->reportError) {
            const char* names[] = { instanceName ? instanceName : "" };
            activeFrontEnd->reportError(ERR_FATAL, format, names);
        }
        return ERR_BAD_VALUE;
    }
    return ERR_OK;
}
