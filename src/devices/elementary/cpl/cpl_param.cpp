// The coupled lines' parameter tables, as rows of the device kit, set and
// ask.
#include "devices/elementary/cpl/cpl_defs.h"

#include "circuit/util/memory.h"

#include <iterator>

namespace {

constexpr int NAMES = PARM_INOUT | PARM_STRING | PARM_VECTOR | PARM_EXTRA;
constexpr int MATRIX = PARM_INOUT | PARM_REAL | PARM_VECTOR;

// Takes the count by pointer so that array and count are reset together; a second call then finds
// a null array and does nothing.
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
    // The value is checked before the old names are released, so a refused value leaves the
    // instance as it was. A null pointer is accepted only with a count of zero.
    if (value->v.numValue < 0 || (value->v.numValue > 0 && !value->v.vec.sVec))
        return ERR_BAD_VALUE;
    CPLreleaseNames(names, count);
    // At least one slot is allocated, so an empty vector does not ask for an array of size zero.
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
    // Names and dimension are set separately and may disagree until CPLcheckInstance has run, so
    // the smaller one rules: dimension 4 with 2 names gives 2. A negative dimension gives an empty
    // vector.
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
    // A negative count is stored as an empty vector, whereas CPLkeepNames refuses it. Whether the
    // length suits the number of lines is not judged here but in CPLcheckInstance.
    int n = value->v.numValue > 0 ? value->v.numValue : 0;
    vector->values = mem_alloc_array<double>(n > 0 ? n : 1);
    for (int i = 0; i < n; i++)
        vector->values[i] = value->v.vec.rVec[i];
    vector->count = n;
}

void CPLaskVector(const CplVector& vector, ParamValue* value)
{
    // Hands out the model's own array, not a copy. The pointer holds only until the matrix is set
    // again or CPLfreeVectors runs, and the receiver must not release it.
    value->v.numValue = vector.count;
    value->v.vec.rVec = vector.values;
}

// The matrix of a model row.
CplVector* CPLmatrixOf(CplModel* model, int id)
{
    // An id that is not R, L or G yields the c matrix, so callers must first make sure that the id
    // belongs to a matrix row.
    switch (id) {
    case CPL_MOD_R: return &model->r;
    case CPL_MOD_L: return &model->l;
    case CPL_MOD_G: return &model->g;
    default: return &model->c;
    }
}

using Row = DevParamRow<CplInstance>;
using ModelRow = DevParamRow<CplModel>;

// Columns: form (place), keyword, id, type word, description, field; then
// the given flag. The names and the matrices keep their own storage: the
// kind sets and asks them.
constexpr Row CPLrows[] = {
    Row::kind("pos_nodes", CPL_POS_NODES, NAMES, "in nodes"),
    Row::kind("neg_nodes", CPL_NEG_NODES, NAMES, "out nodes"),
    Row::integer("dimension", CPL_DIMENSION, PARM_INOUT | PARM_INT, "number of coupled lines", &CplInstance::dimension),
    Row::real("length", CPL_LENGTH, PARM_INOUT | PARM_REAL, "length of lines", &CplInstance::length)
        .givenBy(&CplInstance::lengthGiven),
};
// The count constant sizes both the table and the descriptor array, so a row added without raising
// it stops the build here.
static_assert(std::size(CPLrows) == CPL_PARAM_COUNT);
static_assert(DEVfirstBadId(CPLrows) < 0 && DEVfirstRepeatedKeyword(CPLrows) < 0);

constexpr ModelRow CPLmodelRows[] = {
    ModelRow::kind("r", CPL_MOD_R, MATRIX, "resistance per length", CPL_R_GIVEN),
    ModelRow::kind("l", CPL_MOD_L, MATRIX, "inductance per length", CPL_L_GIVEN),
    ModelRow::kind("c", CPL_MOD_C, MATRIX, "capacitance per length", CPL_C_GIVEN),
    ModelRow::kind("g", CPL_MOD_G, MATRIX, "conductance per length", CPL_G_GIVEN),
    ModelRow::real("length", CPL_MOD_LENGTH, PARM_INOUT | PARM_REAL, "length", &CplModel::length,
        CPL_LENGTH_MODEL_GIVEN),
    ModelRow::none("cpl", CPL_MOD_CPL, PARM_IN | PARM_FLAG, "Device is a cpl model"),
};
static_assert(std::size(CPLmodelRows) == CPL_MODEL_PARAM_COUNT);
static_assert(DEVfirstBadId(CPLmodelRows) < 0 && DEVfirstRepeatedKeyword(CPLmodelRows) < 0);

} // namespace

