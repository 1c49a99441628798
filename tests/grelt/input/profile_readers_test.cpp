// The doping-profile readers on files the tests write: two-column ASCII
// tables, and suprem3 exports in ASCII and binary form (20 points in two
// layers, silicon from point 5, boron and arsenic).
#include "grelt/input/doping_profile.h"

#include "grelt/input/card_list.h"
#include "grelt/input/doping_card.h"
#include "grelt/input/mesh_card.h"

#include "numerical_deck.h"
#include "support/own_directory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

const auto* const ownDirectory = ::testing::AddGlobalTestEnvironment(new OwnWorkingDirectory);

namespace {

void write_file(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

// The export's contents, in both forms: per layer its material code and
// first point, per impurity its code, per point its depth (microns) and
// the concentration of each impurity.
struct SupremExport {
    std::vector<int> materials { 2, 1 };    // oxide, then silicon
    std::vector<int> firstPoints { 1, 5 };
    std::vector<int> codes { 1, 3 };        // boron, arsenic
    int points = 20;
    std::optional<int> layerCount;    // the head's counts, if not the lists' sizes
    std::optional<int> impurityCount;
    float depth(int p) const { return 0.1f * static_cast<float>(p - 1); }
    float conc(int impurity, int p) const { return impurity == 0 ? 1e15f * p : 2e17f / p; }

    std::string ascii() const
    {
        std::string text = std::to_string(layerCount.value_or(static_cast<int>(materials.size()))) + " " +
                           std::to_string(impurityCount.value_or(static_cast<int>(codes.size()))) + " " +
                           std::to_string(points) + "\n";
        for (size_t l = 0; l < materials.size(); l++)
            text += "layer" + std::to_string(l) + "\n " + std::to_string(materials[l]) + " 0.0 " +
                    std::to_string(firstPoints[l]) + " 0 0.0\n";
        for (size_t i = 0; i < codes.size(); i++)
            text += "impurity" + std::to_string(i) + "\n " + std::to_string(codes[i]) + "\n";
        for (size_t k = 0; k < materials.size() * codes.size(); k++)
            text += "0 0\n";
        char line[64];
        for (int p = 1; p <= points; p++) {
            std::snprintf(line, sizeof line, "0 %.9e", depth(p));
            text += line;
            for (size_t i = 0; i < codes.size(); i++) {
                std::snprintf(line, sizeof line, " 0 %.9e", conc(static_cast<int>(i), p));
                text += line;
            }
            text += "\n";
        }
        return text;
    }

    // Records framed by their byte length (the reader does not look at it).
    std::string binary() const
    {
        std::string file;
        auto record = [&file](const std::string& contents) {
            uint32_t n = static_cast<uint32_t>(contents.size());
            std::string marker;
            for (int b = 0; b < 4; b++)
                marker += static_cast<char>((n >> (8 * b)) & 0xff);
            file += marker + contents + marker;
        };
        auto word = [](uint32_t u) {
            std::string bytes;
            for (int b = 0; b < 4; b++)
                bytes += static_cast<char>((u >> (8 * b)) & 0xff);
            return bytes;
        };
        auto integer = [&word](int v) { return word(static_cast<uint32_t>(v)); };
        auto real = [&word](float v) {
            uint32_t u;
            std::memcpy(&u, &v, sizeof u);
            return word(u);
        };
        int nL = static_cast<int>(materials.size());
        int nI = static_cast<int>(codes.size());
        record(integer(layerCount.value_or(nL)) + integer(impurityCount.value_or(nI)) + integer(points));
        std::string layers, names, pairs;
        for (int l = 0; l < nL; l++) {
            layers += integer(materials[l]) + real(1.5f) + integer(firstPoints[l]);
            names += std::string(20, 'L');
            pairs += real(0) + real(0);
        }
        record(layers);
        record(names);
        record(pairs);
        std::string impurityCodes, impurityNames, layerImpurity;
        for (int i = 0; i < nI; i++) {
            impurityCodes += integer(codes[i]);
            impurityNames += std::string(20, 'I');
        }
        for (int k = 0; k < nL * nI; k++)
            layerImpurity += real(0) + real(0);
        record(impurityCodes);
        record(impurityNames);
        record(layerImpurity);
        std::string unused, depths;
        for (int p = 1; p <= points; p++) {
            unused += real(7);
            depths += real(depth(p));
        }
        record(unused);
        record(depths);
        for (int i = 0; i < nI; i++) {
            std::string concs;
            for (int p = 1; p <= points; p++)
                concs += real(conc(i, p));
            record(unused);
            record(concs);
        }
        record(real(0) + real(0) + real(0));
        return file;
    }
};

class ProfileReaderTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override
    {
        dopingTablesFree(tables);
        numerical_cards_remove();
    }
    int points() const { return static_cast<int>(tables->depth[0]); }

    DopingTable* tables = nullptr;
};

// (0, 1e16), (1, 5e15), (2, 1e15): linear between the points, the first
// segment extended below, the last value beyond.
TEST_F(ProfileReaderTest, AsciiTable)
{
    write_file("prof.dat", "3\n0 1e16\n1   -5e15 \n2 1e15\n");
    ASSERT_EQ(readAsciiProfile("prof.dat", IMPURITY_DONOR, &tables), ERR_OK);
    ASSERT_EQ(points(), 3);
    EXPECT_EQ(tables->number, 1);
    EXPECT_DOUBLE_EQ(tables->conc[2], 5e15);  // the magnitude
    EXPECT_DOUBLE_EQ(lookupDopingTable(tables, 1.5), 3e15);
    EXPECT_DOUBLE_EQ(lookupDopingTable(tables, 0.5), 7.5e15);
    EXPECT_DOUBLE_EQ(lookupDopingTable(tables, 2.0), 1e15);
    EXPECT_DOUBLE_EQ(lookupDopingTable(tables, 7.0), 1e15);
    EXPECT_DOUBLE_EQ(lookupDopingTable(tables, -1.0), 1.5e16);
    // A second read is numbered 2 and becomes the head; acceptors negative.
    ASSERT_EQ(readAsciiProfile("prof.dat", IMPURITY_ACCEPTOR, &tables), ERR_OK);
    EXPECT_EQ(tables->number, 2);
    EXPECT_EQ(tables->link->number, 1);
    EXPECT_DOUBLE_EQ(lookupDopingTable(tables, 1.5), -3e15);
}

// A table of fewer than two points gives 0.
TEST_F(ProfileReaderTest, ShortTablesGiveZero)
{
    write_file("one.dat", "1\n0 1e16\n");
    ASSERT_EQ(readAsciiProfile("one.dat", IMPURITY_DONOR, &tables), ERR_OK);
    EXPECT_EQ(lookupDopingTable(tables, 0.0), 0.0);
}

// A count the data do not hold, or a negative one, fails the card (the
// reader never reads past the points it has); an unopenable file too.
TEST_F(ProfileReaderTest, AsciiTableFailures)
{
    for (const char* contents : { "5\n0 1e16\n1 5e15\n2 1e15\n", "-2\n0 1e16\n", "x\n", "3\n0 1e16\n1 y\n2 1\n" }) {
        write_file("bad.dat", contents);
        EXPECT_EQ(readAsciiProfile("bad.dat", IMPURITY_DONOR, &tables), ERR_BAD_CARD) << contents;
        EXPECT_EQ(numerical_messages(), "Fatal error: doping profile bad.dat does not hold the number of points it gives\n");
        EXPECT_EQ(tables, nullptr);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(readAsciiProfile("missing.dat", IMPURITY_DONOR, &tables), ERR_BAD_CARD);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "missing.dat: No such file or directory\n");
}

class SupremFormTest : public ProfileReaderTest, public ::testing::WithParamInterface<int> {
protected:
    // Writes the export in the test's form and reads one impurity from it.
    ErrorCode read(const SupremExport& file, int impurity)
    {
        bool ascii = GetParam() != 0;
        write_file("export", ascii ? file.ascii() : file.binary());
        return readSupremProfile("export", ascii, impurity, &tables);
    }
    const char* reader() const { return GetParam() ? "SUPascRead" : "SUPbinRead"; }
};

// The last silicon layer starts at point 5: points 5 to 20 remain, from
// depth 0, boron negative and the file's concentrations otherwise.
TEST_P(SupremFormTest, KeepsTheSiliconPoints)
{
    SupremExport file;
    ASSERT_EQ(read(file, IMPURITY_BORON), ERR_OK);
    ASSERT_EQ(points(), 16);
    for (int i = 1; i <= 16; i++) {
        EXPECT_NEAR(tables->depth[i], file.depth(i + 4) - file.depth(5), 1e-6) << i;
        EXPECT_DOUBLE_EQ(tables->conc[i], -file.conc(0, i + 4)) << i;
    }
    EXPECT_EQ(tables->depth[1], 0.0);
    ASSERT_EQ(read(file, IMPURITY_ARSENIC), ERR_OK);
    ASSERT_EQ(points(), 16);
    EXPECT_DOUBLE_EQ(tables->conc[16], file.conc(1, 20));
    // No impurity of the file has the code: zeros at every kept point.
    ASSERT_EQ(read(file, IMPURITY_PHOSPHORUS), ERR_OK);
    ASSERT_EQ(points(), 16);
    for (int i = 1; i <= 16; i++)
        EXPECT_EQ(tables->conc[i], 0.0);
    EXPECT_EQ(tables->number, 3);
}

// Room for 10 layers, 4 impurities and 499 points, and a silicon layer
// whose first point lies among the points: else the card fails.
TEST_P(SupremFormTest, ExportsBeyondTheReadersRoom)
{
    SupremExport layers;
    layers.materials.assign(11, 2);
    layers.firstPoints.assign(11, 1);
    layers.materials[3] = 1;
    SupremExport impurities;
    impurities.codes = { 1, 2, 3, 4, 5 };
    SupremExport points;
    points.points = 500;
    for (const SupremExport* file : { &layers, &impurities, &points }) {
        EXPECT_EQ(read(*file, IMPURITY_BORON), ERR_BAD_CARD);
        EXPECT_EQ(numerical_messages(),
                  "Fatal error: suprem3 profile export holds more than 10 layers, 4 impurities or 499 points\n");
    }
    // Negative counts, down to the least integer, are no counts.
    for (int count : { -1, std::numeric_limits<int>::min() }) {
        SupremExport negative[3];
        negative[0].layerCount = count;
        negative[1].impurityCount = count;
        negative[2].points = count;
        for (const SupremExport& file : negative) {
            EXPECT_EQ(read(file, IMPURITY_BORON), ERR_BAD_CARD) << count;
            EXPECT_EQ(numerical_messages(),
                      "Fatal error: suprem3 profile export gives a negative number of layers, impurities or points\n");
        }
    }
    for (int first : { 0, 21 }) {
        SupremExport outside;
        outside.firstPoints[1] = first;
        EXPECT_EQ(read(outside, IMPURITY_BORON), ERR_BAD_CARD) << first;
        EXPECT_EQ(numerical_messages(), "Fatal error: suprem3 profile export starts its silicon layer outside its points\n");
    }
    EXPECT_EQ(tables, nullptr);
}

// An export without silicon ends the doping setup with the reader's text.
TEST_P(SupremFormTest, NoSiliconLayer)
{
    SupremExport file;
    file.materials = { 2, 3 };
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(file, IMPURITY_BORON), ERR_BAD_CARD);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("internal error in ") + reader() + ", bye !\n");
    EXPECT_EQ(tables, nullptr);
}

