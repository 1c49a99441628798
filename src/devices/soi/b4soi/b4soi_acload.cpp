// The B4SOI small-signal and pole-zero loads, serial over every instance of
// every model (no owner test): the matrix part of the stamp values of the
// last evaluation, the conductances to the real parts and the capacitances
// times omega (or times s) to the complex parts, without the gmin-derived
// conductance; the temperature susceptances carry the channel type; the
// debug nodes get 1 on their diagonals.
#include "devices/soi/b4soi/b4soi_finish.h"

#include "devices/common/dev_visit.h"

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;

// The conductance and capacitance (per unit of omega) matrix entries of
// one instance, times m.
void B4SOIsmallSignalValues(const M* m, const I* h, const CircuitRecord* c, double* re, double* cap)
{
    const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
    const B4SOIconductances G
        = B4SOIformConductances(m, h, s0[B4SOI_STATE_VGS], s0[B4SOI_STATE_VGES], s0[B4SOI_STATE_VGMS]);
    B4SOIcapacitive C {};
    B4SOIcapacitiveConductances(m, h, 1.0, h->selfHeat != 0, &C);
    B4SOImatrixValues(G, B4SOIcapacitive {}, 0.0, h->m, re);
    B4SOImatrixValues(B4SOIconductances {}, C, 0.0, h->m, cap);
}

} // namespace

ErrorCode B4SOIloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<M, I>(head, [circuit](M* m, I* h) -> ErrorCode {
        double re[B4SOI_STAMP_COUNT], im[B4SOI_STAMP_COUNT];
        B4SOIsmallSignalValues(m, h, circuit, re, im);
        for (int k = B4SOI_SV_RG1_GE_GE; k < B4SOI_STAMP_COUNT; k++)
            im[k] *= circuit->omega;
        B4SOIaddMatrixValues(h, re, im);
        B4SOIaddDebugDiagonals(h);
        return ERR_OK;
    });
}

ErrorCode B4SOIloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitAll<M, I>(head, [circuit, s](M* m, I* h) -> ErrorCode {
        double re[B4SOI_STAMP_COUNT], im[B4SOI_STAMP_COUNT];
        B4SOIsmallSignalValues(m, h, circuit, re, im);
        for (int k = B4SOI_SV_RG1_GE_GE; k < B4SOI_STAMP_COUNT; k++) {
            re[k] += s->real * im[k];
            im[k] *= s->imag;
        }
        B4SOIaddMatrixValues(h, re, im);
        B4SOIaddDebugDiagonals(h);
        return ERR_OK;
    });
}
