// The parameter check of the BSIM4 kinds, run by the temperature pass for
// every instance after its size record and values:
//
//   1. the report file ("bsim4v6.out", "bsim4v4.out", ...) opened "w" in
//      the working directory at every call; when it cannot be opened,
//      "Warning: Can't open log file. Parameter checking skipped." on
//      standard error and no test;
//   2. the header and the version warning;
//   3. the tests of every call (fatal ones and a few warnings), then, for
//      paramchk 1, the warnings of the second list, some of which repair
//      the model, the instance or the size record in place.
//
// The 4.4 kind checks by the release of its model card (B4checkRelease):
// 4.2.1 and 4.3.0 lack some tests, move others to the other list or read
// other values; 4.4.0 is mostly the 4.5 check, in its own order. A
// finding goes to the file and (mostly the same text) to standard output.
// The result is 1 when a finding was fatal.
#pragma once

#include "devices/bsim4/common/b4_instance_temp.h"
#include "devices/bsim4/common/b4_kind.h"
#include "devices/common/dev_param.h"

#include <cstdio>
#include <cstring>

// The report file, opened for writing from its start as "w" opens it
// (through DEVreportOpen: no link followed, only a regular file replaced),
// and closed at the length written. The old contents are not truncated
// first: a file system that flushes a file truncated to nothing and
// rewritten when it is closed (ext4 does) would otherwise write to disk
// once per instance. Null when it cannot be opened.
std::FILE* B4reportOpen(const char* path);
void B4reportClose(std::FILE* file);

// One report: its file and the fatal flag.
struct B4CheckLog {
    std::FILE* file;
    int fatal;
};

// The finding in the file and on standard output; the fatal ones set the
// flag. `text` takes at most two numbers.
void B4finding(B4CheckLog& log, bool fatal, const char* text, double v = 0.0, double v2 = 0.0);
// A finding whose standard-output text differs (null: the file only; a
// null file text: standard output only).
void B4findingSplit(B4CheckLog& log, bool fatal, const char* fileText, const char* outText, double v = 0.0);

