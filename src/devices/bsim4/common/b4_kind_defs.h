// What a BSIM4 kind's records header (<kind>_defs.h) builds on: the
// family's instance layout and rows, model and size records, elements and
// state slots, and the shared instance array of the kinds that load in
// parallel.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/bsim4/common/b4_elements.h"
#include "devices/bsim4/common/b4_instance_rows.h"
#include "devices/bsim4/common/b4_records.h"
#include "devices/bsim4/common/b4_states.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <cstddef>

// The model's shared array of every instance of layout L in the circuit
// (the parallel load's), as the family's record keeps it untyped.
template <class L> inline B4instanceOf<L>** B4instancesOf(const B4model* model)
{
    return static_cast<B4instanceOf<L>**>(model->instanceArray);
}
