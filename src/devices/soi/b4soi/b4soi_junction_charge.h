// Two charge curves of the B4SOI charge stage, each with its slope:
//
//   B4SOIjunctionDepletion   the depletion charge of a source or drain
//       junction at Vj: Cj0 pb (1 - T^(1 - mj)) / (1 - mj) with T = 1 -
//       Vj/pb up to 0.9 pb, continued beyond it along its tangent there
//       (so charge and slope are continuous);
//   B4SOIbackgateCharge      the source- or drain-to-backgate charge at
//       V: constant slopes below the first and above the last of the
//       three bias points, a cubic join between them (region set A: the
//       box capacitance below vsdfb, the depleted minimum above vsdth;
//       set B the other way round), without the sidewall term and the
//       type factor the caller adds.
#pragma once

#include "devices/soi/b4soi/b4soi_terminal.h"

struct B4SOIbackgateCurve {
    double box, least; // the capacitances at either end (csbox or cdbox, csmin or cdmin)
    double offset; // the charge offset of the far branch (qseOffset or qdeOffset)
    double st2, st3; // the cubic join's coefficients (st2/st3 or dst2/dst3)
    double vsdfb, sdt1, vsdth;
    bool setA; // nsub > 0 with n-channel, or nsub < 0 with p-channel
};

void B4SOIjunctionDepletion(double vj, double pb, double cj0, double mj, double* charge, double* capacitance);
// The same on dual numbers (pb and cj0 carry their temperature slopes).
B4SOIdual B4SOIjunctionDepletionDual(const B4SOIdual& vj, const B4SOIdual& pb, const B4SOIdual& cj0, double mj);
void B4SOIbackgateCharge(double v, const B4SOIbackgateCurve& k, double* charge, double* capacitance);

struct B4SOIvoltages;
struct B4SOIcharges;

// The junction charges of the instance's own source and drain side at the
// junction voltages vjs, vjd (their slopes in the body variable), the
// device temperature T: depletion of the sidewall plus tt nf times the
// neutral-body diffusion current of that side; their capacitances and
// temperature slopes added to the stored capacitances in the
// evaluation's orientation (cdd, cdT, cbd, cbs, cbT), cjsb and cjdb.
struct B4SOIjunctionQ {
    double qjs, qjd;
};
B4SOIjunctionQ B4SOIjunctionCharges(const B4SOImodel* model, B4SOIinstance* here, const B4SOIdual& T,
    const B4SOIdual& vjs, const B4SOIdual& vjd, const B4SOIdual& diffusionS, const B4SOIdual& diffusionD);

// The source- and drain-to-backgate charges and capacitances of the
// instance at the bias (qse, gcse, qde, gcde): linear in the box
// capacitances when the model gives no csdmin, else the curves above; the
// sidewalls added; the charges times the channel type.
void B4SOIbackgateCharges(const B4SOImodel* model, B4SOIinstance* here, const B4SOIvoltages& v);
// The bias-dependent gate overlaps of the terminal drain and source
// (cgdoEff, cgsoEff; from the mid-gate with rgatemod 3), times nf when nf
// is not 1, and their charges.
void B4SOIoverlapCharges(B4SOIinstance* here, const B4SOIvoltages& v, double* qgdo, double* qgso);
// The charges of the step from the intrinsic ones (in `charges`, the
// drain's of the evaluation's orientation) with the overlap, backgate and
// junction parts: the drain charge turned to the terminal drain, the
// junction charges in the body unless rbodymod keeps them apart.
void B4SOIassembleCharges(
    const B4SOIinstance* here, const B4SOIvoltages& v, double qgdo, double qgso, B4SOIcharges* charges);
