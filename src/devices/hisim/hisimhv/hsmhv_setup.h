// The steps of the HiSIMHV setup that hsmhv_defaults.cpp holds, called by
// HSMHVprepare (hsmhv_setup.cpp) in this order: the model defaults; per
// instance its defaults, then (after its nodes and elements) the size
// check, the binning, the instance checks and the scaling; then the model
// checks and scaled values, also for a model without instances.
#pragma once

#include "devices/hisim/hisimhv/hsmhv_tables.h"

void HSMHVmodelDefaults(HSMHVmodel* model);
void HSMHVinstanceDefaults(const HSMHVmodel* model, HSMHVinstance* here);
void HSMHVinstanceSizes(const HSMHVmodel* model, HSMHVinstance* here);
void HSMHVmodelChecks(HSMHVmodel* model);
