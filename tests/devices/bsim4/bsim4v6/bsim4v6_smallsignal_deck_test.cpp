// BSIM4v6 on stage S through the batch program (the checks of
// tests/devices/bsim4/b4_stage_checks.h): the AC gain against the DC slope
// and gm (RL || 1/gds), the gate current omega cgg, the load's pole, the
// flicker and drain-resistance noise by hand and the per-source outputs.
#include "../b4_stage_checks.h"

INSTANTIATE_TEST_SUITE_P(Bsim4v6, B4StageAc, ::testing::Values("4.6.5"));
INSTANTIATE_TEST_SUITE_P(Bsim4v6, B4StagePoleZero, ::testing::Values("4.6.5"));
INSTANTIATE_TEST_SUITE_P(Bsim4v6, B4StageNoise, ::testing::Values("4.6.5"));
