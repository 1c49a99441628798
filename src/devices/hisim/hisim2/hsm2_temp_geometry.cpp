// The geometry half of a HiSIM2 instance's temperature pass: the working
// values, the gate size, the binned values with their range warnings, the
// stress distances, DFM, the effective length and width, the gate
// resistance, the series resistances and the substrate network.
//
// Sizes: the working lengths are in cm; Lgate = L + XL (cm), Wgate =
// (W / NF + XW) 1e4 (um); the binning sizes Lbin = Lgate 1e4 and Wbin =
// Wgate are in um. A binned value is
//   P + lP / Lbin^LBINN + wP / Wbin^WBINN + pP / (Lbin^LBINN Wbin^WBINN).
#include "devices/hisim/hisim2/hsm2_tables.h"
#include "devices/hisim/hisim2/hsm2_temp.h"

#include "devices/hisim/common/hsm_const.h"

#include <cmath>
#include <cstdio>

namespace {

using B = HSM2binned;

struct HSM2binnedRange {
    const char* name;
    double B::*field;
    double min;
    double max; // HSM2_OXIDE_LIMIT: the oxide capacitance per length
};

constexpr double HSM2_OXIDE_LIMIT = -1.0;

// Columns: the name printed, the binned value, the range; in the order checked.
constexpr HSM2binnedRange HSM2binnedRanges[] = {
    { "VMAX", &B::vmax, 1.0e5, 20.0e6 },
    { "BGTMP1", &B::bgtmp1, 50.0e-6, 1.0e-3 },
    { "BGTMP2", &B::bgtmp2, -1.0e-6, 1.0e-6 },
    { "EG0", &B::eg0, 1.0, 1.3 },
    { "VFBC", &B::vfbc, -1.2, -0.8 },
    { "VFBOVER", &B::vfbover, -0.2, 0.2 },
    { "NSUBC", &B::nsubc, 1.0e16, 1.0e19 },
    { "NSUBP", &B::nsubp, 1.0e16, 1.0e19 },
    { "SCP1", &B::scp1, 0.0, 20.0 },
    { "SCP2", &B::scp2, 0.0, 2.0 },
    { "SCP3", &B::scp3, 0.0, 100.0e-9 },
    { "SC1", &B::sc1, 0.0, 20.0 },
    { "SC2", &B::sc2, 0.0, 2.0 },
    { "SC3", &B::sc3, 0.0, 200.0e-9 },
    { "PGD1", &B::pgd1, 0.0, 50.0e-3 },
    { "NDEP", &B::ndep, 0.0, 1.0 },
    { "NINV", &B::ninv, 0.0, 1.0 },
    { "MUECB0", &B::muecb0, 100.0, 100.0e3 },
    { "MUECB1", &B::muecb1, 5.0, 10.0e3 },
    { "MUEPH1", &B::mueph1, 2.0e3, 35.0e3 },
    { "VTMP", &B::vtmp, -5.0, 1.0 },
    { "MUESR1", &B::muesr1, 1.0e13, 1.0e16 },
    { "MUETMP", &B::muetmp, 0.5, 2.0 },
    { "CLM1", &B::clm1, 0.5, 1.0 },
    { "CLM2", &B::clm2, 1.0, 4.0 },
    { "CLM3", &B::clm3, 0.5, 5.0 },
    { "WFC", &B::wfc, -5.0e-15, 1.0e-6 },
    { "CGSO", &B::cgso, 0.0, HSM2_OXIDE_LIMIT },
    { "CGDO", &B::cgdo, 0.0, HSM2_OXIDE_LIMIT },
    { "IBPC1", &B::ibpc1, 0.0, 1.0e12 },
    { "IBPC2", &B::ibpc2, 0.0, 1.0e12 },
    { "NSTI", &B::nsti, 1.0e16, 1.0e19 },
};

// The binned values in the working units.
void HSM2binnedWorkingUnits(HSM2binned* b)
{
    b->lover *= 100.0;
    b->sc3 *= 100.0;
    b->scp3 *= 100.0;
    b->wfc *= 100.0;
    b->wsti *= 100.0;
    b->gidl1 *= 10.0;
    b->cgso /= 100.0;
    b->cgdo /= 100.0;
    b->js0sw /= 100.0;
    b->js0 /= 10000.0;
}

// One stress distance: 2 n / sum of the inverse distances to the two STI
// edges of each finger.
double HSM2stressDistance(double l, double sa, double sb, double sd, double nf)
{
    double sum = 0.0;
    for (int i = 0; i < nf; i++)
        sum += 1.0 / (0.5 * l + sa + i * (l + sd)) + 1.0 / (0.5 * l + sb + i * (l + sd));
    return 2.0 * nf / sum;
}

} // namespace

