// Feeds arbitrary text to the deck reader as a deck file and as a command
// file: reading, comment cutting and continuation joining must neither
// crash nor leak, whatever the lines hold. The reader runs in an empty
// directory, and on .include and .lib lines every "/" and "~" becomes "_",
// so every file the text names fails to open (which exercises abandoning a
// deck) without the reader touching files outside. Every text is read
// twice more with the compatibility mode "all", whose rewrites run last.
#include "frontend/vars/variables.h"
#include "input/deck.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

void fuzz_enter_empty_directory()
{
    static bool entered = false;
    if (entered)
        return;
    char pattern[] = "/tmp/fuzz-deck-XXXXXX";
    const char* directory = mkdtemp(pattern);
    if (!directory || chdir(directory) != 0)
        std::abort();
    unsetenv("HOME");
    entered = true;
}

bool fuzz_names_a_file(const std::string& text, size_t start)
{
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        start++;
    std::string word;
    for (size_t i = start; i < text.size() && i < start + 4; i++)
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return word == ".inc" || word == ".lib";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Longer first lines would be split into lines this filter does not see.
    if (size > 4000)
        return 0;
    fuzz_enter_empty_directory();
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (fuzz_names_a_file(text, start)) {
            for (size_t i = start; i < end; i++) {
                if (text[i] == '/' || text[i] == '~')
                    text[i] = '_';
            }
        }
        start = end + 1;
    }
    for (int pass = 0; pass < 4; pass++) {
        int commandFile = pass % 2;
        if (pass == 2)
            cp_vset("all", "znbehavior", CP_TEXT);
        FILE* stream = fmemopen(text.data(), text.size(), "r");
        if (!stream)
            return 0;
        card_record* deck = nullptr;
        inp_read_deck(stream, &deck, 0, nullptr, commandFile);
        inp_free_cards(deck, 1);
        std::fclose(stream);
    }
    cp_remvar("znbehavior");
    return 0;
}
