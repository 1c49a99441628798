// The parallel BSIM3 load gives the same bits at every thread count: 200
// CMOS inverters in a chain, a transient of 20 ns with the thread count
// of the variable num_threads at 1, 2 and 8, and the binary raw files
// compared byte for byte (their "Date:" lines aside). A count outside 1 to
// 64 is brought into that range with a warning before any load runs, and
// the run gives the same bits.
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string chainDeck(const std::string& threads)
{
    std::ostringstream deck;
    deck << "200 inverters\n"
            ".model n1 nmos level=49 version=3.3.0 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20\n"
            ".model p1 pmos level=49 version=3.3.0 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20\n"
            "vdd vdd 0 3.3\nvin n0 0 pulse(0 3.3 1n 1n 1n 5n 12n)\n";
    for (int i = 0; i < 200; i++) {
        deck << "mn" << i << " n" << i + 1 << " n" << i << " 0 0 n1 w=10u l=1u ad=1e-11 as=1e-11 pd=12u ps=12u\n";
        deck << "mp" << i << " n" << i + 1 << " n" << i << " vdd vdd p1 w=20u l=1u ad=2e-11 as=2e-11 pd=22u ps=22u\n";
    }
    deck << ".control\nset num_threads=" << threads << "\ntran 0.1n 20n\nwrite out.raw\nquit\n.endc\n.end\n";
    return deck.str();
}

std::string chainDeck(int threads)
{
    return chainDeck(std::to_string(threads));
}

// The raw file without its Date line.
std::string withoutDate(std::string raw)
{
    for (std::size_t at = raw.find("Date:"); at != std::string::npos; at = raw.find("Date:", at)) {
        const std::size_t end = raw.find('\n', at);
        raw.erase(at, end - at);
    }
    return raw;
}

struct ChainRun {
    ProgramResult result;
    std::string raw;
};

template <typename Threads> ChainRun runChain(Threads threads)
{
    TempDir dir;
    const std::string path = dir.write("deck.cir", chainDeck(threads));
    ChainRun run;
    run.result = run_program(ZARNELL_C_PATH, { "-b", path }, "", {}, dir.path());
    run.raw = dir.read("out.raw");
    return run;
}

TEST(Bsim3Threads, RawFilesAreBitIdentical)
{
    const ChainRun one = runChain(1);
    ASSERT_FALSE(one.raw.empty()) << one.result.out << one.result.err;
    EXPECT_NE(one.result.out.find("OpenMP: 1 thread is requested in BSIM3\n"), std::string::npos) << one.result.out;
    // 200 time points at least: the pulse edges need the steps.
    EXPECT_GT(one.raw.size(), 200u * 402u * 8u);
    for (int threads : { 2, 8 }) {
        const ChainRun many = runChain(threads);
        const std::string line = "OpenMP: " + std::to_string(threads) + " threads are requested in BSIM3\n";
        EXPECT_NE(many.result.out.find(line), std::string::npos) << many.result.out;
        EXPECT_TRUE(withoutDate(many.raw) == withoutDate(one.raw)) << threads << " threads";
    }
}

// Counts the pool cannot or should not start (100000 overflowed the
// stack, 40000 failed to make its threads, 1e10 became a negative integer)
// and counts below 1: a warning names the count asked and the count used,
// the OpenMP line says the count used, and the results are those of one
// thread. A fraction counts as its integer part, silently.
TEST(Bsim3Threads, CountsOutOfRangeAreBroughtIntoRangeWithAWarning)
{
    struct Case {
        const char* asked;
        const char* warning;  // "" for none
        const char* line;
    };
    const Case cases[] = {
        { "100000", "Warning: num_threads 100000 is out of range (1 to 64): 64 used\n",
          "OpenMP: 64 threads are requested in BSIM3\n" },
        { "40000", "Warning: num_threads 40000 is out of range (1 to 64): 64 used\n",
          "OpenMP: 64 threads are requested in BSIM3\n" },
        { "1e10", "Warning: num_threads 1e+10 is out of range (1 to 64): 64 used\n",
          "OpenMP: 64 threads are requested in BSIM3\n" },
        { "0", "Warning: num_threads 0 is out of range (1 to 64): 1 used\n", "OpenMP: 1 thread is requested in BSIM3\n" },
        { "-3", "Warning: num_threads -3 is out of range (1 to 64): 1 used\n",
          "OpenMP: 1 thread is requested in BSIM3\n" },
        { "2.7", "", "OpenMP: 2 threads are requested in BSIM3\n" },
    };
    const ChainRun one = runChain(1);
    ASSERT_FALSE(one.raw.empty()) << one.result.out << one.result.err;
    for (const Case& c : cases) {
        const ChainRun run = runChain(std::string(c.asked));
        EXPECT_EQ(run.result.status, 0) << c.asked << run.result.err;
        const std::string all = run.result.out + run.result.err;
        if (*c.warning)
            EXPECT_NE(all.find(c.warning), std::string::npos) << c.asked << ": " << all;
        else
            EXPECT_EQ(all.find("num_threads"), std::string::npos) << c.asked << ": " << all;
        EXPECT_NE(run.result.out.find(c.line), std::string::npos) << c.asked << ": " << run.result.out;
        EXPECT_TRUE(withoutDate(run.raw) == withoutDate(one.raw)) << c.asked;
    }
}

} // namespace
