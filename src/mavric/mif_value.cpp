// Parameter values of code models: reading them from a card, setting them
// on a model, asking parameters and instance variables.
#include "mavric/mif_card.h"

#include "circuit/util/memory.h"
#include "input/values.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The record MIFgetValue hands out and what it points at until the next
// call.
struct MifParsedValue {
    ParamValue value {};
    std::vector<int> integers;
    std::vector<double> reals;
    std::vector<ComplexValue> complexes;
    std::vector<char*> texts;

    // The record owns the texts, so they are released before their pointers are dropped. Resetting
    // value leaves no pointer to the old arrays behind.
    void clear()
    {
        for (char* text : texts)
            mem_release(text);
        texts.clear();
        integers.clear();
        reals.clear();
        complexes.clear();
        value = ParamValue {};
    }
};

// One record serves every call, so a caller must copy what it wants to keep before reading the
// next value, and two reads cannot overlap.
MifParsedValue mifParsed;

// Accepts just these four spellings, in lower case, and leaves *value alone otherwise.
bool MIFreadBoolean(const char* token, int* value)
{
    if (std::strcmp(token, "t") == 0 || std::strcmp(token, "true") == 0) {
        *value = 1;
        return true;
    }
    if (std::strcmp(token, "f") == 0 || std::strcmp(token, "false") == 0) {
        *value = 0;
        return true;
    }
    return false;
}

bool MIFreadReal(const char* token, double* value)
{
    int error = 0;
    // The parser advances this copy; the caller's token pointer must stay put because it is
    // released later.
    const char* p = token;
    *value = inp_parse_number(&p, &error, 1);
    return !error;
}

// Decimal, octal (leading 0) or hexadecimal (leading 0x) as a whole token;
// otherwise a number with a scale suffix, rounded.
bool MIFreadInteger(const char* token, int* value)
{
    errno = 0;
    char* end = nullptr;
    // Base 0 lets the prefix choose the radix: 010 gives 8 and 0x1F gives 31. A token such as 2.5
    // stops at the point, fails the whole-token test below and is read as a real.
    long whole = std::strtol(token, &end, 0);
    // The range is tested separately from ERANGE because long may be wider than int.
    if (end != token && *end == '\0' && errno != ERANGE && whole >= INT_MIN && whole <= INT_MAX) {
        *value = static_cast<int>(whole);
        return true;
    }
    double real = 0;
    if (!MIFreadReal(token, &real))
        return false;
    // Halves round upwards: 2.5 becomes 3 and -2.5 becomes -2.
    double rounded = std::floor(real + 0.5);
    // Written as a negated range so that a NaN, for which every comparison is false, is refused
    // too. The cast below would be undefined outside the range.
    if (!(rounded >= INT_MIN && rounded <= INT_MAX))
        return false;
    *value = static_cast<int>(rounded);
    return true;
}

// "<" (the token already read), two numbers, ">".
bool MIFreadComplex(const char** cursor, int firstKind, ComplexValue* value)
{
    if (firstKind != MIF_LCOMPLEX_TOK)
        return false;
    // Once false it stays false, yet the remaining tokens are still read and released. A malformed
    // number therefore does not leak a token.
    bool good = true;
    double parts[2] = {};
    for (double& part : parts) {
        int kind = 0;
        char* token = MIFreadTypedToken(cursor, &kind);
        good = good && token && kind == MIF_STRING_TOK && MIFreadReal(token, &part);
        mem_release(token);
    }
    int kind = 0;
    char* close = MIFreadTypedToken(cursor, &kind);
    good = good && kind == MIF_RCOMPLEX_TOK;
    mem_release(close);
    *value = { parts[0], parts[1] };
    return good;
}