// An unopenable export gives an empty table.
TEST_P(SupremFormTest, UnopenableFileGivesNoPoints)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(readSupremProfile("absent", GetParam(), IMPURITY_BORON, &tables), ERR_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "absent: No such file or directory\n");
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(lookupDopingTable(tables, 1.0), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Forms, SupremFormTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "Ascii" : "Binary"; });

// A binary export cut anywhere (inside its counts, inside record 9, the
// depths, and just before its closing marker) gives an empty table.
TEST_F(ProfileReaderTest, CutBinaryExportGivesNoPoints)
{
    std::string whole = SupremExport().binary();
    // Records 1 to 8 take 3*4+8, 2*12+8, 2*20+8, 2*8+8, 2*4+8, 2*20+8,
    // 4*8+8 and 20*4+8 bytes: record 9 starts at byte 316.
    size_t record9 = 20 + 32 + 48 + 24 + 16 + 48 + 40 + 88;
    for (size_t cut : { record9 + 4 + 40, record9 + 84, whole.size() - 1 }) {
        write_file("cut.bin", whole.substr(0, cut));
        ASSERT_EQ(readSupremProfile("cut.bin", 0, IMPURITY_BORON, &tables), ERR_OK) << cut;
        EXPECT_EQ(points(), 0) << cut;
    }
    // The counts themselves cut short (a file the fuzz target found: the
    // partial second count read as 2611 layers).
    const std::string cutCounts = std::string(ZN_TEST_DECKS) + "/grelt/suprem3_cut_counts.bin";
    ASSERT_EQ(readSupremProfile(cutCounts.c_str(), 0, IMPURITY_BORON, &tables), ERR_OK);
    EXPECT_EQ(points(), 0);
    write_file("whole.bin", whole);
    ASSERT_EQ(readSupremProfile("whole.bin", 0, IMPURITY_BORON, &tables), ERR_OK);
    EXPECT_EQ(points(), 16);
}

