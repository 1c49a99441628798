// Asking the BSIM3 parameters: every row is the kit's (bsim3_param.cpp);
// the channel-type flags nmos and pmos cannot be asked. And the initial
// voltages that were not given, from the solution.
#include "devices/bsim3/bsim3/bsim3_defs.h"

#include "devices/common/dev_visit.h"

ErrorCode BSIM3ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue*)
{
    const auto* here = reinterpret_cast<const BSIM3instance*>(instance);
    ErrorCode done = DEVaskParam(BSIM3instanceTable, circuit, here, id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}

ErrorCode BSIM3modelAsk(CircuitRecord* circuit, ModelHeader* header, int id, ParamValue* value)
{
    const auto* model = reinterpret_cast<const BSIM3model*>(header);
    ErrorCode done = DEVaskParam(BSIM3modelTable, circuit, model, id, value);
    return done == DEV_KIND_ROW ? ERR_NO_PARAM : done;
}

ErrorCode BSIM3initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    const double* rhs = circuit->rhs;
    return DEVvisitOwned<BSIM3model, BSIM3instance>(head, [rhs](BSIM3model*, BSIM3instance* here) {
        const int* t = here->head.header.terminalNodes;
        const double vs = rhs[t[MOS_SOURCE_TERMINAL]];
        if (!DEVgiven(here->given, BSIM3_INST_ICVBS_GIVEN))
            here->icVBS = rhs[t[MOS_BULK_TERMINAL]] - vs;
        if (!DEVgiven(here->given, BSIM3_INST_ICVDS_GIVEN))
            here->icVDS = rhs[t[MOS_DRAIN_TERMINAL]] - vs;
        if (!DEVgiven(here->given, BSIM3_INST_ICVGS_GIVEN))
            here->icVGS = rhs[t[MOS_GATE_TERMINAL]] - vs;
    });
}
