// The typed token reader and the small helpers of the code-model cards.
#include "mavric/mif_card.h"

#include "circuit/util/memory.h"
#include "input/inp_poly.h"

#include <cstring>

char* MIFreadTypedToken(const char** cursor, int* kind)
{
    char* token = MIFreadToken(cursor);
    if (!token) {
        *kind = MIF_NO_TOK;
        return nullptr;
    }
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

namespace {

enum MifQuantity { MIF_QUANTITY_VOLTAGE, MIF_QUANTITY_CURRENT, MIF_QUANTITY_NONE };

// What an analog port reads as input.
MifQuantity MIFinputQuantity(int kind)
{
    switch (kind) {
    case pk_voltage:
    case pk_diff_voltage:
    case pk_conductance:
    case pk_diff_conductance: return MIF_QUANTITY_VOLTAGE;
    case pk_current:
    case pk_diff_current:
    case pk_vsource_current:
    case pk_resistance:
    case pk_diff_resistance: return MIF_QUANTITY_CURRENT;
    default: return MIF_QUANTITY_NONE;
    }
}

// What an analog port drives as output.
MifQuantity MIFoutputQuantity(int kind)
{
    switch (kind) {
    case pk_voltage:
    case pk_diff_voltage:
    case pk_resistance:
    case pk_diff_resistance: return MIF_QUANTITY_VOLTAGE;
    case pk_current:
    case pk_diff_current:
    case pk_conductance:
    case pk_diff_conductance: return MIF_QUANTITY_CURRENT;
    default: return MIF_QUANTITY_NONE;
    }
}

} // namespace

int MIFcontrolSourceKind(int inputKind, int outputKind)
{
    MifQuantity in = MIFinputQuantity(inputKind);
    MifQuantity out = MIFoutputQuantity(outputKind);
    if (in == MIF_QUANTITY_NONE || out == MIF_QUANTITY_NONE)
        return 4;
    if (in == MIF_QUANTITY_VOLTAGE)
        return out == MIF_QUANTITY_VOLTAGE ? 0 : 1;
    return out == MIF_QUANTITY_VOLTAGE ? 2 : 3;
}

char* MIFdupString(const char* text)
{
    return text ? txt_clone(text) : nullptr;
}
