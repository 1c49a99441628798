// The HiSIMHV temperature pass. Per model the limiter's critical voltage
// and the quantum-correction switch; per instance, in list order, the
// refusal of a negative m, the NF and NGCON check, the temperature-independent values (a non-positive
// effective length or width is fatal), the values at the device
// temperature when the instance does not heat itself (no Temp node, or a
// binned rth0 of 0), and last the card check, which refuses the instance
// when its card asks for a branch this binary does not evaluate (the first
// row of the table that holds names it) or while no model evaluation is
// installed. Every pass starts from the
// binned values as the setup left them, so passes repeat exactly.
#include "devices/hisim/hisimhv/hsmhv_temp.h"

#include "circuit/frontend_interface.h"
#include "devices/common/dev_size.h"
#include "devices/common/dev_visit.h"
#include "devices/hisim/common/hsm_const.h"

#include <cmath>
#include <cstdio>

namespace {

ErrorCode HSMHVinstanceTemp(const HSMHVmodel* model, HSMHVinstance* here, const CircuitRecord* circuit)
{
    // A negative multiplier is refused first; a negative W or L meets the
    // effective-size checks.
    if (ErrorCode error = DEVrefuseNegativeSizes(here->header.instanceName, { DEVmultiplier(here->m) }))
        return error;
    if (!(here->nf > 0.0) || !(here->ngcon > 0.0))
        return HSMHVfatal(here, "HiSIM_HV: MOSFET(%s) MODEL(%s): NF and NGCON must be positive");
    if (ErrorCode error = HSMHVfirstHalf(model, here))
        return error;
    if (here->header.terminalNodes[5] < 1 || here->bin.rth0 == 0.0) {
        double temperature = circuit ? circuit->temp : 300.15;
        if (DEVisGiven<HSMHVinstanceTable, &HSMHVinstance::dtemp>(here))
            temperature += here->dtemp;
        HSMHVsecondHalf(model, here, temperature);
    }
    return HSMHVcheckCard(model, here);
}

} // namespace

ErrorCode HSMHVfatal(const HSMHVinstance* here, const char* text)
{
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { here->header.instanceName, here->header.model->modelName };
        activeFrontEnd->reportError(ERR_FATAL, text, names);
    }
    return ERR_NO_PARAM;
}

ErrorCode HSMHVrefuseKey(const HSMHVinstance* here, const char* key, const char* what, int severity)
{
    char text[256];
    std::snprintf(text, sizeof text,
        "HiSIM_HV: MOSFET(%%s) MODEL(%%s): %s needs the HiSIM_HV 1.21 %s equations, which are not available in "
        "this binary",
        key, what);
    if (activeFrontEnd && activeFrontEnd->reportError) {
        const char* names[] = { here->header.instanceName, here->header.model->modelName };
        activeFrontEnd->reportError(severity, text, names);
    }
    return ERR_NO_PARAM;
}