constexpr DevParamTable<CplInstance> CPLtable { CPLrows, CPL_PARAM_COUNT, "CPLask" };
constexpr DevParamTable<CplModel> CPLmodelTable { CPLmodelRows, CPL_MODEL_PARAM_COUNT, "CPLmodelAsk" };
// The table is passed as a template argument and so has to be a compile-time constant.
constexpr DevTableView CPLview = DEVtableView<CPLtable>();
constexpr DevTableView CPLmodelView = DEVtableView<CPLmodelTable>();
constexpr std::array<ParamDescriptor, CPL_PARAM_COUNT> CPLinstanceParams = DEVdescriptors(CPLrows);
constexpr std::array<ParamDescriptor, CPL_MODEL_PARAM_COUNT> CPLmodelParams = DEVdescriptors(CPLmodelRows);
const int CPLinstanceParamCount = CPL_PARAM_COUNT;
const int CPLmodelParamCount = CPL_MODEL_PARAM_COUNT;

// Plain rows are finished by DEVsetParam. DEV_KIND_ROW means that the row keeps its own storage,
// and the table has just two of those, so an id other than CPL_POS_NODES must be the negative
// nodes. The cast needs the header to be the first member of CplInstance.
ErrorCode CPLsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<CplInstance*>(instance);
    ErrorCode done = DEVsetParam(CPLtable, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == CPL_POS_NODES)
        return CPLkeepNames(value, &here->inputNames, &here->inputNameCount);
    return CPLkeepNames(value, &here->outputNames, &here->outputNameCount);
}

ErrorCode CPLsetModelParam(int id, ParamValue* value, ModelHeader* header)
{
    auto* model = reinterpret_cast<CplModel*>(header);
    ErrorCode done = DEVsetParam(CPLmodelTable, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // The matrices, by the row's own bit.
    const DevParamRow<CplModel>* row = DEVfindRow(CPLmodelTable, id);
    // Values of any count are stored, because the dimension belongs to the instances and may not
    // be known yet.
    CPLkeepVector(value, CPLmatrixOf(model, id));
    // The given bit is what CPLcheckModel tests later. It is set here because the storing of a
    // kind row is left to this function.
    DEVmarkRowGiven(*row, model);
    return ERR_OK;
}

ErrorCode CPLask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const CplInstance*>(instance);
    ErrorCode done = DEVaskParam(CPLtable, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == CPL_POS_NODES)
        CPLaskNames(here->inputNames, here->inputNameCount, here->dimension, value);
    else
        CPLaskNames(here->outputNames, here->outputNameCount, here->dimension, value);
    return ERR_OK;
}

ErrorCode CPLmodelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    auto* model = reinterpret_cast<CplModel*>(header);
    // The type word is settable only, but asking it succeeds.
    if (id == CPL_MOD_CPL)
        return ERR_OK;
    ErrorCode done = DEVaskParam(CPLmodelTable, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    // Only the four matrix rows get this far: the type word returned above and the length was
    // answered by DEVaskParam.
    CPLaskVector(*CPLmatrixOf(model, id), value);
    return ERR_OK;
}

ErrorCode CPLfreeNames(CplInstance* here)
{
    CPLreleaseNames(&here->inputNames, &here->inputNameCount);
    CPLreleaseNames(&here->outputNames, &here->outputNameCount);
    return ERR_OK;
}

// The given bits stay set, so this belongs to teardown. A model used afterwards would pass
// CPLcheckModel, but CPLcheckInstance would refuse its empty vectors.
void CPLfreeVectors(CplModel* model)
{
    for (CplVector* vector : { &model->r, &model->g, &model->l, &model->c }) {
        mem_release(vector->values);
        vector->values = nullptr;
        vector->count = 0;
    }
}
