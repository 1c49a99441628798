// The instance record of the BSIM4 kinds, one for the four versions (4.4,
// 4.5, 4.6 and 4.7 kinds). What a version has of its own comes from its
// layout L (its *_defs.h, a B4layout):
//
//   L::givenWords   the given words its table needs;
//   L::stampCount   the stamp values its evaluation leaves in the record
//                   for the stamp (4.6, 4.7), or 0: the load stamps at once
//                   and keeps none;
//   L::noiseSlots   its noise sources with the total (4.7's ".corl" more).
//
// Every kind names its fields alike, so that the family's shared steps and
// rows (b4_instance_rows.h) read any of them; a field a version does not
// use stays 0.
#pragma once

#include "circuit/device.h"
#include "devices/bsim4/common/b4_elements.h"
#include "devices/bsim4/common/b4_records.h"
#include "maths/sparse/sparse.h"

// A kind's layout holds its version bit (the rows' B4_V44 ...), its given
// words, stamp values and noise slots, and adds its ask's routine name.
template <unsigned Version, int GivenWords, int StampCount, int NoiseSlots> struct B4layout {
    static constexpr unsigned version = Version;
    static constexpr int givenWords = GivenWords, stampCount = StampCount, noiseSlots = NoiseSlots;
};

// The stamp values of a kind that keeps them, or nothing.
struct B4noStamps {};
template <int N> struct B4stampArray {
    using type = double[N];
};
template <> struct B4stampArray<0> {
    using type = B4noStamps;
};

template <class L> struct B4instanceOf {
    InstanceHeader header; // terminals: drain, gate, source, bulk
    // Internal nodes (equation numbers; a node not made is its terminal's).
    int dNodePrime, gNodePrime, gNodeMid, sNodePrime, bNodePrime, dbNode, sbNode, qNode;
    double l, w, ad, as, nrd, nrs, pd, ps;
    double sourceConductance, drainConductance;
    double sa, sb, sd, sca, scb, scc, sc, rbdb, rbsb, rbpb, rbps, rbpd, delvto, xgw, ngcon;
    double icVDS, icVGS, icVBS, m, nf;
    int off;
    int modeSign; // +1 normal, -1 drain and source exchanged in the last evaluation
    int trnqsmod, acnqsmod, rbodymod, rgatemod, geomod, rgeomod, min;
    // The operating point of the last evaluation (asked by keyword).
    double vth, vdsat, gtau, gcrg, qinv;
    double id, ibs, ibd, isub, igidl, igisl, igs, igd, igb, igcs, igcd;
    double gm, gds, gmbs, gbd, gbs;
    double cgg, cgd, cgs, cbg, cbd, cbs, cdg, cdd, cds, csg, csd, css, cgb, cdb, csb, cbb, capbd, capbs;
    double qg, qb, qd, qs;
    // The temperature pass: stress- and well-corrected values, the
    // threshold and flat-band values, the overlap capacitances.
    double u0temp, vsattemp, vth0, eta0, k2;
    double vfb, vtfbphi1, vtfbphi2, vbsc, k2ox, vfbzb;
    double cgsoEff, cgdoEff;
    // Body resistance conductances and the gate electrode's.
    double grbdb, grbpb, grbps, grbsb, grbpd, grgeltd;
    // Effective junction perimeters and areas.
    double pseff, pdeff, aseff, adeff;
    // Junction linearisation points: source, then drain.
    double xExpBVS, vjsmFwd, ivjsmFwd, sslpFwd, vjsmRev, ivjsmRev, sslpRev;
    double xExpBVD, vjdmFwd, ivjdmFwd, dslpFwd, vjdmRev, ivjdmRev, dslpRev;
    // Trap-assisted tunnelling saturation currents at T.
    double sjctTempRevSatCur, djctTempRevSatCur, sswTempRevSatCur, dswTempRevSatCur;
    double sswgTempRevSatCur, dswgTempRevSatCur;
    double nstar; // subthreshold factor (4.6 and 4.7: mobmod 3 or mtrlmod 1)
    B4sizeParams* sizeParams;
    unsigned given[L::givenWords]; // the bits of its table (DEVisGiven)
    SparseElement* elements[B4_ELEMENT_COUNT]; // by B4Element, taken by the setup
    // --- Written by the evaluation, read by the bypass, the convergence
    // test, the stamp, the small-signal loads and the asks. Terminal-frame
    // derivatives of the leakage currents, mode-frame ones of the channel
    // and substrate currents.
    // The stamp values of the last evaluation, times m (next to the elements).
    [[no_unique_address]] typename B4stampArray<L::stampCount>::type stamp;
    double gIsubB, gIsubG, gIsubD;
    double gIgidlD, gIgidlG, gIgidlS, gIgidlB, gIgislD, gIgislG, gIgislS, gIgislB;
    double gIgcsG, gIgcsD, gIgcsS, gIgcsB, gIgcdG, gIgcdD, gIgcdS, gIgcdB;
    double gIgsG, gIgsS, gIgdG, gIgdD, gIgbG, gIgbD, gIgbS, gIgbB;
    double gstot, gstotD, gstotG, gstotS, gstotB, gdtot, gdtotD, gdtotG, gdtotS, gdtotB;
    double gcrgD, gcrgG, gcrgS, gcrgB;
    double thetavth, vgsEff, vgdEff, dvgsEffDvg, dvgdEffDvg, vgsteff, grdsw, abulk, ueff, esatL, vdseff;
    double abovVgst2Vtm, idovVds;
    double qgdoEff, qgsoEff;
    double qchqs, cqgb, cqdb, cqsb, cqbb, taunet, gtg, gtd, gts, gtb;
    // 4.7's tnoimod 2: the channel conductance and the charge-centroid
    // oxide capacitance, kept by the evaluation for the noise.
    double noiseChannelConductance, centroidCox;
    // The noise slot's values by source, the total last (the kind's noise).
    double noiseLnLastDensity[L::noiseSlots], noiseOutIntegral[L::noiseSlots], noiseInIntegral[L::noiseSlots];
};
