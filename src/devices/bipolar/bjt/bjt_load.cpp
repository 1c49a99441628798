// The BJT's real load. For every owned instance:
//   1. the junction voltages for the circuit's mode (initialisation,
//      prediction, the last iterate), the bypass test and the limiting;
//   2. the Gummel-Poon currents: the ideal and leakage diodes of both
//      junctions and the substrate diode, the base charge qb (Early effect
//      and high injection), the excess phase of the forward current, the
//      base resistance;
//   3. the depletion and transit-time charges and their integration;
//   4. the states and the companion stamps.
// The equations of each step are next to its function.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "circuit/integrate.h"
#include "circuit/limiting.h"
#include "devices/common/dev_junction.h"
#include "devices/common/dev_visit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

namespace {

// The junction voltages of this iteration.
struct BjtVoltages {
    double vbe, vbc, vbx, vsub;
};

// What a load evaluates, and then stamps.
struct BjtOperatingPoint {
    double cc, cb, gpi, gmu, gm, go, gx, geqcb, gcsub, geqbx, gdsub, cdsub;
};

enum class BjtStart { Evaluate, Bypass };

// The record behind what a load reads: an instance's own, or its row's.
BjtInstance* BJTrecord(BjtInstance* here)
{
    return here;
}

BjtInstance* BJTrecord(const BjtLoadRow* row)
{
    return row->record;
}

// vbx and vsub from the last iterate.
template <typename Here> void BJTouterVoltages(const BjtModel* model, const Here* here, const double* v, BjtVoltages* j)
{
    const int* t = here->header.terminalNodes;
    j->vbx = model->type * (v[t[1]] - v[here->colPrimeNode]);
    j->vsub = model->type * model->subs * (v[t[3]] - v[here->substConNode]);
}

// Step 1: the voltages by the first mode row that holds; the Newton rows
// test the bypass and limit. *icheck stays 1 in the initialisation rows.
template <typename Here>
BjtStart BJTjunctionVoltages(
    const BjtModel* model, Here* here, CircuitRecord* circuit, const BjtScaled& s, BjtVoltages* j, int* icheck)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    const double* s1 = circuit->stateVectors[1] + base;
    const bool off = DEVgiven(here->given, BJT_OFF);
    const bool uic = mode & useInitialConditions;
    const double type = model->type;
    *icheck = 1;
    if (mode & initSmallSignal) {
        j->vbe = s0[BJT_VBE];
        j->vbc = s0[BJT_VBC];
        BJTouterVoltages(model, here, circuit->rhsOld, j);
        return BjtStart::Evaluate;
    }
    if (mode & initTransient) {
        j->vbe = s1[BJT_VBE];
        j->vbc = s1[BJT_VBC];
        BJTouterVoltages(model, here, circuit->rhsOld, j);
        if ((mode & modeTransient) && uic) {
            j->vbx = type * (BJTrecord(here)->icvbe - BJTrecord(here)->icvce);
            j->vsub = 0.0;
        }
        return BjtStart::Evaluate;
    }
    if ((mode & initJunction) && (mode & modeTransientOp) && uic) {
        j->vbe = type * BJTrecord(here)->icvbe;
        j->vbc = j->vbe - type * BJTrecord(here)->icvce;
        j->vbx = j->vbc;
        j->vsub = 0.0;
        return BjtStart::Evaluate;
    }
    if (((mode & initJunction) || (mode & initFixed)) && off) {
        *j = { 0.0, 0.0, 0.0, 0.0 };
        return BjtStart::Evaluate;
    }
    if (mode & initJunction) {
        *j = { here->criticalVoltage, 0.0, 0.0, 0.0 };
        return BjtStart::Evaluate;
    }

    if (mode & initPredictor) {
        const double* s2 = circuit->stateVectors[2] + base;
        const double xfact = circuit->stepSize / circuit->pastSteps[1];
        s0[BJT_VBE] = s1[BJT_VBE];
        j->vbe = (1.0 + xfact) * s1[BJT_VBE] - xfact * s2[BJT_VBE];
        s0[BJT_VBC] = s1[BJT_VBC];
        j->vbc = (1.0 + xfact) * s1[BJT_VBC] - xfact * s2[BJT_VBC];
        for (int slot : { BJT_CC, BJT_CB, BJT_GPI, BJT_GMU, BJT_GM, BJT_GO, BJT_GX, BJT_VSUB })
            s0[slot] = s1[slot];
    } else {
        const double* v = circuit->rhsOld;
        j->vbe = type * (v[here->basePrimeNode] - v[here->emitPrimeNode]);
        j->vbc = type * (v[here->basePrimeNode] - v[here->colPrimeNode]);
    }
    BJTouterVoltages(model, here, circuit->rhsOld, j);
    const double delvbe = j->vbe - s0[BJT_VBE];
    const double delvbc = j->vbc - s0[BJT_VBC];
    const double cchat = s0[BJT_CC] + (s0[BJT_GM] + s0[BJT_GO]) * delvbe - (s0[BJT_GO] + s0[BJT_GMU]) * delvbc;
    const double cbhat = s0[BJT_CB] + s0[BJT_GPI] * delvbe + s0[BJT_GMU] * delvbc;
    if (circuit->bypass && !(mode & initPredictor)) {
        const double reltol = circuit->reltol;
        const bool still = std::fabs(delvbe) < reltol * std::max(std::fabs(j->vbe), std::fabs(s0[BJT_VBE])) + circuit->vntol
            && std::fabs(delvbc) < reltol * std::max(std::fabs(j->vbc), std::fabs(s0[BJT_VBC])) + circuit->vntol
            && std::fabs(cchat - s0[BJT_CC]) < reltol * std::max(std::fabs(cchat), std::fabs(s0[BJT_CC])) + circuit->abstol
            && std::fabs(cbhat - s0[BJT_CB]) < reltol * std::max(std::fabs(cbhat), std::fabs(s0[BJT_CB])) + circuit->abstol;
        if (still)
            return BjtStart::Bypass;
    }
    int limited = 0;
    j->vbe = limitJunctionVoltage(j->vbe, s0[BJT_VBE], s.vt, here->criticalVoltage, icheck);
    j->vbc = limitJunctionVoltage(j->vbc, s0[BJT_VBC], s.vt, here->criticalVoltage, &limited);
    *icheck |= limited;
    j->vsub = limitJunctionVoltage(j->vsub, s0[BJT_VSUB], s.vt, here->subCriticalVoltage, &limited);
    *icheck |= limited;
    return BjtStart::Evaluate;
}

