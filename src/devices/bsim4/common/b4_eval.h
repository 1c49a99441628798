// The evaluation of one BSIM4 instance for one Newton iteration, shared by
// the kinds of the family: one engine, templated on the kind's traits
// (b4_kind.h), whose version differences are switches of the kind's
// evaluation policy K::eval (B4evalPolicy below). The stages live in
//
//   b4_eval_bias.h    the recipe B4evaluate; the voltages of the iteration
//                     (by the mode), the bypass test, the limiting, the
//                     mode choice;
//   b4_eval_dc.h      threshold, mobility, drain and substrate currents
//                     (exact derivatives through DevDual in the mode-frame
//                     Vgs, Vds, Vbs, where the model states no other);
//   b4_eval_leak.h    junction diodes, gate charge resistance, series
//                     conductances, GIDL/GISL, gate tunnelling, fingers;
//   b4_eval_cv.h      intrinsic (capmod 0, 1, 2), junction and overlap
//                     charges;
//   b4_eval_charge.h  NQS charge, capacitance conductances, integration,
//                     equivalent charge currents;
//   b4_eval_values.h  the equivalent currents and the stamp values (times m).
//
// A kind instantiates the stages for itself in its own folder (explicit
// instantiations of the templates declared here) and wraps B4evaluate.
//
// The switches, the value each kind gives them (a later kind adds its
// column; a switch it needs and the others lack gets a default member
// initialiser equal to the existing kinds' value, so they need no edit):
//
//   switch                 what it changes                            4.6  4.5
//   materialSelector       mtrlmod: toxe = eot, epssub = epsrsub eps0,  yes  no
//                          the gate permittivity of the depletion, the
//                          mobility offset T14, the GIDL/GISL oxide
//                          factor and vfbsd offset; without it toxe and
//                          EPSSI fixed (also in Ccen of capmod 2) and the
//                          depletion with silicon's permittivity
//   chargeNeededFlag       charges only in transient/small-signal (and  yes  no
//                          the UIC transient start); without it charges
//                          formed, stored and integrated in every
//                          evaluation not bypassed, DC included
//   atomicNonConverged     the nonConverged count raised atomically     yes  no
//                          (parallel load) or as a plain increment
//   grdswPerFinger         grdsw = nf / Rds, else 1 / Rds               yes  no
//   mobility46             mobmod 0/1/2 with the smoothed Vth and T14   yes  no
//                          and mobmod 3; else the 4.5 forms with their
//                          stated derivatives (the Vth^2 of the ud term
//                          held constant; mobmod 2's ud slope -2 T4/T0)
//   esatAfterOvershoot     Esat recomputed from the overshoot EsatL     yes  no
//   centroidAdosBdos       Tcen of the current and of capmod 2 with     yes  no
//                          ados, bdos
//   vascbeNeedsPscbe1      VASCBE only when pscbe1 >= 0 (and pscbe2>0)  yes  no
//   emptyJunctionIsat      a junction with no area and perimeter keeps  no   yes
//                          Isat = 1e-14 A, not the gmin current alone
//   drainTatCoefficients   drain trap-assisted tunnelling with the      yes  no
//                          drain emission coefficients (else source's)
//   gislParameters         GISL with agisl..egisl, else the GIDL ones   yes  no
//   overlapTunnelSides     igs/igd with aigs../aigd.., aechvbEdgeS/D;   yes  no
//                          else aigsd, bigsd, cigsd and aechvbEdge
//   capmod0BulkChain       capmod 0 bulk slopes times dVbseff/dVbs;     yes  no
//                          else dVbseffCV/dVbs = 1 and the Vbseff slopes
//                          of the threshold and AbulkCV taken unscaled
//   cvchargemod            the capacitance overdrive by cvchargemod;    yes  no
//                          else always its cvchargemod 0 form
//
// The 4.7 kind (BSIM4) has the 4.6 column and three switches of its own
// (4.7 yes; the 4.6 and 4.5 kinds no, by default):
//
//   dvtp2Shift             Vth less dvtp2factor tanh(dvtp4 Vds) when dvtp4
//                          and dvtp2factor are not 0
//   mobilityOffsetCompat   the mobility offset T14 only with mtrlcompatmod 0
//   gidlNewForm            gidlmod not 0: GIDL/GISL with the gate factor
//                          r, the body factor exp(k / (vb - f)) and no
//                          cgidl cube law
// The BSIM4v4 kind (4.2.1, 4.3.0, 4.4.0 on one card each, by the model's
// versionCode) takes the 4.5 column above but chargeNeededFlag (yes), and
// has switches of its own, each a test of the versionCode in the engine
// (false for the other kinds):
//
//   switch                 what it changes                      421  430  440
//   bodyBias42             Vbseff raised to Vbs after the first   yes  no   no
//                          smoothing, no 0.95 phi limit; Phis
//                          phi^2 / (phi + Vbseff) above 0
//   outputFloor42          VACLM, VADIBL, VADITS on for pclm,     yes  no   no
//                          thetaRout, pdits above 0 (else MIN_EXP)
//   grdswPerFinger43       grdsw = nf / Rds                       no   yes  no
//   idovVdsFloor44         idovVds at least 1e-9                  no   no   yes
//   igcSplitOnVds42        Igcs/Igcd split on -Pigcd Vds (else    yes  no   no
//                          Vdseff)
//   overlapTunnelDrain44   Igd without vfbsdoff (Igs keeps it)    -    -    yes
//   drainBreakdown44       diomod 2 drain with its own breakdown  no   no   yes
//                          term (else the source's)
//   trapAssisted44         trap-assisted tunnelling, on Vt - V <  no   no   yes
//                          0.001 (else none)
//   capmod1Charge43        capmod 1 X = (AbulkCV VdseffCV)^2 / T2  no   yes  no
//                          and qg with AbulkCV VdseffCV / 2
//   overlapMidGate44       rgatemod 3 overlaps on vgmd, vgms      no   no   yes
//                          (else vgd, vgs)
//   bypassQdef42           a bypass takes qdef from state 0 and,  yes  no   no
//                          in reverse mode, the 4.2 drain and bulk
//                          predictions (B4predictReverse42)
//
// Every other equation of the engine is shared by the 4.2.1 to 4.4.0 cards
// and the 4.5 kind (a 4.2 card is 421, an unknown text 420 = 421).
//
// An evaluation writes only its instance, its 29 state slots, the stamp
// values it is given (and the circuit's nonConverged count): with the
// atomic count it runs on the worker threads of a parallel load. It never
// allocates.
#pragma once

