// The HiSIM2 small-signal and pole-zero loads, from the outputs of the
// last operating-point evaluation and the conductances of the temperature
// pass. Per instance, on the block of the internal gate, drain, source and
// body (G, D, S, B; the b column of every matrix is minus the sum of its
// others):
//   C  the capacitances (quasi-static, or the non-quasi-static ones of
//      the small-signal load with conqs), P the real non-quasi-static
//      part, O the overlap admittances (conqs with coadov 1), each in the
//      device's orientation and exchanged in D and S in reverse mode;
//   J  the junction capacitances; Gr the conductances; Gl the GIDL and
//      GISL derivatives; the gate and substrate networks.
// The small-signal load adds Gr + Gl + omega P to the real part and
// omega C + O + omega J to the imaginary part; the pole-zero load adds
// (C + J) s and Gr, Gl only with cogidl, and never P or O.
#include "circuit/circuit.h"
#include "devices/hisim/hisim2/hsm2_defs.h"
#include "devices/hisim/hisim2/hsm2_visit.h"
#include "maths/sparse/sparse.h"

#include <utility>

namespace {

enum : int { G = 0, D = 1, S = 2, B = 3 };

using Block = double[4][4];

// The b column of each row: minus the sum of g, d and s.
void HSM2closeColumns(Block m)
{
    for (int r = 0; r < 4; r++)
        m[r][B] = -(m[r][G] + m[r][D] + m[r][S]);
}

// D and S exchanged in rows and columns (reverse mode).
void HSM2exchange(Block m)
{
    for (int c = 0; c < 4; c++)
        std::swap(m[D][c], m[S][c]);
    for (int r = 0; r < 4; r++)
        std::swap(m[r][D], m[r][S]);
}

void HSM2quasiStatic(const HSM2outputs& o, Block c)
{
    c[G][G] = o.HSM2_cggb, c[G][D] = o.HSM2_cgdb, c[G][S] = o.HSM2_cgsb;
    c[D][G] = o.HSM2_cdgb, c[D][D] = o.HSM2_cddb, c[D][S] = o.HSM2_cdsb;
    c[S][G] = -(o.HSM2_cggb + o.HSM2_cbgb + o.HSM2_cdgb);
    c[S][D] = -(o.HSM2_cgdb + o.HSM2_cbdb + o.HSM2_cddb);
    c[S][S] = -(o.HSM2_cgsb + o.HSM2_cbsb + o.HSM2_cdsb);
    c[B][G] = o.HSM2_cbgb, c[B][D] = o.HSM2_cbdb, c[B][S] = o.HSM2_cbsb;
    HSM2closeColumns(c);
}

// The non-quasi-static C and P at omega: given by the g, d and b columns,
// the s column closing each row.
void HSM2nonQuasiStatic(const HSM2outputs& o, double omega, Block c, Block p)
{
    const double wt = omega * o.HSM2_nqs_tau;
    const double wtb = omega * o.HSM2_nqs_taub;
    const double ai = 1.0 + wt * wt;
    const double ab = 1.0 + wtb * wtb;
    const double si = wt / ai;
    const double sb = wtb / ab;
    const double xd = o.HSM2_nqs_xd;
    const double qi = o.HSM2_nqs_qi;
    const int columns[3] = { G, D, B };
    const double xdk[3] = { o.HSM2_nqs_xd_g, o.HSM2_nqs_xd_d, o.HSM2_nqs_xd_b };
    const double qik[3] = { o.HSM2_nqs_qi_g, o.HSM2_nqs_qi_d, o.HSM2_nqs_qi_b };
    const double qbk[3] = { o.HSM2_nqs_qb_g, o.HSM2_nqs_qb_d, o.HSM2_nqs_qb_b };
    for (int n = 0; n < 3; n++) {
        const int k = columns[n];
        c[G][k] = -(qik[n] / ai + qbk[n] / ab);
        c[D][k] = (xd / ai) * qik[n] + xdk[n] * qi;
        c[S][k] = ((1.0 - xd) / ai) * qik[n] - xdk[n] * qi;
        c[B][k] = qbk[n] / ab;
        p[G][k] = -(si * qik[n] + sb * qbk[n]);
        p[D][k] = si * xd * qik[n];
        p[S][k] = si * (1.0 - xd) * qik[n];
        p[B][k] = sb * qbk[n];
    }
    for (int r = 0; r < 4; r++) {
        c[r][S] = -(c[r][G] + c[r][D] + c[r][B]);
        p[r][S] = -(p[r][G] + p[r][D] + p[r][B]);
    }
}

// The overlap admittances, already times omega; the B row closes the
// columns.
void HSM2overlap(const HSM2outputs& o, double omega, Block m)
{
    m[G][G] = (o.HSM2_cqyg - (o.HSM2_cgbo + o.HSM2_cgdo + o.HSM2_cgso)) * omega;
    m[G][D] = (o.HSM2_cqyd + o.HSM2_cgdo) * omega;
    m[G][S] = (o.HSM2_cgso - o.HSM2_cqyg - o.HSM2_cqyd - o.HSM2_cqyb) * omega;
    m[D][G] = (o.HSM2_cdgo - o.HSM2_cqyg) * omega;
    m[D][D] = (o.HSM2_cddo - o.HSM2_cqyd) * omega;
    m[D][S] = (o.HSM2_cdso + o.HSM2_cqyg + o.HSM2_cqyd + o.HSM2_cqyb) * omega;
    m[S][G] = o.HSM2_csgo * omega, m[S][D] = o.HSM2_csdo * omega, m[S][S] = o.HSM2_csso * omega;
    for (int r = G; r <= S; r++)
        m[r][B] = -(m[r][G] + m[r][D] + m[r][S]);
    for (int c = 0; c < 4; c++)
        m[B][c] = -(m[G][c] + m[D][c] + m[S][c]);
}

// The conductances of the block (Gr) and the GIDL/GISL part (Gl).
void HSM2conductances(const HSM2model* model, const HSM2instance* here, Block gr, Block gl)
{
    const HSM2outputs& o = here->out;
    const bool normal = here->HSM2_mode > 0;
    const double gm = normal ? o.HSM2_gm : -o.HSM2_gm;
    const double gmbs = normal ? o.HSM2_gmbs : -o.HSM2_gmbs;
    const double fwd = normal ? gm + gmbs : 0.0;
    const double rev = normal ? 0.0 : -(gm + gmbs);
    const double gbsum = o.HSM2_gbgs + o.HSM2_gbds + o.HSM2_gbbs;
    const double gbbdp = normal ? -o.HSM2_gbds : gbsum;
    const double gbbsp = normal ? gbsum : -o.HSM2_gbds;
    const double gbdpg = normal ? o.HSM2_gbgs : 0.0, gbdpdp = normal ? o.HSM2_gbds : 0.0;
    const double gbdpb = normal ? o.HSM2_gbbs : 0.0, gbdpsp = normal ? -gbsum : 0.0;
    const double gbspg = normal ? 0.0 : o.HSM2_gbgs, gbspsp = normal ? 0.0 : o.HSM2_gbds;
    const double gbspb = normal ? 0.0 : o.HSM2_gbbs, gbspdp = normal ? 0.0 : -gbsum;
    const bool gate = model->HSM2_coiigs != 0;
    const double gigbg = gate ? o.HSM2_gigbg : 0.0, gigbd = gate ? o.HSM2_gigbd : 0.0;
    const double gigbb = gate ? o.HSM2_gigbb : 0.0, gigbs = gate ? o.HSM2_gigbs : 0.0;
    const double gigsg = gate ? o.HSM2_gigsg : 0.0, gigsd = gate ? o.HSM2_gigsd : 0.0;
    const double gigsb = gate ? o.HSM2_gigsb : 0.0, gigss = gate ? o.HSM2_gigss : 0.0;
    const double gigdg = gate ? o.HSM2_gigdg : 0.0, gigdd = gate ? o.HSM2_gigdd : 0.0;
    const double gigdb = gate ? o.HSM2_gigdb : 0.0, gigds = gate ? o.HSM2_gigds : 0.0;
    const bool network = here->HSM2_corbnet == 1;
    const double gbdx = network ? 0.0 : o.HSM2_gbd;
    const double gbsx = network ? 0.0 : o.HSM2_gbs;
    gr[G][G] = gigbg + gigsg + gigdg + (here->HSM2_corg == 1 ? here->work.grg : 0.0);
    gr[G][D] = gigbd + gigsd + gigdd;
    gr[G][S] = gigbs + gigss + gigds;
    gr[G][B] = gigbb + gigsb + gigdb;
    gr[D][D] = here->HSM2_drainConductance + o.HSM2_gds + o.HSM2_gbd + rev + gbdpdp - gigdd;
    gr[D][G] = gm + gbdpg - gigdg;
    gr[D][S] = -(o.HSM2_gds + fwd) + gbdpsp - gigds;
    gr[D][B] = gmbs + gbdpb - gigdb - gbdx;
    gr[S][D] = -(o.HSM2_gds + rev) + gbspdp - gigsd;
    gr[S][G] = -gm + gbspg - gigsg;
    gr[S][S] = here->HSM2_sourceConductance + o.HSM2_gds + o.HSM2_gbs + fwd + gbspsp - gigss;
    gr[S][B] = -gmbs + gbspb - gigsb - gbsx;
    gr[B][D] = gbbdp - gigbd - gbdx;
    gr[B][G] = -o.HSM2_gbgs - gigbg;
    gr[B][S] = gbbsp - gigbs - gbsx;
    gr[B][B] = gbdx + gbsx - o.HSM2_gbbs - gigbb;
    const double gidl = o.HSM2_gigidlds + o.HSM2_gigidlgs + o.HSM2_gigidlbs;
    const double gisl = o.HSM2_gigislsd + o.HSM2_gigislgd + o.HSM2_gigislbd;
    gl[G][G] = 0.0, gl[G][D] = 0.0, gl[G][S] = 0.0, gl[G][B] = 0.0;
    gl[D][D] = o.HSM2_gigidlds, gl[D][G] = o.HSM2_gigidlgs, gl[D][S] = -gidl, gl[D][B] = o.HSM2_gigidlbs;
    gl[B][D] = -o.HSM2_gigidlds + gisl, gl[B][G] = -o.HSM2_gigidlgs - o.HSM2_gigislgd;
    gl[B][S] = gidl - o.HSM2_gigislsd, gl[B][B] = -o.HSM2_gigidlbs - o.HSM2_gigislbd;
    gl[S][D] = -gisl, gl[S][G] = o.HSM2_gigislgd, gl[S][S] = o.HSM2_gigislsd, gl[S][B] = o.HSM2_gigislbd;
}

// The junction capacitances on the block (CORBNET 0), or on the internal
// drain and source with `body` {capbd, capbs} for their body nodes
// (CORBNET 1). Every entry is written: those without a junction are 0.
void HSM2junctions(const HSM2instance* here, Block j, double body[2])
{
    const double cbd = here->out.HSM2_capbd;
    const double cbs = here->out.HSM2_capbs;
    const bool network = here->HSM2_corbnet == 1;
    j[G][G] = 0.0, j[G][D] = 0.0, j[G][S] = 0.0, j[G][B] = 0.0;
    j[D][G] = 0.0, j[D][D] = 0.0 + cbd, j[D][S] = 0.0;
    j[S][G] = 0.0, j[S][D] = 0.0, j[S][S] = 0.0 + cbs;
    j[B][G] = 0.0;
    if (network) {
        body[0] = cbd;
        body[1] = cbs;
        j[D][B] = 0.0, j[S][B] = 0.0, j[B][D] = 0.0, j[B][S] = 0.0, j[B][B] = 0.0;
        return;
    }
    j[D][B] = 0.0 - cbd, j[S][B] = 0.0 - cbs, j[B][D] = 0.0 - cbd, j[B][S] = 0.0 - cbs, j[B][B] = 0.0 + (cbd + cbs);
}

// The elements of the block, row then column, gathered once per instance
// (the stores into the matrix could alias the instance, so a lookup per
// entry would read the pointers again each time).
struct HSM2blockElements {
    SparseElement* e[4][4];
};

HSM2blockElements HSM2block(const HSM2instance* h)
{
    return { { { h->HSM2GPgpElement, h->HSM2GPdpElement, h->HSM2GPspElement, h->HSM2GPbpElement },
        { h->HSM2DPgpElement, h->HSM2DPdpElement, h->HSM2DPspElement, h->HSM2DPbpElement },
        { h->HSM2SPgpElement, h->HSM2SPdpElement, h->HSM2SPspElement, h->HSM2SPbpElement },
        { h->HSM2BPgpElement, h->HSM2BPdpElement, h->HSM2BPspElement, h->HSM2BPbpElement } } };
}

// The terminal, gate and substrate-network entries (real), and the
// junction capacitance y (omega or s times it) on the body-node entries.
void HSM2networkStamps(const HSM2instance* h, double yReal, double yImag, const double body[2])
{
    const double gd = h->HSM2_drainConductance;
    const double gs = h->HSM2_sourceConductance;
    h->HSM2DPdElement->Re -= gd;
    h->HSM2DdpElement->Re -= gd;
    h->HSM2DdElement->Re += gd;
    h->HSM2SPsElement->Re -= gs;
    h->HSM2SspElement->Re -= gs;
    h->HSM2SsElement->Re += gs;
    if (h->HSM2_corg == 1) {
        const double grg = h->work.grg;
        h->HSM2GgElement->Re += grg;
        h->HSM2GPgElement->Re -= grg;
        h->HSM2GgpElement->Re -= grg;
    }
    if (h->HSM2_corbnet != 1)
        return;
    const HSM2outputs& o = h->out;
    const HSM2instanceWork& w = h->work;
    const double cbd = body[0], cbs = body[1];
    h->HSM2DPdbElement->Re += -o.HSM2_gbd - cbd * yReal, sparse_im(h->HSM2DPdbElement) += -cbd * yImag;
    h->HSM2SPsbElement->Re += -o.HSM2_gbs - cbs * yReal, sparse_im(h->HSM2SPsbElement) += -cbs * yImag;
    h->HSM2DBdpElement->Re += -o.HSM2_gbd - cbd * yReal, sparse_im(h->HSM2DBdpElement) += -cbd * yImag;
    h->HSM2DBdbElement->Re += o.HSM2_gbd + w.grbpd + w.grbdb + cbd * yReal, sparse_im(h->HSM2DBdbElement) += cbd * yImag;
    h->HSM2DBbpElement->Re -= w.grbpd;
    h->HSM2DBbElement->Re -= w.grbdb;
    h->HSM2BPdbElement->Re -= w.grbpd;
    h->HSM2BPbElement->Re -= w.grbpb;
    h->HSM2BPsbElement->Re -= w.grbps;
    h->HSM2BPbpElement->Re += w.grbpd + w.grbps + w.grbpb;
    h->HSM2SBspElement->Re += -o.HSM2_gbs - cbs * yReal, sparse_im(h->HSM2SBspElement) += -cbs * yImag;
    h->HSM2SBbpElement->Re -= w.grbps;
    h->HSM2SBbElement->Re -= w.grbsb;
    h->HSM2SBsbElement->Re += o.HSM2_gbs + w.grbps + w.grbsb + cbs * yReal, sparse_im(h->HSM2SBsbElement) += cbs * yImag;
    h->HSM2BdbElement->Re -= w.grbdb;
    h->HSM2BbpElement->Re -= w.grbpb;
    h->HSM2BsbElement->Re -= w.grbsb;
    h->HSM2BbElement->Re += w.grbdb + w.grbsb + w.grbpb;
}

// The sixteen entries of the small-signal block: Gr + Gl + omega P real,
// omega C + O + omega J imaginary. P is null without conqs, O without
// coadov: their terms are then those of zeros (omega times 0, and 0).
template <bool nonQuasiStatic, bool overlap>
void HSM2acBlock(const HSM2blockElements& block, double omega, const Block c, const double (*p)[4],
    const double (*o)[4], const Block j, const Block gr, const Block gl)
{
    const double omegaZero = omega * 0.0;
    for (int r = 0; r < 4; r++) {
        for (int k = 0; k < 4; k++) {
            SparseElement* e = block.e[r][k];
            double pr = omegaZero;
            double ov = 0.0;
            if constexpr (nonQuasiStatic)
                pr = omega * p[r][k];
            if constexpr (overlap)
                ov = o[r][k];
            e->Re += gr[r][k] + gl[r][k] + pr;
            sparse_im(e) += omega * c[r][k] + ov + omega * j[r][k];
        }
    }
}

// One instance of the small-signal load at omega.
ErrorCode HSM2acInstance(const HSM2model* model, HSM2instance* here, double omega)
{
    Block c, p, o, j, gr, gl;
    const HSM2outputs& out = here->out;
    const bool nonQuasiStatic = model->HSM2_conqs != 0;
    const bool overlap = nonQuasiStatic && model->HSM2_coadov == 1;
    if (nonQuasiStatic) {
        HSM2nonQuasiStatic(out, omega, c, p);
        if (overlap)
            HSM2overlap(out, omega, o);
    } else {
        HSM2quasiStatic(out, c);
    }
    if (here->HSM2_mode < 0) {
        HSM2exchange(c);
        if (nonQuasiStatic)
            HSM2exchange(p);
        if (overlap)
            HSM2exchange(o);
    }
    double body[2] = { 0.0, 0.0 };
    HSM2junctions(here, j, body);
    HSM2conductances(model, here, gr, gl);
    const HSM2blockElements block = HSM2block(here);
    if (overlap)
        HSM2acBlock<true, true>(block, omega, c, p, o, j, gr, gl);
    else if (nonQuasiStatic)
        HSM2acBlock<true, false>(block, omega, c, p, nullptr, j, gr, gl);
    else
        HSM2acBlock<false, false>(block, omega, c, nullptr, nullptr, j, gr, gl);
    HSM2networkStamps(here, 0.0, omega, body);
    return ERR_OK;
}

ErrorCode HSM2pzInstance(const HSM2model* model, HSM2instance* here, const ComplexValue* s)
{
    Block c, j, gr, gl;
    HSM2quasiStatic(here->out, c);
    if (here->HSM2_mode < 0)
        HSM2exchange(c);
    double body[2] = { 0.0, 0.0 };
    HSM2junctions(here, j, body);
    HSM2conductances(model, here, gr, gl);
    const bool gidl = model->HSM2_cogidl != 0;
    const HSM2blockElements block = HSM2block(here);
    for (int r = 0; r < 4; r++) {
        for (int k = 0; k < 4; k++) {
            SparseElement* e = block.e[r][k];
            const double x = c[r][k] + j[r][k];
            e->Re += x * s->real + gr[r][k] + (gidl ? gl[r][k] : 0.0);
            sparse_im(e) += x * s->imag;
        }
    }
    HSM2networkStamps(here, s->real, s->imag, body);
    return ERR_OK;
}

} // namespace

ErrorCode HSM2loadAc(ModelHeader* head, CircuitRecord* circuit)
{
    const double omega = circuit->omega;
    return HSM2visitInstances<HSM2_WALK_LOAD>(
        head, [omega](HSM2model* model, HSM2instance* here) { return HSM2acInstance(model, here, omega); });
}

ErrorCode HSM2loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    (void)circuit;
    return HSM2visitInstances<HSM2_WALK_LOAD>(
        head, [s](HSM2model* model, HSM2instance* here) { return HSM2pzInstance(model, here, s); });
}
