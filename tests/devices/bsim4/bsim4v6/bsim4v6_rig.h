// A bench for the BSIM4v6 evaluation on records set by hand: one model
// (the kind's defaults, then card values by keyword), one size record and
// one instance with every internal node of its own, a circuit record with
// its state vectors and solution, and the 70 matrix elements as plain
// records, so that the evaluation and the stamp run as in a load and the
// stamped matrix and right-hand side can be read densely.
//
// The size record and the instance's temperature values are made here by
// the textbook formulas at the nominal temperature (no binning, no stress,
// lint = wint = 0): enough for the evaluation's own checks. Runs through
// the setup and temperature pass of the kind belong to the deck tests.
#pragma once

#include "circuit/circuit.h"
#include "circuit/integrate.h"
#include "circuit/task.h"
#include "devices/bsim4/bsim4v6/bsim4v6_eval.h"
#include "devices/bsim4/common/b4_slots.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

// Node numbers: terminals d g s b = 1..4, then the internal nodes.
enum : int {
    // Numbering starts at 1 because index 0 stands for ground. RIG_Q comes out as 12 and RIG_NODES
    // as 13, which is the length of an array indexed by node, ground included.
    RIG_D = 1, RIG_G, RIG_S, RIG_B, RIG_DP, RIG_GP, RIG_GM, RIG_SP, RIG_BP, RIG_DB, RIG_SB, RIG_Q, RIG_NODES,
};

// The (row, column) nodes of each element, in B4Element order.
inline const int rigElementNodes[B4_ELEMENT_COUNT][2] = {
    { RIG_DP, RIG_BP }, { RIG_GP, RIG_BP }, { RIG_SP, RIG_BP }, { RIG_BP, RIG_DP }, { RIG_BP, RIG_GP },
    { RIG_BP, RIG_SP }, { RIG_BP, RIG_BP }, { RIG_D, RIG_D }, { RIG_GP, RIG_GP }, { RIG_S, RIG_S },
    { RIG_DP, RIG_DP }, { RIG_SP, RIG_SP }, { RIG_D, RIG_DP }, { RIG_GP, RIG_DP }, { RIG_GP, RIG_SP },
    { RIG_S, RIG_SP }, { RIG_DP, RIG_SP }, { RIG_DP, RIG_D }, { RIG_DP, RIG_GP }, { RIG_SP, RIG_GP },
    { RIG_SP, RIG_S }, { RIG_SP, RIG_DP }, { RIG_Q, RIG_Q }, { RIG_Q, RIG_BP }, { RIG_Q, RIG_DP },
    { RIG_Q, RIG_SP }, { RIG_Q, RIG_GP }, { RIG_DP, RIG_Q }, { RIG_SP, RIG_Q }, { RIG_GP, RIG_Q },
    { RIG_G, RIG_G }, { RIG_G, RIG_GP }, { RIG_GP, RIG_G }, { RIG_G, RIG_DP }, { RIG_G, RIG_SP },
    { RIG_G, RIG_BP }, { RIG_GM, RIG_DP }, { RIG_GM, RIG_GP }, { RIG_GM, RIG_GM }, { RIG_GM, RIG_G },
    { RIG_GM, RIG_SP }, { RIG_GM, RIG_BP }, { RIG_DP, RIG_GM }, { RIG_GP, RIG_GM }, { RIG_G, RIG_GM },
    { RIG_SP, RIG_GM }, { RIG_BP, RIG_GM }, { RIG_DP, RIG_DB }, { RIG_SP, RIG_SB }, { RIG_DB, RIG_DP },
    { RIG_DB, RIG_DB }, { RIG_DB, RIG_BP }, { RIG_DB, RIG_B }, { RIG_BP, RIG_DB }, { RIG_BP, RIG_B },
    { RIG_BP, RIG_SB }, { RIG_SB, RIG_SP }, { RIG_SB, RIG_BP }, { RIG_SB, RIG_B }, { RIG_SB, RIG_SB },
    { RIG_B, RIG_DB }, { RIG_B, RIG_BP }, { RIG_B, RIG_SB }, { RIG_B, RIG_B }, { RIG_D, RIG_GP },
    { RIG_D, RIG_SP }, { RIG_D, RIG_BP }, { RIG_S, RIG_DP }, { RIG_S, RIG_GP }, { RIG_S, RIG_BP },
};

// The records refer to each other and to the arrays held here by raw pointer, so the object must
// stay where it was built. A test constructs the rig, checks failure, calls evaluate() at a bias
// and then stamp(), or current() for both at once.
struct B4v6Rig {
    BSIM4v6model model {};
    BSIM4v6sizeParams size {};
    BSIM4v6instance inst {};
    CircuitRecord circuit {};
    double states[3][B4_STATE_COUNT] {};
    double rhsOld[RIG_NODES] {};
    double rhs[RIG_NODES] {};
    SparseElement elements[B4_ELEMENT_COUNT] {};
    std::string failure; // the first card keyword not taken

