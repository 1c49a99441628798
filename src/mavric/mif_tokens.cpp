// The typed token reader and the small helpers of the code-model cards.
#include "mavric/mif_card.h"

#include "circuit/util/memory.h"
#include "input/inp_poly.h"

#include <cstring>

// The caller releases the returned token. At the end of the text it gets null with MIF_NO_TOK.
char* MIFreadTypedToken(const char** cursor, int* kind)
{
    char* token = MIFreadToken(cursor);
    if (!token) {
        *kind = MIF_NO_TOK;
        return nullptr;
    }
    // The first character alone decides for delimiters, while null must match as a whole token in
    // lower case; nullx is a plain string.
    switch (token[0]) {
    case '[': *kind = MIF_LARRAY_TOK; break;
    case ']': *kind = MIF_RARRAY_TOK; break;
    case '<': *kind = MIF_LCOMPLEX_TOK; break;
    case '>': *kind = MIF_RCOMPLEX_TOK; break;
    case '%': *kind = MIF_PERCENT_TOK; break;
    case '~': *kind = MIF_TILDE_TOK; break;
    default: *kind = std::strcmp(token, "null") == 0 ? MIF_NULL_TOK : MIF_STRING_TOK; break;
    }
    return token;
}

// Null stays null, so an absent text remains distinct from an empty one.
char* MIFdupString(const char* text)
{
    return text ? txt_clone(text) : nullptr;
}
