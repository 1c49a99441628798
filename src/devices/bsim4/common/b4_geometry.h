// Source and drain layout of a multi-finger BSIM4 transistor, shared by
// every BSIM4 kind: how many diffusion strips each side has, the junction
// perimeters and areas, and the series resistance of a diffusion.
//
//   BSIM4fingerSplit       nf, min            -> interior and end strips per side
//   BSIM4areaPerimeterGeo  nf, geomod, ...    -> ps, pd, as, ad
//   RdseffGeo / V4         nf, geomod, rgeomod, ... -> rtot of one side
//       rint: rsh dmcg / (weff nuInt) over the interior strips
//       rend: the end strip (isolated, shared or merged) of the side
//       rtot = rint || rend (either alone when the other is not positive)
//
// The routines hold no state and touch no record. Each returns 0; a bad
// selector (geomod, rgeomod) is only reported, as a warning on standard
// output, and leaves the results of its path unwritten (or 0 where the
// routine builds its sum from 0).
#pragma once

// side: 1 for the source, any other value for the drain.
inline constexpr int B4_SIDE_SOURCE = 1;
inline constexpr int B4_SIDE_DRAIN = 0;

int BSIM4fingerSplit(double nf, int minSD, double* nuIntD, double* nuEndD, double* nuIntS, double* nuEndS);

int BSIM4areaPerimeterGeo(double nf, int geo, int minSD, double weff, double dmcg, double dmci, double dmdg,
                          double* ps, double* pd, double* as, double* ad);

// The end resistances of one end strip. The isolated forms print
// "(DMCG + DMCI) can not be equal to zero\n" for a wide contact with
// dmcg + dmci = 0 and give 0; the shared form does the same with dmcg.
int BSIM4isolatedEndResistance(double weff, double rsh, double dmcg, double dmci, double nuEnd, int rgeo, int side,
                               double* rend);
int BSIM4v5isolatedEndResistance(double weff, double rsh, double dmcg, double dmci, double nuEnd, int rgeo, int side,
                                 double* rend);
int BSIM4sharedEndResistance(double weff, double rsh, double dmcg, double nuEnd, int rgeo, int side, double* rend);

// The series resistance of the source (side 1) or drain of the BSIM4 and
// BSIM4v6 kinds (RdseffGeo) and of the BSIM4v5 and BSIM4v4 kinds
// (RdseffGeoV4, with the v5 isolated end); both print
// "Warning: Zero resistance returned from RdseffGeo\n" for rtot = 0.
int RdseffGeo(double nf, int geo, int rgeo, int minSD, double weff, double rsh, double dmcg, double dmci, double dmdg,
              int side, double* rtot);
int RdseffGeoV4(double nf, int geo, int rgeo, int minSD, double weff, double rsh, double dmcg, double dmci,
                double dmdg, int side, double* rtot);
