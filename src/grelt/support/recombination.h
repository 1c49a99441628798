// The net recombination rate of the numerical devices and the Bernoulli
// function of their current discretisation (all in normalised units).
#pragma once

// Shockley-Read-Hall recombination, with the Auger term when auger is on
// and n p >= ni^2:
//   d = n p - ni^2,  m = taun (p + ni) + taup (n + ni),  U = d / m + d (Cn n + Cp p)
// and its derivatives with respect to n and p.
void recombination(double n, double p, double taun, double taup, double cnAug, double cpAug, double ni, double* u,
                   double* dudn, double* dudp);

// B(x) = x / (exp(x) - 1) and B(-x), with their derivatives with respect
// to x when wanted (else 0), by the region of x: the series near 0, the
// asymptotic forms beyond the machine limits, the direct form between.
void computeBernoulli(double x, double* bx, double* dbx, double* bmx, double* dbmx, bool derivatives);
