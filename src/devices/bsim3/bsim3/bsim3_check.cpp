// The BSIM3 parameter check of one model at one device size: a report in
// "b3v3check.log" (rewritten at every call, so it holds the last size
// checked), every finding also on standard output, a few values corrected
// when paramchk is 1, and whether any finding was fatal.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The report of one check: the log and standard output.
struct BSIM3report {
    FILE* log;
    int fatal;
};

// A finding written the same way to both.
void BSIM3note(BSIM3report* r, const char* format, double value)
{
    std::fprintf(r->log, format, value);
    std::printf(format, value);
}

void BSIM3noteFatal(BSIM3report* r, const char* format, double value)
{
    BSIM3note(r, format, value);
    r->fatal = 1;
}

// A finding whose standard-output line differs from the log's.
void BSIM3noteTwice(BSIM3report* r, const char* logFormat, const char* outFormat, double value)
{
    std::fprintf(r->log, logFormat, value);
    std::printf(outFormat, value);
}

// Step 3: the versions this kind answers to.
bool BSIM3versionMatches(const char* version)
{
    return version && (std::strcmp(version, "3.3.0") == 0 || std::strcmp(version, "3.30") == 0
        || std::strcmp(version, "3.3") == 0);
}

// Step 5.
void BSIM3fatalChecks(BSIM3report* r, const BSIM3model* m, const BSIM3sizeParams* s)
{
    if (s->nlx < -s->leff)
        BSIM3noteFatal(r, "Fatal: Nlx = %g is less than -Leff.\n", s->nlx);
    if (m->tox <= 0.0)
        BSIM3noteFatal(r, "Fatal: Tox = %g is not positive.\n", m->tox);
    if (m->toxm <= 0.0)
        BSIM3noteFatal(r, "Fatal: Toxm = %g is not positive.\n", m->toxm);
    if (m->lintnoi > 0.5 * s->leff)
        BSIM3noteFatal(r, "Fatal: Lintnoi = %g is too large - Leff for noise is negative.\n", m->lintnoi);
    if (s->nch <= 0.0)
        BSIM3noteFatal(r, "Fatal: Nch = %g is not positive.\n", s->nch);
    if (s->nsub <= 0.0)
        BSIM3noteFatal(r, "Fatal: Nsub = %g is not positive.\n", s->nsub);
    if (s->ngate < 0.0) {
        BSIM3noteTwice(r, "Fatal: Ngate = %g is not positive.\n", "Fatal: Ngate = %g Ngate is not positive.\n", s->ngate);
        r->fatal = 1;
    }
    if (s->ngate > 1.0e25) {
        BSIM3noteTwice(r, "Fatal: Ngate = %g is too high.\n", "Fatal: Ngate = %g Ngate is too high\n", s->ngate);
        r->fatal = 1;
    }
    if (s->xj <= 0.0)
        BSIM3noteFatal(r, "Fatal: Xj = %g is not positive.\n", s->xj);
    if (s->dvt1 < 0.0)
        BSIM3noteFatal(r, "Fatal: Dvt1 = %g is negative.\n", s->dvt1);
    if (s->dvt1w < 0.0)
        BSIM3noteFatal(r, "Fatal: Dvt1w = %g is negative.\n", s->dvt1w);
    if (s->w0 == -s->weff) {
        std::fprintf(r->log, "Fatal: (W0 + Weff) = 0 causing divided-by-zero.\n");
        std::printf("Fatal: (W0 + Weff) = 0 causing divided-by-zero.\n");
        r->fatal = 1;
    }
    if (s->dsub < 0.0)
        BSIM3noteFatal(r, "Fatal: Dsub = %g is negative.\n", s->dsub);
    if (s->b1 == -s->weff) {
        std::fprintf(r->log, "Fatal: (B1 + Weff) = 0 causing divided-by-zero.\n");
        std::printf("Fatal: (B1 + Weff) = 0 causing divided-by-zero.\n");
        r->fatal = 1;
    }
    if (s->u0temp <= 0.0)
        BSIM3noteFatal(r, "Fatal: u0 at current temperature = %g is not positive.\n", s->u0temp);
    if (s->delta < 0.0)
        BSIM3noteFatal(r, "Fatal: Delta = %g is less than zero.\n", s->delta);
    if (s->vsattemp <= 0.0)
        BSIM3noteFatal(r, "Fatal: Vsat at current temperature = %g is not positive.\n", s->vsattemp);
    if (s->pclm <= 0.0)
        BSIM3noteFatal(r, "Fatal: Pclm = %g is not positive.\n", s->pclm);
    if (s->drout < 0.0)
        BSIM3noteFatal(r, "Fatal: Drout = %g is negative.\n", s->drout);
}

