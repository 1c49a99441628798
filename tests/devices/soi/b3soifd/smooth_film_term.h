// A smooth film term for the tests of the B3SOIFD load (this build ships
// none): Xa = 0.3 + 0.2 (Vbs0 - Vbseff) + 0.1 Vbs0eff^2, with its exact
// derivatives, installed for the whole test program.
#pragma once

#include "devices/soi/common/b3soifd_eval.h"

#include <gtest/gtest.h>

inline void B3SOIFDsmoothFilmTerm(const B3SOIFDfilmTermArgs& in, B3SOIFDfilmTermValue* out)
{
    out->xa = 0.3 + 0.2 * (in.vbs0 - in.vbseff) + 0.1 * in.vbs0eff * in.vbs0eff;
    out->dVbs0 = 0.2;
    out->dVbseff = -0.2;
    out->dVbs0eff = 0.2 * in.vbs0eff;
}

class SmoothFilmTerm : public ::testing::Environment {
public:
    void SetUp() override
    {
        B3SOIFDfilmTerm = B3SOIFDsmoothFilmTerm;
    }
    void TearDown() override
    {
        B3SOIFDfilmTerm = nullptr;
    }
};