#include "circuit/circuit.h"
#include "devices/bsim4/common/b4_kind.h"
#include "devices/bsim4/common/b4_states.h"
#include "devices/common/dev_dual.h"

// A kind's version switches (see the table above).
struct B4evalPolicy {
    bool materialSelector = false;
    bool chargeNeededFlag = false;
    bool atomicNonConverged = false;
    bool grdswPerFinger = false;
    bool mobility46 = false;
    bool esatAfterOvershoot = false;
    bool centroidAdosBdos = false;
    bool vascbeNeedsPscbe1 = false;
    bool emptyJunctionIsat = false;
    bool drainTatCoefficients = false;
    bool gislParameters = false;
    bool overlapTunnelSides = false;
    bool capmod0BulkChain = false;
    bool cvchargemod = false;
    bool dvtp2Shift = false;
    bool mobilityOffsetCompat = false;
    bool gidlNewForm = false;
    // The BSIM4v4 kind's (see above).
    bool bodyBias42 = false;
    bool outputFloor42 = false;
    bool grdswPerFinger43 = false;
    bool idovVdsFloor44 = false;
    bool igcSplitOnVds42 = false;
    bool overlapTunnelDrain44 = false;
    bool drainBreakdown44 = false;
    bool trapAssisted44 = false;
    bool capmod1Charge43 = false;
    bool overlapMidGate44 = false;
    bool bypassQdef42 = false;
};

// The 4.5 evaluation, and the 4.6 one: what a kind starts from.
inline constexpr B4evalPolicy B4eval45 { .emptyJunctionIsat = true };
inline constexpr B4evalPolicy B4eval46 { .materialSelector = true, .chargeNeededFlag = true,
    .atomicNonConverged = true, .grdswPerFinger = true, .mobility46 = true, .esatAfterOvershoot = true,
    .centroidAdosBdos = true, .vascbeNeedsPscbe1 = true, .drainTatCoefficients = true, .gislParameters = true,
    .overlapTunnelSides = true, .capmod0BulkChain = true, .cvchargemod = true };