// Whether a diode of slope n takes its exponential at v (else the tail).
bool BJTdiodeExponential(double v, double n)
{
    return v >= -3.0 * n;
}

// A diode of saturation current sat and slope n at v: sat (e^(v/n) - 1)
// from -3n up, with ev = e^(v/n) there; the cubic tail -sat (1 + (3n / (v
// e))^3) below.
void BJTdiodeAt(double v, double ev, double sat, double n, double* c, double* g)
{
    if (BJTdiodeExponential(v, n)) {
        *c = sat * (ev - 1.0);
        *g = sat * ev / n;
    } else {
        const double t = 3.0 * n / (v * PHYS_EULER);
        const double a = t * t * t;
        *c = -sat * (1.0 + a);
        *g = 3.0 * sat * a / v;
    }
}

void BJTdiode(double v, double sat, double n, double* c, double* g)
{
    BJTdiodeAt(v, BJTdiodeExponential(v, n) ? std::exp(v / n) : 0.0, sat, n, c, g);
}

// The exponentials and logarithms of a bare evaluation, formed before the
// rest while few values are live across their calls (the other
// evaluations, with more to keep, take them in place). The evaluation
// reads a value only where the test that formed it holds; the others stay
// 0.
struct BjtPowers {
    double evbe, evbc;  // e^(vbe / vtf), e^(vbc / vtr) of the ideal diodes
    // 1 - v / pot and (1 - v / pot)^-m of the internal junctions below
    // their corners, in the modes with charges.
    double abe, sabe, abc, sabc;
};

// The diode currents of step 2.
struct BjtDiodes {
    double cbe, gbe, cben, gben, cbc, gbc, cbcn, gbcn;
};

// Bare (BjtInstance::bare): no leakage and no substrate diode.
template <bool Bare>
[[gnu::always_inline]] inline BjtDiodes BJTdiodes(
    const BjtScaled& s, const BjtVoltages& j, const BjtPowers& p, double gmin, BjtOperatingPoint* op)
{
    BjtDiodes d {};
    if (Bare)
        BJTdiodeAt(j.vbe, p.evbe, s.csat, s.vtf, &d.cbe, &d.gbe);
    else
        BJTdiode(j.vbe, s.csat, s.vtf, &d.cbe, &d.gbe);
    if (!Bare && s.c2 != 0.0)
        BJTdiode(j.vbe, s.c2, s.vte, &d.cben, &d.gben);
    d.gben += gmin;
    d.cben += gmin * j.vbe;
    if (Bare)
        BJTdiodeAt(j.vbc, p.evbc, s.csat, s.vtr, &d.cbc, &d.gbc);
    else
        BJTdiode(j.vbc, s.csat, s.vtr, &d.cbc, &d.gbc);
    if (!Bare && s.c4 != 0.0)
        BJTdiode(j.vbc, s.c4, s.vtc, &d.cbcn, &d.gbcn);
    d.gbcn += gmin;
    d.cbcn += gmin * j.vbc;
    // The substrate diode takes the cubic tail at exactly -3 vts; without
    // iss only gmin is left.
    const double vts = s.vts;
    op->gdsub = gmin;
    op->cdsub = gmin * j.vsub;
    if (!Bare && s.csubsat != 0.0) {
        if (j.vsub <= -3.0 * vts) {
            const double t = 3.0 * vts / (j.vsub * PHYS_EULER);
            const double a = t * t * t;
            op->gdsub += 3.0 * s.csubsat * a / j.vsub;
            op->cdsub += -s.csubsat * (1.0 + a);
        } else {
            const double ev = std::exp(j.vsub / vts);
            op->gdsub += s.csubsat * ev / vts;
            op->cdsub += s.csubsat * (ev - 1.0);
        }
    }
    return d;
}

// The normalised base charge qb = q1 (1 + sqrt(1 + 4 q2)) / 2 with
// q1 = 1 / (1 - vbc / vaf - vbe / var), q2 = cbe / ikf + cbc / ikr (arg^nkf
// in place of the root when nkf is on the card), and its derivatives.
struct BjtBaseCharge {
    double qb, dqbdve, dqbdvc;
};

