// The coupled lines' parameter tables, set and ask.
#include "devices/elementary/cpl/cpl_defs.h"

#include "circuit/util/memory.h"

namespace {

constexpr int NAMES = PARM_INOUT | PARM_STRING | PARM_VECTOR | PARM_EXTRA;
constexpr int MATRIX = PARM_INOUT | PARM_REAL | PARM_VECTOR;

void CPLreleaseNames(char*** names, int* count)
{
    if (*names) {
        for (int i = 0; i < *count; i++)
            mem_release((*names)[i]);
        mem_release(*names);
    }
    *names = nullptr;
    *count = 0;
}

// Keeps copies of the names of a string vector.
ErrorCode CPLkeepNames(const ParamValue* value, char*** names, int* count)
{
    if (value->v.numValue < 0 || (value->v.numValue > 0 && !value->v.vec.sVec))
        return ERR_BAD_VALUE;
    CPLreleaseNames(names, count);
    int n = value->v.numValue;
    *names = mem_alloc_array<char*>(n > 0 ? n : 1);
    for (int i = 0; i < n; i++)
        (*names)[i] = txt_clone(value->v.vec.sVec[i] ? value->v.vec.sVec[i] : "");
    *count = n;
    return ERR_OK;
}

// A new array of the names for an ask; the names stay the instance's.
void CPLaskNames(char** names, int count, int dimension, ParamValue* value)
{
    int n = dimension < count ? dimension : count;
    if (n < 0)
        n = 0;
    value->v.numValue = n;
    value->v.vec.sVec = mem_alloc_array<char*>(n > 0 ? n : 1);
    for (int i = 0; i < n; i++)
        value->v.vec.sVec[i] = names[i];
}

void CPLkeepVector(const ParamValue* value, CplVector* vector)
{
    mem_release(vector->values);
    int n = value->v.numValue > 0 ? value->v.numValue : 0;
    vector->values = mem_alloc_array<double>(n > 0 ? n : 1);
    for (int i = 0; i < n; i++)
        vector->values[i] = value->v.vec.rVec[i];
    vector->count = n;
}

void CPLaskVector(const CplVector& vector, ParamValue* value)
{
    value->v.numValue = vector.count;
    value->v.vec.rVec = vector.values;
}

} // namespace

// Columns: keyword, id, type word, description.
const ParamDescriptor CPLinstanceParams[] = {
    { "pos_nodes", CPL_POS_NODES, NAMES, "in nodes" },
    { "neg_nodes", CPL_NEG_NODES, NAMES, "out nodes" },
    { "dimension", CPL_DIMENSION, PARM_INOUT | PARM_INT, "number of coupled lines" },
    { "length", CPL_LENGTH, PARM_INOUT | PARM_REAL, "length of lines" },
};
const int CPLinstanceParamCount = sizeof(CPLinstanceParams) / sizeof(CPLinstanceParams[0]);
static_assert(sizeof(CPLinstanceParams) / sizeof(CPLinstanceParams[0]) == 4);

// Columns: keyword, id, type word, description.
const ParamDescriptor CPLmodelParams[] = {
    { "r", CPL_MOD_R, MATRIX, "resistance per length" },
    { "l", CPL_MOD_L, MATRIX, "inductance per length" },
    { "c", CPL_MOD_C, MATRIX, "capacitance per length" },
    { "g", CPL_MOD_G, MATRIX, "conductance per length" },
    { "length", CPL_MOD_LENGTH, PARM_INOUT | PARM_REAL, "length" },
    { "cpl", CPL_MOD_CPL, PARM_IN | PARM_FLAG, "Device is a cpl model" },
};
const int CPLmodelParamCount = sizeof(CPLmodelParams) / sizeof(CPLmodelParams[0]);
static_assert(sizeof(CPLmodelParams) / sizeof(CPLmodelParams[0]) == 6);

ErrorCode CPLsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<CplInstance*>(instance);
    switch (id) {
    case CPL_POS_NODES: return CPLkeepNames(value, &here->inputNames, &here->inputNameCount);
    case CPL_NEG_NODES: return CPLkeepNames(value, &here->outputNames, &here->outputNameCount);
    case CPL_DIMENSION: here->dimension = value->iValue; return ERR_OK;
    case CPL_LENGTH:
        here->length = value->rValue;
        here->flags |= CPL_LENGTH_GIVEN;
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode CPLsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<CplModel*>(header);
    switch (id) {
    case CPL_MOD_R: CPLkeepVector(value, &model->r); model->given |= CPL_R_GIVEN; return ERR_OK;
    case CPL_MOD_L: CPLkeepVector(value, &model->l); model->given |= CPL_L_GIVEN; return ERR_OK;
    case CPL_MOD_G: CPLkeepVector(value, &model->g); model->given |= CPL_G_GIVEN; return ERR_OK;
    case CPL_MOD_C: CPLkeepVector(value, &model->c); model->given |= CPL_C_GIVEN; return ERR_OK;
    case CPL_MOD_LENGTH:
        model->length = value->rValue;
        model->given |= CPL_LENGTH_MODEL_GIVEN;
        return ERR_OK;
    case CPL_MOD_CPL: return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode CPLask(CircuitRecord*, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    auto* here = reinterpret_cast<CplInstance*>(instance);
    switch (id) {
    case CPL_POS_NODES: CPLaskNames(here->inputNames, here->inputNameCount, here->dimension, value); return ERR_OK;
    case CPL_NEG_NODES: CPLaskNames(here->outputNames, here->outputNameCount, here->dimension, value); return ERR_OK;
    case CPL_DIMENSION: value->iValue = here->dimension; return ERR_OK;
    case CPL_LENGTH: value->rValue = here->length; return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode CPLmodelAsk(CircuitRecord*, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<CplModel*>(header);
    switch (id) {
    case CPL_MOD_R: CPLaskVector(model->r, value); return ERR_OK;
    case CPL_MOD_L: CPLaskVector(model->l, value); return ERR_OK;
    case CPL_MOD_G: CPLaskVector(model->g, value); return ERR_OK;
    case CPL_MOD_C: CPLaskVector(model->c, value); return ERR_OK;
    case CPL_MOD_LENGTH: value->rValue = model->length; return ERR_OK;
    case CPL_MOD_CPL: return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

ErrorCode CPLfreeNames(CplInstance* here)
{
    CPLreleaseNames(&here->inputNames, &here->inputNameCount);
    CPLreleaseNames(&here->outputNames, &here->outputNameCount);
    return ERR_OK;
}

void CPLfreeVectors(CplModel* model)
{
    for (CplVector* vector : { &model->r, &model->g, &model->l, &model->c }) {
        mem_release(vector->values);
        vector->values = nullptr;
        vector->count = 0;
    }
}
