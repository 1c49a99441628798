// The MESFET's distortion: the Taylor coefficients of the instance's
// currents and charges at the operating point (setup mode), and the
// nonlinear currents of each product from the lower-order responses, on
// the group's product terms (bipolar/common/fet_disto.h).
//
// The drain current is expanded in x (the gate voltage of the conducting
// end) and z = |vds| as the load computes it; the junctions in vgs and vgd
// as they are; the gate charges Qs = capgs vgs and Qd = capgd vgd in x =
// vgs and y = vgd, with capgs and capgd the derivatives of MESgateCharges
// carried as derivative records (circuit/partials.h).
#include "devices/bipolar/mes/mes_defs.h"

#include "circuit/partials.h"
#include "devices/bipolar/common/fet_disto.h"
#include "devices/common/dev_visit.h"

#include <cmath>

namespace {

// A derivative record with a number's arithmetic, for the expansions.
struct MesSeries {
    PartialsRecord r;
};

MesSeries MESconstant(double value)
{
    MesSeries s {};
    s.r.value = value;
    return s;
}

MesSeries operator+(const MesSeries& a, const MesSeries& b)
{
    MesSeries s;
    partialsSum(&a.r, &b.r, &s.r);
    return s;
}

MesSeries operator*(const MesSeries& a, double c)
{
    MesSeries s;
    partialsScale(&a.r, c, &s.r);
    return s;
}

MesSeries operator-(const MesSeries& a, const MesSeries& b)
{
    return a + b * -1.0;
}

MesSeries operator*(const MesSeries& a, const MesSeries& b)
{
    MesSeries s;
    partialsProduct(&a.r, &b.r, &s.r);
    return s;
}

MesSeries operator/(const MesSeries& a, const MesSeries& b)
{
    MesSeries s;
    partialsQuotient(&a.r, &b.r, &s.r);
    return s;
}

MesSeries MESsqrt(const MesSeries& a)
{
    MesSeries s;
    partialsSqrt(&a.r, &s.r);
    return s;
}

MesSeries MEScube(const MesSeries& a)
{
    MesSeries s;
    partialsCube(&a.r, &s.r);
    return s;
}

// The variables: x first (p), the second one (q).
MesSeries MESfirst(double value)
{
    MesSeries s = MESconstant(value);
    s.r.d1_p = 1.0;
    return s;
}

MesSeries MESsecond(double value)
{
    MesSeries s = MESconstant(value);
    s.r.d1_q = 1.0;
    return s;
}

// The normal-mode Statz current of x and z.
FetDrainPartials MESdrainPartials(const MesModel* model, double betaM, double x, double z)
{
    if (x - model->vto <= 0.0)
        return {};
    const MesSeries vgst = MESfirst(x) - MESconstant(model->vto);
    const MesSeries zs = MESsecond(z);
    MesSeries id = vgst * vgst / (MESconstant(1.0) + vgst * model->b) * (MESconstant(1.0) + zs * model->lambda) *
                   betaM;
    if (z < 3.0 / model->alpha)
        id = id * (MESconstant(1.0) - MEScube(MESconstant(1.0) - zs * (model->alpha / 3.0)));
    const PartialsRecord& r = id.r;
    return { r.d1_p, r.d1_q, r.d2_p2, r.d2_q2, r.d2_pq, r.d3_p3, r.d3_q3, r.d3_p2q, r.d3_pq2 };
}

// The Taylor coefficients of a charge in x and y, the even orders times
// the channel type.
struct MesChargeTerms {
    double xx, yy, xy, xxx, yyy, xxy, xyy;
};

MesChargeTerms MESchargeTerms(const MesSeries& q, double type)
{
    const PartialsRecord& r = q.r;
    return { 0.5 * type * r.d2_p2, 0.5 * type * r.d2_q2, type * r.d2_pq, r.d3_p3 / 6.0, r.d3_q3 / 6.0,
        0.5 * r.d3_p2q, 0.5 * r.d3_pq2 };
}

// MESgateCharges' capacitances as expansions in vgs and vgd; vnew is the
// constant 0.5 past that value.
void MESchargeExpansions(const MesModel* model, double c1, double c2, double vgs, double vgd, MesSeries* qs,
    MesSeries* qd)
{
    const MesSeries x = MESfirst(vgs);
    const MesSeries y = MESsecond(vgd);
    const double vcap = 1.0 / model->alpha;
    const MesSeries vto = MESconstant(model->vto);
    const MesSeries diff = x - y;
    const MesSeries veroot = MESsqrt(diff * diff + MESconstant(vcap * vcap));
    const MesSeries veff1 = (x + y + veroot) * 0.5;
    const MesSeries vnroot = MESsqrt((veff1 - vto) * (veff1 - vto) + MESconstant(0.04000000000000001));
    MesSeries vnew = (veff1 + vto + vnroot) * 0.5;
    if (vnew.r.value >= 0.5)
        vnew = MESconstant(0.5);
    const MesSeries qroot = MESsqrt(MESconstant(1.0) - vnew * (1.0 / model->pb));
    const MesSeries h = diff / veroot;
    const MesSeries cplus = (MESconstant(1.0) + h) * 0.5;
    const MesSeries cminus = cplus - h;
    const MesSeries par1 = (MESconstant(1.0) + (veff1 - vto) / vnroot) * (0.5 * c1) / qroot;
    const MesSeries capgs = cplus * par1 + cminus * c2;
    const MesSeries capgd = cminus * par1 + cplus * c2;
    *qs = capgs * x;
    *qd = capgd * y;
}

void MESinstanceCoefficients(const MesModel* model, MesInstance* here, const CircuitRecord* circuit)
{
    // 1. The bias.
    const double type = model->channelType;
    const double scale = here->area * here->m;
    const double* v = circuit->rhsOld;
    const double vg = v[here->header.terminalNodes[FET_GATE]];
    const double vgs = type * (vg - v[here->fet.sourcePrimeNode]);
    const double vgd = type * (vg - v[here->fet.drainPrimeNode]);
    const double vds = vgs - vgd;
    MesDistortion& d = here->disto;

    // 2. The junctions at vgs and vgd, without gmin.
    const double csat = model->is * scale;
    auto junction = [csat](double u, double* g2, double* g3) {
        *g2 = u > -5.0 * BIP_VT_REF ? csat * std::exp(u / BIP_VT_REF) / (2.0 * BIP_VT_REF * BIP_VT_REF) : 0.0;
        *g3 = *g2 / (3.0 * BIP_VT_REF);
    };
    junction(vgs, &d.gs2, &d.gs3);
    junction(vgd, &d.gd2, &d.gd3);
    d.gs2 *= type;
    d.gd2 *= type;

    // 3-4. The drain current in the mode's variables.
    d.mode = vds >= 0.0 ? 1 : -1;
    const double x = d.mode > 0 ? vgs : vgd;
    const FetDrainPartials p = MESdrainPartials(model, model->beta * scale, x, std::fabs(vds));
    FETstoreDrainCoefficients(p, type, &d);

    // 5-6. The gate charges.
    MesSeries qs;
    MesSeries qd;
    MESchargeExpansions(model, model->cgs * scale, model->cgd * scale, vgs, vgd, &qs, &qd);
    const MesChargeTerms s = MESchargeTerms(qs, type);
    const MesChargeTerms t = MESchargeTerms(qd, type);
    d.qsxx = s.xx;
    d.qsyy = s.yy;
    d.qsxy = s.xy;
    d.qsxxx = s.xxx;
    d.qsyyy = s.yyy;
    d.qsxxy = s.xxy;
    d.qsxyy = s.xyy;
    d.qdxx = t.xx;
    d.qdyy = t.yy;
    d.qdxy = t.xy;
    d.qdxxx = t.xxx;
    d.qdyyy = t.yyy;
    d.qdxxy = t.xxy;
    d.qdxyy = t.xyy;
}

// A charge's coefficients as the kernels' record, x = vgs and y = vgd.
DistoCoefficients MESchargeRecord(double xx, double yy, double xy, double xxx, double yyy, double xxy, double xyy)
{
    // Columns: cxx cyy czz cxy cyz cxz; cxxx cyyy czzz cxxy cxxz cxyy cyyz
    // cxzz cyzz cxyz.
    return { { xx, yy, 0.0, xy, 0.0, 0.0 }, { xxx, yyy, 0.0, xxy, 0.0, xyy, 0.0, 0.0, 0.0, 0.0 } };
}

void MESproduct(int mode, const MesInstance* here, const DistoJob* job, CircuitRecord* circuit)
{
    const int g = here->header.terminalNodes[FET_GATE];
    const int dp = here->fet.drainPrimeNode;
    const int sp = here->fet.sourcePrimeNode;
    const MesDistortion& d = here->disto;
    const FetProductResponses r = FETproductResponses(mode, job, g, dp, sp);

    FETinject(circuit, dp, sp,
        FETdistoTwo(mode, FETdrainRecord(d), FETphasors(r.r1.x, r.r1.z), FETphasors(r.r2.x, r.r2.z),
            FETphasors(r.r11.x, r.r11.z), FETphasors(r.rm.x, r.rm.z)));

    const DistoPhasors p1 = FETphasors(r.r1.x, r.r1.u);
    const DistoPhasors p2 = FETphasors(r.r2.x, r.r2.u);
    const DistoPhasors p11 = FETphasors(r.r11.x, r.r11.u);
    const DistoPhasors pm = FETphasors(r.rm.x, r.rm.u);
    const double omega = circuit->omega;
    const DistoComplex qgs = FETcapacitive(omega,
        FETdistoTwo(mode, MESchargeRecord(d.qsxx, d.qsyy, d.qsxy, d.qsxxx, d.qsyyy, d.qsxxy, d.qsxyy), p1, p2, p11,
            pm));
    const DistoComplex qgd = FETcapacitive(omega,
        FETdistoTwo(mode, MESchargeRecord(d.qdxx, d.qdyy, d.qdxy, d.qdxxx, d.qdyyy, d.qdxxy, d.qdxyy), p1, p2, p11,
            pm));
    const DistoComplex igs = FETdistoOne(mode, d.gs2, d.gs3, r.r1.x, r.r2.x, r.r11.x, r.rm.x);
    const DistoComplex igd = FETdistoOne(mode, d.gd2, d.gd3, r.r1.u, r.r2.u, r.r11.u, r.rm.u);
    FETinject(circuit, g, sp, { igs.re + qgs.re, igs.im + qgs.im });
    FETinject(circuit, g, dp, { igd.re + qgd.re, igd.im + qgd.im });
}

} // namespace

ErrorCode MESdistortionSetup(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const MesModel, MesInstance>(
        head, [circuit](const MesModel* model, MesInstance* here) { MESinstanceCoefficients(model, here, circuit); });
}

ErrorCode MESdistortion(int mode, ModelHeader* head, CircuitRecord* circuit)
{
    if (mode == distoSetup)
        return MESdistortionSetup(head, circuit);
    const DistoJob* job = nullptr;
    if (ErrorCode error = FETdistoJob(mode, circuit, &job))
        return error;
    return DEVvisitOwned<const MesModel, const MesInstance>(
        head, [&](const MesModel*, const MesInstance* here) { MESproduct(mode, here, job, circuit); });
}
