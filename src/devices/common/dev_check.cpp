// The report lines of the compact models' parameter checks.
#include "devices/common/dev_check.h"

#include "circuit/frontend_interface.h"

void B3checkNote(B3CheckReport* r, const char* format, double value)
{
    // The format is expanded twice, so it must take exactly one double; the log must already be
    // open.
    std::fprintf(r->log, format, value);
    std::printf(format, value);
}

void B3checkFatal(B3CheckReport* r, const char* format, double value)
{
    B3checkNote(r, format, value);
    // Nothing in these functions clears the mark, so one fatal finding outlasts any later notes.
    r->fatal = 1;
}

void B3checkNoteTwice(B3CheckReport* r, const char* logFormat, const char* outFormat, double value)
{
    // Leaves the fatal mark alone; B3checkGateDoping sets it itself after the call.
    std::fprintf(r->log, logFormat, value);
    std::printf(outFormat, value);
}

void B3checkText(B3CheckReport* r, const char* text)
{
    // Passing the text through %s keeps a percent sign in it literal.
    std::fprintf(r->log, "%s", text);
    std::printf("%s", text);
}

ErrorCode B3fatal(const char* format, const char* instanceName, const char* modelName)
{
    if (activeFrontEnd && activeFrontEnd->reportError) {
        // The instance comes first, so the format's first %s must be the instance's.
        const char* names[] = { instanceName, modelName };
        activeFrontEnd->reportError(ERR_FATAL, format, names);
    }
    // Returned even when no front end could take the message.
    return ERR_NO_PARAM;
}

void B3checkTextTwice(B3CheckReport* r, const char* logText, const char* outText)
{
    std::fprintf(r->log, "%s", logText);
    std::printf("%s", outText);
}

void B3checkJunctionDepth(B3CheckReport* r, double xj, double tsi)
{
    // Equal depths pass, and the finding is only a warning: neither value nor the fatal mark
    // changes.
    if (tsi < xj) {
        std::fprintf(r->log, "Warning: Xj = %g is thicker than Tsi = %g.\n", xj, tsi);
        std::printf("Warning: Xj = %g is thicker than Tsi = %g.\n", xj, tsi);
    }
}