    // card: "keyword=value ..." model values (nmos, pmos as flags);
    // inst: l, w, m, nf, ad, as, pd, ps, nrd, nrs, rgatemod, rbodymod,
    // trnqsmod, acnqsmod by name.
    B4v6Rig(const std::string& card, const std::map<std::string, double>& params, double celsius = 27.0)
    {
        // The defaults go in first so that the card can overwrite them.
        BSIM4v6slots::modelDefaults(&model, 300.15);
        setCard(card);
        model.header.instances = &inst.header;
        inst.header.model = &model.header;
        // 27 degrees Celsius gives 300.15 K, equal to the nominal temperature set on the next
        // line.
        circuit.temp = celsius + 273.15;
        circuit.tnom = 300.15;
        circuit.reltol = 1e-3;
        circuit.abstol = 1e-12;
        circuit.vntol = 1e-6;
        circuit.gmin = 1e-12;
        circuit.integMethod = METHOD_TRAPEZOIDAL;
        circuit.integOrder = 1;
        // The evaluation reaches its state through these pointers. This single instance uses the
        // slots from 0 up, which is why evaluate() can write states[0] directly.
        for (int k = 0; k < 3; k++)
            circuit.stateVectors[k] = states[k];
        circuit.rhsOld = rhsOld;
        circuit.rhs = rhs;
        // instance() takes its mode selectors from the card, and temperature() reads the length,
        // width and finger count that instance() sets, so this order matters.
        instance(params);
        temperature();
    }
    // A copy would keep pointers into the arrays and records of the original rig.
    B4v6Rig(const B4v6Rig&) = delete;
    B4v6Rig& operator=(const B4v6Rig&) = delete;

    // Splits the card at blanks and looks each word up in the kind's parameter table. "nmos
    // vth0=0.4" sets the flag nmos with integer 1, then vth0 with real 0.4. A word that is not
    // taken does not stop the loop; its key goes into failure, where the first one stays.
    void setCard(const std::string& card)
    {
        size_t at = 0;
        while (at < card.size()) {
            while (at < card.size() && card[at] == ' ')
                at++;
            size_t end = card.find(' ', at);
            if (end == std::string::npos)
                end = card.size();
            const std::string word = card.substr(at, end - at);
            at = end;
            if (word.empty())
                continue;
            const size_t eq = word.find('=');
            // For a flag eq is npos, so substr returns the whole word as the key.
            const std::string key = word.substr(0, eq);
            const ParamDescriptor* row = nullptr;
            // The search does not stop at a match, so if a keyword had two rows the later one
            // would be used.
            for (int i = 0; i < BSIM4v6slots::modelParamCount; i++)
                if (key == BSIM4v6slots::modelParams[i].keyword)
                    row = &BSIM4v6slots::modelParams[i];
            if (!row) {
                if (failure.empty())
                    failure = key;
                continue;
            }
            // The table's type bits decide which member is filled. Numbers must be written out in
            // full, such as 3e-9, because stod stops at the first character it cannot use; text
            // with no leading number makes stoi or stod throw.
            ParamValue v {};
            if (eq == std::string::npos)
                v.iValue = 1;
            else if (row->dataType & PARM_INT)
                v.iValue = std::stoi(word.substr(eq + 1));
            else
                v.rValue = std::stod(word.substr(eq + 1));
            if (BSIM4v6slots::setModelParam(row->paramId, &v, &model.header) != ERR_OK && failure.empty())
                failure = key;
        }
    }

    void instance(const std::map<std::string, double>& p)
    {
        // A name absent from the map takes the default given beside it, and a name not asked for
        // below has no effect.
        auto get = [&](const char* k, double d) { auto it = p.find(k); return it == p.end() ? d : it->second; };
        BSIM4v6instance& h = inst;
        // Relies on d, g, s and b having consecutive numbers in the node enum.
        for (int t = 0; t < 4; t++)
            h.header.terminalNodes[t] = RIG_D + t;
        h.dNodePrime = RIG_DP;
        h.gNodePrime = RIG_GP;
        h.gNodeMid = RIG_GM;
        h.sNodePrime = RIG_SP;
        h.bNodePrime = RIG_BP;
        h.dbNode = RIG_DB;
        h.sbNode = RIG_SB;
        h.qNode = RIG_Q;
        h.l = get("l", 1e-6);
        h.w = get("w", 10e-6);
        h.m = get("m", 1.0);
        h.nf = get("nf", 1.0);
        h.ad = get("ad", 0.0);
        h.as = get("as", 0.0);
        h.pd = get("pd", 0.0);
        h.ps = get("ps", 0.0);
        h.nrd = get("nrd", 1.0);
        h.nrs = get("nrs", 1.0);
        // The four mode selectors fall back to the model's values, so a card sets them unless the
        // test names them for the instance.
        h.rgatemod = static_cast<int>(get("rgatemod", model.rgatemod));
        h.rbodymod = static_cast<int>(get("rbodymod", model.rbodymod));
        h.trnqsmod = static_cast<int>(get("trnqsmod", model.trnqsmod));
        h.acnqsmod = static_cast<int>(get("acnqsmod", model.acnqsmod));
        h.modeSign = 1;
        h.sizeParams = &size;
        // Hooks each element pointer to the plain record of the same index; stamp() later uses
        // that index to find the row and column.
        for (int k = 0; k < B4_ELEMENT_COUNT; k++)
            h.elements[k] = &elements[k];
        model.instanceCount = 1;
        // instanceArray expects an array of pointers. The member instancePointer serves as an
        // array of one and lives as long as the rig, which a local variable would not.
        instancePointer = &inst;
        model.instanceArray = &instancePointer;
    }

