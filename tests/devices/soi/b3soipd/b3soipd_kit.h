// What the B3SOIPD tests on the device kit's bench share: card P1 (bulk
// diffusion only, no bipolar, recombination, impact ionisation, GIDL or
// gate tunnelling), the nodes of the floating-body (four) and tied-body
// (five) card, a bias setter that skips unknowns the bench lacks, and the
// harness tolerance (relative 1e-5, absolute 1e-15, step 1 uV or 1 uK).
#pragma once

#include "kit_checks.h"

#include <string>
#include <vector>

inline const std::string b3soipdCardP1 = "tox=1e-8 tsi=1e-7 tbox=3e-7 isbjt=0 isrec=0 isdif=1e-4 alpha0=0 agidl=0 igmod=0";
inline const std::vector<std::string> b3soipdFourNodes = { "d", "g", "s", "e" };
inline const std::vector<std::string> b3soipdFiveNodes = { "d", "g", "s", "e", "p" };

inline void b3soipdPut(const KitBench& bench, std::vector<double>& x, const std::string& name, double v)
{
    const int k = bench.unknownIndex(name);
    if (k >= 0)
        x[k] = v;
}

inline KitTolerance b3soipdTolerance()
{
    KitTolerance t;
    t.relative = 1e-5;
    t.absolute = 1e-15;
    t.step = 1e-6;
    return t;
}
