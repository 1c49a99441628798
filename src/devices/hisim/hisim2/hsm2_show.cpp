// The I-V and C-V table lines a model with "show" prints at every
// converged DC point (hsm_show.h); one header per process, before the
// first line.
#include "devices/hisim/hisim2/hsm2_load.h"

#include "devices/hisim/common/hsm_show.h"

namespace {

// Set until the first table line of the process.
bool HSM2showHeader = true;

} // namespace

void HSM2printTables(const HSM2instance* here, const HSM2model* model, double vds, double vgs, double vbs, double vgb)
{
    const HSM2outputs& o = here->out;
    const HSMtableValues values { o.HSM2_ids, o.HSM2_gm, o.HSM2_gds, o.HSM2_gmbs, o.HSM2_cggb, o.HSM2_cgsb, o.HSM2_cgdb,
        o.HSM2_cdgb, o.HSM2_cbgb };
    HSMprintTable(model->HSM2_show, model->HSM2_type, here->HSM2_mode, values, vds, vgs, vbs, vgb, HSM2showHeader);
}

void HSM2showHeaderDone()
{
    HSM2showHeader = false;
}
