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

struct B4SOIbackgateCurve {
    double box, least; // the capacitances at either end (csbox or cdbox, csmin or cdmin)
    double offset; // the charge offset of the far branch (qseOffset or qdeOffset)
    double st2, st3; // the cubic join's coefficients (st2/st3 or dst2/dst3)
    double vsdfb, sdt1, vsdth;
    bool setA; // nsub > 0 with n-channel, or nsub < 0 with p-channel
};

void B4SOIjunctionDepletion(double vj, double pb, double cj0, double mj, double* charge, double* capacitance);
void B4SOIbackgateCharge(double v, const B4SOIbackgateCurve& k, double* charge, double* capacitance);