namespace {

// A branch of the model this binary does not evaluate: its keyword, what
// the refusal names, and whether the card asks for it.
struct HSMHVunsupported {
    const char* key;
    const char* what;
    bool (*asked)(const HSMHVmodel* model, const HSMHVinstance* here);
};

// The overlap charge of one side is modelled when the intrinsic charge
// takes it (coadov 1), its switch is on, the side has an overlap length
// and a doping.
bool HSMHVoverlapAsked(const HSMHVmodel* model, int co, double length, double doping)
{
    return model->HSMHV_coadov == 1 && co != 0 && length > 0.0 && doping >= 0.0;
}

using M = HSMHVmodel;
using I = HSMHVinstance;

// In the order of the check: the first row that holds names the refusal.
const HSMHVunsupported HSMHVunsupportedRows[] = {
    { "COISTI", "STI leakage", [](const M* m, const I*) { return m->HSMHV_coisti != 0; } },
    { "COISUB", "substrate current", [](const M* m, const I*) { return m->HSMHV_coisub != 0; } },
    { "COIIGS", "gate leakage", [](const M* m, const I*) { return m->HSMHV_coiigs != 0; } },
    { "COGIDL", "GIDL", [](const M* m, const I*) { return m->HSMHV_cogidl != 0; } },
    { "CONQS", "non-quasi-static", [](const M* m, const I*) { return m->HSMHV_conqs != 0; } },
    { "XQY", "lateral-field charge", [](const M* m, const I*) { return m->HSMHV_xqy != 0.0; } },
    { "COOVLP", "overlap charge",
        [](const M* m, const I* h) { return HSMHVoverlapAsked(m, m->HSMHV_coovlp, h->loverld, h->bin.nover); } },
    { "COOVLPS", "overlap charge",
        [](const M* m, const I* h) { return HSMHVoverlapAsked(m, m->HSMHV_coovlps, h->lovers, h->bin.novers); } },
    { "CISB", "junction leakage", [](const M* m, const I*) { return m->HSMHV_cisb != 0.0; } },
    { "CISBK", "junction leakage", [](const M*, const I* h) { return h->bin.cisbk != 0.0; } },
    { "DIVX", "junction leakage", [](const M* m, const I*) { return m->HSMHV_divx != 0.0; } },
    { "TCJBD", "junction-capacitance temperature", [](const M* m, const I*) { return m->HSMHV_tcjbd != 0.0; } },
    { "TCJBS", "junction-capacitance temperature", [](const M* m, const I*) { return m->HSMHV_tcjbs != 0.0; } },
    { "TCJBDSW", "junction-capacitance temperature", [](const M* m, const I*) { return m->HSMHV_tcjbdsw != 0.0; } },
    { "TCJBSSW", "junction-capacitance temperature", [](const M* m, const I*) { return m->HSMHV_tcjbssw != 0.0; } },
    { "TCJBDSWG", "junction-capacitance temperature", [](const M* m, const I*) { return m->HSMHV_tcjbdswg != 0.0; } },
    { "TCJBSSWG", "junction-capacitance temperature", [](const M* m, const I*) { return m->HSMHV_tcjbsswg != 0.0; } },
    { "CTEMP", "junction-capacitance temperature", [](const M* m, const I*) { return m->HSMHV_ctemp != 0.0; } },
};

} // namespace

HSMHVbranchCheckFunction HSMHVcheckBranches = HSMHVrefuseBranches;

ErrorCode HSMHVrefuseBranches(const HSMHVmodel* model, const HSMHVinstance* here)
{
    for (const HSMHVunsupported& row : HSMHVunsupportedRows)
        if (row.asked(model, here))
            return HSMHVrefuseKey(here, row.key, row.what, ERR_FATAL);
    return ERR_OK;
}

ErrorCode HSMHVcheckCard(const HSMHVmodel* model, const HSMHVinstance* here)
{
    if (HSMHVcheckBranches)
        if (ErrorCode refused = HSMHVcheckBranches(model, here))
            return refused;
    if (HSMHVevaluate)
        return ERR_OK;
    return HSMHVfatal(here, "HiSIM_HV: MOSFET(%s) MODEL(%s): the model evaluation is not available in this binary");
}

ErrorCode HSMHVtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitModels<HSMHVmodel>(head, [&](HSMHVmodel* model) {
        model->HSMHV_vcrit = HSM_VT0 * std::log(HSM_VT0 / (std::sqrt(2.0) * 1e-14));
        const bool quantum = !(model->HSMHV_qme1 == 0.0 && model->HSMHV_qme3 == 0.0) && model->HSMHV_qme2 != 0.0;
        model->HSMHV_qmeActive = quantum ? 1 : 0;
        if (quantum)
            model->HSMHV_qme12 = model->HSMHV_qme1 / (model->HSMHV_qme2 * model->HSMHV_qme2);
        return DEVvisitAllOf<HSMHVmodel, HSMHVinstance>(
            model, [&](HSMHVmodel*, HSMHVinstance* here) {
                const ErrorCode error = HSMHVinstanceTemp(model, here, circuit);
                HSMHVcopyToBlock(here); // what the pass and a set since the setup changed
                return error;
            });
    });
}
