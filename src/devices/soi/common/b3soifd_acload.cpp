// The small-signal and pole-zero loads of B3SOIFD and B3SOIDD: the
// linearisation the last load left in each instance (in initSmallSignal:
// its static conductances and capacitances on the instance's nodes), the
// real parts the conductances and the imaginary parts omega times the
// capacitances (pole-zero: s times them), all times m, with the drain and
// source resistances. The real part is thus the Jacobian of the operating
// point without gmin. B3SOIFD stamps nothing in the body row or column.
// The pole-zero load takes the gate, drain, source and body rows and
// columns only (no backgate, body contact or temperature).
#include "devices/soi/common/b3soifd_eval.h"
#include "devices/soi/common/b3soifd_log.h"

#include "devices/common/dev_visit.h"

#include <cstdio>

namespace {

using M = B3SOIFDmodel;
using I = B3SOIFDinstance;

void seriesResistances(I* h)
{
    SparseElement* const* el = h->elements;
    const double gdc = h->m * h->drainConductance;
    const double gsc = h->m * h->sourceConductance;
    el[B3SOIFD_D_D]->Re += gdc;
    el[B3SOIFD_D_DP]->Re -= gdc;
    el[B3SOIFD_DP_D]->Re -= gdc;
    el[B3SOIFD_DP_DP]->Re += gdc;
    el[B3SOIFD_S_S]->Re += gsc;
    el[B3SOIFD_S_SP]->Re -= gsc;
    el[B3SOIFD_SP_S]->Re -= gsc;
    el[B3SOIFD_SP_SP]->Re += gsc;
}

// The entries of rows and columns below `last` (all, or the four
// pole-zero nodes), each as m (gScale g + sRe c) + j m sIm c.
void stampLocal(I* h, const B3SOIFDloadKind& kind, int last, double gScale, double sRe, double sIm)
{
    const bool bodyRow = kind.variant->bodyRow;
    SparseElement* const* el = h->elements;
    const double mult = h->m;
    for (int r = 0; r < last; r++) {
        if (!bodyRow && r == B3SOIFD_L_B)
            continue;
        for (int k = 0; k < last; k++) {
            const int e = B3SOIFDlocalElements[r][k];
            if (e < 0 || !el[e] || (!bodyRow && k == B3SOIFD_L_B))
                continue;
            const double cap = h->cLocal[r][k];
            el[e]->Re += mult * (gScale * h->gLocal[r][k] + sRe * cap);
            sparse_im(el[e]) += mult * sIm * cap;
        }
    }
}

void debugDiagonals(I* h)
{
    if (h->debug <= 1)
        return;
    for (int k = 0; k < B3SOIFD_DEBUG_NODES; k++)
        h->elements[B3SOIFD_DEBUG_FIRST + k]->Re += h->m;
}

// The small-signal log's element lines of the main rows, the imaginary
// or the real parts.
void logRows(std::FILE* f, const I* h, bool imaginary)
{
    auto e = [h, imaginary](B3SOIFDelement k) {
        const SparseElement* x = h->elements[k];
        return x ? (imaginary ? sparse_im(x) : x->Re) : 0.0;
    };
    if (imaginary)
        std::fprintf(f, "Eg=%.5e; Edp=%.5e; Esp=%.5e;\nEb=%.5e; Ee=%.5e\n", e(B3SOIFD_E_G), e(B3SOIFD_E_DP),
            e(B3SOIFD_E_SP), e(B3SOIFD_E_B), e(B3SOIFD_E_E));
    std::fprintf(f, "Gg=%.5e; Gdp=%.5e; Gsp=%.5e;\nGb=%.5e; Ge=%.5e\n", e(B3SOIFD_G_G), e(B3SOIFD_G_DP),
        e(B3SOIFD_G_SP), e(B3SOIFD_G_B), e(B3SOIFD_G_E));
    std::fprintf(f, "Bg=%.5e; Bdp=%.5e; Bsp=%.5e;\nBb=%.5e; Be=%.5e\n", e(B3SOIFD_B_G), e(B3SOIFD_B_DP),
        e(B3SOIFD_B_SP), e(B3SOIFD_B_B), e(B3SOIFD_B_E));
    std::fprintf(f, "DPg=%.5e; DPdp=%.5e; DPsp=%.5e;\nDPb=%.5e; DPe=%.5e\n", e(B3SOIFD_DP_G), e(B3SOIFD_DP_DP),
        e(B3SOIFD_DP_SP), e(B3SOIFD_DP_B), e(B3SOIFD_DP_E));
    std::fprintf(f, "SPg=%.5e; SPdp=%.5e; SPsp=%.5e;\nSPb=%.5e; SPe=%.5e\n", e(B3SOIFD_SP_G), e(B3SOIFD_SP_DP),
        e(B3SOIFD_SP_SP), e(B3SOIFD_SP_B), e(B3SOIFD_SP_E));
}

ErrorCode loadAcInstance(I* h, CircuitRecord* c, const B3SOIFDloadKind& kind)
{
    const double omega = c->omega;
    std::FILE* f = h->debug > 2 ? std::fopen(kind.logAc, "a") : nullptr;
    if (f)
        std::fprintf(f, ".......omega=%.5e\n", omega);
    const bool verbose = f && h->debug > 3;
    if (verbose) {
        // The imaginary parts alone first, then the conductances.
        stampLocal(h, kind, B3SOIFD_LOCAL_NODES, 0.0, 0.0, omega);
        const SparseElement* const* el = h->elements;
        auto im = [el](B3SOIFDelement k) { return el[k] ? sparse_im(el[k]) : 0.0; };
        auto re = [el](B3SOIFDelement k) { return el[k] ? el[k]->Re : 0.0; };
        const double w = omega != 0.0 ? omega : 1.0;
        std::fprintf(f, "Cbg+Cbs+Cbe = %.5e; Cbd = %.5e;\n", (im(B3SOIFD_B_G) + im(B3SOIFD_B_SP) + im(B3SOIFD_B_E)) / w,
            im(B3SOIFD_B_DP) / w);
        std::fprintf(f, "gbs = %.5e; gbd = %.5e\n", re(B3SOIFD_B_SP), re(B3SOIFD_B_DP));
        std::fprintf(f, "AC condunctance...\n");
        logRows(f, h, true);
        stampLocal(h, kind, B3SOIFD_LOCAL_NODES, 1.0, 0.0, 0.0);
        seriesResistances(h);
        std::fprintf(f, "Static condunctance...\n");
        logRows(f, h, false);
    } else {
        stampLocal(h, kind, B3SOIFD_LOCAL_NODES, 1.0, 0.0, omega);
        seriesResistances(h);
    }
    debugDiagonals(h);
    if (f)
        std::fclose(f);
    return ERR_OK;
}

} // namespace

ErrorCode B3SOIFDloadAcWith(ModelHeader* head, CircuitRecord* circuit, const B3SOIFDloadKind& kind)
{
    return DEVvisitOwned<M, I>(head, [circuit, &kind](M*, I* h) { return loadAcInstance(h, circuit, kind); });
}

ErrorCode B3SOIFDloadPzWith(ModelHeader* head, const ComplexValue* s, const B3SOIFDloadKind& kind)
{
    const double sRe = s->real;
    const double sIm = s->imag;
    return DEVvisitOwned<M, I>(head, [&](M*, I* h) {
        stampLocal(h, kind, B3SOIFD_L_E, 1.0, sRe, sIm);
        seriesResistances(h);
        return ERR_OK;
    });
}