    // The nominal-temperature values of the model, size record and
    // instance that the evaluation reads.
    void temperature()
    {
        BSIM4v6model& m = model;
        BSIM4v6sizeParams& s = size;
        BSIM4v6instance& h = inst;
        const double q = 1.60219e-19;
        // The circuit temperature enters only through vtm and the junction points derived from it.
        // Saturation currents, mobility, vsat and the threshold terms keep their nominal values
        // even when the rig is built with another temperature.
        const double T = circuit.temp;
        const double Tnom = m.tnom;
        const double epsox = m.epsrox * B4_EPS0;
        m.vtm0 = 8.617087e-5 * Tnom;
        m.vtm = 8.617087e-5 * T;
        m.coxe = epsox / m.toxe;
        m.coxp = epsox / m.toxp;
        // Multiplied by the square root of a depletion depth, this gives the characteristic length
        // lt1 used further down for the short-channel terms.
        m.factor1 = std::sqrt(B4_EPSSI / epsox * m.toxe);
        m.vcrit = B4_VT_REF * std::log(B4_VT_REF / (std::sqrt(2.0) * 1e-14));
        m.eg0 = 1.16 - 7.02e-4 * Tnom * Tnom / (Tnom + 1108.0);
        // Intrinsic carrier density per cubic centimetre. At 300.15 K eg0 is about 1.1151 and eg0
        // / (2 vtm0) about 21.5566, so the exponential is practically 1 and ni is 1.45e10.
        const double ni = 1.45e10 * (Tnom / 300.15) * std::sqrt(Tnom / 300.15)
            * std::exp(21.5565981 - m.eg0 / (2.0 * m.vtm0));
        m.sJctTempSatCurDensity = m.jss;
        m.sJctSidewallTempSatCurDensity = m.jsws;
        m.sJctGateSidewallTempSatCurDensity = m.jswgs;
        m.dJctTempSatCurDensity = m.jsd;
        m.dJctSidewallTempSatCurDensity = m.jswd;
        m.dJctGateSidewallTempSatCurDensity = m.jswgd;
        m.sUnitAreaTempJctCap = m.cjs;
        m.dUnitAreaTempJctCap = m.cjd;
        m.sUnitLengthSidewallTempJctCap = m.cjsws;
        m.dUnitLengthSidewallTempJctCap = m.cjswd;
        m.sUnitLengthGateSidewallTempJctCap = m.cjswgs;
        m.dUnitLengthGateSidewallTempJctCap = m.cjswgd;
        m.phiBS = m.pbs;
        m.phiBSWS = m.pbsws;
        m.phiBSWGS = m.pbswgs;
        m.phiBD = m.pbd;
        m.phiBSWD = m.pbswd;
        m.phiBSWGD = m.pbswgd;
        m.njtsTemp = m.njts;
        m.njtsswTemp = m.njtssw;
        m.njtsswgTemp = m.njtsswg;
        m.njtsdTemp = m.njtsd;
        m.njtsswdTemp = m.njtsswd;
        m.njtsswgdTemp = m.njtsswgd;

        s.leff = s.leffCV = h.l;
        // The width is per finger: w = 10e-6 with nf = 2 gives 5e-6. Later formulas multiply by nf
        // where they need the whole device.
        s.weff = s.weffCV = s.weffCJ = h.w / h.nf;
// With no binning each size value is simply the model's. A size parameter missing from this list
// keeps its initial value. The copies also undo the in-place changes made below to u0, acde, vbm,
// k1, k2 and vfb, so a second call starts again from the model values.
#define RIG_COPY(x) s.x = m.x
        RIG_COPY(cdsc); RIG_COPY(cdscb); RIG_COPY(cdscd); RIG_COPY(cit); RIG_COPY(nfactor); RIG_COPY(xj);
        RIG_COPY(vsat); RIG_COPY(a0); RIG_COPY(ags); RIG_COPY(a1); RIG_COPY(a2); RIG_COPY(keta);
        RIG_COPY(ndep); RIG_COPY(nsd); RIG_COPY(phin); RIG_COPY(ngate); RIG_COPY(vbm); RIG_COPY(k1);
        RIG_COPY(kt1); RIG_COPY(kt1l); RIG_COPY(kt2); RIG_COPY(k2); RIG_COPY(k3); RIG_COPY(k3b); RIG_COPY(w0);
        RIG_COPY(dvtp0); RIG_COPY(dvtp1); RIG_COPY(lpe0); RIG_COPY(lpeb); RIG_COPY(dvt0); RIG_COPY(dvt1);
        RIG_COPY(dvt2); RIG_COPY(dvt0w); RIG_COPY(dvt1w); RIG_COPY(dvt2w); RIG_COPY(drout); RIG_COPY(dsub);
        RIG_COPY(vth0); RIG_COPY(ua); RIG_COPY(ub); RIG_COPY(uc); RIG_COPY(ud); RIG_COPY(u0); RIG_COPY(eu);
        RIG_COPY(ucs); RIG_COPY(voff); RIG_COPY(minv); RIG_COPY(minvcv); RIG_COPY(delta); RIG_COPY(rdsw);
        RIG_COPY(rsw); RIG_COPY(rdw); RIG_COPY(prwg); RIG_COPY(prwb); RIG_COPY(eta0); RIG_COPY(etab);
        RIG_COPY(pclm); RIG_COPY(pdiblc1); RIG_COPY(pdiblc2); RIG_COPY(pdiblcb); RIG_COPY(fprout);
        RIG_COPY(pdits); RIG_COPY(pditsd); RIG_COPY(pscbe1); RIG_COPY(pscbe2); RIG_COPY(pvag); RIG_COPY(wr);
        RIG_COPY(dwg); RIG_COPY(dwb); RIG_COPY(b0); RIG_COPY(b1); RIG_COPY(alpha0); RIG_COPY(alpha1);
        RIG_COPY(beta0); RIG_COPY(agidl); RIG_COPY(bgidl); RIG_COPY(cgidl); RIG_COPY(egidl); RIG_COPY(agisl);
        RIG_COPY(bgisl); RIG_COPY(cgisl); RIG_COPY(egisl); RIG_COPY(aigc); RIG_COPY(bigc); RIG_COPY(cigc);
        RIG_COPY(aigs); RIG_COPY(bigs); RIG_COPY(cigs); RIG_COPY(aigd); RIG_COPY(bigd); RIG_COPY(cigd);
        RIG_COPY(aigbacc); RIG_COPY(bigbacc); RIG_COPY(cigbacc); RIG_COPY(aigbinv); RIG_COPY(bigbinv);
        RIG_COPY(cigbinv); RIG_COPY(nigc); RIG_COPY(nigbacc); RIG_COPY(nigbinv); RIG_COPY(ntox);
        RIG_COPY(eigbinv); RIG_COPY(pigcd); RIG_COPY(poxedge); RIG_COPY(xrcrg1); RIG_COPY(xrcrg2);
        RIG_COPY(lambda); RIG_COPY(vtl); RIG_COPY(xn); RIG_COPY(vfbsdoff); RIG_COPY(cgsl); RIG_COPY(cgdl);
        RIG_COPY(ckappas); RIG_COPY(ckappad); RIG_COPY(cf); RIG_COPY(clc); RIG_COPY(cle); RIG_COPY(vfbcv);
        RIG_COPY(noff); RIG_COPY(voffcv); RIG_COPY(acde); RIG_COPY(moin); RIG_COPY(vfb);
#undef RIG_COPY
        s.abulkCvFactor = 1.0 + std::pow(s.clc / s.leffCV, s.cle);
        // Width in microns to the power wr, times the fingers. For w = 10e-6, nf = 2 and wr = 1 it
        // is 5 * 2 = 10. An rdsw of 200 then gives rds0 = 40, the resistance of one finger, while
        // an rdw of 200 gives rd0 = 20 for the whole device.
        const double PowWeffWr = std::pow(s.weffCJ * 1e6, s.wr) * h.nf;
        s.vsattemp = s.vsat;
        s.rds0 = s.rdsw * h.nf / PowWeffWr;
        s.rdswmin0 = m.rdswmin * h.nf / PowWeffWr;
        // The separate drain and source resistances exist only when rdsmod is set; otherwise all
        // four are 0.
        s.rd0 = m.rdsmod ? s.rdw / PowWeffWr : 0.0;
        s.rdwmin0 = m.rdsmod ? m.rdwmin / PowWeffWr : 0.0;
        s.rs0 = m.rdsmod ? s.rsw / PowWeffWr : 0.0;
        s.rswmin0 = m.rdsmod ? m.rswmin / PowWeffWr : 0.0;
        // A mobility above 1 is taken to be in square centimetres and is converted to square
        // metres: 670 becomes 0.067, while 0.067 is left as it is.
        if (s.u0 > 1.0)
            s.u0 /= 1e4;
        s.u0temp = s.u0;
        s.cgdoTotal = (m.cgdo + s.cf) * s.weffCV;
        s.cgsoTotal = (m.cgso + s.cf) * s.weffCV;
        s.cgboTotal = m.cgbo * s.leffCV * h.nf;
        const double epssub = B4_EPSSI;
        // For ndep = 1.7e17 and phin = 0 the logarithm is about 16.28, so phi is 0.421 + 0.4 =
        // 0.821 V. The depletion depth, vfb and the body-effect values below all build on it.
        s.phi = m.vtm0 * std::log(s.ndep / ni) + s.phin + 0.4;
        s.sqrtPhi = std::sqrt(s.phi);
        // The factor 1e6 turns the doping from per cubic centimetre into per cubic metre, to agree
        // with the SI permittivity.
        s.xdep0 = std::sqrt(2.0 * epssub / (q * s.ndep * 1e6)) * s.sqrtPhi;
        s.sqrtXdep0 = std::sqrt(s.xdep0);
        s.litl = std::sqrt(11.7 / m.epsrox * s.xj * m.toxe);
        s.vbi = m.vtm0 * std::log(s.nsd * s.ndep / (ni * ni));
        // An ngate of 0 means no gate doping is given; the test keeps the logarithm away from
        // zero.
        s.vfbsd = s.ngate > 0.0 ? m.vtm0 * std::log(s.ngate / s.nsd) : 0.0;
        s.cdep0 = std::sqrt(q * epssub * s.ndep * 1e6 / 2.0 / s.phi);
        // This is (toxref / toxe) to the power ntox, divided by toxe squared. When toxe equals
        // toxref only 1 / toxe squared remains.
        s.toxRatio = std::exp(s.ntox * std::log(m.toxref / m.toxe)) / (m.toxe * m.toxe);
        s.toxRatioEdge = std::exp(s.ntox * std::log(m.toxref / (m.toxe * s.poxedge))) / (m.toxe * m.toxe)
            / (s.poxedge * s.poxedge);
        const double A = m.polarity > 0 ? 4.97232e-7 : 3.42537e-7;
        const double B = m.polarity > 0 ? 7.45669e11 : 1.16645e12;
        s.aechvbEdgeS = A * s.weff * m.dlcig * s.toxRatioEdge;
        s.aechvbEdgeD = A * s.weff * m.dlcigd * s.toxRatioEdge;
        s.bechvbEdge = -B * m.toxe * s.poxedge;
        s.aechvb = A * s.leff * s.weff * s.toxRatio;
        s.bechvb = -B * m.toxe;
        // The arctangent keeps the result between 0 and 1; minv = 0 gives 0.5.
        s.mstar = 0.5 + std::atan(s.minv) / 3.141592654;
        s.mstarcv = 0.5 + std::atan(s.minvcv) / 3.141592654;
        s.voffcbn = s.voff + m.voffl / s.leff;
        s.voffcbncv = s.voffcv + m.voffcvl / s.leff;
        s.ldeb = std::sqrt(epssub * m.vtm0 / (q * s.ndep * 1e6)) / 3.0;
        // Scales the copied value by doping: ndep = 3.2e17 is 16 times the reference, and 16 to
        // the power -0.25 halves acde.
        s.acde *= std::pow(s.ndep / 2e16, -0.25);
        // k1 and k2 from the doping when neither is on the card.
        if (!B4given<BSIM4v6kind, &B4model::k1>(&m) && !B4given<BSIM4v6kind, &B4model::k2>(&m)) {
            // Without a card value, vbx is the body bias at which the depletion region reaches
            // depth xt. With ndep = 1.7e17, xt = 1.55e-7 and phi = 0.821 it is 0.821 - 3.159 =
            // -2.338 V. If just one of k1 and k2 is on the card this block is skipped, and the
            // other keeps its model value.
            double vbx = B4given<BSIM4v6kind, &B4model::vbx>(&m) ? m.vbx : s.phi - 7.7348e-4 * s.ndep * m.xt * m.xt;
            if (vbx > 0.0)
                vbx = -vbx;
            // Both biases are forced to be non-positive, so the square roots of phi - vbx and phi
            // - vbm below have positive arguments.
            if (s.vbm > 0.0)
                s.vbm = -s.vbm;
            const double g1 = B4given<BSIM4v6kind, &B4model::gamma1>(&m) ? m.gamma1 : 5.753e-12 * std::sqrt(s.ndep) / m.coxe;
            const double g2 = B4given<BSIM4v6kind, &B4model::gamma2>(&m) ? m.gamma2 : 5.753e-12 * std::sqrt(m.nsub) / m.coxe;
            // The body effect has coefficient gamma1 down to vbx and gamma2 beyond it. k1 and k2
            // are solved so that the single curve k1 * sqrt(phi - v) - k2 * v agrees with that
            // two-part curve in both value and slope at v = vbm. Equal gammas make T0 zero, hence
            // k2 = 0 and k1 = gamma2.
            const double T0 = g1 - g2;
            const double T1 = std::sqrt(s.phi - vbx) - s.sqrtPhi;
            const double T2 = std::sqrt(s.phi * (s.phi - s.vbm)) - s.phi;
            s.k2 = T0 * T1 / (2.0 * T2 + s.vbm);
            s.k1 = g2 - 2.0 * s.k2 * std::sqrt(s.phi - s.vbm);
        }
        // Must follow the block above, which may have replaced k1.
        s.k1ox = s.k1 * m.toxe / m.toxm;
        // Fall-off of a short-channel effect with length, close to 1 / (2 cosh(x) - 2): F(1) is
        // about 0.92, and for large x it approaches exp(-x). The small term in the denominator
        // keeps F(0) finite.
        auto F = [](double x) {
            // Beyond 34 the value is held at about exp(-34), which joins the formula smoothly and
            // avoids overflow of the exponential for long channels.
            if (x >= 34.0)
                return 1.7139084316226671e-15;
            const double ex = std::exp(x);
            return ex / ((ex - 1.0) * (ex - 1.0) + 2.0 * ex * 1.713908431e-15);
        };
        const double lt0 = std::sqrt(epssub / epsox * m.toxe * s.xdep0);
        s.theta0vb0 = F(s.dsub * s.leff / lt0);
        s.thetaRout = s.pdiblc1 * F(s.drout * s.leff / lt0) + s.pdiblc2;
        // Solves the long-channel threshold equation for vfb. The polarity turns a p-channel's
        // negative vth0 positive, and k1 must already be final.
        if (!B4given<BSIM4v6kind, &B4model::vfb>(&m))
            s.vfb = m.polarity * s.vth0 - s.phi - s.k1 * s.sqrtPhi;
        const double V0 = s.vbi - s.phi;
        const double lt1 = m.factor1 * s.sqrtXdep0;
        const double Delt = s.dvt0 * F(s.dvt1 * s.leff / lt1) * V0;
        const double T2 = s.dvt0w * F(s.dvt1w * s.weff * s.leff / lt1) * V0;
        const double narrow = m.toxe * s.phi / (s.weff + s.w0);
        // Everything in the zero-bias flat-band voltage except vth0, which is added per instance
        // below. For a long, wide device with lpe0 = 0 the geometry terms fade out, leaving -phi -
        // k1 * sqrtPhi, and vfbzb then agrees with the vfb computed above.
        s.vfbzbFactor = s.k3 * narrow - Delt - T2 + (std::sqrt(1.0 + s.lpe0 / s.leff) - 1.0) * s.k1ox * s.sqrtPhi
            - s.phi - s.k1 * s.sqrtPhi;
        s.vgsteffVth = 1.0; // mobmod 3 only

        h.u0temp = s.u0temp;
        h.vsattemp = s.vsattemp;
        h.vth0 = s.vth0;
        h.eta0 = s.eta0;
        h.k2 = s.k2;
        h.vfb = s.vfb;
        // With a computed vfb this equals k1 * sqrtPhi. For k1 = 0.5 and phi = 0.81 it is 0.45, so
        // vtfbphi1 is 0.9 for n-channel or 1.125 for p-channel, and vtfbphi2 is 1.8.
        const double T3 = m.polarity * h.vth0 - h.vfb - s.phi;
        h.vtfbphi1 = std::max(0.0, (m.polarity > 0 ? 2.0 : 2.5) * T3);
        h.vtfbphi2 = std::max(0.0, 4.0 * T3);
        if (h.k2 < 0.0) {
            // With a negative k2 the threshold curve turns over where sqrt(phi - vbs) equals k1 /
            // (2 |k2|); the limit is set at 0.9 of that bias and clamped to -30..-3 V. For k1 =
            // 0.5, phi = 0.8 and k2 = -0.1, T0 is -2.5 and the limit -4.905 V; k2 = -0.02 gives
            // about -139.9, clamped to -30.
            const double T0 = 0.5 * s.k1 / h.k2;
            h.vbsc = 0.9 * (s.phi - T0 * T0);
            h.vbsc = h.vbsc > -3.0 ? -3.0 : h.vbsc < -30.0 ? -30.0 : h.vbsc;
        } else {
            h.vbsc = -30.0;
        }
        // Widens the limit when vbm lies below it, so the permitted body bias reaches at least to
        // vbm.
        if (s.vbm < h.vbsc)
            h.vbsc = s.vbm;
        h.k2ox = h.k2 * m.toxe / m.toxm;
        h.vfbzb = m.polarity * h.vth0 + s.vfbzbFactor;
        h.cgsoEff = s.cgsoTotal;
        h.cgdoEff = s.cgdoTotal;
        // A resistance under a milliohm, zero included, becomes a conductance of 1000, which
        // avoids dividing by zero. Other values get gbmin added.
        auto g = [&](double r) { return r < 1e-3 ? 1000.0 : 1.0 / r + m.gbmin; };
        h.grbdb = g(m.rbdb);
        h.grbpb = g(m.rbpb);
        h.grbps = g(m.rbps);
        h.grbsb = g(m.rbsb);
        h.grbpd = g(m.rbpd);
        // Gate electrode resistance: the sheet resistance times the contact distance plus a third
        // of the finger width, for the current spread along it, shared among the contacts and
        // fingers.
        const double R = m.rshg * (m.xgw + s.weffCJ / 3.0 / m.ngcon) / (m.ngcon * h.nf * (h.l + m.xl - m.xgl));
        h.grgeltd = R > 0.0 ? 1.0 / R : 1000.0;
        h.aseff = h.as;
        h.adeff = h.ad;
        h.pseff = h.ps;
        h.pdeff = h.pd;
        const double rs = m.rsh * h.nrs;
        const double rd = m.rsh * h.nrd;
        // Without a sheet resistance the setup makes no internal drain or
        // source node and the conductance is 0; the rig keeps its nodes.
        h.sourceConductance = rs > 0.0 ? 1.0 / rs : 0.0;
        h.drainConductance = rd > 0.0 ? 1.0 / rd : 0.0;
        junctionPoints(m.vtm * m.njs, h.aseff, h.pseff, m.sJctTempSatCurDensity, m.sJctSidewallTempSatCurDensity,
            m.sJctGateSidewallTempSatCurDensity, m.ijthsfwd, m.ijthsrev, m.bvs, m.xjbvs, &h.vjsmFwd, &h.ivjsmFwd,
            &h.sslpFwd, &h.vjsmRev, &h.ivjsmRev, &h.sslpRev, &h.xExpBVS);
        junctionPoints(m.vtm * m.njd, h.adeff, h.pdeff, m.dJctTempSatCurDensity, m.dJctSidewallTempSatCurDensity,
            m.dJctGateSidewallTempSatCurDensity, m.ijthdfwd, m.ijthdrev, m.bvd, m.xjbvd, &h.vjdmFwd, &h.ivjdmFwd,
            &h.dslpFwd, &h.vjdmRev, &h.ivjdmRev, &h.dslpRev, &h.xExpBVD);
    }

