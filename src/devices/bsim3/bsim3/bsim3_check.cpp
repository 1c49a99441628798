// The BSIM3 parameter check of one model at one device size: a report in
// "b3v3check.log" (rewritten at every call, so it holds the last size
// checked), every finding also on standard output, a few values corrected
// when paramchk is 1, and whether any finding was fatal. The tests are the
// family's (b3_check.h) with this version's lintnoi and resistance lines.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "devices/bsim3/common/b3_check.h"
#include "devices/common/dev_report.h"

#include <cstdio>
#include <cstring>

namespace {

// Step 3: the versions this kind answers to.
bool BSIM3versionMatches(const char* version)
{
    return version && (std::strcmp(version, "3.3.0") == 0 || std::strcmp(version, "3.30") == 0
        || std::strcmp(version, "3.3") == 0);
}

// Step 5.
void BSIM3fatalChecks(B3CheckReport* r, const BSIM3model* m, const BSIM3sizeParams* s)
{
    B3checkOxide(r, m, s);
    if (m->lintnoi > 0.5 * s->leff)
        B3checkFatal(r, "Fatal: Lintnoi = %g is too large - Leff for noise is negative.\n", m->lintnoi);
    B3checkFatalValues(r, s);
}

// Step 10, the values with their corrections.
void BSIM3extraValueChecks(B3CheckReport* r, BSIM3model* m, BSIM3sizeParams* s)
{
    B3checkBeforeRds(r, s);
    if (s->rdsw < 0.0) {
        B3checkNote(r, "Warning: Rdsw = %g is negative. Set to zero.\n", s->rdsw);
        s->rdsw = 0.0;
        s->rds0 = 0.0;
    } else if (s->rds0 < 0.0) {
        B3checkNote(r, "Warning: Rds at current temperature = %g is negative. Set to zero.\n", s->rds0);
        s->rds0 = 0.0;
    }
    B3checkAfterRds(r, m, s);
}

} // namespace

int BSIM3parameterCheck(BSIM3model* model, BSIM3instance* here)
{
    B3CheckReport r;
    if (!B3checkOpen(&r, "b3v3check.log"))
        return 0;
    BSIM3sizeParams* s = here->sizeParams;
    std::fprintf(r.log, "BSIM3v3.3.0 Parameter Checking.\n");
    if (!BSIM3versionMatches(model->version))
        B3checkText(&r, "Warning: This model is BSIM3v3.3.0; you specified a wrong version number.\n");
    std::fprintf(r.log, "Model = %s\n", model->header.modelName);
    BSIM3fatalChecks(&r, model, s);
    // Steps 6 to 9: the perimeters whenever a side wall has capacitance.
    B3checkAlways(&r, model, here->pd, here->ps, model->cjsw > 0.0 || model->cjswg > 0.0, s);
    if (model->paramChk == 1) {
        B3checkSizes(&r, model, s);
        BSIM3extraValueChecks(&r, model, s);
    }
    return B3checkClose(&r);
}
