// A film term for the tests of the B3SOIFD records: installed for the
// whole test program (FilmTermHook), it lets the temperature pass run
// B3SOIFD circuits, which stops without one.
#pragma once

#include "devices/soi/common/b3soifd_defs.h"

#include <gtest/gtest.h>

inline void B3SOIFDtestFilmTerm(const B3SOIFDfilmTermArgs&, B3SOIFDfilmTermValue*) { }

class FilmTermHook : public ::testing::Environment {
public:
    void SetUp() override
    {
        B3SOIFDfilmTerm = B3SOIFDtestFilmTerm;
    }
    void TearDown() override
    {
        B3SOIFDfilmTerm = nullptr;
    }
};