// The fuzz target's seed files (tests/decks/grelt) are valid files of
// the three forms.
TEST_F(ProfileReaderTest, SeedFilesAreValid)
{
    const std::string decks = std::string(ZN_TEST_DECKS) + "/grelt/";
    ASSERT_EQ(readAsciiProfile((decks + "profile_table.dat").c_str(), IMPURITY_DONOR, &tables), ERR_OK);
    EXPECT_EQ(points(), 3);
    EXPECT_DOUBLE_EQ(lookupDopingTable(tables, 1.5), 3e15);
    ASSERT_EQ(readSupremProfile((decks + "suprem3_export.txt").c_str(), 1, IMPURITY_BORON, &tables), ERR_OK);
    EXPECT_EQ(points(), 16);
    EXPECT_FLOAT_EQ(static_cast<float>(tables->conc[1]), -5e15f);
    ASSERT_EQ(readSupremProfile((decks + "suprem3_export.bin").c_str(), 0, IMPURITY_ARSENIC, &tables), ERR_OK);
    EXPECT_EQ(points(), 16);
    EXPECT_FLOAT_EQ(static_cast<float>(tables->conc[16]), 1e16f);
}

// Table cards through the doping setup: the scaled distance (microns, with
// the default char.length of 1 micron) is looked up.
class TableCardTest : public ProfileReaderTest {
protected:
    void TearDown() override
    {
        cardListFree(xLines);
        cardListFree(yLines);
        dopingProfilesFree(profiles);
        deck.reset();
        ProfileReaderTest::TearDown();
    }
    ErrorCode setup(const std::string& doping, bool twoDimensional)
    {
        cardListFree(xLines);
        cardListFree(yLines);
        dopingProfilesFree(profiles);
        dopingTablesFree(tables);
        xLines = yLines = nullptr;
        profiles = nullptr;
        tables = nullptr;
        deck = std::make_unique<NumericalDeck>(std::string("+ x.mesh location=0\n+ x.mesh width=3 number=3\n") +
                                               (twoDimensional ? "+ y.mesh location=0\n+ y.mesh width=3 number=3\n" : "") +
                                               doping);
        int count = 0;
        EXPECT_EQ(meshSetup(deck->model->xMeshCards, 'x', &count, &xLines), ERR_OK);
        if (twoDimensional) {
            EXPECT_EQ(meshSetup(deck->model->yMeshCards, 'y', &count, &yLines), ERR_OK);
        }
        return dopingSetup(xLines, yLines, deck->model->dopingCards, &profiles, &tables);
    }

