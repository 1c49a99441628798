// The model-level steps of the BSIM4 4.5 and 4.6 temperature pass, before
// the model's instances: the junction potentials floored at 0.1, the oxide
// thicknesses completed, the oxide and overlap capacitances, the thermal
// voltages, the band gap and intrinsic density at Tnom, the junction
// saturation currents, capacitances and potentials at T, and the resets
// of the junction current limits and breakdown values. Messages go to
// the standard error stream except the oxide warning.
#pragma once

#include "devices/bsim4/common/b4_pass.h"
#include "devices/bsim4/common/b4_tables.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"

#include <cmath>
#include <cstdio>

namespace b4_model_temp_detail {

inline void B4floor(double* pb, const char* text)
{
    if (*pb < 0.1) {
        *pb = 0.1;
        std::fprintf(stderr, "%s", text);
    }
}

// M10: a capacitance at T; when the factor falls below 0 a positive
// parameter clamps to 0 with its text, any other keeps the previous value.
inline void B4capacitanceAt(double* out, double c, double t0, const char* text)
{
    if (t0 >= -1.0) {
        *out = c * (1.0 + t0);
    } else if (c > 0.0) {
        *out = 0.0;
        std::fprintf(stderr, "%s", text);
    }
}

// M11: a potential at T, at least 0.01 (the side walls also when equal).
inline double B4potentialAt(double pb, double slope, double delTemp, bool clampAtEqual, const char* text)
{
    double phi = pb - slope * delTemp;
    if (phi < 0.01 || (clampAtEqual && phi == 0.01)) {
        phi = 0.01;
        std::fprintf(stderr, "%s", text);
    }
    return phi;
}

// M12: a value that must be positive (or, for diomod 0, not negative).
inline void B4reset(double* value, bool reset, const char* format)
{
    if (reset) {
        *value = 0.0;
        std::fprintf(stderr, format, *value);
    }
}

// The band gap at a temperature.
inline double B4bandGap(double t, double eg300, double alpha, double beta)
{
    return eg300 - alpha * t * t / (t + beta);
}

// M2 of the 4.7 kind with mtrlmod and mtrlcompatmod: eot, toxp and dtox
// as toxe, toxp and dtox are otherwise, eot scaled by epsrox / 3.9; the
// electrical thickness of the pass is eot.
template <class K> void B4eotAndToxp(typename K::Model* m, B4PassTemps& t)
{
    const double r = m->epsrox / 3.9;
    const bool eotGiven = B4given<K, &B4model::eot>(m), toxpGiven = B4given<K, &B4model::toxp>(m);
    if (eotGiven && toxpGiven && B4given<K, &B4model::dtox>(m) && std::fabs(r * m->eot - (m->toxp + m->dtox)) > 1.0e-20) {
        std::printf("Warning: eot, toxp and dtox all given and eot * EPSROX / 3.9 != toxp + dtox; dtox ignored.\n");
    } else if (eotGiven && !toxpGiven) {
        m->toxp = r * m->eot - m->dtox;
    } else if (!eotGiven && toxpGiven) {
        m->eot = (m->toxp + m->dtox) / r;
        if (!B4given<K, &B4model::toxm>(m))
            m->toxm = m->eot;
    }
    t.toxe = m->eot;
}

// M1 to M4.
template <class K> void B4oxideAndOverlap(typename K::Model* m, B4PassTemps& t)
{
    B4floor(&m->pbs, "Given pbs is less than 0.1. Pbs is set to 0.1.\n");
    B4floor(&m->pbsws, "Given pbsws is less than 0.1. Pbsws is set to 0.1.\n");
    B4floor(&m->pbswgs, "Given pbswgs is less than 0.1. Pbswgs is set to 0.1.\n");
    B4floor(&m->pbd, "Given pbd is less than 0.1. Pbd is set to 0.1.\n");
    B4floor(&m->pbswd, "Given pbswd is less than 0.1. Pbswd is set to 0.1.\n");
    B4floor(&m->pbswgd, "Given pbswgd is less than 0.1. Pbswgd is set to 0.1.\n");
    bool material = false;
    if constexpr (K::v6)
        material = m->mtrlmod != 0;
    if (!material) {
        if (B4given<K, &B4model::toxe>(m) && B4given<K, &B4model::toxp>(m) && B4given<K, &B4model::dtox>(m) && m->toxp + m->dtox != m->toxe)
            std::printf("Warning: toxe, toxp and dtox all given and toxe != toxp + dtox; dtox ignored.\n");
        else if (B4given<K, &B4model::toxe>(m) && !B4given<K, &B4model::toxp>(m))
            m->toxp = m->toxe - m->dtox;
        else if (B4given<K, &B4model::toxp>(m) && !B4given<K, &B4model::toxe>(m))
            m->toxe = m->toxp + m->dtox;
        t.toxe = m->toxe;
    }
    if constexpr (K::v47) {
        if (material && m->mtrlcompatmod != 0)
            B4eotAndToxp<K>(m, t);
    }
    m->coxe = t.epsox / t.toxe;
    if (!material)
        m->coxp = t.epsox / m->toxp;
    if constexpr (K::v47) {
        if (material && m->mtrlcompatmod != 0)
            m->coxp = m->epsrox * B4_EPS0 / m->toxp;
    }
    if (!B4given<K, &B4model::cgdo>(m))
        m->cgdo = B4given<K, &B4model::dlc>(m) && m->dlc > 0.0 ? m->dlc * m->coxe - m->cgdl : 0.6 * m->xj * m->coxe;
    if (!B4given<K, &B4model::cgso>(m))
        m->cgso = B4given<K, &B4model::dlc>(m) && m->dlc > 0.0 ? m->dlc * m->coxe - m->cgsl : 0.6 * m->xj * m->coxe;
    if (!B4given<K, &B4model::cgbo>(m))
        m->cgbo = 2.0 * m->dwc * m->coxe;
}

// M9.
template <class K> void B4saturationCurrents(typename K::Model* m, const B4PassTemps& t, double eg)
{
    double fs = 1.0, fd = 1.0;
    if (t.temp != t.tnom) {
        const double t0 = t.eg0 / t.vtm0 - eg / m->vtm;
        const double t1 = std::log(t.tRatio);
        fs = std::exp((t0 + m->xtis * t1) / m->njs);
        fd = std::exp((t0 + m->xtid * t1) / m->njd);
    }
    auto density = [](double j, double f) { return j * f < 0.0 ? 0.0 : j * f; };
    m->sJctTempSatCurDensity = density(m->jss, fs);
    m->sJctSidewallTempSatCurDensity = density(m->jsws, fs);
    m->sJctGateSidewallTempSatCurDensity = density(m->jswgs, fs);
    m->dJctTempSatCurDensity = density(m->jsd, fd);
    m->dJctSidewallTempSatCurDensity = density(m->jswd, fd);
    m->dJctGateSidewallTempSatCurDensity = density(m->jswgd, fd);
}

// M10 and M11.
template <class K> void B4junctionsAt(typename K::Model* m, const B4PassTemps& t)
{
    const double dt = t.delTemp;
    double t0 = m->tcj * dt;
    B4capacitanceAt(&m->sUnitAreaTempJctCap, m->cjs, t0,
        "Temperature effect has caused cjs to be negative. Cjs is clamped to zero.\n");
    B4capacitanceAt(&m->dUnitAreaTempJctCap, m->cjd, t0,
        "Temperature effect has caused cjd to be negative. Cjd is clamped to zero.\n");
    if constexpr (K::v6) {
        if (m->cjsws < 0.0) {
            m->cjsws = 0.0;
            std::fprintf(stderr, "CJSWS is negative. Cjsws is clamped to zero.\n");
        }
        if (m->cjswd < 0.0) {
            m->cjswd = 0.0;
            std::fprintf(stderr, "CJSWD is negative. Cjswd is clamped to zero.\n");
        }
    }
    t0 = m->tcjsw * dt;
    B4capacitanceAt(&m->sUnitLengthSidewallTempJctCap, m->cjsws, t0,
        "Temperature effect has caused cjsws to be negative. Cjsws is clamped to zero.\n");
    B4capacitanceAt(&m->dUnitLengthSidewallTempJctCap, m->cjswd, t0,
        "Temperature effect has caused cjswd to be negative. Cjswd is clamped to zero.\n");
    t0 = m->tcjswg * dt;
    B4capacitanceAt(&m->sUnitLengthGateSidewallTempJctCap, m->cjswgs, t0,
        "Temperature effect has caused cjswgs to be negative. Cjswgs is clamped to zero.\n");
    B4capacitanceAt(&m->dUnitLengthGateSidewallTempJctCap, m->cjswgd, t0,
        "Temperature effect has caused cjswgd to be negative. Cjswgd is clamped to zero.\n");
    m->phiBS = B4potentialAt(m->pbs, m->tpb, dt, false,
        "Temperature effect has caused pbs to be less than 0.01. Pbs is clamped to 0.01.\n");
    m->phiBD = B4potentialAt(m->pbd, m->tpb, dt, false,
        "Temperature effect has caused pbd to be less than 0.01. Pbd is clamped to 0.01.\n");
    m->phiBSWS = B4potentialAt(m->pbsws, m->tpbsw, dt, true,
        "Temperature effect has caused pbsws to be less than 0.01. Pbsws is clamped to 0.01.\n");
    m->phiBSWD = B4potentialAt(m->pbswd, m->tpbsw, dt, true,
        "Temperature effect has caused pbswd to be less than 0.01. Pbswd is clamped to 0.01.\n");
    m->phiBSWGS = B4potentialAt(m->pbswgs, m->tpbswg, dt, true,
        "Temperature effect has caused pbswgs to be less than 0.01. Pbswgs is clamped to 0.01.\n");
    m->phiBSWGD = B4potentialAt(m->pbswgd, m->tpbswg, dt, true,
        "Temperature effect has caused pbswgd to be less than 0.01. Pbswgd is clamped to 0.01.\n");
}

// M12 of the BSIM4v4 kind: a limit of 0 or below takes its working value
// (ijth 0.1, xjbv 1, bv 10), printed as reset to.
inline void B4resetTo(double* value, bool reset, double to, const char* format)
{
    if (reset) {
        *value = to;
        std::fprintf(stderr, format, *value);
    }
}

// M12.
template <class K> void B4junctionResets(typename K::Model* m)
{
    if constexpr (B4isV4<K>) {
        B4resetTo(&m->ijthdfwd, m->ijthdfwd <= 0.0, 0.1, "Ijthdfwd reset to %g.\n");
        B4resetTo(&m->ijthsfwd, m->ijthsfwd <= 0.0, 0.1, "Ijthsfwd reset to %g.\n");
        B4resetTo(&m->ijthdrev, m->ijthdrev <= 0.0, 0.1, "Ijthdrev reset to %g.\n");
        B4resetTo(&m->ijthsrev, m->ijthsrev <= 0.0, 0.1, "Ijthsrev reset to %g.\n");
        const bool d2 = m->diomod == 2, d0 = m->diomod == 0;
        B4resetTo(&m->xjbvd, (m->xjbvd <= 0.0 && d2) || (m->xjbvd < 0.0 && d0), 1.0, "Xjbvd reset to %g.\n");
        B4resetTo(&m->bvd, m->bvd <= 0.0, 10.0, "BVD reset to %g.\n");
        B4resetTo(&m->xjbvs, (m->xjbvs <= 0.0 && d2) || (m->xjbvs < 0.0 && d0), 1.0, "Xjbvs reset to %g.\n");
        B4resetTo(&m->bvs, m->bvs <= 0.0, 10.0, "BVS reset to %g.\n");
        return;
    }
    B4reset(&m->ijthdfwd, m->ijthdfwd <= 0.0, "Ijthdfwd reset to %g.\n");
    B4reset(&m->ijthsfwd, m->ijthsfwd <= 0.0, "Ijthsfwd reset to %g.\n");
    B4reset(&m->ijthdrev, m->ijthdrev <= 0.0, "Ijthdrev reset to %g.\n");
    B4reset(&m->ijthsrev, m->ijthsrev <= 0.0, "Ijthsrev reset to %g.\n");
    const bool dio2 = m->diomod == 2, dio0 = m->diomod == 0;
    B4reset(&m->xjbvd, (m->xjbvd <= 0.0 && dio2) || (m->xjbvd < 0.0 && dio0), "Xjbvd reset to %g.\n");
    B4reset(&m->bvd, m->bvd <= 0.0, "BVD reset to %g.\n");
    B4reset(&m->xjbvs, (m->xjbvs <= 0.0 && dio2) || (m->xjbvs < 0.0 && dio0), "Xjbvs reset to %g.\n");
    B4reset(&m->bvs, m->bvs <= 0.0, "BVS reset to %g.\n");
}

} // namespace b4_model_temp_detail

