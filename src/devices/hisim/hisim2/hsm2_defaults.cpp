// The defaults of a HiSIM2 model, applied at every preparation to what the
// card did not give, in this order:
//   1. the channel type: n when neither "nmos" nor "pmos" was set;
//   2. noise is 1, given or not;
//   3. the version: 251, with its line on the standard output;
//   4. corbnet: 0 when not given, and a given value other than 0 or 1 is
//      replaced by 0 with a warning;
//   5. the default column of every other row (hsm2_param.cpp), then those
//      of mueph1, bb and vgsmin, which follow the channel type;
//   6. reciprocity (corecip 1): sc2, scp2 with their binned coefficients,
//      sc4 and coqy become 0 whatever the card gave; the given flags stay.
#include "devices/hisim/hisim2/hsm2_tables.h"

#include <cstdio>

namespace {

using M = HSM2model;

constexpr int HSM2_VERSION = 251;

void HSM2versionCheck(HSM2model* model)
{
    if (DEVisGiven<HSM2modelTable, &M::HSM2_version>(model) && model->HSM2_version == HSM2_VERSION) {
        std::printf("           %d is selected for VERSION \n", HSM2_VERSION);
        return;
    }
    if (DEVisGiven<HSM2modelTable, &M::HSM2_version>(model))
        std::printf("           %d is only available for VERSION. \n", HSM2_VERSION);
    model->HSM2_version = HSM2_VERSION;
    std::printf("           %d is selected for VERSION. (default) \n", HSM2_VERSION);
}

void HSM2corbnetCheck(HSM2model* model)
{
    if (!DEVisGiven<HSM2modelTable, &M::HSM2_corbnet>(model)) {
        model->HSM2_corbnet = 0;
    } else if (model->HSM2_corbnet != 0 && model->HSM2_corbnet != 1) {
        model->HSM2_corbnet = 0;
        std::printf("warning(HiSIM2): CORBNET has been set to its default value: %d.\n", model->HSM2_corbnet);
    }
}

void HSM2typeDefaults(HSM2model* model)
{
    const bool nChannel = model->HSM2_type > 0;
    if (!DEVisGiven<HSM2modelTable, &M::HSM2_mueph1>(model))
        model->HSM2_mueph1 = nChannel ? 25000.0 : 9000.0;
    if (!DEVisGiven<HSM2modelTable, &M::HSM2_bb>(model))
        model->HSM2_bb = nChannel ? 2.0 : 1.0;
    if (!DEVisGiven<HSM2modelTable, &M::HSM2_vgsmin>(model))
        model->HSM2_vgsmin = -5.0 * model->HSM2_type;
}

void HSM2reciprocity(HSM2model* model)
{
    if (model->HSM2_corecip != 1)
        return;
    model->HSM2_sc2 = 0.0;
    model->HSM2_scp2 = 0.0;
    model->HSM2_sc4 = 0.0;
    for (double* coefficients : { model->HSM2_lbin, model->HSM2_wbin, model->HSM2_pbin }) {
        coefficients[HSM2_BIN_SC2] = 0.0;
        coefficients[HSM2_BIN_SCP2] = 0.0;
    }
    model->HSM2_coqy = 0;
}

} // namespace

void HSM2modelDefaults(HSM2model* model)
{
    if (!DEVisGiven<HSM2modelTable, &M::HSM2_type>(model))
        model->HSM2_type = 1;
    model->HSM2_noise = 1;
    HSM2versionCheck(model);
    HSM2corbnetCheck(model);
    HSM2defaultsByTable(model);
    HSM2typeDefaults(model);
    HSM2reciprocity(model);
}