    std::unique_ptr<NumericalDeck> deck;
    MeshLineRec* xLines = nullptr;
    MeshLineRec* yLines = nullptr;
    DopingProfile* profiles = nullptr;
};

TEST_F(TableCardTest, OneDimensionalTableProfile)
{
    write_file("prof.dat", "3\n0 1e16\n1 5e15\n2 1e15\n");
    ASSERT_EQ(setup("+ doping ascii infile=prof.dat x.low=0 x.high=0\n", false), ERR_OK);
    EXPECT_EQ(profiles->kind, PROFILE_TABLE);
    EXPECT_EQ(profiles->lateralKind, PROFILE_TABLE);
    EXPECT_EQ(profiles->conc, 1.0);  // the table's number
    EXPECT_DOUBLE_EQ(oneDimNodeDoping(tables, profiles, 1.5e-4), 3e15);
    EXPECT_DOUBLE_EQ(oneDimNodeDoping(tables, profiles, 2.5e-4), 1e15);
}

// A table's lateral fall-off is its value relative to the value at the
// box; a table that starts from 0 gives 0 there, not a division by 0.
TEST_F(TableCardTest, TwoDimensionalTableStartingFromZero)
{
    write_file("zero.dat", "3\n0 0\n1 1e16\n2 4e16\n");
    ASSERT_EQ(setup("+ doping ascii infile=zero.dat x.low=0 x.high=1 y.low=0 y.high=0\n", true), ERR_OK);
    for (double x : { 0.5e-4, 1.5e-4, 2.5e-4 }) {
        double value = twoDimNodeDoping(tables, profiles, x, 1e-4);
        EXPECT_TRUE(std::isfinite(value)) << x;
        EXPECT_EQ(value, 0.0) << x;
    }
    write_file("start.dat", "3\n0 2e16\n1 1e16\n2 4e16\n");
    ASSERT_EQ(setup("+ doping ascii infile=start.dat x.low=0 x.high=1 y.low=0 y.high=0\n", true), ERR_OK);
    // Principal 1e16 at 1 micron down, lateral 1e16/2e16 at 1 micron aside.
    EXPECT_DOUBLE_EQ(twoDimNodeDoping(tables, profiles, 2e-4, 1e-4), 0.5e16);
}

// The setup fails with the reader's code.
TEST_F(TableCardTest, UnreadableFileFailsTheSetup)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(setup("+ doping ascii infile=nothing.dat\n", false), ERR_BAD_CARD);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "nothing.dat: No such file or directory\n");
}

} // namespace
