/*
 * Formats a message and hands it to the active front end, or drops it when there is none to report
 * to.
 */
#include "grelt/input/card_report.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/hooks.h"

#include <cstdarg>
#include <cstdio>

void cardReport(int severity, const char* format, ...)
{
    if (severity == ERR_INFO && !(utilHooks.boolVariable && utilHooks.boolVariable("printinfo")))
        return;
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    // Longer messages are cut to 1023 characters.
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // Passed as an argument of "%s", so a percent sign in the text is not read as a format.
    const char* names[] = { text };
    activeFrontEnd->reportError(severity, "%s", names);
}