// What the stages of one evaluation pass on.
template <class K> struct B4eval {
    const typename K::Model* model;
    typename K::Instance* here;
    const typename K::Size* s;
    CircuitRecord* circuit;
    double* state0;
    double* state1;
    double* values; // the stamp values this evaluation writes (times m)
    double type;    // the model's polarity as a double
    bool chargeNeeded;
    bool bypassed;
    bool chargeModel; // an intrinsic charge model ran (its capacitances are this point's)
    int limited;
    // Type-signed terminal-frame voltages of the iteration.
    double vds, vgs, vbs, vges, vgms, vdbs, vsbs, vses, vdes, qdef;
    double vbd, vgd, vgb, vged, vgmd, vgmb, vdbd;
    double vbsJct, vbdJct;
    // The mode-frame voltages.
    double Vds, Vgs, Vbs;
    // Quantities the later stages reuse.
    double epsrox, toxe, epssub, Vtm;
    DevDual Vbseff, Phis, sqrtPhis, Xdep, Vth, n, VgsEff, Vgst, Vgsteff, Weff, Rds, Abulk0, Abulk, ueff;
    DevDual Coxeff, beta, Vdsat, Vdseff, diffVds, Idsa, Ids, cdrain;
    double dVbseff_dVbs;
    double Vth_NarrowW, Lpe_Vb;
    // Working intrinsic charges (mode frame) and the terminal charges.
    double qgate, qbulk, qdrn;
    double qgTerm, qbTerm, qdTerm, qsTerm, qgmid;
};

// The named quantities of the stamp formulas.
struct B4terms {
    double gcggb, gcgdb, gcgsb, gcgbb, gcdgb, gcddb, gcdsb, gcdbb, gcsgb, gcsdb, gcssb, gcsbb;
    double gcbgb, gcbdb, gcbsb, gcbbb, gcdbdb, gcsbsb;
    double gcgmgmb, gcgmdb, gcgmsb, gcgmbb, gcdgmb, gcsgmb, gcbgmb;
    double ggtg, ggtd, ggts, ggtb, gqdef, gcqgb, gcqdb, gcqsb, gcqbb;
    double dxpart, sxpart, ddxpart_dVd, ddxpart_dVg, ddxpart_dVs, ddxpart_dVb;
    double dsxpart_dVd, dsxpart_dVg, dsxpart_dVs, dsxpart_dVb;
    double ceqqg, ceqqd, ceqqb, ceqqgmid, ceqqjs, ceqqjd, cqdef, cqcheq;
};

// b4_eval_bias.h: the whole evaluation into `values` (laid out by the
// BSIM4v6 stamp enum); 0 or the code of a failed integration. In
// initSmallSignal the values are not written.
template <class K> ErrorCode B4evaluate(typename K::Instance* here, CircuitRecord* circuit, double* values);

// b4_eval_dc.h: Vth to the drain and substrate currents (the mode frame);
// leaves cdrain and the channel results in the instance.
template <class K> void B4channelCurrent(B4eval<K>& e);
// The inversion charge for noise (tnoimod 0), after the finger scaling.
template <class K> void B4inversionCharge(B4eval<K>& e);

// b4_eval_leak.h.
template <class K> void B4junctionCurrents(B4eval<K>& e);
template <class K> void B4leakageCurrents(B4eval<K>& e);

// b4_eval_cv.h.
template <class K> void B4intrinsicCharges(B4eval<K>& e);
template <class K> void B4junctionCharges(B4eval<K>& e);
template <class K> void B4overlapCharges(B4eval<K>& e);

// b4_eval_charge.h: the stages from the NQS charge to the stamp values;
// the code of a failed integration, else 0.
template <class K> ErrorCode B4nqsCharge(B4eval<K>& e);
template <class K> ErrorCode B4chargesAndStamps(B4eval<K>& e, bool withCharges);

// b4_eval_values.h: the equivalent currents and the stamp values times m.
template <class K> void B4stampValues(B4eval<K>& e, const B4terms& t);

// The stages' explicit instantiations for a kind K (one per kind folder).
#define B4_EVAL_INSTANTIATE_DC(K)                                                                                     \
    template void B4channelCurrent<K>(B4eval<K>&);                                                                    \
    template void B4inversionCharge<K>(B4eval<K>&)
#define B4_EVAL_INSTANTIATE_LEAK(K)                                                                                   \
    template void B4junctionCurrents<K>(B4eval<K>&);                                                                  \
    template void B4leakageCurrents<K>(B4eval<K>&)
#define B4_EVAL_INSTANTIATE_CV(K)                                                                                     \
    template void B4intrinsicCharges<K>(B4eval<K>&);                                                                  \
    template void B4junctionCharges<K>(B4eval<K>&);                                                                   \
    template void B4overlapCharges<K>(B4eval<K>&)
#define B4_EVAL_INSTANTIATE_CHARGE(K)                                                                                 \
    template ErrorCode B4nqsCharge<K>(B4eval<K>&);                                                                    \
    template ErrorCode B4chargesAndStamps<K>(B4eval<K>&, bool)
#define B4_EVAL_INSTANTIATE_VALUES(K) template void B4stampValues<K>(B4eval<K>&, const B4terms&)
