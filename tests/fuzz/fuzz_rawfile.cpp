// Feeds arbitrary bytes to the raw-file reader as the contents of a file:
// header lines, variable lines, ASCII and binary data blocks, Command and
// Option lines must neither crash, hang, leak nor allocate beyond what the
// file could hold. The file is written in a directory of its own; the
// reader's messages go to /dev/null, and the vector-type tables that
// deftype lines extend are reset after every input.
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/general.h"
#include "frontend/cmdlang/words.h"
#include "frontend/rawfile/rawfile.h"
#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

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
        char pattern[] = "/tmp/fuzz-rawfile-XXXXXX";
        const char* directory = mkdtemp(pattern);
        if (!directory)
            std::abort();
        path = std::string(directory) + "/input.raw";
        cp_install_hooks();
        cp_lexer_init();
        FILE* sink = std::fopen("/dev/null", "w");
        if (!sink)
            std::abort();
        cp_std_out = cp_cur_out = sink;
        cp_std_err = cp_cur_err = sink;
        vec_init();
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

    plot_record* plots = rawfile_load(path.c_str());
    // The plots are the caller's: put into the list, they are freed with it.
    while (plots) {
        plot_record* next = plots->pl_link;
        plots->pl_link = plot_first;
        plot_first = plots;
        plots = next;
    }
    vec_reset();
    vec_init();
    vec_types_reset();
    return 0;
}
