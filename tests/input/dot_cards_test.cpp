// Dot cards: the dispatcher's texts and the analysis cards as jobs.
#include "input/passes.h"

#include "input/symtab.h"

#include "circuit/analysis_jobs.h"
#include "circuit/circuit.h"

#include "input_kinds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each test builds a whole deck from a string inside a BuiltDeck and then looks at two results:
// the error text left on a card, and the list of analysis jobs made in the circuit. errors() picks
// its card by the start of the card's text, so the argument must be long enough to tell similar
// cards apart. The test kinds have to be installed before a deck is built, which is why that
// happens in SetUp and is undone in TearDown.
class DotCardTest : public ::testing::Test {
protected:
    void SetUp() override { input_kinds_install(); }
    void TearDown() override { input_kinds_remove(); }
};

// Gives null unless the deck made exactly one job, so the callers' ASSERT_NE covers both none and
// too many. The cast checks nothing: Job must be the struct that the deck's card makes, and it
// relies on the JobHeader being that struct's first member.
template <typename Job>
Job* only_job(const BuiltDeck& built)
{
    std::vector<JobHeader*> jobs = built.jobs();
    return jobs.size() == 1 ? reinterpret_cast<Job*>(jobs[0]) : nullptr;
}

} // namespace

TEST_F(DotCardTest, DispatcherTexts)
{
    BuiltDeck built("t\n.width out=80\n.print dc v(1)\n.plot tran v(1)\n.four 1k v(1)\n.fourier 1k v(1)\n"
                    ".subckt a 1 2\n.ends\n.global vdd\n.save v(1)\n.temp 27\n.meas tran x\n.param a=1\n"
                    ".probe\n.end\n");
    const char* obsolete = " Warning: obsolete control card - ignored \n";
    EXPECT_EQ(built.errors(".width"), obsolete);
    EXPECT_EQ(built.errors(".print"), obsolete);
    EXPECT_EQ(built.errors(".plot"), obsolete);
    // The blank after ".four" keeps this from matching the .fourier card.
    EXPECT_EQ(built.errors(".four "), "Use fourier command to obtain fourier analysis\n");
    EXPECT_EQ(built.errors(".fourier"), "Use fourier command to obtain fourier analysis\n");
    // An unused .subckt ... .ends block is taken out by the deck rewrites
    // before the passes, so the dispatcher never sees it.
    EXPECT_EQ(built.errors(".subckt"), "");
    EXPECT_EQ(built.errors(".ends"), "");
    EXPECT_EQ(built.errors(".global vdd"), " Warning: .global not yet implemented - ignored \n");
    EXPECT_EQ(built.errors(".save"), " unimplemented control card - error \n");
    // These cards leave no text at all; the streamed name shows which one failed.
    for (const char* quiet : { ".temp", ".meas", ".param", ".probe" })
        EXPECT_EQ(built.errors(quiet), "") << quiet;
}

TEST_F(DotCardTest, TranWithTwoNumbersSetsStepAndStopOnly)
{
    BuiltDeck built("t\n.tran 1u 1m\n.end\n");
    auto* job = only_job<TranJob>(built);
    ASSERT_NE(job, nullptr);
    EXPECT_STREQ(job->header.name, "Transient Analysis");
    EXPECT_DOUBLE_EQ(job->tstep, 1e-6);
    EXPECT_DOUBLE_EQ(job->tstop, 1e-3);
    // mode is a set of bits, so only the initial-conditions bit is tested, not the whole value.
    EXPECT_EQ(job->mode & useInitialConditions, 0);
}

TEST_F(DotCardTest, TranWithStartMaxAndUic)
{
    BuiltDeck built("t\n.tran 1u 1m 0.1m 2u uic\n.end\n");
    auto* job = only_job<TranJob>(built);
    ASSERT_NE(job, nullptr);
    // The third number is the start and the fourth the largest step: 0.1m gives 1e-4 and 2u gives
    // 2e-6.
    EXPECT_DOUBLE_EQ(job->tstart, 1e-4);
    EXPECT_DOUBLE_EQ(job->tmax, 2e-6);
    EXPECT_NE(job->mode & useInitialConditions, 0);
    EXPECT_EQ(built.errors(".tran"), "");
}