    // The forward and reverse linearisation points of one junction.
    void junctionPoints(double Nvtm, double area, double perimeter, double js, double jsw, double jswg,
        double ijthFwd, double ijthRev, double bv, double xjbv, double* vjmFwd, double* ivjmFwd, double* slpFwd,
        double* vjmRev, double* ivjmRev, double* slpRev, double* xExpBV)
    {
        // Area, sidewall and gate-edge parts add up; the gate edge counts all fingers. For a
        // positive Isat the forward point is where the diode current reaches ijthFwd: with Isat =
        // 1e-14, ijthFwd = 0.1 and Nvtm = 0.025864 that is about 0.774 V. The slope there is the
        // current divided by Nvtm.
        const double Isat = area * js + perimeter * jsw + size.weffCJ * inst.nf * jswg;
        *xExpBV = xjbv * std::exp(-bv / Nvtm);
        *vjmFwd = Isat > 0.0 ? Nvtm * std::log(ijthFwd / Isat + 1.0) : 1e3;
        *ivjmFwd = Isat * std::exp(*vjmFwd / Nvtm);
        *slpFwd = *ivjmFwd / Nvtm;
        *vjmRev = -bv - Nvtm * std::log((ijthRev / (Isat > 0.0 ? Isat : 1.0) - 1.0) / xjbv);
        // The breakdown term at the reverse point. For a positive Isat below ijthRev, putting
        // vjmRev into it gives ijthRev / Isat - 1, so the current there comes out as ijthRev.
        const double T1 = xjbv * std::exp(-(bv + *vjmRev) / Nvtm);
        *ivjmRev = Isat * (1.0 + T1);
        *slpRev = -Isat * T1 / Nvtm;
    }

