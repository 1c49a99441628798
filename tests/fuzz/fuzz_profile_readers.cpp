// Feeds arbitrary bytes to the three doping-profile readers as the
// contents of a file: the two-column ASCII table, the suprem3 export in
// ASCII form and in binary form, each for boron and for the acceptor
// impurity. None may crash, hang, leak or write past its arrays, whatever
// counts the file claims. The file is written in a directory of its own.
#include "grelt/input/doping_card.h"
#include "grelt/input/doping_profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string fuzz_file_path()
{
    static std::string path;
    if (path.empty()) {
        char pattern[] = "/tmp/fuzz-profile-XXXXXX";
        const char* directory = mkdtemp(pattern);
        if (!directory)
            std::abort();
        path = std::string(directory) + "/profile";
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = fuzz_file_path();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    DopingTable* tables = nullptr;
    for (int impurity : { IMPURITY_BORON, IMPURITY_ACCEPTOR }) {
        readAsciiProfile(path.c_str(), impurity, &tables);
        readSupremProfile(path.c_str(), 1, impurity, &tables);
        readSupremProfile(path.c_str(), 0, impurity, &tables);
    }
    for (const DopingTable* table = tables; table; table = table->link)
        lookupDopingTable(table, 0.5);
    dopingTablesFree(tables);
    return 0;
}
