// The exports of rewrite.cm.
#include "mavric/rewrite/rewrite.h"

const int rewrite_input_kinds[] = { pk_diff_voltage, pk_voltage, pk_vsource_current, pk_diff_current, pk_current };
const char* const rewrite_input_texts[] = { "vd", "v", "vnam", "id", "i" };

CM_EXPORT int* CMdevNum()
{
    static int count = 2;
    return &count;
}

CM_EXPORT DeviceDescriptor** CMdevs()
{
    // Filled here rather than at static initialisation, which need not
    // have made the models of the other files yet.
    static cm_kit_kind kinds[2];
    kinds[0].model = spice2poly_model;
    kinds[1].model = multi_input_pwl_model;
    return cm_kit_devices(kinds, 2);
}

CM_EXPORT int* CMudnNum()
{
    static int count = 0;
    return &count;
}

CM_EXPORT node_type_desc** CMudns()
{
    return nullptr;
}
