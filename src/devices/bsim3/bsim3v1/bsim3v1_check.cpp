// The BSIM3v1 parameter check of one new size record: a report in
// "b3v3_1check.log" (rewritten at every call, so it holds the last size
// checked), every finding also on standard output, the perimeters below
// the width raised to it in the instance, a few values corrected when
// paramchk is 1, and whether any finding was fatal.
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"

#include <cmath>
#include <cstdio>

namespace {

struct BSIM3v1report {
    FILE* log;
    int fatal;
};

// A finding written the same way to both.
void BSIM3v1note(BSIM3v1report* r, const char* format, double value)
{
    std::fprintf(r->log, format, value);
    std::printf(format, value);
}

void BSIM3v1noteFatal(BSIM3v1report* r, const char* format, double value)
{
    BSIM3v1note(r, format, value);
    r->fatal = 1;
}

// A finding without a value.
void BSIM3v1noteText(BSIM3v1report* r, const char* text)
{
    std::fputs(text, r->log);
    std::fputs(text, stdout);
}

// Step 3.
void BSIM3v1fatalChecks(BSIM3v1report* r, const BSIM3v1model* m, const BSIM3v1sizeParams* s)
{
    if (s->nlx < -s->leff)
        BSIM3v1noteFatal(r, "Fatal: Nlx = %g is less than -Leff.\n", s->nlx);
    if (m->tox <= 0.0)
        BSIM3v1noteFatal(r, "Fatal: Tox = %g is not positive.\n", m->tox);
    if (s->nch <= 0.0)
        BSIM3v1noteFatal(r, "Fatal: Nch = %g is not positive.\n", s->nch);
    if (s->nsub <= 0.0)
        BSIM3v1noteFatal(r, "Fatal: Nsub = %g is not positive.\n", s->nsub);
    if (s->ngate < 0.0) {
        std::fprintf(r->log, "Fatal: Ngate = %g is not positive.\n", s->ngate);
        std::printf("Fatal: Ngate = %g Ngate is not positive.\n", s->ngate);
        r->fatal = 1;
    }
    if (s->ngate > 1.0e25) {
        std::fprintf(r->log, "Fatal: Ngate = %g is too high.\n", s->ngate);
        std::printf("Fatal: Ngate = %g Ngate is too high\n", s->ngate);
        r->fatal = 1;
    }
    if (s->xj <= 0.0)
        BSIM3v1noteFatal(r, "Fatal: Xj = %g is not positive.\n", s->xj);
    if (s->dvt1 < 0.0)
        BSIM3v1noteFatal(r, "Fatal: Dvt1 = %g is negative.\n", s->dvt1);
    if (s->dvt1w < 0.0)
        BSIM3v1noteFatal(r, "Fatal: Dvt1w = %g is negative.\n", s->dvt1w);
    if (s->w0 == -s->weff) {
        BSIM3v1noteText(r, "Fatal: (W0 + Weff) = 0 cauing divided-by-zero.\n");
        r->fatal = 1;
    }
    if (s->dsub < 0.0)
        BSIM3v1noteFatal(r, "Fatal: Dsub = %g is negative.\n", s->dsub);
    if (s->b1 == -s->weff) {
        BSIM3v1noteText(r, "Fatal: (B1 + Weff) = 0 causing divided-by-zero.\n");
        r->fatal = 1;
    }
    if (s->u0temp <= 0.0)
        BSIM3v1noteFatal(r, "Fatal: u0 at current temperature = %g is not positive.\n", s->u0temp);
    if (s->delta < 0.0)
        BSIM3v1noteFatal(r, "Fatal: Delta = %g is less than zero.\n", s->delta);
    if (s->vsattemp <= 0.0)
        BSIM3v1noteFatal(r, "Fatal: Vsat at current temperature = %g is not positive.\n", s->vsattemp);
    if (s->pclm <= 0.0)
        BSIM3v1noteFatal(r, "Fatal: Pclm = %g is not positive.\n", s->pclm);
    if (s->drout < 0.0)
        BSIM3v1noteFatal(r, "Fatal: Drout = %g is negative.\n", s->drout);
}

// Step 4: a perimeter below the effective width is raised to it, in the
// instance (the junction charges read it).
void BSIM3v1perimeters(BSIM3v1report* r, const BSIM3v1model* m, const BSIM3v1sizeParams* s, BSIM3v0instance* here)
{
    if (!(m->cjsw > 0.0 || m->cjswg > 0.0))
        return;
    if (here->pd < s->weff) {
        BSIM3v1note(r, "Warning: Pd = %g is less than W.\n", here->pd);
        here->pd = s->weff;
    }
    if (here->ps < s->weff) {
        BSIM3v1note(r, "Warning: Ps = %g is less than W.\n", here->ps);
        here->ps = s->weff;
    }
}

// Step 6, the size warnings.
void BSIM3v1sizeWarnings(BSIM3v1report* r, const BSIM3v1model* m, const BSIM3v1sizeParams* s)
{
    if (s->leff <= 5.0e-8)
        BSIM3v1note(r, "Warning: Leff = %g may be too small.\n", s->leff);
    if (s->leffCV <= 5.0e-8)
        BSIM3v1note(r, "Warning: Leff for CV = %g may be too small.\n", s->leffCV);
    if (s->weff <= 1.0e-7)
        BSIM3v1note(r, "Warning: Weff = %g may be too small.\n", s->weff);
    if (s->weffCV <= 1.0e-7)
        BSIM3v1note(r, "Warning: Weff for CV = %g may be too small.\n", s->weffCV);
    if (s->nlx < 0.0)
        BSIM3v1note(r, "Warning: Nlx = %g is negative.\n", s->nlx);
    if (m->tox < 1.0e-9)
        BSIM3v1note(r, "Warning: Tox = %g is less than 10A.\n", m->tox);
    if (s->nch <= 1.0e15)
        BSIM3v1note(r, "Warning: Nch = %g may be too small.\n", s->nch);
    else if (s->nch >= 1.0e21)
        BSIM3v1note(r, "Warning: Nch = %g may be too large.\n", s->nch);
    if (s->nsub <= 1.0e14)
        BSIM3v1note(r, "Warning: Nsub = %g may be too small.\n", s->nsub);
    else if (s->nsub >= 1.0e21)
        BSIM3v1note(r, "Warning: Nsub = %g may be too large.\n", s->nsub);
    if (s->ngate > 0.0 && s->ngate <= 1.0e18)
        BSIM3v1note(r, "Warning: Ngate = %g is less than 1.E18cm^-3.\n", s->ngate);
    if (s->dvt0 < 0.0)
        BSIM3v1note(r, "Warning: Dvt0 = %g is negative.\n", s->dvt0);
    if (std::fabs(1.0e-6 / (s->w0 + s->weff)) > 10.0)
        BSIM3v1noteText(r, "Warning: (W0 + Weff) may be too small.\n");
}

// Step 6, the rest, with the corrections of a2, a1, rdsw, rds0 and the
// model's overlap capacitances.
void BSIM3v1valueWarnings(BSIM3v1report* r, BSIM3v1model* m, BSIM3v1sizeParams* s)
{
    if (s->nfactor < 0.0)
        BSIM3v1note(r, "Warning: Nfactor = %g is negative.\n", s->nfactor);
    if (s->cdsc < 0.0)
        BSIM3v1note(r, "Warning: Cdsc = %g is negative.\n", s->cdsc);
    if (s->cdscd < 0.0)
        BSIM3v1note(r, "Warning: Cdscd = %g is negative.\n", s->cdscd);
    if (s->eta0 < 0.0)
        BSIM3v1note(r, "Warning: Eta0 = %g is negative.\n", s->eta0);
    if (std::fabs(1.0e-6 / (s->b1 + s->weff)) > 10.0)
        BSIM3v1noteText(r, "Warning: (B1 + Weff) may be too small.\n");
    if (s->a2 < 0.01) {
        BSIM3v1note(r, "Warning: A2 = %g is too small. Set to 0.01.\n", s->a2);
        s->a2 = 0.01;
    } else if (s->a2 > 1.0) {
        BSIM3v1note(r, "Warning: A2 = %g is larger than 1. A2 is set to 1 and A1 is set to 0.\n", s->a2);
        s->a2 = 1.0;
        s->a1 = 0.0;
    }
    if (s->rdsw < 0.0) {
        BSIM3v1note(r, "Warning: Rdsw = %g is negative. Set to zero.\n", s->rdsw);
        s->rdsw = 0.0;
        s->rds0 = 0.0;
    } else if (s->rds0 > 0.0 && s->rds0 < 0.001) {
        BSIM3v1note(r, "Warning: Rds at current temperature = %g is less than 0.001 ohm. Set to zero.\n", s->rds0);
        s->rds0 = 0.0;
    }
    if (s->vsattemp < 1.0e3)
        BSIM3v1note(r, "Warning: Vsat at current temperature = %g may be too small.\n", s->vsattemp);
    if (s->pdiblc1 < 0.0)
        BSIM3v1note(r, "Warning: Pdibl1 = %g is negative.\n", s->pdiblc1);
    if (s->pdiblc2 < 0.0)
        BSIM3v1note(r, "Warning: Pdibl2 = %g is negative.\n", s->pdiblc2);
    // Columns: the model's overlap capacitance, its warning.
    const struct {
        double* value;
        const char* text;
    } overlaps[] = {
        { &m->cgdo, "Warning: cgdo = %g is negative. Set to zero.\n" },
        { &m->cgso, "Warning: cgso = %g is negative. Set to zero.\n" },
        { &m->cgbo, "Warning: cgbo = %g is negative. Set to zero.\n" },
    };
    for (const auto& row : overlaps) {
        if (*row.value < 0.0) {
            BSIM3v1note(r, row.text, *row.value);
            *row.value = 0.0;
        }
    }
}

} // namespace

int BSIM3v1parameterCheck(BSIM3v1model* model, BSIM3v1instance* here)
{
    BSIM3v1report r { std::fopen("b3v3_1check.log", "w"), 0 };
    if (!r.log) {
        std::fprintf(stderr, "Warning: Can't open log file. Parameter checking skipped.\n");
        return 0;
    }
    BSIM3v1sizeParams* s = here->sizeParams;
    std::fprintf(r.log, "BSIM3V3.1 Parameter Check\n");
    std::fprintf(r.log, "Model = %s\n", model->header.modelName);
    std::fprintf(r.log, "W = %g, L = %g\n", here->v0.w, here->v0.l);
    BSIM3v1fatalChecks(&r, model, s);
    BSIM3v1perimeters(&r, model, s, &here->v0);
    if (s->clc < 0.0)
        BSIM3v1noteFatal(&r, "Fatal: Clc = %g is negative.\n", s->clc);
    if (model->paramChk == 1) {
        BSIM3v1sizeWarnings(&r, model, s);
        BSIM3v1valueWarnings(&r, model, s);
    }
    std::fclose(r.log);
    return r.fatal;
}
