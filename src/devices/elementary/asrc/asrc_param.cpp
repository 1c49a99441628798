// The arbitrary source's parameter table and the setting of its
// expression.
#include "devices/elementary/asrc/asrc.h"

#include "circuit/parse_tree.h"

// Columns: keyword, id, type word, description. The same keyword sets the
// expression (settable row) and asks the solution value (askable row).
const ParamDescriptor ASRCparams[] = {
    { "i", ASRC_CURRENT, PARM_IN | PARM_TREE, "Current source " },
    { "v", ASRC_VOLTAGE, PARM_IN | PARM_TREE, "Voltage source" },
    { "i", ASRC_OUTPUT_CURRENT, PARM_OUT | PARM_REAL, "Current through source " },
    { "v", ASRC_OUTPUT_VOLTAGE, PARM_OUT | PARM_REAL, "Voltage across source" },
    { "pos_node", ASRC_POS_NODE, PARM_OUT | PARM_INT, "Positive Node" },
    { "neg_node", ASRC_NEG_NODE, PARM_OUT | PARM_INT, "Negative Node" },
};
const int ASRCparamCount = sizeof(ASRCparams) / sizeof(ASRCparams[0]);
static_assert(sizeof(ASRCparams) / sizeof(ASRCparams[0]) == 6);

// "v" makes a voltage source, "i" a current source; the last one given
// wins. The instance owns its tree, so a tree it no longer uses is
// released.
ErrorCode ASRCsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    auto* here = reinterpret_cast<AsrcInstance*>(instance);
    int type = 0;
    switch (id) {
    case ASRC_VOLTAGE: type = ASRC_VOLTAGE_SOURCE; break;
    case ASRC_CURRENT: type = ASRC_CURRENT_SOURCE; break;
    default: return ERR_NO_PARAM;
    }
    if (here->tree && here->tree != value->tValue)
        pt_free_tree(here->tree);
    here->sourceType = type;
    here->tree = value->tValue;
    return ERR_OK;
}
