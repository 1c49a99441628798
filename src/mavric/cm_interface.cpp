// The core interface table handed to every code-model library.
#include "mavric/cm_loader.h"

#include "mavric/cm_services.h"
#include "mavric/mif_card.h"
#include "mavric/mif_device.h"

#include "circuit/util/memory.h"
#include "frontend/output/output.h"
#include "input/inp_poly.h"

// Columns: the entry's function, in entry order 0 to 52.
const cm_core_interface cm_core_interface_table = {
    MIFparseInstanceCard,
    MIFfindModel,
    MIFgetValue,
    MIFprepare,
    MIFunprepare,
    MIFstamp,
    MIFsetModelParam,
    MIFqueryInstance,
    MIFqueryModel,
    MIFtruncError,
    MIFcheckConvergence,
    MIFremoveInstance,
    MIFremoveModel,
    MIFfreeAll,
    MIFreadToken,
    MIFreadTypedToken,
    MIFcontrolSourceKind,
    MIFdupString,
    cm_climit,
    cm_round_corner,
    cm_blend_step,
    cm_pwl_rounded,
    cm_analog_source_ramp,
    cm_analog_alloc,
    cm_analog_get_ptr,
    cm_analog_integrate,
    cm_analog_converge,
    cm_analog_set_temp_bkpt,
    cm_analog_set_fixed_bkpt,
    cm_analog_mark_unconverged,
    cm_analog_request_partials,
    cm_event_alloc,
    cm_event_get_ptr,
    cm_event_queue,
    cm_last_error,
    cm_report_message,
    cm_node_capacitance,
    cm_node_inductance,
    cm_complex_make,
    cm_complex_sum,
    cm_complex_difference,
    cm_complex_product,
    cm_complex_divide,
    frontEndNoop,
    frontEndNoop,
    frontEndNoop,
    mem_alloc,
    cm_alloc_count_size,
    mem_realloc,
    mem_release,
    mem_alloc,
    mem_realloc,
    mem_release,
};
