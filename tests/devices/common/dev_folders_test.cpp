// The device folders' include rule: a kind's folder
// (src/devices/<family>/<kind>/) includes from the kit
// (src/devices/common/), its family's common/ folder and its own folder,
// never from another kind's folder; a family's common/ folder includes no
// kind's. The test reads every source file below src/devices and lists the
// includes that break the rule. The includes that still stand (kinds
// whose shared code has not moved to their family's common/ yet) are
// listed below with the reason; a new one fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Columns: the including file (below src/), the included header (as
// written), why it still stands.
struct KnownInclude {
    const char* file;
    const char* header;
    const char* reason;
};

constexpr const char* BSIM4_PENDING = "the BSIM4 family's own conversion moves it";

const KnownInclude knownIncludes[] = {
    { "devices/bsim4/bsim4/bsim4_defs.h", "devices/bsim4/bsim4v6/bsim4v6_stamps.h", BSIM4_PENDING },
    { "devices/bsim4/bsim4v4/bsim4v4_conv.cpp", "devices/bsim4/bsim4v5/bsim4v5_eval.h", BSIM4_PENDING },
    { "devices/bsim4/bsim4v4/bsim4v4_desc.cpp", "devices/bsim4/bsim4v5/bsim4v5_eval.h", BSIM4_PENDING },
    { "devices/bsim4/common/b4_eval_values.h", "devices/bsim4/bsim4v6/bsim4v6_stamps.h", BSIM4_PENDING },
    { "devices/bsim4/common/b4_stamp.h", "devices/bsim4/bsim4v6/bsim4v6_stamps.h", BSIM4_PENDING },
};

// The parts of a path below src/: devices, family, kind, file.
std::vector<std::string> parts(const std::string& path)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        out.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return out;
}

// The kind folder of a path (devices/<family>/<kind>/...), or "" for the
// kit, the registry, a family's common/ and any other place.
std::string kindFolder(const std::string& path)
{
    const std::vector<std::string> p = parts(path);
    if (p.size() < 4 || p[0] != "devices" || p[2] == "common")
        return "";
    return p[1] + "/" + p[2];
}

bool inFamilyCommon(const std::string& path)
{
    const std::vector<std::string> p = parts(path);
    return p.size() >= 4 && p[0] == "devices" && p[2] == "common";
}

// Whether including `header` from `file` breaks the rule.
bool breaksRule(const std::string& file, const std::string& header)
{
    const std::string target = kindFolder(header);
    if (target.empty())
        return false;
    if (inFamilyCommon(file))
        return true;
    const std::string own = kindFolder(file);
    // The kit and the registry are no kind's.
    return !own.empty() && own != target;
}

std::vector<std::string> includesOf(const fs::path& file)
{
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    const std::string mark = "#include \"";
    while (std::getline(in, line)) {
        const size_t at = line.find(mark);
        if (at == std::string::npos || line.find_first_not_of(" \t") != at)
            continue;
        const size_t end = line.find('"', at + mark.size());
        if (end != std::string::npos)
            out.push_back(line.substr(at + mark.size(), end - at - mark.size()));
    }
    return out;
}

// Columns: including file, header, whether it breaks the rule.
struct RuleCase {
    const char* file;
    const char* header;
    bool breaks;
};

TEST(DevFolders, RuleSeparatesKindsFromTheirFamilysCommonFolder)
{
    const RuleCase cases[] = {
        { "devices/bsim3/bsim3v1/bsim3v1_defs.h", "devices/bsim3/common/b3_tables.h", false },
        { "devices/bsim3/bsim3v1/bsim3v1_eval.cpp", "devices/bsim3/bsim3v1/bsim3v1_defs.h", false },
        { "devices/bsim3/bsim3v1/bsim3v1_defs.h", "devices/bsim3/bsim3v0/bsim3v0_defs.h", true },
        { "devices/bsim3/common/b3_temp.h", "devices/bsim3/bsim3/bsim3_defs.h", true },
        { "devices/bsim3/common/b3_temp.h", "devices/common/dev_check.h", false },
        { "devices/elementary/isrc/isrc.h", "devices/elementary/vsrc/vsrc.h", true },
        { "devices/mos/mos9/mos9_defs.h", "devices/bsim3/common/b3_family.h", false },
        { "devices/registry/registry.cpp", "devices/bsim3/bsim3/bsim3_defs.h", false },
        { "devices/common/dev_param.h", "circuit/param.h", false },
    };
    for (const RuleCase& c : cases)
        EXPECT_EQ(breaksRule(c.file, c.header), c.breaks) << c.file << " -> " << c.header;
}

TEST(DevFolders, NoKindIncludesAnotherKindsFolder)
{
    const fs::path src = ZN_SOURCE_DIR;
    const fs::path devices = src / "devices";
    ASSERT_TRUE(fs::is_directory(devices)) << devices;
    std::set<std::pair<std::string, std::string>> known;
    for (const KnownInclude& k : knownIncludes)
        known.insert({ k.file, k.header });
    int files = 0;
    std::set<std::pair<std::string, std::string>> seen;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(devices)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        files++;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        for (const std::string& header : includesOf(entry.path())) {
            if (!breaksRule(file, header))
                continue;
            seen.insert({ file, header });
            EXPECT_TRUE(known.count({ file, header }))
                << file << " includes " << header << " from another kind's folder: move what the two share to "
                << "the family's common/ folder";
        }
    }
    EXPECT_GT(files, 500);
    for (const KnownInclude& k : knownIncludes) {
        if (!seen.count({ k.file, k.header }))
            std::printf("note: %s no longer includes %s: its row can go\n", k.file, k.header);
    }
}

} // namespace
