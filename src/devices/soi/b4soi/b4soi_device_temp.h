// The temperature-dependent values of a B4SOI evaluation: without
// self-heating those of the temperature pass (the size set and the
// instance), with it the same laws evaluated at the device temperature
// T = circuit temperature + the rise, each with its slope in T:
// band gap and intrinsic density, built-in and flat-band voltages, surface
// potential and depletion, the short-channel factors, the junction
// saturation values of both sides, mobility and velocity (with the
// instance's stress), the series resistances and the mobility
// coefficients.
#pragma once

#include "devices/soi/b4soi/b4soi_terminal.h"

struct B4SOIdeviceTemp {
    B4SOIdual T, tempRatio, vtm, eg, ni;
    B4SOIdual vbi, vfbb, phi, sqrtPhi, Xdep0, cdep0, theta0vb0, thetaRout;
    B4SOIdual jbjts, jdifs, jrecs, Ahlis, jtuns, jbjtd, jdifd, jrecd, Ahlid, jtund;
    B4SOIdual u0temp, vsattemp, rds0, rd0, rdwmin, rs0, rswmin, uaT, ubT, ucT;
};

// The values at the device temperature temp + delTemp (selfheat), or
// those of the pass (the slopes then 0).
B4SOIdeviceTemp B4SOIdeviceTemperature(
    const B4SOImodel* model, const B4SOIinstance* here, double temp, double delTemp, bool selfheat);
