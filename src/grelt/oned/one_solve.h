// The solves of a one-dimensional device (one_dim.h, one_equations.h):
// the equilibrium (potential-only system, from its initial guess), the
// bias solve (full system at the present boundary values) and the Newton
// iteration both use, and the small routines the device loads call
// between solves.
//
// A switch between the two systems frees the vectors and builds a fresh
// matrix, except that the first solve of each system takes the one
// ONEsystemsSetup built ahead; once a system is set up, the Newton
// iteration allocates nothing (the matrix orders itself at its first
// factorisation). Convergence is
// reported in the device's converged flag. A failed factorisation prints
// its text and ends the solve unconverged.
#pragma once

struct OneDimDevice;
struct IntegrationInfo;

// Builds both systems (vectors, matrix, the nodes' elements) before any
// solve, so that the first loads allocate none of it; the full system with
// the avalanche entries when avalanche is set. A first solve that finds
// avalanche set otherwise builds its system afresh.
void ONEsystemsSetup(OneDimDevice* device, int avalanche);
// Frees the systems built ahead that no solve took.
void ONEsystemsRelease(OneDimDevice* device);

// The equilibrium solve. A device whose equilSource keeps a valid result
// takes it (the state the solve would leave, bit for bit) unless the
// solve's debug printout is on; a device that keeps one stores its own
// converged result.
void ONEequilSolve(OneDimDevice* device);
// The storage for the device's kept equilibrium (invalid until its next
// converged solve), once; and its release.
void ONEequilibriumKeep(OneDimDevice* device);
void ONEequilibriumRelease(OneDimDevice* device);
// True when the equilibrium of a and of b is one function of the same
// values: the same mesh with its equation numbers, node kinds, dopings,
// intrinsic densities, fixed charges and work functions, the same element
// kinds, lengths, permittivities and reference potentials, the same
// tolerances. The globals the solve runs with are the caller's to compare.
bool ONEsameEquilibriumInputs(const OneDimDevice* a, const OneDimDevice* b);
void ONEbiasSolve(OneDimDevice* device, int iterationLimit, bool transient, const IntegrationInfo* info);
void ONEnewtonSolve(OneDimDevice* device, int iterationLimit, bool newMatrix, bool transient,
                    const IntegrationInfo* info);

// 1 when the last update passes the convergence test (quasi-Fermi
// potentials in the full system); a density that the update makes
// non-positive sets *negative and fails.
int ONEnewtonConverged(OneDimDevice* device, int* negative);
// true only when the quasi-Fermi test of one carrier of density q (sign 1
// electrons, -1 holes; phi = psi - sign log(q / ni)) that the update dpsi,
// qNew - q gives certainly passes; it is shown without the logs, from
// bounds with every rounding at its worst. false leaves it to the test.
bool ONEquasiFermiSurelyPasses(double psi, double dpsi, double q, double qNew, double ni, double sign,
                               double reltol, double abstol);
// 1 when every update entry passes |d| <= reltol max(|x|, |x + d|) + abstol.
int ONEupdateSmall(const OneDimDevice* device);
// ONEupdateSmall with no negative density; negative densities become 0.
int ONEconvergenceCheck(OneDimDevice* device);

void ONEequilGuess(OneDimDevice* device);
void ONEnodesToSolution(OneDimDevice* device);
// Scales the update until the residual falls (Fibonacci steps): 1 when
// it failed.
int ONEdampStep(OneDimDevice* device, bool transient, const IntegrationInfo* info);
