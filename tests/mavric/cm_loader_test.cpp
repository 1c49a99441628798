// Loading code-model libraries in the test process: where their kinds go,
// what a library that cannot be used prints and that it registers
// nothing, where a bare name is looked for, and the node-type table.
#include "mavric_session.h"

#include "mavric/evt_types.h"

#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "frontend/startup/startup.h"
#include "support/program_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unistd.h>

namespace {

TEST(CodeModelLoader, KindsFollowThePresentOnesAndAreMarked)
{
    MavricSession session(false);
    int before = deviceKindCount;
    ASSERT_EQ(cm_load_library(cmtest_path("cmtest_analog.cm").c_str()), 0);
    ASSERT_EQ(deviceKindCount, before + 4);
    const char* names[] = { "t_gain", "t_int", "t_ports", "t_strict" };
    for (int i = 0; i < 4; i++) {
        EXPECT_STREQ(DeviceList[before + i]->deviceName, names[i]);
        EXPECT_EQ(codeModelKindFlags[before + i], 1);
        EXPECT_EQ(*DeviceList[before + i]->instanceSize, int(sizeof(mif_instance)));
    }
    for (int type = 0; type < before; type++)
        EXPECT_EQ(codeModelKindFlags[type], 0) << type;
    EXPECT_EQ(activeSimulator->deviceCount, deviceKindCount);
    EXPECT_EQ(activeSimulator->deviceList, DeviceList);
    // A library without node types adds none.
    EXPECT_EQ(cm_node_type_count, 1);

    // Loading it again registers its kinds again.
    ASSERT_EQ(cm_load_library(cmtest_path("cmtest_analog.cm").c_str()), 0);
    EXPECT_EQ(deviceKindCount, before + 8);
    EXPECT_STREQ(DeviceList[before + 4]->deviceName, "t_gain");
}

struct BrokenCase {
    const char* what;
    const char* file;
    const char* printed;   // part of the standard output
    std::string errors;    // the error stream before the command's own line
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.what;
}

const BrokenCase kBroken[] = {
    { "no such file", "/no/such.so", "/no/such.so", "" },
    { "no node-type table", "cmtest_no_udns.cm", "undefined symbol: CMudns", "" },
    { "a model record too small", "cmtest_zero_size.cm", "",
      "Error: code model t_gain: model size 0 is below " + std::to_string(sizeof(mif_model)) + "\n" },
    { "no model function", "cmtest_no_function.cm", "", "Error: code model t_int: no model function\n" },
};

class BrokenLibrary : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLibrary, PrintsItsLinesAndRegistersNothing)
{
    const BrokenCase& c = GetParam();
    MavricSession session(false);
    std::string path = c.file[0] == '/' ? c.file : cmtest_path(c.file);
    int before = deviceKindCount;
    // The good library after the broken one still loads.
    session.command("codemodel " + path + " " + cmtest_path("cmtest_analog.cm"));
    EXPECT_NE(session.out.find(c.printed), std::string::npos) << session.out;
    EXPECT_EQ(session.err, c.errors + "Error: Library " + path + " couldn't be loaded!\n");
    EXPECT_EQ(deviceKindCount, before + 4);
    EXPECT_STREQ(DeviceList[before]->deviceName, "t_gain");
}

TEST_P(BrokenLibrary, AloneLeavesTheKindCount)
{
    const BrokenCase& c = GetParam();
    MavricSession session(false);
    int before = deviceKindCount;
    session.capture([&] {
        EXPECT_EQ(cm_load_library(c.file[0] == '/' ? c.file : cmtest_path(c.file).c_str()), 1);
    });
    EXPECT_EQ(deviceKindCount, before);
}

INSTANTIATE_TEST_SUITE_P(Libraries, BrokenLibrary, ::testing::ValuesIn(kBroken));

// A copy cut short (its first 4 kB, as an interrupted copy leaves it)
// still has the ELF header, but its segments reach past its end: it is
// refused before the loader maps it, and the next library still loads.
TEST(CodeModelLoader, ATruncatedLibraryIsNotLoaded)
{
    MavricSession session(false);
    TempDir dir;
    std::ifstream whole(cmtest_path("cmtest_analog.cm"), std::ios::binary);
    std::string head(4096, '\0');
    ASSERT_TRUE(whole.read(head.data(), static_cast<std::streamsize>(head.size())));
    const std::string cut = dir.write("cut.cm", head);
    int before = deviceKindCount;
    session.command("codemodel " + cut + " " + cmtest_path("cmtest_analog.cm"));
    EXPECT_NE(session.out.find(cut + ": file is truncated: a loadable segment lies beyond its end\n"),
              std::string::npos) << session.out;
    EXPECT_EQ(session.err, "Error: Library " + cut + " couldn't be loaded!\n");
    EXPECT_EQ(deviceKindCount, before + 4);
}

TEST(CodeModelLoader, ABareNameIsLookedForHereThenInTheLibraryDirectory)
{
    MavricSession session(false);
    TempDir dir;
    std::string cm = dir.sub("lib") + "/cm";
    std::filesystem::create_directories(cm);
    std::filesystem::copy_file(cmtest_path("cmtest_analog.cm"), cm + "/copy.cm");
    std::string work = dir.sub("work");
    std::string previous = std::filesystem::current_path();
    ASSERT_EQ(chdir(work.c_str()), 0);
    char* savedLibDir = ft_lib_dir;
    ft_lib_dir = txt_clone(dir.sub("lib").c_str());

    EXPECT_EQ(cm_library_path("sub/x.cm"), "sub/x.cm");
    EXPECT_EQ(cm_library_path("copy.cm"), dir.sub("lib") + "/cm/copy.cm");
    int before = deviceKindCount;
    EXPECT_EQ(cm_load_library("copy.cm"), 0);
    EXPECT_EQ(deviceKindCount, before + 4);
    dir.write("work/copy.cm", "");
    EXPECT_EQ(cm_library_path("copy.cm"), "./copy.cm");

    mem_release(ft_lib_dir);
    ft_lib_dir = savedLibDir;
    ASSERT_EQ(chdir(previous.c_str()), 0);
}

TEST(NodeTypes, TheDigitalTypeFirstThenTheLibraries)
{
    MavricSession session(false);
    ASSERT_EQ(cm_node_type_count, 1);
    EXPECT_STREQ(cm_node_types[0]->name, "d");
    EXPECT_STREQ(cm_node_types[0]->description, "12 state digital data");
    node_type_desc a { .name = "real" };
    node_type_desc b { .name = "int" };
    node_type_desc* added[] = { &a, &b };
    cm_add_node_types(2, added);
    EXPECT_EQ(cm_node_type_count, 3);
    EXPECT_EQ(cm_node_type_index("d"), 0);
    EXPECT_EQ(cm_node_type_index("real"), 1);
    EXPECT_EQ(cm_node_type_index("int"), 2);
    EXPECT_EQ(cm_node_type_index("bit"), -1);
}

} // namespace