TEST_F(DotCardTest, TranUicWithoutNumbersAndAWrongLastWord)
{
    // On the first card uic stands where a start time could, and must not be read as one: tstart
    // stays 0. The second card has all four numbers, so foo is reached as the trailing word.
    BuiltDeck built("t\n.tran 1u 1m uic\n.tran 1u 2m 0 5u foo\n.end\n");
    std::vector<JobHeader*> jobs = built.jobs();
    // Two jobs are expected although the second card is faulty: an unknown last word is reported
    // but does not cost the job. The assertion also guards the indexing below.
    ASSERT_EQ(jobs.size(), 2u);
    auto* first = reinterpret_cast<TranJob*>(jobs[0]);
    EXPECT_NE(first->mode & useInitialConditions, 0);
    EXPECT_DOUBLE_EQ(first->tstart, 0.0);
    EXPECT_EQ(built.errors(".tran 1u 2m"), " Error: unknown parameter on .tran - ignored\n");
}

TEST_F(DotCardTest, DcWithOneAndTwoSweeps)
{
    // Each sweep is a source followed by start, stop and step. The first group fills index 0 of
    // the job's arrays and the second fills index 1, so "v2 1 2 1" gives start[1] = 1.
    BuiltDeck built("t\nv1 1 0 1\nv2 2 0 1\n.dc v1 0 5 0.5 v2 1 2 1\n.end\n");
    auto* job = only_job<DcJob>(built);
    ASSERT_NE(job, nullptr);
    EXPECT_STREQ(job->header.name, "DC transfer characteristic");
    EXPECT_STREQ(job->name[0], "v1");
    EXPECT_DOUBLE_EQ(job->stop[0], 5.0);
    EXPECT_DOUBLE_EQ(job->step[0], 0.5);
    EXPECT_STREQ(job->name[1], "v2");
    EXPECT_DOUBLE_EQ(job->start[1], 1.0);
    EXPECT_EQ(built.errors(".dc"), "");
}

TEST_F(DotCardTest, AcSweepWordAndCounts)
{
    BuiltDeck built("t\n.ac dec 10 1 1meg\n.end\n");
    auto* job = only_job<AcJob>(built);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->stepType, STEP_DECADE);
    EXPECT_EQ(job->numSteps, 10);
    EXPECT_DOUBLE_EQ(job->fstart, 1.0);
    // "1meg" has to be read as 1e6; taking only its m as the suffix would give 1e-3.
    EXPECT_DOUBLE_EQ(job->fstop, 1e6);
}

// A sweep word that is none of dec, oct and lin: the setting's own text,
// then a line that says what was expected; the same on every card that
// takes a sweep.
TEST_F(DotCardTest, ASweepWordOfAnotherKindSaysWhatWasExpected)
{
    // The .disto card has a valid word and shows that the text belongs to the faulty cards alone.
    // "decade" is refused too: the word must match exactly, not merely begin with dec.
    BuiltDeck built("t\n.ac foo 10 1 1k\n.disto lin 10 1 1k\n.noise v(1) v1 decade 10 1 1k\n.end\n");
    EXPECT_EQ(built.errors(".ac"), "no such parameter on this device\n\ndec, oct or lin expected, not 'foo'\n");
    EXPECT_EQ(built.errors(".disto"), "");
    EXPECT_EQ(built.errors(".noise"), "no such parameter on this device\n\ndec, oct or lin expected, not 'decade'\n");
}

TEST_F(DotCardTest, NoiseOutputWithOneAndTwoNodes)
{
    BuiltDeck built("t\nr1 out 0 1\n.noise v(out) v1 dec 10 1 1k\n.noise v(out, ref) v1 oct 5 1 1k 3\n"
                    ".noise i(x) v1 dec 10 1 1k\n.end\n");
    std::vector<JobHeader*> jobs = built.jobs();
    // The .noise i(x) card counts as well, since its job exists even though its output is refused.
    ASSERT_EQ(jobs.size(), 3u);
    auto* first = reinterpret_cast<NoiseJob*>(jobs[0]);
    auto* second = reinterpret_cast<NoiseJob*>(jobs[1]);
    ASSERT_NE(first->outputNode, nullptr);
    EXPECT_STREQ(first->outputNode->name, "out");
    ASSERT_NE(first->outputRefNode, nullptr);
    // With a single node in v(...), the reference falls back to ground, which is equation 0.
    EXPECT_EQ(first->outputRefNode->equation, 0);  // the ground node
    EXPECT_STREQ(first->inputSource, "v1");
    EXPECT_STREQ(second->outputRefNode->name, "ref");
    // The optional number after the stop frequency, 3 on the second card.
    EXPECT_EQ(second->pointsPerSummary, 3);
    EXPECT_EQ(built.errors(".noise i"),
              "bad syntax [.noise v(OUT) SRC {DEC OCT LIN} NP FSTART FSTOP <PTSPRSUM>]\n");
}