namespace b4_check_detail {

// The release the check follows: the 4.4 kind's card's versionCode (420
// and 421 check as 4.2.1, 430, 440); the later kinds check as one after
// 4.4.0.
template <class K> int B4checkRelease(const typename K::Model* m)
{
    if constexpr (B4isV4<K>)
        return m->versionCode;
    else
        return 450;
}

inline void B4phiFatal(B4CheckLog& log, const B4sizeParams* s, const char* phinText)
{
    if (s->phi <= 0.0) {
        B4finding(log, true, "Fatal: Phi = %g is not positive. Please check Phin and Ndep\n", s->phi);
        B4finding(log, true, phinText, s->phin, s->ndep);
    }
}

inline void B4outputFatal(B4CheckLog& log, const B4model* m, const B4sizeParams* s)
{
    if (s->fprout < 0.0)
        B4finding(log, true, "Fatal: fprout = %g is negative.\n", s->fprout);
    if (s->pdits < 0.0)
        B4finding(log, true, "Fatal: pdits = %g is negative.\n", s->pdits);
    if (m->pditsl < 0.0)
        B4finding(log, true, "Fatal: pditsl = %g is negative.\n", m->pditsl);
}

// The gate-tunnelling exponents that must be positive: those of the body
// current, then those of the channel current.
inline void B4tunnellingFatal(B4CheckLog& log, const B4sizeParams* s, bool body, bool channel)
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

// The trap-assisted tunnelling voltages that must not be negative: fatal
// from 4.5 on, a warning in 4.4.0.
inline void B4trapVoltages(B4CheckLog& log, const B4model* m, bool fatal)
{
    const struct {
        double value;
        const char* fatalText;
        const char* warningText;
    } traps[] = {
        { m->vtss, "Fatal: Vtss = %g is negative.\n", "Warning: Vtss = %g is negative.\n" },
        { m->vtsd, "Fatal: Vtsd = %g is negative.\n", "Warning: Vtsd = %g is negative.\n" },
        { m->vtssws, "Fatal: Vtssws = %g is negative.\n", "Warning: Vtssws = %g is negative.\n" },
        { m->vtsswd, "Fatal: Vtsswd = %g is negative.\n", "Warning: Vtsswd = %g is negative.\n" },
        { m->vtsswgs, "Fatal: Vtsswgs = %g is negative.\n", "Warning: Vtsswgs = %g is negative.\n" },
        { m->vtsswgd, "Fatal: Vtsswgd = %g is negative.\n", "Warning: Vtsswgd = %g is negative.\n" },
    };
    for (const auto& row : traps) {
        if (row.value < 0.0)
            B4finding(log, fatal, fatal ? row.fatalText : row.warningText, row.value);
    }
}

// A warning when `value` is below `limit`; the repair sets it to `to`.
inline void B4warnBelow(B4CheckLog& log, double* value, double limit, const char* text)
{
    if (*value < limit)
        B4finding(log, false, text, *value);
}

inline void B4repairBelow(B4CheckLog& log, double* value, double limit, double to, const char* text)
{
    if (*value < limit) {
        B4finding(log, false, text, *value);
        *value = to;
    }
}

inline void B4repairAtLeast(B4CheckLog& log, double* value, double limit, double to, const char* text)
{
    if (*value >= limit) {
        B4finding(log, false, text, *value);
        *value = to;
    }
}

// A value below `limit` is raised to it, with a finding whose
// standard-output text differs.
inline void B4raiseToSplit(B4CheckLog& log, double* value, double limit, const char* fileText, const char* outText)
{
    if (*value < limit) {
        B4findingSplit(log, false, fileText, outText, *value);
        *value = limit;
    }
}

// The capacitance-model warnings: noff and voffcv too small ...
inline void B4offsetWarnings(B4CheckLog& log, B4sizeParams* s)
{
    B4warnBelow(log, &s->noff, 0.1, "Warning: Noff = %g is too small.\n");
    B4warnBelow(log, &s->voffcv, -0.5, "Warning: Voffcv = %g is too small.\n");
}

// ... and moin and acde out of range.
inline void B4chargeWarnings(B4CheckLog& log, const B4model* m, B4sizeParams* s)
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
template <class K>
void B4alwaysTests(B4CheckLog& log, typename K::Model* m, typename K::Instance* here, typename K::Size* s)
{
    constexpr bool v4 = B4isV4<K>;
    const int release = B4checkRelease<K>(m);
    if ((here->rgatemod == 2 || here->rgatemod == 3) && (here->trnqsmod == 1 || here->acnqsmod == 1))
        B4finding(log, false, "Warning: You've selected both Rg and charge deficit NQS; select one only.\n");
    if (m->toxe <= 0.0)
        B4finding(log, true, "Fatal: Toxe = %g is not positive.\n", m->toxe);
    if (m->toxp <= 0.0)
        B4finding(log, true, "Fatal: Toxp = %g is not positive.\n", m->toxp);
    if constexpr (K::v6) {
        if (m->eot <= 0.0)
            B4finding(log, true, "Fatal: EOT = %g is not positive.\n", m->eot);
        if (m->epsrgate < 0.0)
            B4finding(log, true, "Fatal: Epsrgate = %g is not positive.\n", m->epsrgate);
        if (m->epsrsub < 0.0)
            B4finding(log, true, "Fatal: Epsrsub = %g is not positive.\n", m->epsrsub);
        if (m->easub < 0.0)
            B4finding(log, true, "Fatal: Easub = %g is not positive.\n", m->easub);
        if (m->ni0sub <= 0.0)
            B4finding(log, true, "Fatal: Ni0sub = %g is not positive.\n", m->ni0sub);
    }
    if (m->toxm <= 0.0)
        B4finding(log, true, "Fatal: Toxm = %g is not positive.\n", m->toxm);
    if (m->toxref <= 0.0)
        B4finding(log, true, "Fatal: Toxref = %g is not positive.\n", m->toxref);
    if (s->lpe0 < -s->leff)
        B4finding(log, true, "Fatal: Lpe0 = %g is less than -Leff.\n", s->lpe0);
    if (release < 440 && s->phin < -0.4)
        B4finding(log, true, "Fatal: Phin = %g is less than -0.4.\n", s->phin);
    if (release >= 440 && 0.5 * s->leff < m->lintnoi)
        B4finding(log, true, "Fatal: Lintnoi = %g is too large - Leff for noise is negative.\n", m->lintnoi);
    // The second Phi line: a tab in the 4.4 to 4.6 texts, blanks in 4.7's.
    constexpr const char* phinText = K::v47 ? "           Phin = %g  Ndep = %g \n" : "\t   Phin = %g  Ndep = %g \n";
    if (v4 && release >= 440)
        B4phiFatal(log, s, phinText);
    if (s->lpeb < -s->leff)
        B4finding(log, true, "Fatal: Lpeb = %g is less than -Leff.\n", s->lpeb);
    if (s->ndep <= 0.0)
        B4finding(log, true, "Fatal: Ndep = %g is not positive.\n", s->ndep);
    if (!v4)
        B4phiFatal(log, s, phinText);
    if (s->nsub <= 0.0)
        B4finding(log, true, "Fatal: Nsub = %g is not positive.\n", s->nsub);
    if (s->ngate < 0.0)
        B4findingSplit(log, true, "Fatal: Ngate = %g is not positive.\n", "Fatal: Ngate = %g Ngate is not positive.\n",
            s->ngate);
    if (s->ngate > 1.0e25)
        B4findingSplit(log, true, "Fatal: Ngate = %g is too high.\n", "Fatal: Ngate = %g Ngate is too high\n", s->ngate);
    if (s->xj <= 0.0)
        B4finding(log, true, "Fatal: Xj = %g is not positive.\n", s->xj);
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
    // 4.2.1 reads the size's mobility and velocity, the later releases the
    // instance's stress-corrected ones; 4.4 tests the velocity before delta.
    const double u0temp = release < 430 ? s->u0temp : here->u0temp;
    const double vsattemp = release < 430 ? s->vsattemp : here->vsattemp;
    if (u0temp <= 0.0)
        B4finding(log, true, "Fatal: u0 at current temperature = %g is not positive.\n", u0temp);
    if (v4 && vsattemp <= 0.0)
        B4finding(log, true, "Fatal: Vsat at current temperature = %g is not positive.\n", vsattemp);
    if (s->delta < 0.0)
        B4finding(log, true, "Fatal: Delta = %g is less than zero.\n", s->delta);
    if (!v4 && vsattemp <= 0.0)
        B4finding(log, true, "Fatal: Vsat at current temperature = %g is not positive.\n", vsattemp);
    if (s->pclm <= 0.0)
        B4finding(log, true, "Fatal: Pclm = %g is not positive.\n", s->pclm);
    if (s->drout < 0.0)
        B4finding(log, true, "Fatal: Drout = %g is negative.\n", s->drout);
    if (release < 440 && s->pscbe2 <= 0.0)
        B4finding(log, false, "Warning: Pscbe2 = %g is not positive.\n", s->pscbe2);
    if constexpr (K::v6) {
        if (here->m < 1.0)
            B4finding(log, true, "Fatal: Number of multiplier = %g is smaller than one.\n", here->m);
    } else if constexpr (!v4) {
        if (here->m <= 0.0)
            B4finding(log, true, "Fatal: multiplier = %g is not positive.\n", here->m);
    }
    if (here->nf < 1.0)
        B4finding(log, true, "Fatal: Number of finger = %g is smaller than one.\n", here->nf);
    const bool stress = release >= 440 && b4_instance_temp_detail::B4stressOn(here);
    if (stress && m->saref <= 0.0)
        B4finding(log, true, "Fatal: SAref = %g is not positive.\n", m->saref);
    if (stress && m->sbref <= 0.0)
        B4finding(log, true, "Fatal: SBref = %g is not positive.\n", m->sbref);
    if (here->l + m->xl <= m->xgl)
        B4finding(log, true, "Fatal: The parameter xgl must be smaller than Ldrawn+XL.\n");
    // 4.4 has no instance ngcon: the model's is tested (and repaired).
    double& ngcon = v4 ? m->ngcon : here->ngcon;
    if (ngcon < 1.0)
        B4finding(log, true, "Fatal: The parameter ngcon cannot be smaller than one.\n");
    if (ngcon != 1.0 && ngcon != 2.0) {
        ngcon = 1.0;
        B4finding(log, false, "Warning: Ngcon must be equal to one or two; reset to 1.0.\n");
    }
    if (m->gbmin < 1.0e-20)
        B4finding(log, false, "Warning: Gbmin = %g is too small.\n", m->gbmin);
    if (release < 440)
        B4offsetWarnings(log, s);
    if (release >= 440) {
        B4outputFatal(log, m, s);
        B4tunnellingFatal(log, s, m->igbmod != 0, m->igcmod != 0);
    }
    if (release < 430 && s->noff > 4.0)
        B4finding(log, false, "Warning: Noff = %g is too large.\n", s->noff);
    if (release < 430 && s->voffcv > 0.5)
        B4finding(log, false, "Warning: Voffcv = %g is too large.\n", s->voffcv);
    if (s->clc < 0.0)
        B4finding(log, true, "Fatal: Clc = %g is negative.\n", s->clc);
    if (release < 440)
        B4chargeWarnings(log, m, s);
    if (release >= 440) {
        B4raiseToSplit(log, &s->ckappas, 0.02, "Warning: ckappas = %g is too small. Set to 0.02\n",
            "Warning: ckappas = %g is too small.\n");
        B4raiseToSplit(log, &s->ckappad, 0.02, "Warning: ckappad = %g is too small. Set to 0.02\n",
            "Warning: ckappad = %g is too small.\n");
    }
    if (!v4)
        B4trapVoltages(log, m, true);
}

// The size and oxide warnings of the second list.
template <class K>
void B4sizeWarnings(B4CheckLog& log, typename K::Model* m, typename K::Instance* here, typename K::Size* s)
{
    const int release = B4checkRelease<K>(m);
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
    // 4.2.1 and 4.3.0 warn from a width of 1e-7 on, the later releases from 1e-9.
    const double small = release >= 440 ? 1.0e-8 : 1.0e-6;
    if (std::fabs(small / (s->w0 + s->weff)) > 10.0)
        B4finding(log, false, "Warning: (W0 + Weff) may be too small.\n");
    B4warnBelow(log, &s->nfactor, 0.0, "Warning: Nfactor = %g is negative.\n");
    B4warnBelow(log, &s->cdsc, 0.0, "Warning: Cdsc = %g is negative.\n");
    B4warnBelow(log, &s->cdscd, 0.0, "Warning: Cdscd = %g is negative.\n");
    // 4.2.1 tests the size's eta0, 4.3.0 none, the later releases the instance's.
    if (release < 430)
        B4warnBelow(log, &s->eta0, 0.0, "Warning: Eta0 = %g is negative.\n");
    if (release >= 440)
        B4warnBelow(log, &here->eta0, 0.0, "Warning: Eta0 = %g is negative.\n");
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
    if (release >= 440 && s->pscbe2 <= 0.0)
        B4finding(log, false, "Warning: Pscbe2 = %g is not positive.\n", s->pscbe2);
    B4warnBelow(log, &s->vsattemp, 1.0e3, "Warning: Vsat at current temperature = %g may be too small.\n");
}

// A junction ideality factor below 0.1 becomes 0.1; one below 0.7 is
// only reported.
inline void B4idealityFloor(B4CheckLog& log, double* n, const char* floorText, const char* lowText)
{
    if (*n < 0.1) {
        B4finding(log, false, floorText, *n);
        *n = 0.1;
    } else if (*n < 0.7) {
        B4finding(log, false, lowText, *n);
    }
}

// The velocity-overshoot and source-end velocity warnings (not in 4.2.1).
template <class K> void B4velocityWarnings(B4CheckLog& log, const B4model* m, B4sizeParams* s)
{
    if (B4given<K, &B4model::lambda>(m) && s->lambda > 1.0e-9)
        B4finding(log, false, "Warning: Lambda = %g may be too large.\n", s->lambda);
    if (!(B4given<K, &B4model::vtl>(m) && s->vtl > 0.0))
        return;
    if (s->vtl < 6.0e4)
        B4finding(log, false, "Warning: Thermal velocity vtl = %g may be too small.\n", s->vtl);
    B4raiseToSplit(log, &s->xn, 3.0, "Warning: back scattering coeff xn = %g is too small.\n",
        "Warning: back scattering coeff xn = %g is too small. Reset to 3.0 \n");
    if (m->lc < 0.0) {
        B4findingSplit(log, false, "Warning: back scattering coeff lc = %g is too small.\n",
            "Warning: back scattering coeff lc = %g is too small. Reset to 0.0\n", m->lc);
        s->lc = 0.0;
    }
}

// The gate-resistance warnings, on standard output only.
inline void B4gateWarnings(B4CheckLog& log, const B4model* m, int rgatemod, const B4sizeParams* s)
{
    if (rgatemod == 1 && m->rshg <= 0.0)
        B4findingSplit(log, false, nullptr, "Warning: rshg should be positive for rgateMod = 1.\n");
    if (rgatemod == 2) {
        if (m->rshg <= 0.0)
            B4findingSplit(log, false, nullptr, "Warning: rshg <= 0.0 for rgateMod = 2.\n");
        else if (s->xrcrg1 <= 0.0)
            B4findingSplit(log, false, nullptr, "Warning: xrcrg1 <= 0.0 for rgateMod = 2.\n");
    }
    if (rgatemod == 3) {
        if (m->rshg <= 0.0)
            B4findingSplit(log, false, nullptr, "Warning: rshg should be positive for rgateMod = 3.\n");
        else if (s->xrcrg1 <= 0.0)
            B4findingSplit(log, false, nullptr, "Warning: xrcrg1 should be positive for rgateMod = 3.\n");
    }
}

// The junction and trap-assisted tunnelling warnings (4.4.0 on; 4.4.0
// warns of negative trap voltages here, the later kinds' tests of every
// call find them fatal).
template <class K> void B4junctionWarnings(B4CheckLog& log, B4model* m, const CircuitRecord* circuit)
{
    B4warnBelow(log, &m->njs, 0.0, "Warning: Njs = %g is negative.\n");
    B4warnBelow(log, &m->njd, 0.0, "Warning: Njd = %g is negative.\n");
    const double temp = circuit->temp;
    if (m->njtsTemp < 0.0)
        B4finding(log, false, "Warning: Njts = %g is negative at temperature = %g.\n", m->njtsTemp, temp);
    if (m->njtsswTemp < 0.0)
        B4finding(log, false, "Warning: Njtssw = %g is negative at temperature = %g.\n", m->njtsswTemp, temp);
    if (m->njtsswgTemp < 0.0)
        B4finding(log, false, "Warning: Njtsswg = %g is negative at temperature = %g.\n", m->njtsswgTemp, temp);
    if constexpr (K::v6) {
        if (B4given<K, &B4model::njtsd>(m) && m->njtsdTemp < 0.0)
            B4finding(log, false, "Warning: Njtsd = %g is negative at temperature = %g.\n", m->njtsdTemp, temp);
        if (B4given<K, &B4model::njtsswd>(m) && m->njtsswdTemp < 0.0)
            B4finding(log, false, "Warning: Njtsswd = %g is negative at temperature = %g.\n", m->njtsswdTemp, temp);
        if (B4given<K, &B4model::njtsswgd>(m) && m->njtsswgdTemp < 0.0)
            B4finding(log, false, "Warning: Njtsswgd = %g is negative at temperature = %g.\n", m->njtsswgdTemp,
                temp);
    }
    if constexpr (B4isV4<K>)
        B4trapVoltages(log, m, false);
}

// The remaining warnings of the second list.
template <class K>
void B4modelWarnings(B4CheckLog& log, typename K::Model* m, typename K::Instance* here, typename K::Size* s,
    const CircuitRecord* circuit)
{
    constexpr bool v4 = B4isV4<K>;
    const int release = B4checkRelease<K>(m);
    if (release >= 430)
        B4velocityWarnings<K>(log, m, s);
    if (release < 440)
        B4outputFatal(log, m, s);
    B4warnBelow(log, &s->pdiblc1, 0.0, "Warning: Pdibl1 = %g is negative.\n");
    B4warnBelow(log, &s->pdiblc2, 0.0, "Warning: Pdibl2 = %g is negative.\n");
    if (release < 440)
        B4tunnellingFatal(log, s, true, true);
    if (release >= 440 && b4_instance_temp_detail::B4stressOn(here)) {
        if (m->lodk2 <= 0.0)
            B4finding(log, false, "Warning: LODK2 = %g is not positive.\n", m->lodk2);
        if (m->lodeta0 <= 0.0)
            B4finding(log, false, "Warning: LODETA0 = %g is not positive.\n", m->lodeta0);
    }
    B4gateWarnings(log, m, here->rgatemod, s);
    if (release >= 440) {
        B4offsetWarnings(log, s);
        B4chargeWarnings(log, m, s);
    }
    B4repairBelow(log, &m->cgdo, 0.0, 0.0, "Warning: cgdo = %g is negative. Set to zero.\n");
    B4repairBelow(log, &m->cgso, 0.0, 0.0, "Warning: cgso = %g is negative. Set to zero.\n");
    if (!v4)
        B4repairBelow(log, &m->cgbo, 0.0, 0.0, "Warning: cgbo = %g is negative. Set to zero.\n");
    if (m->tnoimod == 1 || (K::v47 && m->tnoimod == 2)) {
        B4repairBelow(log, &m->tnoia, 0.0, 0.0, "Warning: tnoia = %g is negative. Set to zero.\n");
        B4repairBelow(log, &m->tnoib, 0.0, 0.0, "Warning: tnoib = %g is negative. Set to zero.\n");
        if (release >= 430) {
            B4repairBelow(log, &m->rnoia, 0.0, 0.0, "Warning: rnoia = %g is negative. Set to zero.\n");
            B4repairBelow(log, &m->rnoib, 0.0, 0.0, "Warning: rnoib = %g is negative. Set to zero.\n");
        }
    }
    if constexpr (K::v47) {
        if (m->tnoimod == 2) {
            B4repairBelow(log, &m->tnoic, 0.0, 0.0, "Warning: tnoic = %g is negative. Set to zero.\n");
            B4repairBelow(log, &m->rnoic, 0.0, 0.0, "Warning: rnoic = %g is negative. Set to zero.\n");
        }
        // 4.7 raises a small njs or njd to 0.1 (so the 4.6 test below,
        // njs < 0, never holds) and warns below 0.7.
        B4idealityFloor(log, &m->njs, "Warning: Njs = %g is less than 0.1. Setting Njs to 0.1.\n",
            "Warning: Njs = %g is less than 0.7.\n");
        B4idealityFloor(log, &m->njd, "Warning: Njd = %g is less than 0.1. Setting Njd to 0.1.\n",
            "Warning: Njd = %g is less than 0.7.\n");
    }
    if (release >= 440)
        B4junctionWarnings<K>(log, m, circuit);
    B4repairBelow(log, &m->ntnoi, 0.0, 0.0, "Warning: ntnoi = %g is negative. Set to zero.\n");
    if constexpr (v4)
        return;
    B4repairAtLeast(log, &m->mjs, 0.99, 0.99, "Warning: MJS = %g is too big. Set to 0.99.\n");
    B4repairAtLeast(log, &m->mjsws, 0.99, 0.99, "Warning: MJSWS = %g is too big. Set to 0.99.\n");
    B4repairAtLeast(log, &m->mjswgs, 0.99, 0.99, "Warning: MJSWGS = %g is too big. Set to 0.99.\n");
    B4repairAtLeast(log, &m->mjd, 0.99, 0.99, "Warning: MJD = %g is too big. Set to 0.99.\n");
    B4repairAtLeast(log, &m->mjswd, 0.99, 0.99, "Warning: MJSWD = %g is too big. Set to 0.99.\n");
    B4repairAtLeast(log, &m->mjswgd, 0.99, 0.99, "Warning: MJSWGD = %g is too big. Set to 0.99.\n");
    if (m->wpemod == 1.0 && m->scref <= 0.0) {
        B4finding(log, false, "Warning: SCREF = %g is not positive. Set to 1e-6.\n", m->scref);
        m->scref = 1.0e-6;
    }
    if constexpr (!K::v6) {
        B4repairBelow(log, &here->sca, 0.0, 0.0, "Warning: SCA = %g is negative. Set to 0.0.\n");
        B4repairBelow(log, &here->scb, 0.0, 0.0, "Warning: SCB = %g is negative. Set to 0.0.\n");
        B4repairBelow(log, &here->scc, 0.0, 0.0, "Warning: SCC = %g is negative. Set to 0.0.\n");
        B4repairBelow(log, &here->sc, 0.0, 0.0, "Warning: SC = %g is negative. Set to 0.0.\n");
    }
}

// Step 2: the version warning. The 4.6 kind accepts only "4.6.5"; the
// 4.5 kind "4.5.0", "4.50" and "4.5", and quotes any other text; the 4.4
// kind the texts of its three releases.
template <class K> void B4versionCheck(B4CheckLog& log, const typename K::Model* m)
{
    const char* v = m->version ? m->version : "";
    if constexpr (B4isV4<K>) {
        const char* known[] = { "4.4.0", "4.40", "4.4", "4.3.0", "4.30", "4.3", "4.2.1", "4.21" };
        bool found = false;
        for (const char* k : known)
            found = found || std::strcmp(v, k) == 0;
        if (!found)
            B4finding(log, false,
                "Warning: This model supports BSIM4.2.1, 4.3.0 and 4.4.0; you specified a wrong version number.\n");
        return;
    }
    if constexpr (K::v47) {
        if (std::strcmp(v, "4.7.0") != 0 && std::strcmp(v, "4.70") != 0 && std::strcmp(v, "4.7") != 0)
            B4finding(log, false, "Warning: This model is BSIM4.7.0; you specified a wrong version number.\n");
        return;
    }
    if constexpr (K::v6) {
        if (std::strcmp(v, "4.6.5") != 0)
            B4finding(log, false, "Warning: This model is BSIM4.6.5; you specified a wrong version number.\n");
    } else {
        if (std::strcmp(v, "4.5.0") != 0 && std::strcmp(v, "4.50") != 0 && std::strcmp(v, "4.5") != 0) {
            const char* format = "Warning: This model is BSIM4.5.0; you specified a wrong version number '%s'.\n";
            std::fprintf(log.file, format, v);
            std::printf(format, v);
        }
    }
}

} // namespace b4_check_detail

