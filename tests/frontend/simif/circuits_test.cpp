// The front end's answer to the devices' question whether the current
// circuit's default task holds a job of a given name (the BSIM4 kinds make
// their noise nodes only for a noise analysis).
#include "frontend/simif/circuits.h"

#include "circuit/task.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultTaskJobs, FindsAJobByItsExactName)
{
    EXPECT_FALSE(ft_default_task_has_job("Noise Analysis")); // no circuit
    circ_record record {};
    circ_record* before = current_circ;
    current_circ = &record;
    EXPECT_FALSE(ft_default_task_has_job("Noise Analysis")); // no task
    char op[] = "DC Operating Point";
    char noise[] = "Noise Analysis";
    JobHeader second { 8, nullptr, noise };
    JobHeader first { 1, &second, op };
    TaskRecord task {};
    task.jobs = &first;
    record.ci_default_task = &task;
    EXPECT_TRUE(ft_default_task_has_job("Noise Analysis"));
    EXPECT_TRUE(ft_default_task_has_job("DC Operating Point"));
    EXPECT_FALSE(ft_default_task_has_job("noise analysis"));
    EXPECT_FALSE(ft_default_task_has_job("Noise"));
    current_circ = before;
}

} // namespace
