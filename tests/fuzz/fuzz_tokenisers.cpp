// Feeds arbitrary deck text to the card tokenisers and text edits: none of
// them may read past the end of the text or loop without moving.
#include "circuit/util/memory.h"
#include "circuit/util/text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    using Tokeniser = char* (*)(const char**);
    const Tokeniser tokenisers[] = { tok_read_balanced, tok_read_plain, tok_read_noparen, tok_read_node,
                                     tok_read_outvar };
    for (Tokeniser tokeniser : tokenisers) {
        const char* cursor = text.c_str();
        for (size_t guard = 0; guard <= size + 1; guard++) {
            const char* before = cursor;
            char* token = tokeniser(&cursor);
            if (!token)
                break;
            mem_release(token);
            if (cursor == before)
                break;  // a token stopped at a separator it does not skip
        }
    }
    char* squeezed = txt_squeeze_parens(text.c_str());
    mem_release(squeezed);
    size_t commas = 0;
    for (char c : text)
        commas += c == ',';
    if (commas < 4096) {
        char** parts = static_cast<char**>(mem_alloc((commas + 1) * sizeof(char*)));
        int n = txt_split_commas(text.c_str(), parts);
        for (int i = 0; i < n; i++)
            mem_release(parts[i]);
        mem_release(parts);
    }
    return 0;
}