// x / qb, without the division where qb is 1 (no Early voltage, no roll-off
// current): x / 1 is x exactly.
double BJTover(double x, double qb)
{
    return qb == 1.0 ? x : x / qb;
}

// Bare: no Early voltages, no roll-off and finite voltages; qb is 1.
template <bool Bare, typename Here>
BjtBaseCharge BJTbaseCharge(
    const BjtModel* model, const Here* here, const BjtScaled& s, const BjtVoltages& j, const BjtDiodes& d)
{
    const double ief = here->invEarlyForwardT;
    const double ier = here->invEarlyReverseT;
    // Without Early voltages the denominator is 1 - 0 - 0 for finite
    // voltages, and q1 is 1 without the division.
    const bool early = !Bare && (ief != 0.0 || ier != 0.0 || !std::isfinite(j.vbc) || !std::isfinite(j.vbe));
    const double q1 = early ? 1.0 / (1.0 - ief * j.vbc - ier * j.vbe) : 1.0;
    if (Bare || (s.oik == 0.0 && s.oikr == 0.0))
        return { q1, q1 * q1 * ier, q1 * q1 * ief };
    const double q2 = s.oik * d.cbe + s.oikr * d.cbc;
    const double arg = std::max(0.0, 1.0 + 4.0 * q2);
    const bool power = DEVgiven(model->given, BJTmodelGiven(BJT_MOD_NKF));
    double sqarg = 1.0;
    if (arg != 0.0)
        sqarg = power ? std::pow(arg, model->nkf) : std::sqrt(arg);
    const double qb = q1 * (1.0 + sqarg) / 2.0;
    if (!power)
        return { qb, q1 * (qb * ier + s.oik * d.gbe / sqarg), q1 * (qb * ief + s.oikr * d.gbc / sqarg) };
    // At arg = 0 the root's derivative has no value: the q1 terms alone.
    const double k = arg != 0.0 ? 2.0 * sqarg * model->nkf / arg : 0.0;
    return { qb, q1 * (qb * ier + s.oik * d.gbe * k), q1 * (qb * ief + s.oikr * d.gbc * k) };
}

// The forward current through the second-order delay of the excess phase
// (backward Euler): cc takes the delayed history, cex and gex the present
// part. Without a delay (always when Bare) cc = 0, cex = cbe, gex = gbe.
template <bool Bare, typename Here>
void BJTexcessPhase(const BjtModel* model, Here* here, CircuitRecord* circuit, const BjtDiodes& d, double qb,
    double* cc, double* cex, double* gex)
{
    *cc = 0.0;
    *cex = d.cbe;
    *gex = d.gbe;
    const double td = model->excessPhaseFactor;
    if (Bare || !(circuit->mode & (modeTransient | modeSmallSignal)) || td == 0.0)
        return;
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    double* s1 = circuit->stateVectors[1] + base;
    double* s2 = circuit->stateVectors[2] + base;
    const double u = circuit->stepSize / td;
    const double b = 3.0 * u;
    const double c = b * u;
    const double denom = 1.0 + c + b;
    const double w = c / denom;
    if (circuit->mode & initTransient) {
        s1[BJT_CEXBC] = d.cbe / qb;
        s2[BJT_CEXBC] = s1[BJT_CEXBC];
    }
    const double ratio = circuit->stepSize / circuit->pastSteps[1];
    *cc = (s1[BJT_CEXBC] * (1.0 + ratio + b) - s2[BJT_CEXBC] * ratio) / denom;
    *cex = d.cbe * w;
    *gex = d.gbe * w;
    s0[BJT_CEXBC] = *cc + *cex / qb;
}

// The base resistance's conductance: 1 / (rbpr + rbpi / qb), or with irb
// the current-dependent law in z; 0 without base resistance (always when
// Bare: rbpr, rbpi and irb 0, qb 1).
template <bool Bare>
double BJTbaseConductance(const BjtScaled& s, double qb, double cb)
{
    if (Bare)
        return 0.0;
    // Without rbpi the quotient is a signed 0 for every finite qb other than
    // 0, and rbpr plus it is rbpr: the division is left out.
    double rbb = s.rbpi == 0.0 && std::isfinite(qb) && qb != 0.0 ? s.rbpr : s.rbpr + s.rbpi / qb;
    if (s.xjrb != 0.0) {
        const double z0 = std::max(cb / s.xjrb, 1e-9);
        const double z = (-1.0 + std::sqrt(1.0 + 14.59025 * z0)) / 2.4317 / std::sqrt(z0);
        const double tz = std::tan(z);
        rbb = s.rbpr + 3.0 * s.rbpi * (tz - z) / z / tz / tz;
    }
    return rbb != 0.0 ? 1.0 / rbb : 0.0;
}

// The depletion charge and capacitance alone of the external base-collector
// or the substrate junction. Without zero-bias capacitance the law gives a
// charge and a capacitance of exactly +0 at every voltage of sensible size
// (when `vanishes`: for a potential above 0 and a corner below it, a
// grading other than 1): those are returned without its exponential and
// logarithm. Bare: the capacitance is 0 and the law vanishes.
template <bool Bare>
DevCharge BJTdepletionOnly(bool vanishes, double v, double czero, double pot, double grading, double corner,
    double cornerCharge, double power, double slope)
{
    if ((Bare || (czero == 0.0 && vanishes)) && std::fabs(v) < 1e100)
        return { 0.0, 0.0 };
    return DEVdepletionAdd({ 0.0, 0.0 }, v, czero, pot, grading, corner, cornerCharge, power, slope);
}