// The pass values of a model (its material and temperatures) and the
// model steps M1 to M12; the size records of the previous pass are freed.
template <class K> B4PassTemps B4modelTemperature(typename K::Model* m, const CircuitRecord* circuit)
{
    using namespace b4_model_temp_detail;
    B4PassTemps t {};
    t.temp = circuit->temp;
    t.tnom = m->tnom;
    t.tRatio = t.temp / t.tnom;
    t.delTemp = t.temp - t.tnom;
    t.tempRatio = t.tRatio - 1.0;
    bool material = false;
    if constexpr (K::v6)
        material = m->mtrlmod != 0;
    t.epsrox = material ? 3.9 : m->epsrox;
    t.epssub = B4_EPSSI;
    if constexpr (K::v6) {
        if (material)
            t.epssub = m->epsrsub * B4_EPS0;
    }
    t.epsox = t.epsrox * B4_EPS0;
    if constexpr (K::v6)
        t.toxe = material ? m->eot : m->toxe;
    else
        t.toxe = m->toxe;
    B4oxideAndOverlap<K>(m, t);
    DEVsizeRecordRelease(&m->sizeParamsList);
    m->vcrit = B4_VT_REF * std::log(B4_VT_REF / (std::sqrt(2.0) * 1.0e-14));
    m->factor1 = std::sqrt(t.epssub / t.epsox * t.toxe);
    t.vtm0 = B4_KB_Q * t.tnom;
    m->vtm0 = t.vtm0;
    double eg = 0.0;
    const double root = (t.tnom / 300.15) * std::sqrt(t.tnom / 300.15);
    if (!material) {
        t.eg0 = B4bandGap(t.tnom, 1.16, 7.02e-4, 1108.0);
        t.ni = 1.45e10 * root * std::exp(21.5565981 - t.eg0 / (2.0 * t.vtm0));
        eg = B4bandGap(t.temp, 1.16, 7.02e-4, 1108.0);
    } else {
        if constexpr (K::v6) {
            t.eg0 = B4bandGap(t.tnom, m->bg0sub, m->tbgasub, m->tbgbsub);
            const double eg300 = B4bandGap(300.15, m->bg0sub, m->tbgasub, m->tbgbsub);
            t.ni = m->ni0sub * root * std::exp((eg300 - t.eg0) / (2.0 * t.vtm0));
            eg = B4bandGap(t.temp, m->bg0sub, m->tbgasub, m->tbgbsub);
        }
    }
    if constexpr (K::v6)
        m->eg0 = t.eg0;
    m->vtm = B4_KB_Q * t.temp;
    B4saturationCurrents<K>(m, t, eg);
    B4junctionsAt<K>(m, t);
    B4junctionResets<K>(m);
    return t;
}