    // Puts the terminal and internal voltages at x (indexed by node) in the
    // solution and in state 0 (so that nothing is limited), then
    // evaluates in `mode`: the evaluation's code.
    ErrorCode evaluate(const std::vector<double>& x, int mode)
    {
        // A vector shorter than the node count leaves the remaining nodes at 0 V, and entries past
        // RIG_Q are ignored.
        for (int n = 0; n < RIG_NODES; n++)
            rhsOld[n] = n < static_cast<int>(x.size()) ? x[n] : 0.0;
        // Ground stays at 0 V whatever the caller puts in x[0].
        rhsOld[0] = 0.0;
        // State voltages are held in n-channel sense, so a p-channel device has every difference
        // negated. They are taken from the internal source node, not from the terminal.
        const double t = model.polarity;
        const double vsp = rhsOld[RIG_SP];
        double* s0 = states[0];
        s0[B4_STATE_VDS] = t * (rhsOld[RIG_DP] - vsp);
        s0[B4_STATE_VGS] = t * (rhsOld[RIG_GP] - vsp);
        s0[B4_STATE_VBS] = t * (rhsOld[RIG_BP] - vsp);
        // Drain-referred voltages follow from the source-referred ones: vds = 1 and vbs = -0.5
        // give vbd = -1.5.
        s0[B4_STATE_VBD] = s0[B4_STATE_VBS] - s0[B4_STATE_VDS];
        s0[B4_STATE_VDBS] = t * (rhsOld[RIG_DB] - vsp);
        s0[B4_STATE_VDBD] = s0[B4_STATE_VDBS] - s0[B4_STATE_VDS];
        s0[B4_STATE_VSBS] = t * (rhsOld[RIG_SB] - vsp);
        s0[B4_STATE_VGES] = t * (rhsOld[RIG_G] - vsp);
        s0[B4_STATE_VGMS] = t * (rhsOld[RIG_GM] - vsp);
        s0[B4_STATE_VSES] = t * (rhsOld[RIG_S] - vsp);
        s0[B4_STATE_VDES] = t * (rhsOld[RIG_D] - vsp);
        circuit.mode = mode;
        const ErrorCode code = BSIM4v6evaluateInstance(&inst, &circuit);
        // The hook runs after the evaluation whatever code it returned, and before any stamp, so
        // values it changes show up in the matrix.
        if (afterEvaluate)
            afterEvaluate(*this);
        return code;
    }

