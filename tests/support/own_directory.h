// A test program whose code under test writes files into the working
// directory (a model check's log, for one) runs in a fresh directory of its
// own: CTest starts the test programs of a folder side by side in one
// working directory, and one program would otherwise read the file another
// has just written. One file of the program registers it:
//
//   const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);
#pragma once

#include "support/program_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

class OwnWorkingDirectory : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_EQ(chdir(dir_.path().c_str()), 0) << dir_.path(); }

private:
    TempDir dir_;
};
