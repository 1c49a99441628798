// Setting a lossless line up and taking it down: its four unknowns, the
// delay table, the matrix elements, the defaults; the temperature pass
// turns nl/f into the delay.
#include "devices/elementary/tra/tra_defs.h"

#include "devices/common/dev_free.h"
#include "devices/common/dev_visit.h"
#include "devices/elementary/common/elt_branch.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

namespace {

// Prepares each lossless line for analysis, derives its delay and port conductance, and later
// gives its resources back. Preparation creates the four unknowns first, because their equation
// numbers are the rows and columns of the matrix elements fetched after them. It also fills in
// defaults and checks z0, so it has to come before the temperature pass, which divides by f and
// z0. Taking a line down returns the equation numbers but keeps the delay table, which is released
// by the next preparation or by the final free.
constexpr int TRA_FIRST_TABLE_ENTRIES = 5;

// All four unknowns of a line carry its instance name, so the suffix is what tells them apart.
ErrorCode TRANLINEmakeUnknown(CircuitRecord* circuit, TranlineInstance* here, int* equation, const char* suffix)
{
    return ELTmakeNodeUnknown(circuit, here->header.instanceName, equation, suffix);
}

// Without a front end or its report handler the text is dropped; the caller still returns its
// error code.
void TRANLINEreport(const char* format, const char* name)
{
    // The handler takes an array of arguments, here just one, so the format may hold a single %s.
    const char* names[] = { name };
    if (activeFrontEnd && activeFrontEnd->reportError)
        activeFrontEnd->reportError(ERR_FATAL, format, names);
}

ErrorCode TRANLINEgetElements(SparseMatrix* matrix, TranlineInstance* here)
{
    // The terminal order is the one of the parameter table: 0 and 1 are end 1, 2 and 3 are end 2.
    int pos1 = here->header.terminalNodes[0];
    int neg1 = here->header.terminalNodes[1];
    int pos2 = here->header.terminalNodes[2];
    int neg2 = here->header.terminalNodes[3];
    struct Entry {
        SparseElement** element;
        int row;
        int column;
    };
    // Each field is named row first, then column: br1int1 lies in row br1, column int1. The
    // numbers are copied here, so the unknowns must already exist.
    const Entry entries[] = {
        { &here->br1br2, here->br1, here->br2 },   { &here->br1int1, here->br1, here->int1 },
        { &here->br1neg1, here->br1, neg1 },       { &here->br1neg2, here->br1, neg2 },
        { &here->br1pos2, here->br1, pos2 },       { &here->br2br1, here->br2, here->br1 },
        { &here->br2int2, here->br2, here->int2 }, { &here->br2neg1, here->br2, neg1 },
        { &here->br2neg2, here->br2, neg2 },       { &here->br2pos1, here->br2, pos1 },
        { &here->int1br1, here->int1, here->br1 }, { &here->int1int1, here->int1, here->int1 },
        { &here->int1pos1, here->int1, pos1 },     { &here->int2br2, here->int2, here->br2 },
        { &here->int2int2, here->int2, here->int2 }, { &here->int2pos2, here->int2, pos2 },
        { &here->neg1br1, neg1, here->br1 },       { &here->neg2br2, neg2, here->br2 },
        { &here->pos1int1, pos1, here->int1 },     { &here->pos1pos1, pos1, pos1 },
        { &here->pos2int2, pos2, here->int2 },     { &here->pos2pos2, pos2, pos2 },
    };
    // The array takes its length from the list, so this catches an entry dropped or added by
    // mistake.
    static_assert(sizeof(entries) / sizeof(entries[0]) == 22);
    for (const Entry& entry : entries) {
        // Stores the pointer and tests it in one step; a failure leaves the remaining pointers as
        // they were.
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

} // namespace

// An error can leave a line with only some of its unknowns made; TRANLINEunprepare copes with
// that, as it skips those still at zero.
ErrorCode TRANLINEprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int*)
{
    return DEVvisitAll<ModelHeader, TranlineInstance>(head, [&](ModelHeader*, TranlineInstance* here) -> ErrorCode {
        InstanceHeader* instance = &here->header;
        if (ErrorCode error = TRANLINEmakeUnknown(circuit, here, &here->br1, "i1"))
            return error;
        if (ErrorCode error = TRANLINEmakeUnknown(circuit, here, &here->br2, "i2"))
            return error;
        if (ErrorCode error = TRANLINEmakeUnknown(circuit, here, &here->int1, "int1"))
            return error;
        if (ErrorCode error = TRANLINEmakeUnknown(circuit, here, &here->int2, "int2"))
            return error;

        // A new table each setup; the one of an earlier setup goes.
        mem_release(here->delays);
        here->delays = mem_alloc_array<TranlineDelayEntry>(TRA_FIRST_TABLE_ENTRIES);
        // This is the highest usable index, not the number of entries: 5 entries give 4.
        here->delayCapacity = TRA_FIRST_TABLE_ENTRIES - 1;
        here->delayLast = 0;

        if (ErrorCode error = TRANLINEgetElements(matrix, here))
            return error;

        // Defaults are stored without setting the given bit, so a later setup applies them again.
        // With nl = 0.25 and f = 1e9 the delay becomes 0.25 / 1e9 = 2.5e-10 s.
        if (!DEVgiven(here->given, TRA_NL_GIVEN))
            here->nl = 0.25;
        if (!DEVgiven(here->given, TRA_F_GIVEN))
            here->f = 1e9;
        if (!DEVgiven(here->given, TRA_REL_GIVEN))
            here->rel = 1;
        if (!DEVgiven(here->given, TRA_ABS_GIVEN))
            here->abs = 1;

        // Unlike the values above, z0 has no default.
        if (!DEVgiven(here->given, TRA_Z0_GIVEN)) {
            TRANLINEreport("%s: transmission line z0 must be given", instance->instanceName);
            return ERR_NO_PARAM;
        }
        // The port conductance is 1/z0: a zero or negative impedance
        // has no line behind it.
        if (!(here->z0 > 0)) {
            // The negated comparison brings a NaN here too, which a test for z0 <= 0 would let
            // through.
            TRANLINEreport("%s: transmission line z0 must be positive", instance->instanceName);
            return ERR_NO_PARAM;
        }
        return ERR_OK;
    });
}

ErrorCode TRANLINEunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<ModelHeader, TranlineInstance>(head, [&](ModelHeader*, TranlineInstance* here) -> ErrorCode {
        for (int* equation : { &here->br1, &here->br2, &here->int1, &here->int2 }) {
            // Zero means never made or already given back, so a repeated call removes nothing
            // twice.
            if (*equation) {
                CKTremoveNodeNum(circuit, *equation);
                *equation = 0;
            }
        }
        return ERR_OK;
    });
}

ErrorCode TRANLINEtemp(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitOwned<ModelHeader, TranlineInstance>(head, [&](ModelHeader*, TranlineInstance* here) -> ErrorCode {
        // A given td wins over nl and f; otherwise it is derived anew on each pass.
        if (!DEVgiven(here->given, TRA_TD_GIVEN))
            here->td = here->nl / here->f;
        here->conductance = 1.0 / here->z0;
        return ERR_OK;
    });
}

ErrorCode TRANLINEfreeAll(ModelHeader** head)
{
    // The delay tables are the only memory an instance owns.
    DEVvisitAll<ModelHeader, TranlineInstance>(*head, [](ModelHeader*, TranlineInstance* here) {
        mem_release(here->delays);
        here->delays = nullptr;
    });
    // This comes last, since the visit above still needs the instances to reach their tables.
    return MUTfreeAll(head);
}