// DEVdepletionAdd by an internal junction's law: the same operations, the
// factors without a voltage from the temperature pass.
// Below the corner of an internal junction's law: 1 - v / pot and its
// power.
void BJTdepletionPower(double v, const BjtDepletionLaw& law, double* a, double* sa)
{
    *a = 1.0 - v / law.pot;
    *sa = std::exp(law.negGrading * std::log(*a));
}

// a and sa are BJTdepletionPower's below the corner.
[[gnu::always_inline]] inline DevCharge BJTdepletionAdd(
    DevCharge sum, double v, const BjtDepletionLaw& law, double a, double sa)
{
    if (v < law.corner)
        return { sum.charge + law.potCzero * (1.0 - a * sa) / law.oneMinusGrading, sum.capacitance + law.czero * sa };
    const double charge = sum.charge + law.cornerCharge;
    const double c2 = law.czeroOverPower;
    return { charge + c2 * (law.slope * (v - law.corner) + law.gradingOverTwoPot * (v * v - law.cornerSquared)),
        sum.capacitance + c2 * (law.slope + law.grading * v / law.pot) };
}

// Step 3: the charges, their capacitances and integration. False when
// the instance is finished (a small-signal initialisation); an
// integration error in *error. Bare: no xtf, no external base-collector
// or substrate capacitance.
template <bool Bare, typename Here>
bool BJTcharges(const BjtModel* model, Here* here, CircuitRecord* circuit, const BjtVoltages& j, const BjtPowers& p,
    const BjtBaseCharge& q, BjtDiodes d, BjtOperatingPoint* op, double* capsub, double* capbx, bool* junctions,
    ErrorCode* error)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    double* s1 = circuit->stateVectors[1] + base;
    const BjtInstance* record = BJTrecord(here);
    const double tf = here->tfT;
    const double ovtf = model->transitTimeVbcFactor;

    // The transit time grows with vbc (vtf) and the current (itf).
    op->geqcb = 0.0;
    if (tf != 0.0 && j.vbe > 0.0) {
        double tfa = 0.0;
        double tfb = 0.0;
        double tfc = 0.0;
        if (!Bare && model->xtf != 0.0) {
            tfa = model->xtf;
            if (ovtf != 0.0)
                tfa *= std::exp(j.vbc * ovtf);
            tfb = tfa;
            const double xjtf = record->itfT * record->area;
            if (xjtf != 0.0) {
                const double t = d.cbe / (d.cbe + xjtf);
                tfa *= t * t;
                tfb = tfa * (3.0 - 2.0 * t);
            }
            tfc = d.cbe * tfa * ovtf;
        }
        d.cbe = BJTover(d.cbe * (1.0 + tfa), q.qb);
        d.gbe = BJTover(d.gbe * (1.0 + tfb) - d.cbe * q.dqbdve, q.qb);
        op->geqcb = BJTover(tf * (tfc - d.cbe * q.dqbdvc), q.qb);
    }
    const DevCharge be = BJTdepletionAdd({ tf * d.cbe, tf * d.gbe }, j.vbe, here->beLaw, p.abe, p.sabe);
    const DevCharge bc = BJTdepletionAdd({ here->trT * d.cbc, here->trT * d.gbc }, j.vbc, here->bcLaw, p.abc, p.sabc);
    DevCharge bx { 0.0, 0.0 };
    DevCharge sub { 0.0, 0.0 };
    // A bare instance's outer charges are 0 at voltages of sensible size,
    // without a look at the record's laws.
    if (!Bare || !(std::fabs(j.vbx) < 1e100) || !(std::fabs(j.vsub) < 1e100)) {
        const double czbx = record->czeroBX;
        const double czsub = record->czeroSub;
        bx = BJTdepletionOnly<Bare>(record->bcDepletionVanishes, j.vbx, czbx, record->vjcT, record->mjcT,
            record->depletionCornerBC, czbx * record->chargeFactorBC, model->bcCornerPower, model->bcCornerSlope);
        // The substrate's continuation starts at 0 V.
        sub = BJTdepletionOnly<Bare>(
            record->subDepletionVanishes, j.vsub, czsub, record->vjsT, record->mjsT, 0.0, 0.0, 1.0, 1.0);
        *junctions = !Bare && (czsub != 0.0 || czbx != 0.0);
    } else {
        *junctions = false;
    }
    s0[BJT_QBE] = be.charge;
    s0[BJT_QBC] = bc.charge;
    s0[BJT_QBX] = bx.charge;
    s0[BJT_QSUB] = sub.charge;
    here->cpi = be.capacitance;
    here->cmu = bc.capacitance;
    here->csub = sub.capacitance;
    here->cbx = bx.capacitance;
    *capsub = sub.capacitance;
    *capbx = bx.capacitance;

    if ((mode & modeTransientOp) && (mode & useInitialConditions))
        return true;
    if (mode & initSmallSignal) {
        s0[BJT_CQBE] = be.capacitance;
        s0[BJT_CQBC] = bc.capacitance;
        s0[BJT_CQSUB] = sub.capacitance;
        s0[BJT_CQBX] = bx.capacitance;
        s0[BJT_CEXBC] = op->geqcb;
        return false;
    }
    if (mode & initTransient) {
        for (int slot : { BJT_QBE, BJT_QBC, BJT_QBX, BJT_QSUB })
            s1[slot] = s0[slot];
    }
    double geq = 0.0;
    double ceq = 0.0;
    if ((*error = CKTintegrateChargeInline(circuit, base + BJT_QBE, &geq, &ceq, be.capacitance)))
        return false;
    op->geqcb *= circuit->integCoeffs[0];
    op->gpi += geq;
    op->cb += s0[BJT_CQBE];
    if ((*error = CKTintegrateChargeInline(circuit, base + BJT_QBC, &geq, &ceq, bc.capacitance)))
        return false;
    op->gmu += geq;
    op->cb += s0[BJT_CQBC];
    op->cc -= s0[BJT_CQBC];
    if (mode & initTransient) {
        s1[BJT_CQBE] = s0[BJT_CQBE];
        s1[BJT_CQBC] = s0[BJT_CQBC];
    }
    return true;
}