// Steps 6 to 9.
void BSIM3alwaysChecked(BSIM3report* r, const BSIM3model* m, const BSIM3instance* here, const BSIM3sizeParams* s)
{
    if (s->pscbe2 <= 0.0)
        BSIM3note(r, "Warning: Pscbe2 = %g is not positive.\n", s->pscbe2);
    const bool sidewalls = m->cjsw > 0.0 || m->cjswg > 0.0;
    if (sidewalls && here->pd < s->weff)
        BSIM3note(r, "Warning: Pd = %g is less than W.\n", here->pd);
    if (sidewalls && here->ps < s->weff)
        BSIM3note(r, "Warning: Ps = %g is less than W.\n", here->ps);
    if (s->noff < 0.1)
        BSIM3note(r, "Warning: Noff = %g is too small.\n", s->noff);
    if (s->noff > 4.0)
        BSIM3note(r, "Warning: Noff = %g is too large.\n", s->noff);
    if (s->voffcv < -0.5)
        BSIM3note(r, "Warning: Voffcv = %g is too small.\n", s->voffcv);
    if (s->voffcv > 0.5)
        BSIM3note(r, "Warning: Voffcv = %g is too large.\n", s->voffcv);
    if (m->ijth < 0.0)
        BSIM3noteFatal(r, "Fatal: Ijth = %g cannot be negative.\n", m->ijth);
    if (s->clc < 0.0)
        BSIM3noteFatal(r, "Fatal: Clc = %g is negative.\n", s->clc);
    if (s->moin < 5.0)
        BSIM3note(r, "Warning: Moin = %g is too small.\n", s->moin);
    if (s->moin > 25.0)
        BSIM3note(r, "Warning: Moin = %g is too large.\n", s->moin);
    if (m->capMod == 3) {
        if (s->acde < 0.4)
            BSIM3noteTwice(r, "Warning:  Acde = %g is too small.\n", "Warning: Acde = %g is too small.\n", s->acde);
        if (s->acde > 1.6)
            BSIM3noteTwice(r, "Warning:  Acde = %g is too large.\n", "Warning: Acde = %g is too large.\n", s->acde);
    }
}

// A warning without a value.
void BSIM3noteText(BSIM3report* r, const char* text)
{
    std::fprintf(r->log, "%s", text);
    std::printf("%s", text);
}

// Step 10, sizes and doping.
void BSIM3extraSizeChecks(BSIM3report* r, const BSIM3model* m, const BSIM3sizeParams* s)
{
    if (s->leff <= 5.0e-8)
        BSIM3note(r, "Warning: Leff = %g may be too small.\n", s->leff);
    if (s->leffCV <= 5.0e-8)
        BSIM3note(r, "Warning: Leff for CV = %g may be too small.\n", s->leffCV);
    if (s->weff <= 1.0e-7)
        BSIM3note(r, "Warning: Weff = %g may be too small.\n", s->weff);
    if (s->weffCV <= 1.0e-7)
        BSIM3note(r, "Warning: Weff for CV = %g may be too small.\n", s->weffCV);
    if (s->nlx < 0.0)
        BSIM3note(r, "Warning: Nlx = %g is negative.\n", s->nlx);
    if (m->tox < 1.0e-9)
        BSIM3note(r, "Warning: Tox = %g is less than 10A.\n", m->tox);
    if (s->nch <= 1.0e15)
        BSIM3note(r, "Warning: Nch = %g may be too small.\n", s->nch);
    else if (s->nch >= 1.0e21)
        BSIM3note(r, "Warning: Nch = %g may be too large.\n", s->nch);
    if (s->nsub <= 1.0e14)
        BSIM3note(r, "Warning: Nsub = %g may be too small.\n", s->nsub);
    else if (s->nsub >= 1.0e21)
        BSIM3note(r, "Warning: Nsub = %g may be too large.\n", s->nsub);
    if (s->ngate > 0.0 && s->ngate <= 1.0e18)
        BSIM3note(r, "Warning: Ngate = %g is less than 1.E18cm^-3.\n", s->ngate);
    if (s->dvt0 < 0.0)
        BSIM3note(r, "Warning: Dvt0 = %g is negative.\n", s->dvt0);
    if (std::fabs(1.0e-6 / (s->w0 + s->weff)) > 10.0)
        BSIM3noteText(r, "Warning: (W0 + Weff) may be too small.\n");
}

