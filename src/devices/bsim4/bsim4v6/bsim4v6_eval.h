// The evaluation of one BSIM4v6 instance for one Newton iteration
// (BSIM4v6evaluateInstance), in the phases its files hold:
//
//   bsim4v6_eval.cpp         the recipe; the voltages of the iteration (by
//                            the mode: small-signal, transient start,
//                            junction start, off, predictor, solution), the
//                            bypass test, the limiting, the mode choice;
//   bsim4v6_eval_dc.cpp      threshold, mobility, drain current and the
//                            substrate current (exact derivatives through
//                            DevDual in the mode-frame Vgs, Vds, Vbs);
//   bsim4v6_eval_leak.cpp    junction diodes, gate charge resistance,
//                            series conductances, GIDL/GISL, gate
//                            tunnelling and the finger scaling;
//   bsim4v6_eval_cv.cpp      intrinsic charges (capmod 0, 1, 2), junction
//                            and overlap charges;
//   bsim4v6_eval_stamp.cpp   NQS charge, capacitance conductances,
//                            integration, equivalent charge currents;
//   bsim4v6_eval_values.cpp  the equivalent currents and the stamp values
//                            the serial stamp adds.
//
// An evaluation writes only its instance and its 29 state slots (and
// counts a limited instance in the circuit's nonConverged, atomically): it
// runs on the worker threads of the parallel load. It never allocates.
#pragma once

#include "devices/common/dev_dual.h"
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"
#include "devices/bsim4/common/b4_states.h"

inline constexpr double B4V6_MAX_EXP = 5.834617425e14;
inline constexpr double B4V6_MIN_EXP = 1.713908431e-15;
inline constexpr double B4V6_EXP_THRESHOLD = 34.0;
inline constexpr double B4V6_EPS0 = 8.85418e-12;
inline constexpr double B4V6_EPSSI = 1.03594e-10;
inline constexpr double B4V6_Q = 1.60219e-19;
// The thermal voltage at 300.15 K that the junction limiting uses.
inline constexpr double B4V6_REF_VT = 0.02586418638455146;

// What the phases of one evaluation pass on.
struct BSIM4v6eval {
    const BSIM4v6model* model;
    BSIM4v6instance* here;
    const BSIM4v6sizeParams* s;
    CircuitRecord* circuit;
    double* state0;
    double* state1;
    double type; // the model's polarity as a double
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
    // Quantities the later phases reuse.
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
struct BSIM4v6terms {
    double gcggb, gcgdb, gcgsb, gcgbb, gcdgb, gcddb, gcdsb, gcdbb, gcsgb, gcsdb, gcssb, gcsbb;
    double gcbgb, gcbdb, gcbsb, gcbbb, gcdbdb, gcsbsb;
    double gcgmgmb, gcgmdb, gcgmsb, gcgmbb, gcdgmb, gcsgmb, gcbgmb;
    double ggtg, ggtd, ggts, ggtb, gqdef, gcqgb, gcqdb, gcqsb, gcqbb;
    double dxpart, sxpart, ddxpart_dVd, ddxpart_dVg, ddxpart_dVs, ddxpart_dVb;
    double dsxpart_dVd, dsxpart_dVg, dsxpart_dVs, dsxpart_dVb;
    double ceqqg, ceqqd, ceqqb, ceqqgmid, ceqqjs, ceqqjd, cqdef, cqcheq;
};

ErrorCode BSIM4v6evaluateInstance(BSIM4v6instance* here, CircuitRecord* circuit);

// bsim4v6_load.cpp, bsim4v6_stamp.cpp: the load slot (the parallel
// evaluation of the whole instance array, then the serial stamp) and the
// stamp of every instance of the array in array order.
ErrorCode BSIM4v6load(ModelHeader* head, CircuitRecord* circuit);
void BSIM4v6stampMatrix(BSIM4v6model* model, CircuitRecord* circuit);

// bsim4v6_conv.cpp: the shared BSIM4 slots on this kind's records.
ErrorCode BSIM4v6convCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM4v6initialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BSIM4v6trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode BSIM4v6unprepare(ModelHeader* head, CircuitRecord* circuit);

// bsim4v6_eval_dc.cpp: Vth to the drain and substrate currents (the mode
// frame); leaves cdrain and the channel results in the instance.
void BSIM4v6channelCurrent(BSIM4v6eval& e);
// The inversion charge for noise (tnoimod 0), after the finger scaling.
void BSIM4v6inversionCharge(BSIM4v6eval& e);

// bsim4v6_eval_leak.cpp.
void BSIM4v6junctionCurrents(BSIM4v6eval& e);
void BSIM4v6leakageCurrents(BSIM4v6eval& e);

// bsim4v6_eval_cv.cpp.
void BSIM4v6intrinsicCharges(BSIM4v6eval& e);
void BSIM4v6junctionCharges(BSIM4v6eval& e);
void BSIM4v6overlapCharges(BSIM4v6eval& e);

// bsim4v6_eval_stamp.cpp: steps from the NQS charge to the stamp values;
// the code of a failed integration, else 0.
ErrorCode BSIM4v6nqsCharge(BSIM4v6eval& e);
ErrorCode BSIM4v6chargesAndStamps(BSIM4v6eval& e, bool withCharges);

// bsim4v6_eval_values.cpp: steps 9 and 10, the equivalent currents and
// the stamp values times m into the instance.
void BSIM4v6stampValues(BSIM4v6eval& e, const BSIM4v6terms& t);
