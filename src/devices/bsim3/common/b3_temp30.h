// The temperature pass of the BSIM3 3.0 and 3.1 kinds, written once for
// both: the junction potentials clamped, then for every distinct drawn size
// (w, l) among a model's owned instances one size record of binned,
// temperature-adjusted and derived values; every owned instance then takes
// its series conductances and overlap capacitances. The list is rebuilt on
// every pass; the instances of the model drop their records first, so none
// keeps a released one when a pass stops early.
//
// What the two kinds do otherwise comes from the kind's traits K:
//
//   K::Instance          the instance record (its sizeParams is the record's)
//   K::version           B3_V30 or B3_V31, the table whose given flags count
//   K::vbsc              the lower body-bias limit's rule
//   K::part(here)        the 3.0 instance the record holds (itself, or the
//                        first member of a 3.1 one)
//   K::modelValues(m, t) the kind's own model values at T, after the common
//   K::check(m, here)    the kind's parameter check of a new record, before
//                        its overlaps and derived values (ERR_OK for none)
#pragma once

#include "devices/bsim3/common/b3_constants.h"
#include "devices/bsim3/common/b3_instance30.h"
#include "devices/bsim3/common/b3_temp.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"

#include <cmath>

// The junction potentials held at 0.1 V, the records released, the
// critical voltage, factor1 and the thermal voltage; then the kind's own.
template <class K> void B3modelTemperature30(B3model* model, ModelHeader* header, const B3PassTemps& t)
{
    using Instance = typename K::Instance;
    model->pb = std::fmax(model->pb, 0.1);
    model->pbsw = std::fmax(model->pbsw, 0.1);
    DEVvisitAll<B3model, Instance>(header, [model](B3model* owner, Instance* here) {
        if (owner == model)
            here->sizeParams = nullptr;
    });
    DEVsizeRecordRelease(&model->sizeParamList);
    const double vt0 = B3_VT0;
    model->vcrit = vt0 * std::log(vt0 / (std::sqrt(2.0) * 1.0e-14));
    model->factor1 = std::sqrt(B3_EPS_RATIO * model->tox);
    model->vtm = B3_KB_Q * t.temp;
    K::modelValues(model, t);
}

// The four texts of a non-positive effective size, of 3.0 and of 3.1.
inline constexpr B3SizeMessages B3sizeMessages30[2] = {
    {
        "BSIM3v0: mosfet %s, model %s: Effective channel length <= 0",
        "BSIM3v0: mosfet %s, model %s: Effective channel width <= 0",
        "BSIM3v0: mosfet %s, model %s: Effective channel length for C-V <= 0",
        "BSIM3v0: mosfet %s, model %s: Effective channel width for C-V <= 0",
    },
    {
        "BSIM3v1: mosfet %s, model %s: Effective channel length <= 0",
        "BSIM3v1: mosfet %s, model %s: Effective channel width <= 0",
        "BSIM3v1: mosfet %s, model %s: Effective channel length for C-V <= 0",
        "BSIM3v1: mosfet %s, model %s: Effective channel width for C-V <= 0",
    },
};

// The offsets dl, dlc, dw, dwc of these versions (one length and one width
// offset, each added to its base), then the effective sizes.
template <class K> ErrorCode B3effectiveSizes30(const B3model* m, double l, double w, const char* name, B3sizeParams* s)
{
    const double lengthOffset = B3sizeOffset(0.0, l, w, m->ll, m->lw, m->lwl, m->lln, m->lwn);
    const double widthOffset = B3sizeOffset(0.0, l, w, m->wl, m->ww, m->wwl, m->wln, m->wwn);
    s->dl = m->lint + lengthOffset;
    s->dlc = m->dlc + lengthOffset;
    s->dw = m->wint + widthOffset;
    s->dwc = m->dwc + widthOffset;
    return B3sizesFromOffsets(m, l, w, 0.0, 0.0, B3sizeMessages30[K::version == B3_V31], name, s);
}

// vfb from a given vth0; else vth0 from the flat band (3.0: without
// storing it; 3.1: -1 V stored).
template <unsigned V> void B3threshold30(const B3model* m, B3sizeParams* s)
{
    if (B3given<V, &B3model::vth0>(m)) {
        s->vfb = m->type * s->vth0 - s->phi - s->k1 * s->sqrtPhi;
    } else if constexpr (V == B3_V30) {
        s->vth0 = m->type * (s->k1 * s->sqrtPhi + s->phi - 1.0);
    } else {
        s->vfb = -1.0;
        s->vth0 = m->type * (s->vfb + s->phi + s->k1 * s->sqrtPhi);
    }
}

// A new record: the sizes, binning and temperature, the kind's check, the
// overlaps, depletion, body effect, threshold and length factors.
template <class K>
ErrorCode B3sizeRecord30(B3model* m, typename K::Instance* here, const B3PassTemps& t, B3sizeParams* s)
{
    constexpr unsigned V = K::version;
    const BSIM3v0instance& v = K::part(here);
    if (ErrorCode error = B3effectiveSizes30<K>(m, v.l, v.w, v.head.header.instanceName, s))
        return error;
    B3binning<V>(m, s);
    // The C-V bulk factor over leff; 3.1 takes a u0 above 1 in cm^2 / V s.
    B3sizeTemperature(t, s->leff, V == B3_V31, s);
    if (ErrorCode error = K::check(m, here))
        return error;
    B3overlaps(m, s);
    B3depletionCore<V>(m, t, s);
    B3bodyEffect<V, K::vbsc>(m, nullptr, s);
    B3threshold30<V>(m, s);
    B3lengthFactors(m, s);
    return ERR_OK;
}

// One owned instance: its record, its series conductances and overlaps.
template <class K>
ErrorCode B3instanceTemperature30(B3model* m, typename K::Instance* here, const B3PassTemps& t, const CircuitRecord*)
{
    BSIM3v0instance& v = K::part(here);
    // Width and length meet the effective-size checks.
    if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVmultiplier(v.m) }))
        return error;
    if (ErrorCode error = B3sizeRecordOf(
            m, v.w, v.l, &here->sizeParams, [&](B3sizeParams* s) { return B3sizeRecord30<K>(m, here, t, s); }))
        return error;
    v.drainConductance = B3seriesConductance(m->rsh, v.nrd);
    v.sourceConductance = B3seriesConductance(m->rsh, v.nrs);
    v.cgso = here->sizeParams->cgso;
    v.cgdo = here->sizeParams->cgdo;
    return ERR_OK;
}

template <class K> ErrorCode B3temperature30(ModelHeader* head, CircuitRecord* circuit)
{
    return B3temperaturePass<typename K::Instance, B3modelTemperature30<K>, B3instanceTemperature30<K>>(head, circuit);
}