    // The dense matrix and right-hand side the stamp adds for the last
    // evaluation, by node (row 0 and column 0 dropped).
    void stamp(std::vector<std::vector<double>>* G, std::vector<double>* b)
    {
        // Stamping adds to what is there, so the elements and the right-hand side must start at
        // zero or a second call would count twice.
        for (auto& e : elements)
            e.Re = 0.0;
        std::memset(rhs, 0, sizeof rhs);
        BSIM4v6stampMatrix(&model, &circuit);
        G->assign(RIG_NODES, std::vector<double>(RIG_NODES, 0.0));
        for (int k = 0; k < B4_ELEMENT_COUNT; k++)
            (*G)[rigElementNodes[k][0]][rigElementNodes[k][1]] += elements[k].Re;
        b->assign(rhs, rhs + RIG_NODES);
    }

    // G x - b after evaluating and stamping at x: the current each node
    // draws into the device.
    std::vector<double> current(const std::vector<double>& x, int mode)
    {
        // The error code is not passed on; a test that needs it calls evaluate() itself.
        evaluate(x, mode);
        std::vector<std::vector<double>> G;
        std::vector<double> b;
        stamp(&G, &b);
        std::vector<double> i(RIG_NODES, 0.0);
        for (int r = 1; r < RIG_NODES; r++) {
            // b holds the linearisation's offset, so G x - b restores the actual current. A branch
            // with slope 0.01 carrying 0.02 A at 1 V stamps b = 0.01 - 0.02 = -0.01, and 0.01 * 1
            // + 0.01 is 0.02 again.
            i[r] = -b[r];
            for (int c = 1; c < RIG_NODES; c++)
                i[r] += G[r][c] * rhsOld[c];
        }
        return i;
    }

