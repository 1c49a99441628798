// The BSIM3v1 parameter check of one new size record: a report in
// "b3v3_1check.log" (rewritten at every call, so it holds the last size
// checked), every finding also on standard output, the perimeters below
// the width raised to it in the instance, a few values corrected when
// paramchk is 1 (the tests the BSIM3 kinds share, b3_check.h), and
// whether any finding was fatal.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include "devices/bsim3/common/b3_check.h"
#include "devices/common/dev_report.h"

#include <cmath>
#include <cstdio>

namespace {

// Step 3.
void BSIM3v1fatalChecks(B3CheckReport* r, const BSIM3v1model* m, const BSIM3v1sizeParams* s)
{
    if (s->nlx < -s->leff)
        B3checkFatal(r, "Fatal: Nlx = %g is less than -Leff.\n", s->nlx);
    if (m->tox <= 0.0)
        B3checkFatal(r, "Fatal: Tox = %g is not positive.\n", m->tox);
    B3checkFatalValues(r, s, "Fatal: (W0 + Weff) = 0 cauing divided-by-zero.\n");
}

// Step 4: a perimeter below the effective width is raised to it, in the
// instance (the junction charges read it).
void BSIM3v1perimeters(B3CheckReport* r, const BSIM3v1model* m, const BSIM3v1sizeParams* s, BSIM3v0instance* here)
{
    if (!(m->cjsw > 0.0 || m->cjswg > 0.0))
        return;
    if (here->pd < s->weff) {
        B3checkNote(r, "Warning: Pd = %g is less than W.\n", here->pd);
        here->pd = s->weff;
    }
    if (here->ps < s->weff) {
        B3checkNote(r, "Warning: Ps = %g is less than W.\n", here->ps);
        here->ps = s->weff;
    }
}

} // namespace

int BSIM3v1parameterCheck(BSIM3v1model* model, BSIM3v1instance* here)
{
    B3CheckReport r;
    if (!B3checkOpen(&r, "b3v3_1check.log"))
        return 0;
    BSIM3v1sizeParams* s = here->sizeParams;
    std::fprintf(r.log, "BSIM3V3.1 Parameter Check\n");
    std::fprintf(r.log, "Model = %s\n", model->header.modelName);
    std::fprintf(r.log, "W = %g, L = %g\n", here->v0.w, here->v0.l);
    BSIM3v1fatalChecks(&r, model, s);
    BSIM3v1perimeters(&r, model, s, &here->v0);
    if (s->clc < 0.0)
        B3checkFatal(&r, "Fatal: Clc = %g is negative.\n", s->clc);
    if (model->paramChk == 1)
        B3checkOptional(&r, model, s);
    return B3checkClose(&r);
}
