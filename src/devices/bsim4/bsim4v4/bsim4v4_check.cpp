// The BSIM4v4 parameter check, run by the temperature pass for every
// instance after its size record and values, with the family's report
// file and findings (b4_check.h):
//
//   1. "bsim4v4.out" opened "w" at every call; when it cannot be opened,
//      "Warning: Can't open log file. Parameter checking skipped." on
//      standard error and no test;
//   2. the banner, the version warning (a text of no release is checked
//      as 4.2.1), the model's name;
//   3. the tests of every call, then for paramchk 1 the second list; many
//      tests belong to some releases only (the versionCode's).
//
// Findings go to the file and to standard output; the result is 1 when a
// finding was fatal.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"

#include "devices/bsim4/common/b4_check.h"

#include <cstring>

namespace {

using M = BSIM4v4model;
using I = BSIM4v4instance;
using S = BSIM4v4sizeParams;
using b4_check_detail::B4repairBelow;
using b4_check_detail::B4warnBelow;

// Step 2.
void BSIM4v4banner(B4CheckLog& log, const M* m)
{
    std::fprintf(log.file, "BSIM4: Velstrand Short Channel IGFET Model-4\n");
    std::fprintf(log.file, "Developed by the BSIM device group, University of California, Berkeley, 2003.\n");
    std::fprintf(log.file, "\n");
    std::fprintf(log.file, "++++++++++ BSIM4v4 PARAMETER CHECKING BELOW ++++++++++\n");
    const char* known[] = { "4.4.0", "4.40", "4.4", "4.3.0", "4.30", "4.3", "4.2.1", "4.21" };
    bool found = false;
    for (const char* k : known)
        found = found || (m->version && std::strcmp(m->version, k) == 0);
    if (!found)
        B4finding(log, false,
            "Warning: This model supports BSIM4.2.1, 4.3.0 and 4.4.0; you specified a wrong version number.\n");
    std::fprintf(log.file, "Model = %s\n", m->header.modelName);
    std::fprintf(log.file,
        "Equations: the 4.5 forms of the threshold voltage, Vgsteff, mobility, saturation, output conductance, "
        "substrate current, gate-current partition and capacitance models, with the 4.2.1, 4.3.0 and 4.4.0 "
        "differences.\n");
}

void BSIM4v4oxideAndDoping(B4CheckLog& log, const M* m, const S* s, int code)
{
    if (m->toxe <= 0.0)
        B4finding(log, true, "Fatal: Toxe = %g is not positive.\n", m->toxe);
    if (m->toxp <= 0.0)
        B4finding(log, true, "Fatal: Toxp = %g is not positive.\n", m->toxp);
    if (m->toxm <= 0.0)
        B4finding(log, true, "Fatal: Toxm = %g is not positive.\n", m->toxm);
    if (m->toxref <= 0.0)
        B4finding(log, true, "Fatal: Toxref = %g is not positive.\n", m->toxref);
    if (s->lpe0 < -s->leff)
        B4finding(log, true, "Fatal: Lpe0 = %g is less than -Leff.\n", s->lpe0);
    if (code < 440 && s->phin < -0.4)
        B4finding(log, true, "Fatal: Phin = %g is less than -0.4.\n", s->phin);
    if (code == 440 && m->lintnoi > 0.5 * s->leff)
        B4finding(log, true, "Fatal: Lintnoi = %g is too large - Leff for noise is negative.\n", m->lintnoi);
    if (code == 440 && s->phi <= 0.0) {
        B4finding(log, true, "Fatal: Phi = %g is not positive. Please check Phin and Ndep\n", s->phi);
        B4finding(log, true, "\t   Phin = %g  Ndep = %g \n", s->phin, s->ndep);
    }
    if (s->lpeb < -s->leff)
        B4finding(log, true, "Fatal: Lpeb = %g is less than -Leff.\n", s->lpeb);
    if (s->ndep <= 0.0)
        B4finding(log, true, "Fatal: Ndep = %g is not positive.\n", s->ndep);
    if (s->nsub <= 0.0)
        B4finding(log, true, "Fatal: Nsub = %g is not positive.\n", s->nsub);
    if (s->ngate < 0.0)
        B4findingSplit(log, true, "Fatal: Ngate = %g is not positive.\n", "Fatal: Ngate = %g Ngate is not positive.\n",
            s->ngate);
    if (s->ngate > 1.0e25)
        B4findingSplit(log, true, "Fatal: Ngate = %g is too high.\n", "Fatal: Ngate = %g Ngate is too high\n", s->ngate);
    if (s->xj <= 0.0)
        B4finding(log, true, "Fatal: Xj = %g is not positive.\n", s->xj);
}

void BSIM4v4channel(B4CheckLog& log, const M* m, const I* here, const S* s, int code)
{
    if (s->dvt1 < 0.0)
        B4finding(log, true, "Fatal: Dvt1 = %g is negative.\n", s->dvt1);
    if (s->dvt1w < 0.0)
        B4finding(log, true, "Fatal: Dvt1w = %g is negative.\n", s->dvt1w);
    if (s->w0 == -s->weff)
        B4finding(log, true, "Fatal: (W0 + Weff) = 0 causing divided-by-zero.\n");
    if (s->dsub < 0.0)
        B4finding(log, true, "Fatal: Dsub = %g is negative.\n", s->dsub);
    if (s->b1 == -s->weff)
        B4finding(log, true, "Fatal: (B1 + Weff) = 0 causing divided-by-zero.\n");
    // 4.2 reads the size's mobility and velocity, 4.3 and 4.4 the
    // instance's stress-corrected ones.
    const double u0temp = code < 430 ? s->u0temp : here->u0temp;
    const double vsattemp = code < 430 ? s->vsattemp : here->vsattemp;
    if (u0temp <= 0.0)
        B4finding(log, true, "Fatal: u0 at current temperature = %g is not positive.\n", u0temp);
    if (vsattemp <= 0.0)
        B4finding(log, true, "Fatal: Vsat at current temperature = %g is not positive.\n", vsattemp);
    if (s->delta < 0.0)
        B4finding(log, true, "Fatal: Delta = %g is less than zero.\n", s->delta);
    if (s->pclm <= 0.0)
        B4finding(log, true, "Fatal: Pclm = %g is not positive.\n", s->pclm);
    if (s->drout < 0.0)
        B4finding(log, true, "Fatal: Drout = %g is negative.\n", s->drout);
    if (code < 440 && s->pscbe2 <= 0.0)
        B4finding(log, false, "Warning: Pscbe2 = %g is not positive.\n", s->pscbe2);
    if (here->nf < 1.0)
        B4finding(log, true, "Fatal: Number of finger = %g is smaller than one.\n", here->nf);
    const bool stress = b4_instance_temp_detail::B4stressOn(here);
    if (code == 440 && stress && m->saref <= 0.0)
        B4finding(log, true, "Fatal: SAref = %g is not positive.\n", m->saref);
    if (code == 440 && stress && m->sbref <= 0.0)
        B4finding(log, true, "Fatal: SBref = %g is not positive.\n", m->sbref);
}

// The gate-tunnelling exponents that must be positive.
void BSIM4v4tunnellingFatal(B4CheckLog& log, const S* s, bool body, bool channel)
{
    if (body && s->nigbinv <= 0.0)
        B4finding(log, true, "Fatal: nigbinv = %g is non-positive.\n", s->nigbinv);
    if (body && s->nigbacc <= 0.0)
        B4finding(log, true, "Fatal: nigbacc = %g is non-positive.\n", s->nigbacc);
    if (channel && s->nigc <= 0.0)
        B4finding(log, true, "Fatal: nigc = %g is non-positive.\n", s->nigc);
    if (channel && s->poxedge <= 0.0)
        B4finding(log, true, "Fatal: poxedge = %g is non-positive.\n", s->poxedge);
    if (channel && s->pigcd <= 0.0)
        B4finding(log, true, "Fatal: pigcd = %g is non-positive.\n", s->pigcd);
}

void BSIM4v4outputFatal(B4CheckLog& log, const M* m, const S* s)
{
    if (s->fprout < 0.0)
        B4finding(log, true, "Fatal: fprout = %g is negative.\n", s->fprout);
    if (s->pdits < 0.0)
        B4finding(log, true, "Fatal: pdits = %g is negative.\n", s->pdits);
    if (m->pditsl < 0.0)
        B4finding(log, true, "Fatal: pditsl = %g is negative.\n", m->pditsl);
}

// The capacitance-model warnings: noff and voffcv too small ...
void BSIM4v4offsetWarnings(B4CheckLog& log, S* s)
{
    B4warnBelow(log, &s->noff, 0.1, "Warning: Noff = %g is too small.\n");
    B4warnBelow(log, &s->voffcv, -0.5, "Warning: Voffcv = %g is too small.\n");
}

// ... and moin and acde out of range.
void BSIM4v4chargeWarnings(B4CheckLog& log, const M* m, S* s)
{
    B4warnBelow(log, &s->moin, 5.0, "Warning: Moin = %g is too small.\n");
    if (s->moin > 25.0)
        B4finding(log, false, "Warning: Moin = %g is too large.\n", s->moin);
    if (m->capmod == 2) {
        if (s->acde < 0.1)
            B4findingSplit(log, false, "Warning:  Acde = %g is too small.\n", "Warning: Acde = %g is too small.\n",
                s->acde);
        if (s->acde > 1.6)
            B4findingSplit(log, false, "Warning:  Acde = %g is too large.\n", "Warning: Acde = %g is too large.\n",
                s->acde);
    }
}

// Step 3: the tests of every call.
void BSIM4v4alwaysTests(B4CheckLog& log, M* m, I* here, S* s, int code)
{
    if ((here->rgatemod == 2 || here->rgatemod == 3) && (here->trnqsmod == 1 || here->acnqsmod == 1))
        B4finding(log, false, "Warning: You've selected both Rg and charge deficit NQS; select one only.\n");
    BSIM4v4oxideAndDoping(log, m, s, code);
    BSIM4v4channel(log, m, here, s, code);
    if (here->l + m->xl <= m->xgl)
        B4finding(log, true, "Fatal: The parameter xgl must be smaller than Ldrawn+XL.\n");
    if (m->ngcon < 1.0)
        B4finding(log, true, "Fatal: The parameter ngcon cannot be smaller than one.\n");
    if (m->ngcon != 1.0 && m->ngcon != 2.0) {
        m->ngcon = 1.0;
        B4finding(log, false, "Warning: Ngcon must be equal to one or two; reset to 1.0.\n");
    }
    if (m->gbmin < 1.0e-20)
        B4finding(log, false, "Warning: Gbmin = %g is too small.\n", m->gbmin);
    if (code < 440)
        BSIM4v4offsetWarnings(log, s);
    if (code == 440) {
        BSIM4v4outputFatal(log, m, s);
        BSIM4v4tunnellingFatal(log, s, m->igbmod != 0, m->igcmod != 0);
    }
    if (code < 430 && s->noff > 4.0)
        B4finding(log, false, "Warning: Noff = %g is too large.\n", s->noff);
    if (code < 430 && s->voffcv > 0.5)
        B4finding(log, false, "Warning: Voffcv = %g is too large.\n", s->voffcv);
    if (s->clc < 0.0)
        B4finding(log, true, "Fatal: Clc = %g is negative.\n", s->clc);
    if (code < 440)
        BSIM4v4chargeWarnings(log, m, s);
    if (code == 440) {
        if (s->ckappas < 0.02) {
            B4findingSplit(log, false, "Warning: ckappas = %g is too small. Set to 0.02\n",
                "Warning: ckappas = %g is too small.\n", s->ckappas);
            s->ckappas = 0.02;
        }
        if (s->ckappad < 0.02) {
            B4findingSplit(log, false, "Warning: ckappad = %g is too small. Set to 0.02\n",
                "Warning: ckappad = %g is too small.\n", s->ckappad);
            s->ckappad = 0.02;
        }
    }
}

// The size, oxide, doping and channel warnings of the second list.
void BSIM4v4sizeWarnings(B4CheckLog& log, M* m, const I* here, S* s, int code)
{
    if (s->leff <= 1.0e-9)
        B4finding(log, false, "Warning: Leff = %g <= 1.0e-9. Recommended Leff >= 1e-8 \n", s->leff);
    if (s->leffCV <= 1.0e-9)
        B4finding(log, false, "Warning: Leff for CV = %g <= 1.0e-9. Recommended LeffCV >=1e-8 \n", s->leffCV);
    if (s->weff <= 1.0e-9)
        B4finding(log, false, "Warning: Weff = %g <= 1.0e-9. Recommended Weff >=1e-7 \n", s->weff);
    if (s->weffCV <= 1.0e-9)
        B4finding(log, false, "Warning: Weff for CV = %g <= 1.0e-9. Recommended WeffCV >= 1e-7 \n", s->weffCV);
    B4warnBelow(log, &m->toxe, 1.0e-10, "Warning: Toxe = %g is less than 1A. Recommended Toxe >= 5A\n");
    B4warnBelow(log, &m->toxp, 1.0e-10, "Warning: Toxp = %g is less than 1A. Recommended Toxp >= 5A\n");
    B4warnBelow(log, &m->toxm, 1.0e-10, "Warning: Toxm = %g is less than 1A. Recommended Toxm >= 5A\n");
    if (s->ndep <= 1.0e12)
        B4finding(log, false, "Warning: Ndep = %g may be too small.\n", s->ndep);
    else if (s->ndep >= 1.0e21)
        B4finding(log, false, "Warning: Ndep = %g may be too large.\n", s->ndep);
    if (s->nsub <= 1.0e14)
        B4finding(log, false, "Warning: Nsub = %g may be too small.\n", s->nsub);
    else if (s->nsub >= 1.0e21)
        B4finding(log, false, "Warning: Nsub = %g may be too large.\n", s->nsub);
    if (s->ngate > 0.0 && s->ngate <= 1.0e18)
        B4finding(log, false, "Warning: Ngate = %g is less than 1.E18cm^-3.\n", s->ngate);
    B4warnBelow(log, &s->dvt0, 0.0, "Warning: Dvt0 = %g is negative.\n");
    // 4.4 takes the smaller length of the 4.5 check.
    const double small = code == 440 ? 1.0e-8 : 1.0e-6;
    if (std::fabs(small / (s->w0 + s->weff)) > 10.0)
        B4finding(log, false, "Warning: (W0 + Weff) may be too small.\n");
    B4warnBelow(log, &s->nfactor, 0.0, "Warning: Nfactor = %g is negative.\n");
    B4warnBelow(log, &s->cdsc, 0.0, "Warning: Cdsc = %g is negative.\n");
    B4warnBelow(log, &s->cdscd, 0.0, "Warning: Cdscd = %g is negative.\n");
    if (code < 430 && s->eta0 < 0.0)
        B4finding(log, false, "Warning: Eta0 = %g is negative.\n", s->eta0);
    if (code == 440 && here->eta0 < 0.0)
        B4finding(log, false, "Warning: Eta0 = %g is negative.\n", here->eta0);
    if (std::fabs(small / (s->b1 + s->weff)) > 10.0)
        B4finding(log, false, "Warning: (B1 + Weff) may be too small.\n");
    if (s->a2 < 0.01) {
        B4finding(log, false, "Warning: A2 = %g is too small. Set to 0.01.\n", s->a2);
        s->a2 = 0.01;
    } else if (s->a2 > 1.0) {
        B4finding(log, false, "Warning: A2 = %g is larger than 1. A2 is set to 1 and A1 is set to 0.\n", s->a2);
        s->a2 = 1.0;
        s->a1 = 0.0;
    }
    B4repairBelow(log, &s->prwg, 0.0, 0.0, "Warning: Prwg = %g is negative. Set to zero.\n");
    if (s->rdsw < 0.0) {
        B4finding(log, false, "Warning: Rdsw = %g is negative. Set to zero.\n", s->rdsw);
        s->rdsw = 0.0;
        s->rds0 = 0.0;
    }
    B4repairBelow(log, &s->rds0, 0.0, 0.0, "Warning: Rds at current temperature = %g is negative. Set to zero.\n");
    B4repairBelow(log, &s->rdswmin0, 0.0, 0.0,
        "Warning: Rdswmin at current temperature = %g is negative. Set to zero.\n");
    if (code == 440 && s->pscbe2 <= 0.0)
        B4finding(log, false, "Warning: Pscbe2 = %g is not positive.\n", s->pscbe2);
    B4warnBelow(log, &s->vsattemp, 1.0e3, "Warning: Vsat at current temperature = %g may be too small.\n");
}

// The velocity-overshoot and source-end velocity warnings (4.3 and 4.4).
void BSIM4v4velocityWarnings(B4CheckLog& log, const M* m, S* s)
{
    if (B4given<BSIM4v4kind, &M::lambda>(m) && s->lambda > 1.0e-9)
        B4finding(log, false, "Warning: Lambda = %g may be too large.\n", s->lambda);
    if (!(B4given<BSIM4v4kind, &M::vtl>(m) && s->vtl > 0.0))
        return;
    if (s->vtl < 6.0e4)
        B4finding(log, false, "Warning: Thermal velocity vtl = %g may be too small.\n", s->vtl);
    if (s->xn < 3.0) {
        B4findingSplit(log, false, "Warning: back scattering coeff xn = %g is too small.\n",
            "Warning: back scattering coeff xn = %g is too small. Reset to 3.0 \n", s->xn);
        s->xn = 3.0;
    }
    if (m->lc < 0.0) {
        B4findingSplit(log, false, "Warning: back scattering coeff lc = %g is too small.\n",
            "Warning: back scattering coeff lc = %g is too small. Reset to 0.0\n", m->lc);
        s->lc = 0.0;
    }
}

void BSIM4v4gateWarnings(B4CheckLog& log, const M* m, const I* here, const S* s)
{
    if (here->rgatemod == 1 && m->rshg <= 0.0)
        B4findingSplit(log, false, nullptr, "Warning: rshg should be positive for rgateMod = 1.\n");
    if (here->rgatemod == 2) {
        if (m->rshg <= 0.0)
            B4findingSplit(log, false, nullptr, "Warning: rshg <= 0.0 for rgateMod = 2.\n");
        else if (s->xrcrg1 <= 0.0)
            B4findingSplit(log, false, nullptr, "Warning: xrcrg1 <= 0.0 for rgateMod = 2.\n");
    }
    if (here->rgatemod == 3) {
        if (m->rshg <= 0.0)
            B4findingSplit(log, false, nullptr, "Warning: rshg should be positive for rgateMod = 3.\n");
        else if (s->xrcrg1 <= 0.0)
            B4findingSplit(log, false, nullptr, "Warning: xrcrg1 should be positive for rgateMod = 3.\n");
    }
}

// The trap-assisted tunnelling warnings (4.4).
void BSIM4v4junctionWarnings(B4CheckLog& log, const M* m, const CircuitRecord* circuit)
{
    if (m->njs < 0.0)
        B4finding(log, false, "Warning: Njs = %g is negative.\n", m->njs);
    if (m->njd < 0.0)
        B4finding(log, false, "Warning: Njd = %g is negative.\n", m->njd);
    const double temp = circuit->temp;
    if (m->njtsTemp < 0.0)
        B4finding(log, false, "Warning: Njts = %g is negative at temperature = %g.\n", m->njtsTemp, temp);
    if (m->njtsswTemp < 0.0)
        B4finding(log, false, "Warning: Njtssw = %g is negative at temperature = %g.\n", m->njtsswTemp, temp);
    if (m->njtsswgTemp < 0.0)
        B4finding(log, false, "Warning: Njtsswg = %g is negative at temperature = %g.\n", m->njtsswgTemp, temp);
    const struct {
        double value;
        const char* text;
    } traps[] = {
        { m->vtss, "Warning: Vtss = %g is negative.\n" },
        { m->vtsd, "Warning: Vtsd = %g is negative.\n" },
        { m->vtssws, "Warning: Vtssws = %g is negative.\n" },
        { m->vtsswd, "Warning: Vtsswd = %g is negative.\n" },
        { m->vtsswgs, "Warning: Vtsswgs = %g is negative.\n" },
        { m->vtsswgd, "Warning: Vtsswgd = %g is negative.\n" },
    };
    for (const auto& row : traps) {
        if (row.value < 0.0)
            B4finding(log, false, row.text, row.value);
    }
}

// The second list (paramchk 1).
void BSIM4v4secondList(B4CheckLog& log, M* m, I* here, S* s, const CircuitRecord* circuit, int code)
{
    BSIM4v4sizeWarnings(log, m, here, s, code);
    if (code >= 430)
        BSIM4v4velocityWarnings(log, m, s);
    if (code < 440)
        BSIM4v4outputFatal(log, m, s);
    B4warnBelow(log, &s->pdiblc1, 0.0, "Warning: Pdibl1 = %g is negative.\n");
    B4warnBelow(log, &s->pdiblc2, 0.0, "Warning: Pdibl2 = %g is negative.\n");
    if (code < 440)
        BSIM4v4tunnellingFatal(log, s, true, true);
    if (code == 440 && b4_instance_temp_detail::B4stressOn(here)) {
        if (m->lodk2 <= 0.0)
            B4finding(log, false, "Warning: LODK2 = %g is not positive.\n", m->lodk2);
        if (m->lodeta0 <= 0.0)
            B4finding(log, false, "Warning: LODETA0 = %g is not positive.\n", m->lodeta0);
    }
    BSIM4v4gateWarnings(log, m, here, s);
    if (code == 440) {
        BSIM4v4offsetWarnings(log, s);
        BSIM4v4chargeWarnings(log, m, s);
    }
    B4repairBelow(log, &m->cgdo, 0.0, 0.0, "Warning: cgdo = %g is negative. Set to zero.\n");
    B4repairBelow(log, &m->cgso, 0.0, 0.0, "Warning: cgso = %g is negative. Set to zero.\n");
    if (m->tnoimod == 1) {
        B4repairBelow(log, &m->tnoia, 0.0, 0.0, "Warning: tnoia = %g is negative. Set to zero.\n");
        B4repairBelow(log, &m->tnoib, 0.0, 0.0, "Warning: tnoib = %g is negative. Set to zero.\n");
        if (code >= 430) {
            B4repairBelow(log, &m->rnoia, 0.0, 0.0, "Warning: rnoia = %g is negative. Set to zero.\n");
            B4repairBelow(log, &m->rnoib, 0.0, 0.0, "Warning: rnoib = %g is negative. Set to zero.\n");
        }
    }
    if (code == 440)
        BSIM4v4junctionWarnings(log, m, circuit);
    B4repairBelow(log, &m->ntnoi, 0.0, 0.0, "Warning: ntnoi = %g is negative. Set to zero.\n");
}

} // namespace

int BSIM4v4checkModel(BSIM4v4model* m, BSIM4v4instance* here, CircuitRecord* circuit)
{
    B4CheckLog log { B4reportOpen("bsim4v4.out"), 0 };
    if (!log.file) {
        std::fprintf(stderr, "Warning: Can't open log file. Parameter checking skipped.\n");
        return 0;
    }
    BSIM4v4banner(log, m);
    // A text of no release has the code 420 and is checked as 4.2.1.
    const int code = m->versionCode;
    S* s = here->sizeParams;
    BSIM4v4alwaysTests(log, m, here, s, code);
    if (m->paramchk == 1)
        BSIM4v4secondList(log, m, here, s, circuit, code);
    B4reportClose(log.file);
    return log.fatal;
}