void HSM2binning(const HSM2model* model, double Lbin, double Wbin, HSM2binned* binned)
{
    const double lengthTerm = std::pow(Lbin, model->HSM2_lbinn);
    const double widthTerm = std::pow(Wbin, model->HSM2_wbinn);
    for (const DevBinnedSum<HSM2model, HSM2binned>& sum : HSM2binnedSums) {
        binned->*sum.value = model->*sum.base + model->HSM2_lbin[sum.index] / lengthTerm
            + model->HSM2_wbin[sum.index] / widthTerm + model->HSM2_pbin[sum.index] / (lengthTerm * widthTerm);
    }
}

void HSM2instanceRanges(const HSM2model* model, const HSM2instance* here)
{
    HSM2rangeWarning("L", here->HSM2_l, model->HSM2_lmin, model->HSM2_lmax);
    HSM2rangeWarning("W", here->HSM2_w, model->HSM2_wmin, model->HSM2_wmax);
    HSM2rangeWarning("MPHDFM", here->HSM2_mphdfm, -3.0, 3.0);
}

void HSM2instanceWorkingValues(const HSM2model* model, HSM2instance* here)
{
    HSM2instanceWork& w = here->work;
    w.l = here->HSM2_l * 100.0;
    w.w = here->HSM2_w * 100.0;
    w.pd = here->HSM2_pd * 100.0;
    w.ps = here->HSM2_ps * 100.0;
    w.xgw = here->HSM2_xgw * 100.0;
    w.xgl = here->HSM2_xgl * 100.0;
    w.sa = here->HSM2_sa * 100.0;
    w.sb = here->HSM2_sb * 100.0;
    w.sd = here->HSM2_sd * 100.0;
    w.ad = here->HSM2_ad * 10000.0;
    w.as = here->HSM2_as * 10000.0;
    w.temp = here->HSM2_temp + PHYS_KELVIN_OFFSET;
    w.Lgate = w.l + model->work.xl;
    w.Wgate = (w.w / here->HSM2_nf + model->work.xw) * 1.0e4;
    w.Lbin = w.Lgate * 1.0e4;
    w.Wbin = w.Wgate;
}

void HSM2binnedValues(const HSM2model* model, HSM2instance* here)
{
    HSM2binned* b = &here->work.binned;
    HSM2binning(model, here->work.Lbin, here->work.Wbin, b);
    const double oxideLimit = model->HSM2_kappa * 8.8541878e-19 * 100.0 / model->work.tox;
    for (const HSM2binnedRange& range : HSM2binnedRanges)
        HSM2rangeWarning(
            range.name, b->*range.field, range.min, range.max == HSM2_OXIDE_LIMIT ? oxideLimit : range.max);
    HSM2binnedWorkingUnits(b);
}

void HSM2sizeValues(const HSM2model* model, HSM2instance* here)
{
    HSM2instanceWork& w = here->work;
    w.egtnom = w.binned.eg0 - model->work.tnom * (9.025e-5 + 1.0e-7 * model->work.tnom);
    w.epsox = model->HSM2_kappa * HSM_EPS_0;
    w.scp22 = model->HSM2_scp22;
    w.flg_pgd = w.binned.pgd1 != 0.0 ? 1 : 0;
    w.clmmod = 1.0 + model->HSM2_clm6 * std::pow(w.Lbin, model->HSM2_clm5);
}

void HSM2stressValues(const HSM2model* model, const HSM2instance* here, HSM2tempLocals* locals)
{
    const HSM2instanceWork& w = here->work;
    const double halfL = 0.5 * w.l;
    locals->aRef = 2.0 / (1.0 / (halfL + model->work.sbref) + 1.0 / (halfL + model->work.saref));
    const double nf = here->HSM2_nf;
    const bool fingers = nf == 1.0 || (nf > 1.0 && w.sd > 0.0);
    locals->a = w.sa > 0.0 && w.sb > 0.0 && fingers ? HSM2stressDistance(w.l, w.sa, w.sb, w.sd, nf) : 0.0;
    locals->npext = model->HSM2_npext * (1.0 + model->HSM2_npextw / std::pow(w.Wbin, model->HSM2_npextwp));
}

void HSM2dfmValues(const HSM2model* model, HSM2instance* here, HSM2tempLocals* locals)
{
    if (model->HSM2_codfm != 1 || !DEVisGiven<HSM2instanceTable, &HSM2instance::HSM2_nsubcdfm>(here))
        return;
    const double nsubcdfm = here->HSM2_nsubcdfm;
    HSM2rangeWarning("NSUBCDFM", nsubcdfm, 1.0e16, 1.0e19);
    HSM2binned& b = here->work.binned;
    b.mueph1 *= 1.0 + here->HSM2_mphdfm * (std::log(nsubcdfm) - std::log(b.nsubc));
    b.nsubp += nsubcdfm - b.nsubc;
    locals->npext += nsubcdfm - b.nsubc;
    b.nsubc = nsubcdfm;
}