TEST_F(DotCardTest, TransferFunctionOutputs)
{
    // Three forms of output: a voltage with parentheses, a current as two plain words, and a word
    // that is neither. The last still leaves a job, so three are counted.
    BuiltDeck built("t\n.tf v(2) v1\n.tf i vout v1\n.tf x v1\n.end\n");
    std::vector<JobHeader*> jobs = built.jobs();
    ASSERT_EQ(jobs.size(), 3u);
    auto* voltage = reinterpret_cast<TfJob*>(jobs[0]);
    EXPECT_STREQ(voltage->outName, "V(2)");
    // v(2) names no second node, so the negative side is ground.
    EXPECT_EQ(voltage->outNeg->equation, 0);
    EXPECT_STREQ(voltage->inSource, "v1");
    auto* current = reinterpret_cast<TfJob*>(jobs[1]);
    EXPECT_STREQ(current->outSource, "vout");
    EXPECT_EQ(built.errors(".tf x"), "Syntax error: voltage or current expected.\n");
}

TEST_F(DotCardTest, SensitivitySyntaxErrors)
{
    BuiltDeck built("t\n.sens v 1\n.sens v(1) pct foo\n.sens v(1,2) ac dec 10 1 1k\n.sens v(3)\n.sens v(4) dc\n"
                    ".sens v(5,6)\n.end\n");
    EXPECT_EQ(built.errors(".sens v 1"), "Syntax error: '(' expected after 'v'\n");
    // Nothing needs to follow the output: a DC sensitivity.
    EXPECT_EQ(built.errors(".sens v(3)"), "");
    EXPECT_EQ(built.errors(".sens v(4) dc"), "");
    EXPECT_EQ(built.errors(".sens v(5,6)"), "");
    // The sensitivity job has no "pct" parameter: setting it is refused.
    EXPECT_EQ(built.errors(".sens v(1) pct"),
              "no such parameter on this device\n\nSyntax error: 'ac' or 'dc' expected.\n");
    EXPECT_EQ(built.errors(".sens v(1,2)"), "");
}

TEST_F(DotCardTest, AnalysesThatDoNotExistGiveTheirUnsupportedTexts)
{
    // Must come before the deck is built, because the cards are turned into jobs, or refused,
    // during the build.
    input_kinds_runs_only({ "OP", "TRAN" });
    BuiltDeck built("t\n.op\n.dc v1 0 1 1\n.ac dec 10 1 1k\n.noise v(1) v1 dec 1 1 2\n.disto dec 1 1 2\n"
                    ".pz 1 0 2 0 vol pz\n.tf v(1) v1\n.sens v(1)\n.pss 1k 1u 1 10 5 10 1e-3\n.tran 1u 1m\n.end\n");
    // The texts are compared whole, and they differ in detail: those for .dc and .op have no full
    // stop before the newline, while the others do.
    EXPECT_EQ(built.errors(".dc"), "DC transfer curve analysis unsupported\n");
    EXPECT_EQ(built.errors(".ac"), "AC small signal analysis unsupported.\n");
    EXPECT_EQ(built.errors(".noise"), "Noise analysis unsupported.\n");
    EXPECT_EQ(built.errors(".disto"), "Small signal distortion analysis unsupported.\n");
    EXPECT_EQ(built.errors(".pz"), "Pole-zero analysis unsupported.\n");
    EXPECT_EQ(built.errors(".tf"), "Transfer Function analysis unsupported.\n");
    EXPECT_EQ(built.errors(".sens"), "Sensitivity unsupported.\n");
    EXPECT_EQ(built.errors(".pss"), "Periodic steady state analysis unsupported.\n");
    EXPECT_EQ(built.errors(".op"), "");
    std::vector<JobHeader*> jobs = built.jobs();
    // Of the ten analysis cards only .op and .tran leave jobs, and they keep the order of the
    // deck.
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_STREQ(jobs[0]->name, "Operating Point");
    EXPECT_STREQ(jobs[1]->name, "Transient Analysis");
}

TEST_F(DotCardTest, OpAndTranUnsupportedWhileTheirRunsAreMissing)
{
    input_kinds_runs_only({});
    BuiltDeck built("t\n.op\n.tran 1u 1m\n.end\n");
    EXPECT_EQ(built.errors(".op"), "DC operating point analysis unsupported\n");
    EXPECT_EQ(built.errors(".tran"), "Transient analysis unsupported.\n");
    // A refused analysis leaves no empty job behind.
    EXPECT_TRUE(built.jobs().empty());
}
