// The B4SOI small-signal and pole-zero loads, serial over every instance of
// every model (no owner test): the matrix part of the stamp values of the
// last evaluation, the conductances to the real parts and the capacitances
// times omega (or times s) to the complex parts, without the gmin-derived
// conductance; the temperature susceptances carry the channel type; the
// debug nodes get 1 on their diagonals.
//
// The first of these loads after an evaluation forms each instance's
// small-signal store (its used entries, signed, in stamp order); the loads
// at the further frequencies and values of s read only the store.
#include "devices/soi/b4soi/b4soi_finish.h"

#include "devices/common/dev_parallel.h"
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

// The instance's store, formed afresh when an evaluation came since (its
// matrix elements, and the next instance's record and state slots, asked
// for first: forming reads most of the record).
const B4SOIsmallSignalEntry* B4SOIsmallSignalStore(const M* m, I* h, const CircuitRecord* c)
{
    if (!h->smallSignalFresh) {
        B4SOIfetchStampElements(h);
        if (const InstanceHeader* next = h->head.header.nextInstance) {
            DEVprefetchBytes(next, sizeof(I));
            DEVprefetchBytes(c->stateVectors[0] + next->stateBase, B4SOI_STATE_COUNT * sizeof(double));
        }
        double re[B4SOI_STAMP_COUNT], cap[B4SOI_STAMP_COUNT];
        B4SOIsmallSignalValues(m, h, c, re, cap);
        B4SOIfillSmallSignal(h, re, cap);
    }
    return h->smallSignal;
}

// The next instance of the model's record lines the loads read (the
// header, the debug selector, the store's place) and its store, which
// follows this one's (the stores lie in the loads' order): at many
// instances they are not in the cache. No field of the next record is
// read here, so nothing waits on it.
void B4SOIfetchNextSmallSignal(const I* h)
{
    const auto* next = reinterpret_cast<const I*>(h->head.header.nextInstance);
    if (!next)
        return;
    __builtin_prefetch(next);
    __builtin_prefetch(&next->debug);
    __builtin_prefetch(&next->smallSignal);
    // As many entries as this one's (the next store's own count is in its
    // record, not read yet); a prefetch past the block's end never faults.
    const B4SOIsmallSignalEntry* after = h->smallSignal + h->smallSignalCount;
    DEVprefetchBytes(after, static_cast<std::size_t>(h->smallSignalCount) * sizeof *after);
}

} // namespace

ErrorCode B4SOIloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<M, I>(head, [circuit](M* m, I* h) -> ErrorCode {
        B4SOIfetchNextSmallSignal(h);
        const B4SOIsmallSignalEntry* entry = B4SOIsmallSignalStore(m, h, circuit);
        const double omega = circuit->omega;
        for (int j = 0; j < h->smallSignalCount; j++) {
            entry[j].element->Re += entry[j].re;
            sparse_im(entry[j].element) += entry[j].cap * omega;
        }
        B4SOIaddDebugDiagonals(h);
        return ERR_OK;
    });
}

ErrorCode B4SOIloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitAll<M, I>(head, [circuit, s](M* m, I* h) -> ErrorCode {
        B4SOIfetchNextSmallSignal(h);
        const B4SOIsmallSignalEntry* entry = B4SOIsmallSignalStore(m, h, circuit);
        for (int j = 0; j < h->smallSignalCount; j++) {
            entry[j].element->Re += entry[j].re + s->real * entry[j].cap;
            sparse_im(entry[j].element) += entry[j].cap * s->imag;
        }
        B4SOIaddDebugDiagonals(h);
        return ERR_OK;
    });
}
