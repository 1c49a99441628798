/*
 * Tests a device kind's parameter tables by setting and asking their rows through the circuit's
 * own calls. kitRoundTrip first walks the settable rows on fresh records in a bare circuit, then,
 * if the tables name a deck, runs it and asks the output rows and unset defaults of one instance
 * and its model. Each walk serves instance and model rows alike, chosen by a flag. A failing row
 * adds a text to a shared list and the walk goes on, so one run shows the failures of many rows;
 * declared exceptions relax single rules for single rows.
 */
#include "kit_params.h"

#include "kit_bench.h"

#include "circuit/deck_run.h"
#include "circuit/models.h"
#include "circuit/util/memory.h"

#include <cmath>
#include <cstring>

namespace {

// The value the walk sets on row `index`: reals 0.375 + index / 8, integers
// 1 + index % 3, flags 1, an instance name, a text, vectors of two reals.
struct KitValue {
    ParamValue value {};
    // Storage for vector values: value points into it, so this object must stay in place until the
    // answer has been compared.
    double vector[2] = { 0.5, 1.5 };
    bool usable = true;
};

// Reals differ from row to row and no number is 0, so a field that was never written does not pass
// for a set one. Row 3 gets 0.75 as a real and 1 as an integer.
void kitValueFor(CircuitRecord* circuit, const ParamDescriptor& row, int index, KitValue* out)
{
    const int type = row.dataType & PARM_VALUE_MASK;
    const int base = type & ~PARM_VECTOR;
    if (type & PARM_VECTOR) {
        // Only vectors of reals are tried; for other vectors the caller skips the row.
        out->usable = base == PARM_REAL;
        out->value.v.numValue = 2;
        out->value.v.vec.rVec = out->vector;
        return;
    }
    // Static, so that the pointer is still good after the return, when the row is set and
    // compared.
    static char text[] = "kittext";
    switch (base) {
    case PARM_REAL: out->value.rValue = 0.375 + 0.125 * index; break;
    case PARM_INT: out->value.iValue = 1 + index % 3; break;
    case PARM_FLAG: out->value.iValue = 1; break;
    case PARM_INSTANCE: out->value.uValue = kitUid(circuit, "kitother", UID_INSTANCE); break;
    case PARM_STRING: out->value.sValue = text; break;
    default: out->usable = false; break; // complex, node and tree values are not set by value
    }
}

// Whether the value asked back is the one set.
bool kitSameValue(const ParamDescriptor& row, const ParamValue& set, const ParamValue& asked)
{
    const int type = row.dataType & PARM_VALUE_MASK;
    if (type & PARM_VECTOR) {
        // The length and the pointer are checked before any element is read.
        if (asked.v.numValue != set.v.numValue || !asked.v.vec.rVec)
            return false;
        for (int k = 0; k < set.v.numValue; k++) {
            if (asked.v.vec.rVec[k] != set.v.vec.rVec[k])
                return false;
        }
        return true;
    }
    switch (type) {
    // Allows for rounding when a kind stores the value converted and converts it back; for 0.375
    // the margin is 1.375e-12. The absolute part keeps the margin above zero for small values.
    case PARM_REAL: return std::fabs(asked.rValue - set.rValue) <= 1e-12 * std::fabs(set.rValue) + 1e-12;
    case PARM_INT:
    case PARM_FLAG: return asked.iValue == set.iValue;
    // Texts and instance names both end here. Equal pointers suffice; otherwise the characters are
    // compared, and a null answer counts as different.
    default: return asked.sValue == set.sValue || (asked.sValue && std::strcmp(asked.sValue, set.sValue) == 0);
    }
}

// Frees a vector answer only for kinds declared to hand out copies. For the others the pointer is
// left alone, as it is not the caller's to free.
void kitReleaseAnswer(const KitKindTables& tables, const ParamDescriptor& row, ParamValue* asked)
{
    if ((row.dataType & PARM_VECTOR) && tables.vectorAnswersAreCopies)
        mem_release(asked->v.vec.rVec);
}

// Side, rule and keyword must all match: an entry for an instance row does not cover a model row
// of the same keyword, and a row excused from two rules needs two entries.
const KitRowException* kitException(const KitKindTables& tables, bool model, const char* keyword, KitRowRule rule)
{
    for (const KitRowException& e : tables.exceptions) {
        if (e.model == model && e.rule == rule && std::strcmp(e.keyword, keyword) == 0)
            return &e;
    }
    return nullptr;
}

// Opens a message, as in: Diode model "is":
std::string kitWhere(const KitKindTables& tables, bool model, const char* keyword)
{
    return std::string(tables.kind) + (model ? " model " : " instance ") + "\"" + keyword + "\": ";
}

// Part 1: every settable row on a fresh record of its own.
void kitSettableRows(const KitKindTables& tables, bool model, std::vector<std::string>* failures)
{
    KitSession session;
    CircuitRecord* circuit = nullptr;
    if (CKTinit(&circuit) != ERR_OK)
        return failures->push_back(std::string(tables.kind) + ": no circuit");
    const int type = CKTdeviceTypeIndex(tables.kind);
    const DeviceDescriptor* kind = DEVdescriptor(type);
    if (!kind) {
        CKTfree(circuit);
        return failures->push_back(std::string(tables.kind) + ": not in the device list");
    }
    const ParamDescriptor* rows = model ? kind->modelParams : kind->instanceParams;
    const int* count = model ? kind->modelParamCount : kind->instanceParamCount;
    const DevTableView* view = model ? tables.modelView : tables.instanceView;
    // Parent of every fresh instance in this walk. Model rows do not use it; each gets a model of
    // its own.
    ModelHeader* owner = nullptr;
    CKTaddModel(circuit, type, &owner, kitUid(circuit, "kitowner", UID_MODEL));
    // A kind may have no table on this side; the pointers are tested before the count is read.
    for (int i = 0; rows && count && i < *count; i++) {
        const ParamDescriptor& row = rows[i];
        if (!(row.dataType & PARM_IN))
            continue;
        const std::string where = kitWhere(tables, model, row.keyword);
        KitValue value;
        // The row index goes into the value, so moving a row in its table changes what it is set
        // to.
        kitValueFor(circuit, row, i, &value);
        if (!value.usable)
            continue;
        // The index makes the name unique within the circuit, for example kit7 for row 7.
        const std::string name = "kit" + std::to_string(i);
        ModelHeader* freshModel = nullptr;
        InstanceHeader* freshInstance = nullptr;
        if (model)
            CKTaddModel(circuit, type, &freshModel, kitUid(circuit, name, UID_MODEL));
        else
            CKTaddInstance(circuit, owner, &freshInstance, kitUid(circuit, name, UID_INSTANCE));
        const void* record = model ? static_cast<const void*>(freshModel) : static_cast<const void*>(freshInstance);
        const bool flagged = view && view->hasGivenFlag(i);
        // Checked before the set, because a flag that is already on would make the check after the
        // set pass without proof.
        if (flagged && view->isGiven(record, i))
            failures->push_back(where + "given on a fresh record");
        ErrorCode code = model ? CKTmodelParamSet(circuit, freshModel, row.paramId, &value.value)
                               : CKTinstanceParamSet(circuit, freshInstance, row.paramId, &value.value, nullptr);
        // The exception is binding: a row declared as refused that accepts its value is a failure,
        // so an outdated entry shows up.
        if (kitException(tables, model, row.keyword, KitRowRule::SetRefused)) {
            if (code == ERR_OK)
                failures->push_back(where + "set, though its table entry says it is refused");
            continue;
        }
        if (code != ERR_OK) {
            failures->push_back(where + "set gives code " + std::to_string(code));
            continue;
        }
        if (flagged && !view->isGiven(record, i))
            failures->push_back(where + "set without its given flag");
        // Rows that cannot be asked, or are declared to answer otherwise, stop here with their set
        // and given flag already checked.
        if (!(row.dataType & PARM_OUT) || kitException(tables, model, row.keyword, KitRowRule::AsksOtherwise))
            continue;
        ParamValue asked {};
        code = model ? CKTmodelParamGet(circuit, freshModel, row.paramId, &asked)
                     : CKTinstanceParamGet(circuit, freshInstance, row.paramId, &asked, nullptr);
        if (code != ERR_OK)
            failures->push_back(where + "asked back gives code " + std::to_string(code));
        else if (!kitSameValue(row, value.value, asked))
            failures->push_back(where + "asked back is not the value set");
        kitReleaseAnswer(tables, row, &asked);
    }
    // An id no row has is refused both ways.
    if (!model || kind->setModelParam || kind->modelAsk) {
        // The instance side is tried for every kind, the model side only when the kind has a
        // function to set or ask model parameters.
        constexpr int unknownId = 987654;
        ParamValue value {};
        ModelHeader* freshModel = nullptr;
        InstanceHeader* freshInstance = nullptr;
        if (model)
            CKTaddModel(circuit, type, &freshModel, kitUid(circuit, "kitunknown", UID_MODEL));
        else
            CKTaddInstance(circuit, owner, &freshInstance, kitUid(circuit, "kitunknown", UID_INSTANCE));
        const ErrorCode set = model ? CKTmodelParamSet(circuit, freshModel, unknownId, &value)
                                    : CKTinstanceParamSet(circuit, freshInstance, unknownId, &value, nullptr);
        const ErrorCode ask = model ? CKTmodelParamGet(circuit, freshModel, unknownId, &value)
                                    : CKTinstanceParamGet(circuit, freshInstance, unknownId, &value, nullptr);
        // Only ERR_NO_PARAM will do; success and any other error code both count as failures.
        if (set != ERR_NO_PARAM || ask != ERR_NO_PARAM)
            failures->push_back(std::string(tables.kind) + (model ? " model" : " instance")
                + ": an unknown id gives codes " + std::to_string(set) + " and " + std::to_string(ask));
    }
    CKTfree(circuit);
}

// Parts 2 and 3: the output rows and the defaults after an operating point.
void kitRowsAfterOperatingPoint(
    const KitKindTables& tables, bool model, DeckRun& run, InstanceHeader* instance, std::vector<std::string>* failures)
{
    const DeviceDescriptor* kind = DEVdescriptor(instance->model->modelType);
    const ParamDescriptor* rows = model ? kind->modelParams : kind->instanceParams;
    const int* count = model ? kind->modelParamCount : kind->instanceParamCount;
    const DevTableView* view = model ? tables.modelView : tables.instanceView;
    const void* record = model ? static_cast<const void*>(instance->model) : static_cast<const void*>(instance);
    for (int i = 0; rows && count && i < *count; i++) {
        const ParamDescriptor& row = rows[i];
        if (!(row.dataType & PARM_OUT))
            continue;
        const std::string where = kitWhere(tables, model, row.keyword);
        // Rows that are only output are asked here for the first time. Rows that can also be set
        // are asked only if they have a default and the deck left them unset; the rest were
        // covered by the first walk.
        const bool outputOnly = !(row.dataType & PARM_IN);
        const bool defaulted = view && view->hasDefault(i) && !view->isGiven(record, i);
        if (!outputOnly && !defaulted)
            continue;
        ParamValue asked {};
        const ErrorCode code = model ? CKTmodelParamGet(run.circuit, instance->model, row.paramId, &asked)
                                     : CKTinstanceParamGet(run.circuit, instance, row.paramId, &asked, nullptr);
        if (code != ERR_OK) {
            // Unlike SetRefused, this exception only permits the refusal: a row that carries it
            // and does answer is no failure.
            if (!kitException(tables, model, row.keyword, KitRowRule::NotAskable))
                failures->push_back(where + "ask after the operating point gives code " + std::to_string(code));
            continue;
        }
        if (defaulted && !kitException(tables, model, row.keyword, KitRowRule::DefaultElsewhere)) {
            const int base = row.dataType & PARM_VALUE_MASK;
            // Integers and flags are widened to double to match the type the view gives its
            // defaults in.
            const double value = base == PARM_REAL ? asked.rValue : static_cast<double>(asked.iValue);
            // An exact comparison, without the margin kitSameValue allows. A row whose unset value
            // is worked out elsewhere needs the DefaultElsewhere exception.
            if (value != view->defaultOf(i))
                failures->push_back(where + "unset, asks " + std::to_string(value) + ", not its default "
                    + std::to_string(view->defaultOf(i)));
        }
        kitReleaseAnswer(tables, row, &asked);
    }
}

} // namespace

std::vector<std::string> kitRoundTrip(const KitKindTables& tables)
{
    std::vector<std::string> failures;
    kitSettableRows(tables, false, &failures);
    kitSettableRows(tables, true, &failures);
    // Without a deck only the settable rows and the unknown ids are tested.
    if (!tables.deck)
        return failures;
    DeckRun run(tables.deck);
    // The deck is run only if it was read with status 0. Failures from the first walk are kept in
    // the list that is returned.
    if (run.status != 0 || run.run() != ERR_OK) {
        failures.push_back(std::string(tables.kind) + ": its deck does not run: " + run.messages() + run.err);
        return failures;
    }
    InstanceHeader* instance = run.instance(tables.instance);
    if (!instance)
        return failures;
    // Must follow run.run(), since the output rows are asked of the state it leaves.
    kitRowsAfterOperatingPoint(tables, false, run, instance, &failures);
    kitRowsAfterOperatingPoint(tables, true, run, instance, &failures);
    return failures;
}
