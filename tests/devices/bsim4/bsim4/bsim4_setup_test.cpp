// The BSIM4 (4.7) prepare on built circuits (a deck without analyses):
// which version texts the deck reader sends to this kind, the thread-count
// line of the parallel load, the instance array, and the series nodes a
// noise analysis asks for by tnoimod (1 only, in 4.7).
#include "devices/bsim4/bsim4/bsim4_defs.h"

#include "circuit/deck_run.h"
#include "circuit/util/hooks.h"
#include "frontend/vars/variables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

BSIM4instance* bsim4(const DeckRun& run, const char* name)
{
    return reinterpret_cast<BSIM4instance*>(run.instance(name));
}

std::string deckWith(const std::string& version, const std::string& model = "", const std::string& extra = "")
{
    return "bsim4\nvd d 0 0.05\nvg g 0 1\nm1 d g 0 0 nch l=1u w=10u\nm2 d g 0 0 nch l=2u w=10u\n"
           ".model nch nmos level=54 "
        + version + " " + model + "\n" + extra + ".end\n";
}

// Columns: the card's version field, the kind it selects, whether the
// reader warns of a missing version.
struct SelectionCase {
    const char* version;
    const char* kind;
    bool warned;
};

class Bsim4Selection : public ::testing::TestWithParam<SelectionCase> { };

TEST_P(Bsim4Selection, LevelFiftyFourByVersion)
{
    const SelectionCase& c = GetParam();
    testing::internal::CaptureStdout();
    DeckRun run(deckWith(c.version));
    const std::string read = testing::internal::GetCapturedStdout();
    ASSERT_NE(run.instance("m1"), nullptr) << read;
    EXPECT_EQ(run.instance("m1")->model->modelType, CKTdeviceTypeIndex(c.kind)) << c.version;
    const bool warned = read.find("Warning -- Version not specified on line \"") != std::string::npos
        && read.find("Setting version to 'default'.\n") != std::string::npos;
    EXPECT_EQ(warned, c.warned) << read;
}

INSTANTIATE_TEST_SUITE_P(Bsim4, Bsim4Selection,
    ::testing::Values(SelectionCase { "", "BSIM4", true }, SelectionCase { "version=4.7.0", "BSIM4", false },
        SelectionCase { "version=4.7", "BSIM4", false }, SelectionCase { "version=4.6.5", "BSIM4v6", false }));

// A card without a version runs as 4.7.0: setup leaves the reader's
// "default" text, which the check warns about, and the defaults are 4.7's.
TEST(Bsim4Setup, DefaultVersionCardRuns)
{
    testing::internal::CaptureStdout();
    DeckRun run(deckWith(""));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(run.run(), ERR_OK) << run.out << run.err;
    const BSIM4model* m = reinterpret_cast<BSIM4model*>(run.instance("m1")->model);
    EXPECT_DOUBLE_EQ(m->rgidl, 1.0);
    EXPECT_EQ(m->tnoimod, 0);
}

// The plural line with the unset count 2, the singular one with 1; both
// instances of the kind in one array shared by the model, in list order.
TEST(Bsim4Setup, ThreadLineAndInstanceArray)
{
    {
        DeckRun run(deckWith("version=4.7.0"));
        ASSERT_EQ(run.run(), ERR_OK) << run.err;
        EXPECT_NE(run.out.find("OpenMP: 2 threads are requested in BSIM4\n"), std::string::npos) << run.out;
        const BSIM4model* m = reinterpret_cast<BSIM4model*>(run.instance("m1")->model);
        ASSERT_EQ(m->instanceCount, 2);
        EXPECT_TRUE((BSIM4instances(m)[0] == bsim4(run, "m1") && BSIM4instances(m)[1] == bsim4(run, "m2"))
            || (BSIM4instances(m)[0] == bsim4(run, "m2") && BSIM4instances(m)[1] == bsim4(run, "m1")));
        // Two state blocks of 29 slots.
        EXPECT_EQ(std::abs(bsim4(run, "m1")->header.stateBase - bsim4(run, "m2")->header.stateBase), 29);
    }
    const int one = 1;
    cp_vset(&one, "num_threads", CP_INT);
    DeckRun single(deckWith("version=4.7.0"));
    ASSERT_EQ(single.run(), ERR_OK) << single.err;
    cp_remvar("num_threads");
    EXPECT_NE(single.out.find("OpenMP: 1 thread is requested in BSIM4\n"), std::string::npos) << single.out;
}

// The noise job of the deck, as the front end's hook finds it.
const TaskRecord* noiseTask = nullptr;

bool taskHasJob(const char* name)
{
    for (const JobHeader* job = noiseTask ? noiseTask->jobs : nullptr; job; job = job->next) {
        if (job->name && std::strcmp(job->name, name) == 0)
            return true;
    }
    return false;
}

// In a deck with a noise analysis tnoimod 1 makes the drain and source
// nodes for the resistances' noise; 4.7's tnoimod 2 does not (nor without
// a noise job), and is kept without a warning.
TEST(Bsim4Setup, OnlyTnoimodOneMakesSeriesNodesForNoise)
{
    utilHooks.defaultTaskHasJob = taskHasJob;
    struct {
        const char* card;
        const char* analysis;
        bool nodes;
    } cases[] = {
        { "tnoimod=2", ".noise v(d) vg dec 1 1k 10k\n", false },
        { "tnoimod=2", "", false },
        { "tnoimod=1", ".noise v(d) vg dec 1 1k 10k\n", true },
    };
    for (const auto& c : cases) {
        DeckRun run(deckWith("version=4.7.0", c.card, c.analysis));
        noiseTask = run.task;
        // A noise analysis stops at the kind's noise slot; the setup
        // before it has made (or not) the nodes.
        run.run();
        const BSIM4instance* here = bsim4(run, "m1");
        EXPECT_EQ(here->dNodePrime != here->header.terminalNodes[0], c.nodes) << c.card << " " << c.analysis;
        EXPECT_EQ(here->sNodePrime != here->header.terminalNodes[2], c.nodes) << c.card << " " << c.analysis;
        EXPECT_EQ(run.out.find("tnoiMod"), std::string::npos) << run.out;
    }
    noiseTask = nullptr;
    utilHooks.defaultTaskHasJob = nullptr;
}

} // namespace