// Step 4: the companion stamps, times m: the right-hand side's six (base,
// colPrime, substCon, basePrime, emitPrime, substrate) and the 24
// elements' in the order of the instance's element pointers.
struct BjtStamps {
    double rhs[6];
    double element[24];
};

// With Scaled false (m = 1, nearly every instance) the products by m are
// left out: 1 * x is x exactly.
template <bool Scaled, typename Here>
[[gnu::always_inline]] inline void BJTstampValues(const BjtModel* model, const Here* here, const CircuitRecord* circuit,
    const BjtScaled& s, const BjtVoltages& j, const BjtOperatingPoint& op, const double* s0, BjtStamps* out)
{
    const double m = Scaled ? here->m : 1.0;
    const double type = model->type;
    // The substrate and external base-collector charge currents flow only
    // in the modes that integrate them: otherwise their slots hold a
    // current of an earlier transient load, or a capacitance.
    const bool integrated = circuit->mode & (modeTransient | modeSmallSignal);
    const double cqsub = integrated ? s0[BJT_CQSUB] : 0.0;
    const double cqbx = integrated ? s0[BJT_CQBX] : 0.0;
    const double geqsub = op.gcsub + op.gdsub;
    const double ceqsub = type * model->subs * (cqsub + op.cdsub - j.vsub * geqsub);
    const double ceqbx = type * (cqbx - j.vbx * op.geqbx);
    const double ceqbe
        = type * (op.cc + op.cb - j.vbe * (op.gm + op.go + op.gpi) + j.vbc * (op.go - op.geqcb));
    const double ceqbc = type * (-op.cc + j.vbe * (op.gm + op.go) - j.vbc * (op.gmu + op.go));
    double* r = out->rhs;
    r[0] = -m * ceqbx;
    r[1] = m * (ceqbx + ceqbc);
    r[2] = m * ceqsub;
    r[3] = m * (-ceqbe - ceqbc);
    r[4] = m * ceqbe;
    r[5] = -m * ceqsub;
    double* v = out->element;
    v[0] = m * s.gcpr;
    v[1] = m * (op.gx + op.geqbx);
    v[2] = m * s.gepr;
    v[3] = m * (op.gmu + op.go + s.gcpr + op.geqbx);
    v[4] = m * geqsub;
    v[5] = m * (op.gx + op.gpi + op.gmu + op.geqcb);
    v[6] = m * (op.gpi + s.gepr + op.gm + op.go);
    v[7] = m * -s.gcpr;
    v[8] = m * -op.gx;
    v[9] = m * -s.gepr;
    v[10] = m * -s.gcpr;
    v[11] = m * (-op.gmu + op.gm);
    v[12] = m * (-op.gm - op.go);
    v[13] = m * -op.gx;
    v[14] = m * (-op.gmu - op.geqcb);
    v[15] = m * -op.gpi;
    v[16] = m * -s.gepr;
    v[17] = m * (-op.go + op.geqcb);
    v[18] = m * (-op.gpi - op.gm - op.geqcb);
    v[19] = m * geqsub;
    v[20] = m * -geqsub;
    v[21] = m * -geqsub;
    v[22] = m * -op.geqbx;
    v[23] = m * -op.geqbx;
}

// Any layout: each value added through its own pointer, in order.
void BJTwriteGeneral(BjtInstance* here, double* rhs, const BjtStamps& stamps)
{
    const double* r = stamps.rhs;
    const int* t = here->header.terminalNodes;
    rhs[t[1]] += r[0];
    rhs[here->colPrimeNode] += r[1];
    rhs[here->substConNode] += r[2];
    rhs[here->basePrimeNode] += r[3];
    rhs[here->emitPrimeNode] += r[4];
    rhs[t[3]] += r[5];
    SparseElement* const element[24] = { here->colCol, here->baseBase, here->emitEmit, here->colPrimeColPrime,
        here->substConSubstCon, here->basePrimeBasePrime, here->emitPrimeEmitPrime, here->colColPrime,
        here->baseBasePrime, here->emitEmitPrime, here->colPrimeCol, here->colPrimeBasePrime, here->colPrimeEmitPrime,
        here->basePrimeBase, here->basePrimeColPrime, here->basePrimeEmitPrime, here->emitPrimeEmit,
        here->emitPrimeColPrime, here->emitPrimeBasePrime, here->substSubst, here->substConSubst, here->substSubstCon,
        here->baseColPrime, here->colPrimeBase };
    for (int k = 0; k < 24; k++)
        element[k]->Re += stamps.element[k];
}

