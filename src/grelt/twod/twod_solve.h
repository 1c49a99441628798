// Solving a two-dimensional device.
//
// The equilibrium solve brings the potential-only system to convergence
// from a charge-neutral guess (TWOequilGuess: every semiconductor node at
// the potential that makes n - p equal its net doping, insulator nodes at
// their material's reference potential, contact nodes of insulators at the
// reference potential less their work function). The bias solve solves the
// full system, or the electron-only (onecarrier 301) or hole-only (302)
// system, at the present contact values. A switch between the potential-only
// and a bias system frees the vectors and builds a new matrix (which orders
// itself at its first factorisation); within a system nothing is allocated.
//
// The Newton iteration: a limit of N allows N + 1 iterations; the first
// never tests convergence; damping (Fibonacci steps down to 1/144) only in a
// DC bias solve whose residual exceeds 0.1; the matrix is factored in the
// order of its first factorisation, and ordered anew from the step where a
// kept pivot vanishes; a factorisation that still fails prints its text
// (and the singular position) and ends the solve unconverged; a negative
// density is set to 0 in DC and stops a transient solve.
#pragma once

struct IntegrationInfo;
struct TwoDimDevice;

void TWOequilSolve(TwoDimDevice* device);
void TWObiasSolve(TwoDimDevice* device, int limit, bool transient, const IntegrationInfo* info);
void TWOnewtonIteration(TwoDimDevice* device, int limit, bool newMatrix, bool transient, const IntegrationInfo* info);

// Writes the guess into the nodes and, for non-contact nodes of
// semiconductor elements, into solution[eqnPoisson].
void TWOequilGuess(TwoDimDevice* device);

// 1 when every update entry passes |d| <= reltol max(|x|, |x + d|) + abstol.
int TWOupdateSmall(const TwoDimDevice* device);
// TWOupdateSmall, and no negative density: negative densities become 0.
int TWOconvergenceCheck(TwoDimDevice* device);
void TWOnodesToSolution(TwoDimDevice* device);
// Scales the update until the residual falls: 1 when it failed.
int TWOdampStep(TwoDimDevice* device, bool transient, const IntegrationInfo* info);

// Transient support: predicted densities for the next point (the potential
// is not extrapolated), the previous point's values into the nodes, and the
// step the densities' truncation error allows (seconds when step is).
void TWOpredictPoint(TwoDimDevice* device, const IntegrationInfo* info);
void TWOprevStateToNodes(TwoDimDevice* device);
double TWOtruncationError(TwoDimDevice* device, IntegrationInfo* info, double step);
