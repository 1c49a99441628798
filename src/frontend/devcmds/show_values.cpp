// Parameter tables, the row filter and the values of show and showmod.
#include "frontend/devcmds/devcmds.h"
#include "frontend/devcmds/show_internal.h"

#include "frontend/cmdlang/words.h"

#include "circuit/device.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"

#include <cstdio>
#include <strings.h>

// Supplies the layouts with a kind's parameter table, the choice of rows, and the asking and
// printing of one value. A layout sets context->row first, calls show_ask once per item, then
// show_print_value for row 0, 1 and so on; both read context->row, so it must not change in
// between. The ShowValue carries the answer from one to the other. Each ask releases what the slot
// held, so slots are reused between parameters, and the last contents need a final show_release.
bool show_has_model_table(const DeviceDescriptor* kind)
{
    return kind && kind->modelParams && kind->modelParamCount && *kind->modelParamCount > 0;
}

// The type must index a non-null entry of deviceList. A missing table gives count 0, so loops over
// the rows never touch the null pointer.
ShowTable show_table(const ShowContext* context, int type)
{
    const DeviceDescriptor* kind = activeSimulator->deviceList[type];
    if (context->modelMode)
        return { kind->modelParams, show_has_model_table(kind) ? *kind->modelParamCount : 0 };
    return { kind->instanceParams, kind->instanceParams && kind->instanceParamCount ? *kind->instanceParamCount : 0 };
}

bool show_row_passes(const ShowContext* context, const ParamDescriptor& row, int paramMode)
{
    if (!(row.dataType & PARM_OUT) || (row.dataType & PARM_ALIAS))
        return false;
    if (!context->solved && !(row.dataType & PARM_IN))
        return false;
    return paramMode == 2 || !(row.dataType & PARM_EXTRA);
}

// Unlike show_row_passes, this accepts alias and extra rows, so a parameter hidden from the
// ordinary rows can still be shown by name. The first match wins.
const ParamDescriptor* show_find_row(const ShowTable& table, const char* keyword)
{
    for (int i = 0; i < table.count; i++) {
        const ParamDescriptor& row = table.rows[i];
        if ((row.dataType & PARM_OUT) && row.keyword && strcasecmp(row.keyword, keyword) == 0)
            return &row;
    }
    return nullptr;
}

namespace {

ErrorCode show_ask_once(const ShowContext* context, const DeviceIterator* item, ParamValue* value)
{
    int id = context->row->paramId;
    if (context->modelMode)
        return activeSimulator->modelParamAsk(context->circuit, item->model, id, value);
    ParamValue select {};
    return activeSimulator->instanceParamAsk(context->circuit, item->instance, id, value, &select);
}

} // namespace

// An array that is not owned belongs to the device and must not be freed here. Resetting the value
// also clears owned, so a second release does nothing.
void show_release(ShowValue* value)
{
    if (value->owned)
        mem_release(value->value.v.vec.rVec);
    *value = ShowValue {};
}

void show_ask(const ShowContext* context, const DeviceIterator* item, ShowValue* value)
{
    show_release(value);
    const ParamDescriptor* row = context->row;
    value->code = show_ask_once(context, item, &value->value);
    if (value->code != ERR_OK) {
        // A failed ask still takes one row, which holds the error text.
        value->rows = 1;
        return;
    }
    int count = 1;
    if (row->dataType & PARM_VECTOR) {
        void* array = value->value.v.vec.rVec;
        // A null array or a count of zero or less gives no rows, which show_print_value prints as
        // a dash.
        count = array && value->value.v.numValue > 0 ? value->value.v.numValue : 0;
        // A kind hands out either its own array or a new copy at every ask;
        // a second ask tells which (two live copies never share an
        // address), and copies are released once printed.
        ParamValue probe {};
        if (array && show_ask_once(context, item, &probe) == ERR_OK && probe.v.vec.rVec != array) {
            mem_release(probe.v.vec.rVec);
            value->owned = true;
        }
    }
    // A complex value needs one row for each part: a scalar takes 2 rows, a vector of 3 takes 6.
    int base = row->dataType & PARM_VALUE_MASK & ~PARM_VECTOR;
    value->rows = base == PARM_COMPLEX ? 2 * count : count;
}

namespace {

// In columns, the blank plus 21 characters make the 22 per item that show_columns_for_width
// divides by: width 80 gives (80 - 11) / 22 = 3 columns.
void show_print_int(const ShowContext* context, int number)
{
    if (context->block)
        std::fprintf(cp_cur_out, " %d", number);
    else
        std::fprintf(cp_cur_out, " % *d", 21, number);
}

void show_print_real(const ShowContext* context, double number)
{
    if (context->block)
        std::fprintf(cp_cur_out, " %.6g", number);
    else
        std::fprintf(cp_cur_out, " % *.6g", 21, number);
}

// Columns cut the text to its first 21 characters; the block layout prints it whole.
void show_print_text(const ShowContext* context, const char* text)
{
    if (context->block)
        std::fprintf(cp_cur_out, " %s", text ? text : "");
    else
        std::fprintf(cp_cur_out, " %*.*s", 21, 21, text ? text : "");
}

} // namespace

int show_print_value(const ShowContext* context, const ShowValue& shown, int row)
{
    if (shown.code != ERR_OK) {
        if (row == 0)
            std::fprintf(cp_cur_out, " <<NAN, error = %d>>", shown.code);
        return shown.rows;
    }
    // Row 0 gets here only when the value has no rows. Later rows get here when another item in
    // the group has a longer vector, and are filled with blanks.
    if (row >= shown.rows) {
        std::fputs(row == 0 ? "         -" : "          ", cp_cur_out);
        return shown.rows;
    }
    int type = context->row->dataType;
    bool vector = type & PARM_VECTOR;
    int base = type & PARM_VALUE_MASK & ~PARM_VECTOR;
    const ParamValue& value = shown.value;
    // Row 5 of a complex vector is element 2, and being odd it shows the imaginary part.
    int element = base == PARM_COMPLEX ? row / 2 : row;
    switch (base) {
    case PARM_FLAG:
    case PARM_INT: show_print_int(context, vector ? value.v.vec.iVec[element] : value.iValue); break;
    case PARM_REAL: show_print_real(context, vector ? value.v.vec.rVec[element] : value.rValue); break;
    case PARM_COMPLEX: {
        const ComplexValue& c = vector ? value.v.vec.cVec[element] : value.cValue;
        show_print_real(context, row % 2 == 0 ? c.real : c.imag);
        break;
    }
    case PARM_STRING: show_print_text(context, vector ? value.v.vec.sVec[element] : value.sValue); break;
    case PARM_INSTANCE: show_print_text(context, vector ? value.v.vec.sVec[element] : value.uValue); break;
    default: show_print_text(context, " ******** "); break;
    }
    return shown.rows;
}