// Converts one token (consumed) by the base kind into the parsed record;
// null, or the error text.
const char* MIFconvertToken(int base, const char** cursor, char* token, int tokenKind)
{
    // Ownership of the token passes to this function: every case releases it except the string
    // case, which keeps it in mifParsed.texts until the next clear.
    switch (base) {
    // Flags are stored with the integers, so MIFpackValue and the readers of the record treat both
    // alike.
    case PARM_FLAG: {
        int b = 0;
        bool good = MIFreadBoolean(token, &b);
        mem_release(token);
        if (!good)
            return "Bad boolean value";
        mifParsed.integers.push_back(b);
        return nullptr;
    }
    case PARM_INT: {
        int i = 0;
        bool good = MIFreadInteger(token, &i);
        mem_release(token);
        if (!good)
            return "Bad integer, octal, or hex value";
        mifParsed.integers.push_back(i);
        return nullptr;
    }
    case PARM_REAL: {
        double r = 0;
        // The kind test turns delimiters and the word null away before any number is parsed.
        bool good = tokenKind == MIF_STRING_TOK && MIFreadReal(token, &r);
        mem_release(token);
        if (!good)
            return "Bad real value";
        mifParsed.reals.push_back(r);
        return nullptr;
    }
    case PARM_COMPLEX: {
        ComplexValue c {};
        bool good = MIFreadComplex(cursor, tokenKind, &c);
        mem_release(token);
        if (!good)
            return "Bad complex value";
        mifParsed.complexes.push_back(c);
        return nullptr;
    }
    case PARM_STRING: mifParsed.texts.push_back(token); return nullptr;
    default: mem_release(token); return "Internal error - unexpected value type in MIFgetValue()";
    }
}

// Points the record at what was read: a scalar, or a count and an array.
void MIFpackValue(int base, bool vector)
{
    // Has to run after the last value is read, since a growing vector may move its storage and the
    // array pointers set here would dangle. The scalar case relies on MIFgetValue having stored
    // exactly one value.
    ParamValue& value = mifParsed.value;
    if (!vector) {
        switch (base) {
        case PARM_FLAG:
        case PARM_INT: value.iValue = mifParsed.integers[0]; break;
        case PARM_REAL: value.rValue = mifParsed.reals[0]; break;
        case PARM_COMPLEX: value.cValue = mifParsed.complexes[0]; break;
        default: value.sValue = mifParsed.texts[0]; break;
        }
        return;
    }
    switch (base) {
    case PARM_FLAG:
    case PARM_INT:
        value.v.numValue = static_cast<int>(mifParsed.integers.size());
        value.v.vec.iVec = mifParsed.integers.data();
        break;
    case PARM_REAL:
        value.v.numValue = static_cast<int>(mifParsed.reals.size());
        value.v.vec.rVec = mifParsed.reals.data();
        break;
    case PARM_COMPLEX:
        value.v.numValue = static_cast<int>(mifParsed.complexes.size());
        value.v.vec.cVec = mifParsed.complexes.data();
        break;
    default:
        value.v.numValue = static_cast<int>(mifParsed.texts.size());
        value.v.vec.sVec = mifParsed.texts.data();
        break;
    }
}

// The base kinds the code-model parameters have.
bool MIFknownBase(int base)
{
    // Callers test this first because MIFdataKindOf, MIFelementOf and MIFanswer treat anything
    // outside the numeric kinds as a string.
    return base == PARM_FLAG || base == PARM_INT || base == PARM_REAL || base == PARM_COMPLEX ||
           base == PARM_STRING;
}

// The data kind of a ParamType's base kind.
int MIFdataKindOf(int base)
{
    switch (base) {
    case PARM_FLAG: return MIF_BOOLEAN;
    case PARM_INT: return MIF_INTEGER;
    case PARM_REAL: return MIF_REAL;
    case PARM_COMPLEX: return MIF_COMPLEX;
    default: return MIF_STRING;
    }
}

// The index counts for vectors alone. Strings are cloned, so the model's element does not depend
// on the caller's text.
mif_value MIFelementOf(const ParamValue* value, int base, int index, bool vector)
{
    mif_value element {};
    switch (base) {
    case PARM_FLAG:
    case PARM_INT: element.ivalue = vector ? value->v.vec.iVec[index] : value->iValue; break;
    case PARM_REAL: element.rvalue = vector ? value->v.vec.rVec[index] : value->rValue; break;
    case PARM_COMPLEX: element.cvalue = vector ? value->v.vec.cVec[index] : value->cValue; break;
    default: {
        const char* text = vector ? value->v.vec.sVec[index] : value->sValue;
        element.svalue = text ? txt_clone(text) : nullptr;
        break;
    }
    }
    return element;
}