    BSIM4v6instance* instancePointer = nullptr;
    std::function<void(B4v6Rig&)> afterEvaluate; // a test's change to the stamp values, if any
};

// n copies of a rig's instance, each on nodes of its own (12 per
// instance), with its own 29 state slots, all stamping into the rig's 70
// elements (so the stamp order shows in their sums).
struct B4v6Many {
    // Supplies the shared model, size record, elements and circuit. Its own instance serves only
    // as the pattern for the copies, and the constructor points the circuit at the larger arrays
    // below.
    B4v6Rig rig;
    // The list links and the pointer array hold addresses of these entries, so the vector must not
    // be resized after construction.
    std::vector<BSIM4v6instance> insts;
    std::vector<BSIM4v6instance*> array;
    std::vector<double> states[3];
    std::vector<double> rhsOld, rhs;

    B4v6Many(const std::string& card, int n) : rig(card, {})
    {
        // The copies keep the pattern's pointers to the size record and to the elements, which is
        // what makes them all stamp into the same sums.
        insts.assign(n, rig.inst);
        for (int k = 0; k < 3; k++) {
            states[k].assign(static_cast<size_t>(n) * B4_STATE_COUNT, 0.0);
            rig.circuit.stateVectors[k] = states[k].data();
        }
        // Twelve nodes per instance plus the common ground: n = 3 needs 37 entries.
        rhsOld.assign(static_cast<size_t>(n) * 12 + 1, 0.0);
        rhs.assign(rhsOld.size(), 0.0);
        rig.circuit.rhsOld = rhsOld.data();
        rig.circuit.rhs = rhs.data();
        for (int k = 0; k < n; k++) {
            BSIM4v6instance& h = insts[k];
            // Instance 0 uses nodes 1 to 12 and instance 1 nodes 13 to 24, so no right-hand side
            // entry is shared except ground.
            const int base = 12 * k;
            for (int t = 0; t < 4; t++)
                h.header.terminalNodes[t] = base + RIG_D + t;
            h.dNodePrime = base + RIG_DP;
            h.gNodePrime = base + RIG_GP;
            h.gNodeMid = base + RIG_GM;
            h.sNodePrime = base + RIG_SP;
            h.bNodePrime = base + RIG_BP;
            h.dbNode = base + RIG_DB;
            h.sbNode = base + RIG_SB;
            h.qNode = base + RIG_Q;
            h.header.stateBase = k * B4_STATE_COUNT;
            // The instances are reachable both through this list and through the pointer array, in
            // the same order.
            h.header.nextInstance = k + 1 < n ? &insts[k + 1].header : nullptr;
            array.push_back(&h);
            // A spread of biases over every region.
            const double vgs = 0.2 + (k % 7) / 6.0;
            const double vds = -0.5 + 1.7 * (k % 11) / 10.0;
            const double vbs = -0.5 + 0.6 * (k % 5) / 4.0;
            for (int node : { RIG_D, RIG_DP })
                rhsOld[base + node] = vds;
            for (int node : { RIG_G, RIG_GP, RIG_GM })
                rhsOld[base + node] = vgs;
            for (int node : { RIG_B, RIG_BP, RIG_DB, RIG_SB })
                rhsOld[base + node] = vbs;
            // The states repeat the node voltages just set, relative to a source at 0 V. VSES
            // keeps the zero it was assigned.
            double* s0 = rig.circuit.stateVectors[0] + h.header.stateBase;
            s0[B4_STATE_VDS] = vds;
            s0[B4_STATE_VGS] = s0[B4_STATE_VGES] = s0[B4_STATE_VGMS] = vgs;
            s0[B4_STATE_VBS] = s0[B4_STATE_VDBS] = s0[B4_STATE_VSBS] = vbs;
            s0[B4_STATE_VBD] = s0[B4_STATE_VDBD] = vbs - vds;
            s0[B4_STATE_VDES] = vds;
        }
        // Replaces the rig's single instance in the model. With n = 0 the list and the array are
        // null rather than pointing into empty vectors.
        rig.model.header.instances = n ? &insts[0].header : nullptr;
        rig.model.instanceCount = n;
        rig.model.instanceArray = n ? array.data() : nullptr;
    }

    // One load in `mode` on the thread count the loops are set to.
    ErrorCode load(int mode)
    {
        // Clearing first makes each load independent of the one before, so the results of two
        // loads can be compared directly.
        for (auto& e : rig.elements)
            e.Re = 0.0;
        std::fill(rhs.begin(), rhs.end(), 0.0);
        rig.circuit.mode = mode;
        return BSIM4v6load(&rig.model.header, &rig.circuit);
    }

    // Everything a load writes, as bytes.
    std::string image() const
    {
        // Comparing bytes instead of values within a tolerance shows even a last-bit change, such
        // as one from adding the shared elements in another order. The order of the parts is
        // fixed, so images are comparable only between sets with the same n.
        std::string bytes;
        auto put = [&](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
        put(rhs.data(), rhs.size() * sizeof(double));
        for (const auto& e : rig.elements)
            put(&e.Re, sizeof e.Re);
        put(states[0].data(), states[0].size() * sizeof(double));
        for (const auto& h : insts)
            put(h.stamp, sizeof h.stamp);
        return bytes;
    }
};