// The plain layouts (BjtStampLayout): every element read once, its values
// added in their order in registers, written once; nothing goes to ground
// rows. Collector and base take 4 elements, the emitter off ground 5 more.
template <bool Emitter, typename Here>
[[gnu::always_inline]] inline void BJTwritePlain(Here* here, double* rhs, const BjtStamps& stamps)
{
    const double* r = stamps.rhs;
    const double* v = stamps.element;
    const int* t = here->header.terminalNodes;
    double rc = rhs[t[0]];
    double rb = rhs[t[1]];
    rb += r[0];
    rc += r[1];
    rc += r[2];
    rb += r[3];
    rhs[t[0]] = rc;
    rhs[t[1]] = rb;
    if (Emitter)
        rhs[t[2]] += r[4];

    SparseElement* const* e = here->distinct;
    double cc = e[BJT_PLAIN_CC]->Re;
    double bb = e[BJT_PLAIN_BB]->Re;
    double cb = e[BJT_PLAIN_CB]->Re;
    double bc = e[BJT_PLAIN_BC]->Re;
    cc += v[0];
    cc += v[3];
    cc += v[4];
    cc += v[7];
    cc += v[10];
    bb += v[1];
    bb += v[5];
    bb += v[8];
    bb += v[13];
    cb += v[11];
    cb += v[23];
    bc += v[14];
    bc += v[22];
    e[BJT_PLAIN_CC]->Re = cc;
    e[BJT_PLAIN_BB]->Re = bb;
    e[BJT_PLAIN_CB]->Re = cb;
    e[BJT_PLAIN_BC]->Re = bc;
    if (Emitter) {
        double ee = e[BJT_PLAIN_EE]->Re;
        ee += v[2];
        ee += v[6];
        ee += v[9];
        ee += v[16];
        e[BJT_PLAIN_EE]->Re = ee;
        e[BJT_PLAIN_CE]->Re += v[12];
        e[BJT_PLAIN_BE]->Re += v[15];
        e[BJT_PLAIN_EC]->Re += v[17];
        e[BJT_PLAIN_EB]->Re += v[18];
    }
}

// The internal layouts (BjtStampLayout): (c', c') takes its two values in
// their order, every other element one value; nothing goes to ground rows.
template <bool Emitter>
[[gnu::always_inline]] inline void BJTwriteInternal(BjtInstance* here, double* rhs, const BjtStamps& stamps)
{
    // The value of each element of one stamp, in the order of distinct.
    static constexpr int sources[BJT_INTERNAL_ELEMENTS]
        = { -1, 0, 1, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 17, 18, 22, 23, 2, 9, 16 };
    const double* r = stamps.rhs;
    const double* v = stamps.element;
    rhs[here->header.terminalNodes[1]] += r[0];
    double rcp = rhs[here->colPrimeNode];
    rcp += r[1];
    rcp += r[2];
    rhs[here->colPrimeNode] = rcp;
    rhs[here->basePrimeNode] += r[3];
    rhs[here->emitPrimeNode] += r[4];
    SparseElement* const* e = here->distinct;
    double cpcp = e[0]->Re;
    cpcp += v[3];
    cpcp += v[4];
    e[0]->Re = cpcp;
    constexpr int count = Emitter ? BJT_INTERNAL_ELEMENTS : BJT_INTERNAL_GROUNDED_EMITTER_ELEMENTS;
    for (int k = 1; k < count; k++)
        e[k]->Re += v[sources[k]];
}

// The stamp values formed next to one layout's writes: the values it does
// not write are left out.
template <bool Scaled, typename Here, void (*Write)(Here*, double*, const BjtStamps&)>
[[gnu::always_inline]] inline void BJTstampWith(const BjtModel* model, Here* here, CircuitRecord* circuit,
    const BjtScaled& s, const BjtVoltages& j, const BjtOperatingPoint& op, const double* s0)
{
    BjtStamps stamps;
    BJTstampValues<Scaled>(model, here, circuit, s, j, op, s0, &stamps);
    Write(here, circuit->rhs, stamps);
}

// A row's layout is one of the plain ones (BjtLoadRow::bare).
template <bool Scaled, typename Here>
[[gnu::always_inline]] inline void BJTstampTimes(const BjtModel* model, Here* here, CircuitRecord* circuit,
    const BjtScaled& s, const BjtVoltages& j, const BjtOperatingPoint& op, const double* s0)
{
    if constexpr (std::is_same_v<Here, BjtLoadRow>) {
        if (here->stampLayout == BJT_LAYOUT_PLAIN_GROUNDED_EMITTER)
            return BJTstampWith<Scaled, Here, BJTwritePlain<false, Here>>(model, here, circuit, s, j, op, s0);
        return BJTstampWith<Scaled, Here, BJTwritePlain<true, Here>>(model, here, circuit, s, j, op, s0);
    } else {
        switch (here->stampLayout) {
        case BJT_LAYOUT_PLAIN_GROUNDED_EMITTER:
            return BJTstampWith<Scaled, Here, BJTwritePlain<false, Here>>(model, here, circuit, s, j, op, s0);
        case BJT_LAYOUT_PLAIN:
            return BJTstampWith<Scaled, Here, BJTwritePlain<true, Here>>(model, here, circuit, s, j, op, s0);
        case BJT_LAYOUT_INTERNAL_GROUNDED_EMITTER:
            return BJTstampWith<Scaled, Here, BJTwriteInternal<false>>(model, here, circuit, s, j, op, s0);
        case BJT_LAYOUT_INTERNAL:
            return BJTstampWith<Scaled, Here, BJTwriteInternal<true>>(model, here, circuit, s, j, op, s0);
        default: return BJTstampWith<Scaled, Here, BJTwriteGeneral>(model, here, circuit, s, j, op, s0);
        }
    }
}