ErrorCode HSM2effectiveLength(const HSM2model* model, HSM2instance* here)
{
    const HSM2modelWork& m = model->work;
    const double Lgate = here->work.Lgate;
    const double dL = m.ll / std::pow(m.lld + Lgate, model->HSM2_lln) + m.xld;
    here->Leff = Lgate - 2.0 * dL;
    // Compared in metres, the card's unit: a length of 1 nm on the card
    // fails, though 1e-9 times 100 rounds to a little more than 1e-7.
    if (here->Leff / 100.0 <= 1.0e-9)
        return HSM2fatal(here, "HiSIM2: MOSFET(%s) MODEL(%s): effective channel length is smaller than 1nm");
    return ERR_OK;
}

void HSM2gateSizeTerms(const HSM2model* model, HSM2instance* here)
{
    HSM2instanceWork& w = here->work;
    const double area = w.Lbin * w.Wbin;
    w.lgatesm = w.Lgate + model->work.wl1 / std::pow(area, model->HSM2_wl1p);
    w.wl2term = w.binned.wl2 / std::pow(area, model->HSM2_wl2p);
}

ErrorCode HSM2effectiveWidth(const HSM2model* model, HSM2instance* here)
{
    const HSM2modelWork& m = model->work;
    const double wgate = here->work.Wgate / 1.0e4;
    const double dW = m.wl / std::pow(m.wld + wgate, model->HSM2_wln) + m.xwd;
    here->Weff = wgate - 2.0 * dW;
    if (here->Weff <= 0.0)
        return HSM2fatal(here, "HiSIM2: MOSFET(%s) MODEL(%s): effective channel width is negative or 0");
    here->Weff_nf = here->Weff * here->HSM2_nf;
    return ERR_OK;
}

void HSM2gateResistance(const HSM2model* model, HSM2instance* here)
{
    if (here->HSM2_corg != 1)
        return;
    const HSM2instanceWork& w = here->work;
    const double ngcon = here->HSM2_ngcon;
    const double rg
        = (here->Weff / (3.0 * ngcon) + w.xgw) * model->HSM2_rshg / (ngcon * (w.Lgate - w.xgl) * here->HSM2_nf);
    if (rg > 1.0e-3) {
        here->work.grg = here->HSM2_m / rg;
    } else {
        here->work.grg = here->HSM2_m * 1.0e3;
        std::printf("warning(HiSIM2): The gate conductance reset to 1.0e3 mho.\n");
    }
}

// Rd and Rs in ohm: the diffusion's squares and the resistance per width.
// External resistances (corsrd < 0) are stamped between the terminal and
// the internal node; internal ones (corsrd >= 1) are the evaluation's, and
// give the conductances of their thermal noise when cothrml is on.
void HSM2seriesResistances(const HSM2model* model, HSM2instance* here)
{
    const double rsh = model->HSM2_rsh;
    const double rdw = model->work.rd;
    const double rsw = model->work.rs;
    const double wnf = here->Weff_nf;
    const double rd = (rsh > 0.0 ? rsh * here->HSM2_nrd : 0.0) + (rdw > 0.0 ? rdw / wnf : 0.0);
    const double rs = (rsh > 0.0 ? rsh * here->HSM2_nrs : 0.0) + (rsw > 0.0 ? rsw / wnf : 0.0);
    here->work.Rd = rd;
    here->work.Rs = rs;
    const double m = here->HSM2_m;
    const bool external = model->HSM2_corsrd < 0;
    here->HSM2_drainConductance = external && rd > 0.0 ? m / rd : 0.0;
    here->HSM2_sourceConductance = external && rs > 0.0 ? m / rs : 0.0;
    const bool thermal = model->HSM2_corsrd >= 1 && model->HSM2_cothrml != 0;
    here->HSM2_internalGd = thermal && rd > 0.0 ? m / rd : 0.0;
    here->HSM2_internalGs = thermal && rs > 0.0 ? m / rs : 0.0;
}

void HSM2substrateNetwork(const HSM2model* model, HSM2instance* here)
{
    if (here->HSM2_corbnet != 1)
        return;
    const double m = here->HSM2_m;
    auto conductance = [&](double r) { return r >= 1.0e-3 ? m * (1.0 / r + model->HSM2_gbmin) : m * 1.0e3; };
    HSM2instanceWork& w = here->work;
    w.grbdb = conductance(here->HSM2_rbdb);
    w.grbpb = conductance(here->HSM2_rbpb);
    w.grbps = conductance(here->HSM2_rbps);
    w.grbsb = conductance(here->HSM2_rbsb);
    w.grbpd = conductance(here->HSM2_rbpd);
}