// The answer of an ask: element 0 of a scalar, a new packed array of a
// vector (texts copied). 7 for a kind without an answer.
ErrorCode MIFanswer(int type, int size, const mif_value* elements, ParamValue* value)
{
    // The low byte carries the base kind; the vector flag is tested separately on the full type.
    int base = type & 0xff;
    if (!MIFknownBase(base))
        return ERR_NO_PARAM;
    if (!(type & PARM_VECTOR)) {
        // A scalar without a stored element answers zero, or null for a string, and still
        // succeeds.
        mif_value element = size > 0 && elements ? elements[0] : mif_value {};
        switch (base) {
        case PARM_FLAG:
        case PARM_INT: value->iValue = element.ivalue; break;
        case PARM_REAL: value->rValue = element.rvalue; break;
        case PARM_COMPLEX: value->cValue = element.cvalue; break;
        default: value->sValue = MIFdupString(element.svalue); break;
        }
        return ERR_OK;
    }
    // A size without an element array counts as empty. The answer is then count 0 with a null
    // array, also a success.
    int count = size > 0 && elements ? size : 0;
    value->v.numValue = count;
    value->v.vec.iVec = nullptr;
    if (count == 0)
        return ERR_OK;
    size_t n = static_cast<size_t>(count);
    switch (base) {
    case PARM_FLAG:
    case PARM_INT:
        // Arrays and texts in the answer are fresh allocations that nothing here keeps track of,
        // so the caller has to release them.
        value->v.vec.iVec = mem_alloc_array<int>(n);
        for (size_t i = 0; i < n; i++)
            value->v.vec.iVec[i] = elements[i].ivalue;
        break;
    case PARM_REAL:
        value->v.vec.rVec = mem_alloc_array<double>(n);
        for (size_t i = 0; i < n; i++)
            value->v.vec.rVec[i] = elements[i].rvalue;
        break;
    case PARM_COMPLEX:
        value->v.vec.cVec = mem_alloc_array<ComplexValue>(n);
        for (size_t i = 0; i < n; i++)
            value->v.vec.cVec[i] = elements[i].cvalue;
        break;
    default:
        value->v.vec.sVec = mem_alloc_array<char*>(n);
        for (size_t i = 0; i < n; i++)
            value->v.vec.sVec[i] = MIFdupString(elements[i].svalue);
        break;
    }
    return ERR_OK;
}

} // namespace

// On success the result points into the shared record and must not be released by the caller. On
// failure it is null and *error holds a newly allocated message. The cursor is left after the last
// token read in either case.
ParamValue* MIFgetValue(CircuitRecord*, const char** cursor, int type, inp_symtab*, char** error)
{
    mifParsed.clear();
    *error = nullptr;
    int base = type & 0xff;
    bool vector = (type & PARM_VECTOR) != 0;
    int kind = 0;
    if (vector) {
        char* open = MIFreadTypedToken(cursor, &kind);
        // The token can go before the test because its kind is already known. At the end of the
        // card the kind is MIF_NO_TOK, which gives the same message as a wrong delimiter.
        mem_release(open);
        if (kind != MIF_LARRAY_TOK) {
            *error = txt_clone("Array parameter expected - No array delimiter found");
            return nullptr;
        }
    }
    // Counts the values converted so far. For [ 1 2 3 ] the closing bracket arrives at count 3 and
    // the record gets a numValue of 3; a scalar leaves after its first value.
    for (int count = 0;; count++) {
        char* token = MIFreadTypedToken(cursor, &kind);
        // The token is null here, so there is nothing to release.
        if (kind == MIF_NO_TOK) {
            *error = txt_clone("Unexpected end of model card");
            return nullptr;
        }
        // A closing bracket ends the list for vectors alone; for a scalar it goes to the converter
        // like any other token.
        if (vector && kind == MIF_RARRAY_TOK) {
            mem_release(token);
            if (count == 0) {
                *error = txt_clone("Array parameter must have at least one value");
                return nullptr;
            }
            break;
        }
        // The converter has already consumed the token, so the failure path must not release it
        // again. Values read before the failure wait in the record for the next clear.
        if (const char* failure = MIFconvertToken(base, cursor, token, kind)) {
            *error = txt_clone(failure);
            return nullptr;
        }
        if (!vector)
            break;
    }
    MIFpackValue(base, vector);
    return &mifParsed.value;
}