// The stamps of a bypassed instance, from its states (vbx of this
// iterate); the evaluating path has them inline, where its values are
// still in registers, and keeps its records off memory.
template <typename Here>
[[gnu::noinline]] void BJTstampHeld(
    const BjtModel* model, Here* here, CircuitRecord* circuit, const BjtScaled& s, double vbx, const double* s0)
{
    const BjtVoltages j { s0[BJT_VBE], s0[BJT_VBC], vbx, s0[BJT_VSUB] };
    const BjtOperatingPoint op { s0[BJT_CC], s0[BJT_CB], s0[BJT_GPI], s0[BJT_GMU], s0[BJT_GM], s0[BJT_GO], s0[BJT_GX],
        s0[BJT_GEQCB], s0[BJT_GCSUB], s0[BJT_GEQBX], s0[BJT_GDSUB], s0[BJT_CDSUB] };
    if (here->m == 1.0)
        BJTstampTimes<false>(model, here, circuit, s, j, op, s0);
    else
        BJTstampTimes<true>(model, here, circuit, s, j, op, s0);
}

// The matrix elements a general layout stamps lie all over the matrix:
// their fetches (each distinct element once; those of ground rows and
// columns, the one trash element, not) start before the physics, so that
// they overlap with it. The straight-line layouts read their elements at
// the end in one go, and fetching them ahead cost more than it saved.
void BJTprefetch(const BjtInstance* here)
{
    __builtin_prefetch(here->header.nextInstance);
    if (here->stampLayout != BJT_LAYOUT_GENERAL)
        return;
    for (int k = 0; k < here->distinctCount; k++)
        __builtin_prefetch(here->distinct[k], 1);
}

// Whether the load forms charges in the circuit's mode.
bool BJTwithCharges(int mode)
{
    const bool uicOp = (mode & modeTransientOp) && (mode & useInitialConditions);
    return (mode & (modeTransient | modeSmallSignal | initSmallSignal)) || uicOp;
}

// The internal junctions' powers, each below its corner.
template <typename Here>
[[gnu::always_inline]] inline void BJTdepletionPowers(const Here* here, const BjtVoltages& j, BjtPowers* p)
{
    if (j.vbe < here->beLaw.corner)
        BJTdepletionPower(j.vbe, here->beLaw, &p->abe, &p->sabe);
    if (j.vbc < here->bcLaw.corner)
        BJTdepletionPower(j.vbc, here->bcLaw, &p->abc, &p->sabc);
}

template <typename Here> void BJTpowers(const Here* here, const BjtVoltages& j, bool charges, BjtPowers* p)
{
    const BjtScaled& s = here->scaled;
    if (BJTdiodeExponential(j.vbe, s.vtf))
        p->evbe = std::exp(j.vbe / s.vtf);
    if (BJTdiodeExponential(j.vbc, s.vtr))
        p->evbc = std::exp(j.vbc / s.vtr);
    if (charges)
        BJTdepletionPowers(here, j, p);
}

