/*
 * Checks the path helpers against exact results: home expansion, directory parts, exclusive
 * temporary files, the date text and elapsed time. Several tests depend on process-wide state,
 * such as HOME, the working directory and the clock's start, and set it up before calling. Strings
 * from the expansion and temporary-name calls go back through mem_release.
 */
#include "circuit/util/paths.h"

#include "circuit/util/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(PathsTest, ExpandHome)
{
    setenv("HOME", "/home/u", 1);
    char* lib = path_expand_home("~/lib");
    EXPECT_STREQ(lib, "/home/u/lib");
    char* alone = path_expand_home("~");
    EXPECT_STREQ(alone, "/home/u");
    char* plain = path_expand_home("  a/b");
    EXPECT_STREQ(plain, "a/b");
    // Another user's home is not looked up: ~user gives null, not the text unchanged.
    EXPECT_EQ(path_expand_home("~user/x"), nullptr);
    EXPECT_EQ(path_expand_home(nullptr), nullptr);
    unsetenv("HOME");
    EXPECT_EQ(path_expand_home("~/lib"), nullptr);
    mem_release(lib);
    mem_release(alone);
    mem_release(plain);
}

TEST(PathsTest, DirPart)
{
    struct Case {
        const char* path;
        const char* dir;
    } cases[] = {
        { "file.sp", "." },   { "/file.sp", "/" }, { "a/b/c.sp", "a/b" }, { "c:/x", "c:/" },
        { "c:/a/b", "c:/a" }, { "c:x", "c:." },     { "a\\b", "a" },       { nullptr, "." },
    };
    // A root keeps its slash, so c:/x gives c:/, while c:x without one gives the drive's current
    // directory, c:.
    for (const Case& c : cases)
        EXPECT_STREQ(path_dir_part(c.path), c.dir) << (c.path ? c.path : "(null)");
}

TEST(PathsTest, TempFileIsCreatedExclusively)
{
    char dir[] = "/tmp/zn-paths-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // The returned name has no directory, so the file lands in the working directory; a fresh one
    // ensures that the plain pid name is free.
    ASSERT_EQ(chdir(dir), 0);
    char* first = temp_file_name(nullptr);
    ASSERT_NE(first, nullptr);
    std::string expected = "sp" + std::to_string(getpid()) + ".tmp";
    EXPECT_EQ(std::string(first), expected);
    struct stat info {};
    EXPECT_EQ(stat(first, &info), 0);
    // The name is taken now: the next file gets a name of its own.
    char* second = temp_file_name(nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STRNE(first, second);
    EXPECT_TRUE(std::strncmp(second, "sp", 2) == 0);
    // A planted link under the expected name of another prefix is never reused.
    std::string planted = "ed" + std::to_string(getpid()) + ".tmp";
    // The link dangles: stat would follow it and report nothing there, while exclusive creation
    // fails on the link itself.
    ASSERT_EQ(symlink("/tmp/zn-not-there", planted.c_str()), 0);
    char* third = temp_file_name("ed");
    ASSERT_NE(third, nullptr);
    EXPECT_NE(std::string(third), planted);
    unlink(first);
    unlink(second);
    unlink(third);
    unlink(planted.c_str());
    mem_release(first);
    mem_release(second);
    mem_release(third);
    // The unlinks use relative names and so have to come before this.
    ASSERT_EQ(chdir("/"), 0);
    rmdir(dir);
}

TEST(PathsTest, DateTextLayout)
{
    const char* text = current_date_text();
    // With blanks at 19 and 20, positions 21 to 24 hold the year, which makes 25.
    ASSERT_EQ(std::strlen(text), 25u);
    EXPECT_EQ(text[3], ' ');
    EXPECT_EQ(text[7], ' ');
    EXPECT_EQ(text[19], ' ');
    EXPECT_EQ(text[20], ' ');  // two blanks before the year
    EXPECT_NE(text[21], ' ');
}

TEST(PathsTest, ElapsedSecondsCountsFromStart)
{
    elapsed_start();
    double first = elapsed_seconds();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
    usleep(20000);
    double second = elapsed_seconds();
    // The sleep lasts 20 ms; asking for 15 leaves slack for clock resolution.
    EXPECT_GE(second, first + 0.015);
}