template <class K>
int B4checkModel(typename K::Model* m, typename K::Instance* here, const CircuitRecord* circuit)
{
    using namespace b4_check_detail;
    char path[32];
    std::snprintf(path, sizeof path, "%s.out", K::reportName);
    B4CheckLog log { B4reportOpen(path), 0 };
    if (!log.file) {
        std::fprintf(stderr, "Warning: Can't open log file. Parameter checking skipped.\n");
        return 0;
    }
    // The 4.4 kind's banner names the model BSIM4 and its developers.
    std::fprintf(log.file, "%s: Velstrand Short Channel IGFET Model-4\n", B4isV4<K> ? "BSIM4" : K::name);
    if constexpr (K::v47)
        std::fprintf(log.file, "Developed by the model's authors, 2003.\n");
    if constexpr (B4isV4<K>)
        std::fprintf(log.file, "Developed by the BSIM device group, University of California, Berkeley, 2003.\n");
    std::fprintf(log.file, "\n");
    std::fprintf(log.file, "++++++++++ %s PARAMETER CHECKING BELOW ++++++++++\n", K::name);
    B4versionCheck<K>(log, m);
    std::fprintf(log.file, "Model = %s\n", m->header.modelName);
    if constexpr (B4isV4<K>)
        std::fprintf(log.file, "%s", K::sharedEquationsText);
    typename K::Size* s = here->sizeParams;
    B4alwaysTests<K>(log, m, here, s);
    if (m->paramchk == 1) {
        B4sizeWarnings<K>(log, m, here, s);
        B4modelWarnings<K>(log, m, here, s, circuit);
    }
    if constexpr (K::v47)
        std::fprintf(log.file, "%s", K::sharedEquationsText);
    B4reportClose(log.file);
    return log.fatal;
}