// Steps 2 to 4 at the voltages j. Bare: the instance is bare
// (BjtInstance::bare) and vbe and vbc are finite.
template <bool Bare, typename Here>
ErrorCode BJTevaluate(const BjtModel* model, Here* here, CircuitRecord* circuit, const BjtVoltages& j, int icheck)
{
    const int mode = circuit->mode;
    const int base = here->header.stateBase;
    double* s0 = circuit->stateVectors[0] + base;
    const BjtScaled& s = here->scaled;
    // Of the operating point the evaluation sets all but the three charge
    // conductances, which stay 0 in the modes that integrate no charge.
    BjtOperatingPoint op;

    // Step 2: the currents and conductances.
    op.geqcb = 0.0;
    op.gcsub = 0.0;
    op.geqbx = 0.0;
    const bool charges = BJTwithCharges(mode);
    BjtPowers p {};
    if (Bare)
        BJTpowers(here, j, charges, &p);
    const BjtDiodes d = BJTdiodes<Bare>(s, j, p, circuit->gmin, &op);
    const BjtBaseCharge q = BJTbaseCharge<Bare>(model, here, s, j, d);
    double cex = 0.0;
    double gex = 0.0;
    BJTexcessPhase<Bare>(model, here, circuit, d, q.qb, &op.cc, &cex, &gex);
    const double invQb = BJTover(1.0, q.qb);
    op.cc = op.cc + (cex - d.cbc) * invQb - d.cbc * s.invBetaR - d.cbcn;
    op.cb = d.cbe * s.invBetaF + d.cben + d.cbc * s.invBetaR + d.cbcn;
    op.gx = BJTbaseConductance<Bare>(s, q.qb, op.cb);
    op.gpi = d.gbe * s.invBetaF + d.gben;
    op.gmu = d.gbc * s.invBetaR + d.gbcn;
    op.go = (d.gbc + (cex - d.cbc) * q.dqbdvc * invQb) * invQb;
    op.gm = (gex - (cex - d.cbc) * q.dqbdve * invQb) * invQb - op.go;

    // Step 3: the charges.
    double capsub = 0.0;
    double capbx = 0.0;
    bool junctions = true;
    if (charges) {
        if (!Bare)
            BJTdepletionPowers(here, j, &p);
        ErrorCode error = ERR_OK;
        if (!BJTcharges<Bare>(model, here, circuit, j, p, q, d, &op, &capsub, &capbx, &junctions, &error))
            return error;
    }
    if (!((mode & initFixed) && DEVgiven(here->given, BJT_OFF)) && icheck) {
        circuit->nonConverged++;
        circuit->troubleInstance = &BJTrecord(here)->header;
    }
    // Without cjs and with all of cjc on the internal base the two charges
    // stay 0: so do their currents and conductances.
    if ((mode & (modeTransient | modeSmallSignal)) && !junctions) {
        s0[BJT_CQSUB] = 0.0;
        s0[BJT_CQBX] = 0.0;
    } else if (mode & (modeTransient | modeSmallSignal)) {
        // Through locals: a pointer into op would keep all of it in memory.
        double ceq = 0.0;
        double gcsub = 0.0;
        double geqbx = 0.0;
        if (ErrorCode error = CKTintegrateChargeInline(circuit, base + BJT_QSUB, &gcsub, &ceq, capsub))
            return error;
        if (ErrorCode error = CKTintegrateChargeInline(circuit, base + BJT_QBX, &geqbx, &ceq, capbx))
            return error;
        op.gcsub = gcsub;
        op.geqbx = geqbx;
        if (mode & initTransient) {
            double* s1 = circuit->stateVectors[1] + base;
            s1[BJT_CQBX] = s0[BJT_CQBX];
            s1[BJT_CQSUB] = s0[BJT_CQSUB];
        }
    }

    // Step 4: the states and the stamps.
    s0[BJT_VBE] = j.vbe;
    s0[BJT_VBC] = j.vbc;
    s0[BJT_CC] = op.cc;
    s0[BJT_CB] = op.cb;
    s0[BJT_GPI] = op.gpi;
    s0[BJT_GMU] = op.gmu;
    s0[BJT_GM] = op.gm;
    s0[BJT_GO] = op.go;
    s0[BJT_GX] = op.gx;
    s0[BJT_GEQCB] = op.geqcb;
    s0[BJT_GCSUB] = op.gcsub;
    s0[BJT_GEQBX] = op.geqbx;
    s0[BJT_VSUB] = j.vsub;
    s0[BJT_GDSUB] = op.gdsub;
    s0[BJT_CDSUB] = op.cdsub;
    if (here->m == 1.0)
        BJTstampTimes<false>(model, here, circuit, s, j, op, s0);
    else
        BJTstampTimes<true>(model, here, circuit, s, j, op, s0);
    return ERR_OK;
}

template <typename Here> ErrorCode BJTloadInstance(const BjtModel* model, Here* here, CircuitRecord* circuit)
{
    if constexpr (std::is_same_v<Here, BjtInstance>)
        BJTprefetch(here);
    double* s0 = circuit->stateVectors[0] + here->header.stateBase;
    const BjtScaled& s = here->scaled;
    // Every path below sets every voltage. No record is filled whole.
    BjtVoltages j;
    int icheck = 1;

    if (BJTjunctionVoltages(model, here, circuit, s, &j, &icheck) == BjtStart::Bypass) {
        BJTstampHeld(model, here, circuit, s, j.vbx, s0);
        return ERR_OK;
    }
    if (here->bare && std::isfinite(j.vbe) && std::isfinite(j.vbc))
        return BJTevaluate<true>(model, here, circuit, j, icheck);
    if constexpr (std::is_same_v<Here, BjtLoadRow>) {
        const ErrorCode error = BJTevaluate<false>(model, here->record, circuit, j, icheck);
        BJTcapacitancesToRow(here->record);
        return error;
    } else {
        return BJTevaluate<false>(model, here, circuit, j, icheck);
    }
}

// How far ahead of the row being loaded the elements of another are
// fetched: the rows and states come in order, the elements lie all over
// the matrix.
constexpr int BJT_ELEMENTS_AHEAD = 2;

void BJTfetchElements(const BjtLoadRow& row)
{
    if (!row.bare)
        return;
    const int count = row.stampLayout == BJT_LAYOUT_PLAIN ? 9 : 4;
    for (int k = 0; k < count; k++)
        __builtin_prefetch(row.distinct[k], 1);
}

} // namespace

// A model whose rows stand for its list and has bare rows loads down its
// rows, a bare row from the row alone and any other from its record;
// another walks its list.
ErrorCode BJTload(ModelHeader* head, CircuitRecord* circuit)
{
    return BJTvisitInListOrder<true>(
        head, [circuit](const BjtModel* model, auto* here, BjtInstance* record) -> ErrorCode {
            if constexpr (std::is_same_v<decltype(here), BjtLoadRow*>) {
                if (here + BJT_ELEMENTS_AHEAD < model->loadRows.rows + model->loadRows.count)
                    BJTfetchElements(here[BJT_ELEMENTS_AHEAD]);
                return here->bare ? BJTloadInstance(model, here, circuit) : BJTloadInstance(model, record, circuit);
            } else {
                const ErrorCode error = BJTloadInstance(model, record, circuit);
                if (model->bareRows > 0)
                    BJTcapacitancesToRow(record);
                return error;
            }
        });
}
