// The BSIM3v32 parameter check of one model at one device size: a report
// in "b3v3check.log" (the 3.3 kind's file name; rewritten at every call, so
// it holds the last size checked), every finding also on standard output,
// a few values corrected when paramchk is 1, and whether any finding was
// fatal. The tests are the family's (b3_check.h) with this version's
// perimeter rule and small-resistance line. A version text this kind does
// not know is said, and the check goes on with the code setup gave it.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "devices/bsim3/common/b3_check.h"
#include "devices/common/dev_report.h"

#include <cstdio>
#include <cstring>

namespace {

// Step 3: the texts of the four versions.
bool BSIM3v32versionKnown(const char* version)
{
    const char* const known[] = { "3.2.4", "3.24", "3.2.3", "3.23", "3.2.2", "3.22", "3.2", "3.20" };
    for (const char* text : known) {
        if (version && std::strcmp(version, text) == 0)
            return true;
    }
    return false;
}

// Step 3: the two lines go to the log first, then both to standard output.
void BSIM3v32versionWarning(FILE* log)
{
    const char* const lines[] = { "Warning: This model supports BSIM3v3.2, BSIM3v3.2.2, BSIM3v3.2.3, BSIM3v3.2.4\n",
        "You specified a wrong version number. Working now with BSIM3v3.2.4.\n" };
    for (const char* line : lines)
        std::fprintf(log, "%s", line);
    for (const char* line : lines)
        std::printf("%s", line);
}

} // namespace

int BSIM3v32parameterCheck(BSIM3v32model* model, BSIM3v32instance* here)
{
    B3CheckReport r;
    if (!B3checkOpen(&r, "b3v3check.log"))
        return 0;
    BSIM3v32sizeParams* s = here->sizeDependParam;
    std::fprintf(r.log, "BSIM3 Model (Supports: v3.2, v3.2.2, v3.2.3, v3.2.4)\n");
    std::fprintf(r.log, "Parameter Checking.\n");
    std::fprintf(r.log, "Model = %s\n", model->header.modelName);
    std::fprintf(r.log, "W = %g, L = %g, M = %g\n", here->w, here->l, here->m);
    if (!BSIM3v32versionKnown(model->version))
        BSIM3v32versionWarning(r.log);
    B3checkOxide(&r, model, s);
    B3checkFatalValues(&r, s);
    // The perimeters under acm 0 whenever a side wall has capacitance.
    const bool perimeters = model->acm == 0 && (model->cjsw > 0.0 || model->cjswg > 0.0);
    B3checkAlways(&r, model, here->pd, here->ps, perimeters, s);
    if (model->paramChk == 1)
        B3checkOptional(&r, model, s);
    return B3checkClose(&r);
}