// Step 10, the rest, with the corrections.
void BSIM3extraValueChecks(BSIM3report* r, BSIM3model* m, BSIM3sizeParams* s)
{
    if (s->nfactor < 0.0)
        BSIM3note(r, "Warning: Nfactor = %g is negative.\n", s->nfactor);
    if (s->cdsc < 0.0)
        BSIM3note(r, "Warning: Cdsc = %g is negative.\n", s->cdsc);
    if (s->cdscd < 0.0)
        BSIM3note(r, "Warning: Cdscd = %g is negative.\n", s->cdscd);
    if (s->eta0 < 0.0)
        BSIM3note(r, "Warning: Eta0 = %g is negative.\n", s->eta0);
    if (std::fabs(1.0e-6 / (s->b1 + s->weff)) > 10.0)
        BSIM3noteText(r, "Warning: (B1 + Weff) may be too small.\n");
    if (s->a2 < 0.01) {
        BSIM3note(r, "Warning: A2 = %g is too small. Set to 0.01.\n", s->a2);
        s->a2 = 0.01;
    } else if (s->a2 > 1.0) {
        BSIM3note(r, "Warning: A2 = %g is larger than 1. A2 is set to 1 and A1 is set to 0.\n", s->a2);
        s->a2 = 1.0;
        s->a1 = 0.0;
    }
    if (s->rdsw < 0.0) {
        BSIM3note(r, "Warning: Rdsw = %g is negative. Set to zero.\n", s->rdsw);
        s->rdsw = 0.0;
        s->rds0 = 0.0;
    } else if (s->rds0 < 0.0) {
        BSIM3note(r, "Warning: Rds at current temperature = %g is negative. Set to zero.\n", s->rds0);
        s->rds0 = 0.0;
    }
    if (s->vsattemp < 1.0e3)
        BSIM3note(r, "Warning: Vsat at current temperature = %g may be too small.\n", s->vsattemp);
    if (s->pdiblc1 < 0.0)
        BSIM3note(r, "Warning: Pdibl1 = %g is negative.\n", s->pdiblc1);
    if (s->pdiblc2 < 0.0)
        BSIM3note(r, "Warning: Pdibl2 = %g is negative.\n", s->pdiblc2);
    double* corrected[] = { &m->cgdo, &m->cgso, &m->cgbo };
    const char* texts[] = { "Warning: cgdo = %g is negative. Set to zero.\n",
        "Warning: cgso = %g is negative. Set to zero.\n", "Warning: cgbo = %g is negative. Set to zero.\n" };
    for (int k = 0; k < 3; k++) {
        if (*corrected[k] < 0.0) {
            BSIM3note(r, texts[k], *corrected[k]);
            *corrected[k] = 0.0;
        }
    }
}

} // namespace

int BSIM3parameterCheck(BSIM3model* model, BSIM3instance* here)
{
    BSIM3report r { std::fopen("b3v3check.log", "w"), 0 };
    if (!r.log) {
        std::fprintf(stderr, "Warning: Can't open log file. Parameter checking skipped.\n");
        return 0;
    }
    BSIM3sizeParams* s = here->sizeParams;
    std::fprintf(r.log, "BSIM3v3.3.0 Parameter Checking.\n");
    if (!BSIM3versionMatches(model->version))
        BSIM3noteText(&r, "Warning: This model is BSIM3v3.3.0; you specified a wrong version number.\n");
    std::fprintf(r.log, "Model = %s\n", model->header.modelName);
    BSIM3fatalChecks(&r, model, s);
    BSIM3alwaysChecked(&r, model, here, s);
    if (model->paramChk == 1) {
        BSIM3extraSizeChecks(&r, model, s);
        BSIM3extraValueChecks(&r, model, s);
    }
    std::fclose(r.log);
    return r.fatal;
}
