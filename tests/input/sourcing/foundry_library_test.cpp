// A foundry-style model library through the batch program: binned BSIM4
// cards inside device subcircuits, a .lib file of corner sections that
// include their files by relative paths from another folder, and
// .option scale. The library under tests/decks/foundry is written by its
// make_library.sh (3 length bins, 2 width bins), whose header gives the
// bin edges and the formula of each bin's vth0.
#include "session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string foundry = std::string(ZN_TEST_DECKS) + "/foundry";

// The values of the "name = value" lines of a run's output, in order.
std::vector<double> printed_values(const std::string& out)
{
    std::vector<double> values;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        size_t equals = line.find(" = ");
        if (line.rfind("@", 0) == 0 && equals != std::string::npos)
            values.push_back(std::strtod(line.c_str() + equals + 3, nullptr));
    }
    return values;
}

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FoundryLibrary : public SourcingProgram {
protected:
    ProgramResult batch(const std::string& deckPath) { return run({ "-b", deckPath }, ""); }
};

// Each wrapped transistor gets the bin its sizes choose (on an edge that
// several bins share, the first of them): the model of that name exists
// and its vth0 is 0.42 + 0.004 il + 0.001 iw for the nfets, -(0.45 +
// 0.004 il) for the pfet (tt shifts nothing). The drain currents are those
// of the same cards written flat, which the build bins by itself.
TEST_F(FoundryLibrary, WrappedBinnedDevicesMatchTheSameModelsWrittenFlat)
{
    ProgramResult wrapped = batch(foundry + "/bins_wrapped.cir");
    ProgramResult flat = batch(foundry + "/bins_flat.cir");
    for (const ProgramResult* r : { &wrapped, &flat }) {
        EXPECT_EQ(r->err.find("rror"), std::string::npos) << r->err;
        EXPECT_EQ(r->out.find("default assumed"), std::string::npos) << r->out;
    }
    std::vector<double> w = printed_values(wrapped.out);
    std::vector<double> f = printed_values(flat.out);
    ASSERT_EQ(w.size(), 14u) << wrapped.out;
    ASSERT_EQ(f.size(), 14u) << flat.out;
    // Bins 1, 1, 4, 6, 3, 6 of the nfet, bin 2 of the pfet.
    const double vth0[] = { 0.42, 0.42, 0.425, 0.429, 0.424, 0.429, -0.454 };
    for (int k = 0; k < 7; k++)
        EXPECT_NEAR(w[k], vth0[k], 1e-12) << "device " << k + 1;
    for (size_t k = 7; k < w.size(); k++) {
        EXPECT_GT(std::fabs(w[k]), 0.0) << k;
        EXPECT_EQ(w[k], f[k]) << "current " << k - 6;
    }
}

struct Corner {
    const char* section;
    double nfetShift;  // added to the nfet's vth0
    double pfetShift;  // subtracted from the pfet's vth0
};

// The shifts of make_library.sh's table.
const Corner kCorners[] = {
    { "tt", 0, 0 },         { "ff", -0.04, -0.04 }, { "ss", 0.04, 0.04 },  { "fs", -0.04, 0.04 },  { "sf", 0.04, -0.04 },
    { "hh", -0.02, -0.02 }, { "hl", -0.02, 0.02 },  { "lh", 0.02, -0.02 }, { "ll", 0.02, 0.02 },
};

class FoundryCorners : public FoundryLibrary, public ::testing::WithParamInterface<Corner> {};

// The section asked for brings its own shifts: the nfet of bin 4 (il 1,
// iw 1) has vth0 0.425 + shift, the pfet of bin 2 (il 1) -0.454 - shift.
TEST_P(FoundryCorners, TheSectionAskedForSetsTheCorner)
{
    const Corner& c = GetParam();
    std::string path = deck("corner.cir", std::string("corner\n.option scale=1.0u\n.lib \"") + foundry +
                                              "/lib/models.lib\" " + c.section +
                                              "\nvd d 0 1.8\nvg g 0 1.2\nxn d g 0 0 nfet_lv l=0.2 w=0.4\n"
                                              "xp 0 g d d pfet_lv l=0.2 w=0.38\n.control\nop\n"
                                              "print @xn:nfet_lv__model.4[vth0] @xp:pfet_lv__model.2[vth0]\n"
                                              ".endc\n.end\n");
    ProgramResult r = batch(path);
    EXPECT_EQ(r.err.find("rror"), std::string::npos) << r.err;
    std::vector<double> v = printed_values(r.out);
    ASSERT_EQ(v.size(), 2u) << r.out;
    EXPECT_NEAR(v[0], 0.425 + c.nfetShift, 1e-12) << c.section;
    EXPECT_NEAR(v[1], -0.454 - c.pfetShift, 1e-12) << c.section;
}

INSTANTIATE_TEST_SUITE_P(Sections, FoundryCorners, ::testing::ValuesIn(kCorners));

// The library's stale section includes a file that is not there: every
// deck above runs without opening it, and the deck that asks for that
// section ends as a missing include ends it.
TEST_F(FoundryLibrary, AStaleSectionsMissingFileEndsOnlyTheDeckThatAsksForIt)
{
    std::string path = deck("stale.cir", "stale\n.lib \"" + foundry + "/lib/models.lib\" obsolete\nr1 1 0 1\n.op\n.end\n");
    ProgramResult r = batch(path);
    EXPECT_NE(r.err.find("../cells/obsolete/nfet_hv.spice: No such file or directory\nError: .include statement failed.\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.status, 1);
}

// The committed library is what its script writes.
TEST_F(FoundryLibrary, TheCommittedLibraryIsWhatItsScriptWrites)
{
    std::string made = dir.sub("made");
    std::string command = "bash '" + foundry + "/make_library.sh' '" + made + "' 3 2";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(made)) {
        if (!entry.is_regular_file())
            continue;
        std::filesystem::path relative = std::filesystem::relative(entry.path(), made);
        EXPECT_EQ(file_text(entry.path()), file_text(std::filesystem::path(foundry) / relative)) << relative;
        files++;
    }
    EXPECT_EQ(files, 37);  // the .lib file, and a wrapper and its bins per device and corner
}

} // namespace