// Clearing keeps the vectors' capacity, so the spare storage is given up separately. A value
// returned earlier by MIFgetValue is invalid after this.
void MIFgetValueRelease()
{
    mifParsed.clear();
    mifParsed.integers.shrink_to_fit();
    mifParsed.reals.shrink_to_fit();
    mifParsed.complexes.shrink_to_fit();
    mifParsed.texts.shrink_to_fit();
}

ErrorCode MIFsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<mif_model*>(header);
    const DeviceDescriptor* kind = MIFkindOf(model);
    int rows = kind && kind->modelParamCount ? *kind->modelParamCount : 0;
    // The id has to fit both the model's parameter table and the descriptor's. A missing
    // descriptor gives rows 0, so every id is refused before kind is dereferenced.
    if (id < 0 || id >= model->paramCount || id >= rows)
        return ERR_NO_PARAM;
    int type = kind->modelParams[id].dataType;
    int base = type & 0xff;
    if (!MIFknownBase(base))
        return ERR_NO_PARAM;
    bool vector = (type & PARM_VECTOR) != 0;
    mif_param_value* param = model->params[id];
    // The former elements, whether a default or an earlier setting, are released before the new
    // ones are stored; value must therefore not point into them.
    MIFreleaseValues(MIFdataKindOf(base), &param->size, &param->elements);
    // Marks the parameter as given, which makes MIFfillDefaults pass over it at setup.
    param->isNull = 0;
    int count = vector ? value->v.numValue : 1;
    // A negative count is taken as an empty vector, which still counts as a given value.
    if (count < 0)
        count = 0;
    param->size = count;
    param->elements = mem_alloc_array<mif_value>(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
        param->elements[i] = MIFelementOf(value, base, i, vector);
    return ERR_OK;
}

ErrorCode MIFqueryInstance(CircuitRecord*, InstanceHeader* header, int id, ParamValue* value, ParamValue*)
{
    auto* instance = reinterpret_cast<mif_instance*>(header);
    const DeviceDescriptor* kind = instance ? MIFkindOf(instance->model) : nullptr;
    if (!kind)
        return ERR_NO_PARAM;
    // Instance variables are numbered after the model parameters: with 6 parameters, id 8 means
    // variable 2, and an id below 6 gives a negative k and is refused.
    int k = id - instance->model->paramCount;
    int rows = kind->instanceParamCount ? *kind->instanceParamCount : 0;
    // Both the instance's own count and the descriptor's must cover k, because the value comes
    // from one and its type from the other.
    if (k < 0 || k >= instance->instVarCount || k >= rows)
        return ERR_NO_PARAM;
    const mif_inst_var* variable = instance->instVars[k];
    return MIFanswer(kind->instanceParams[k].dataType, variable->size, variable->elements, value);
}

ErrorCode MIFqueryModel(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<mif_model*>(header);
    const DeviceDescriptor* kind = MIFkindOf(model);
    int rows = kind && kind->modelParamCount ? *kind->modelParamCount : 0;
    // The same double bound as in MIFsetModelParam. A parameter left unset answers with its
    // default after setup, since MIFfillDefaults stores it in the same elements.
    if (id < 0 || id >= model->paramCount || id >= rows)
        return ERR_NO_PARAM;
    const mif_param_value* param = model->params[id];
    return MIFanswer(kind->modelParams[id].dataType, param->size, param->elements, value);
}
