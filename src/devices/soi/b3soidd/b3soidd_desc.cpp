// The B3SOIDD kind: its descriptor and what it does otherwise than
// B3SOIFD (its variant: the texts, the check's log, the "Body" node of a
// four-node card and the body-row elements). Everything else is the
// pair's shared code in src/devices/soi/b3soifd. Until the load is built
// the small-signal, pole-zero, convergence and noise slots stay empty.
#include "devices/soi/b3soifd/b3soifd_defs.h"

#include "devices/common/dev_charge_trunc.h"
#include "devices/common/dev_visit.h"

#include <cstdio>

namespace {

const int B3SOIDDterminalCount = 8;
const char* const B3SOIDDterminalNames[] = { "Drain", "Gate", "Source", "Backgate", "", "Body", "Temp", "Charge" };
const int B3SOIDDinstanceSize = sizeof(B3SOIDDinstance);
const int B3SOIDDmodelSize = sizeof(B3SOIDDmodel);

} // namespace

const B3SOIFDvariant B3SOIDDkind = {
    .name = "B3SOIDD",
    .checkName = "B3SOIDDV3",
    .checkLog = "b3soiddv2check.log",
    .checkHeader = "B3SOI(DD)V2.1 Parameter Check\n",
    .checkSizeLine = "W = %g, L = %g\n, M = %g\n",
    .bodyNode = true,
    .bodyRow = true,
};

ErrorCode B3SOIDDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    return B3SOIFDprepareKind(matrix, head, circuit, stateCount, B3SOIDDkind);
}

ErrorCode B3SOIDDtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return B3SOIFDtempKind(head, circuit, B3SOIDDkind);
}

int B3SOIDDcheckModel(B3SOIDDmodel* model, B3SOIDDinstance* here)
{
    return B3SOIFDcheckKind(model, here, B3SOIDDkind);
}

// The same answers as B3SOIFD's.
ErrorCode B3SOIDDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select)
{
    return B3SOIFDask(circuit, instance, id, value, select);
}

// Until the evaluation is built it reports that it is not there.
ErrorCode B3SOIDDload(ModelHeader*, CircuitRecord*)
{
    std::fprintf(stderr, "B3SOIDD: the load is not implemented\n");
    return ERR_UNSUPPORTED;
}

DeviceDescriptor B3SOIDDdescriptor = {
    .deviceName = "B3SOIDD",
    .deviceDescription = "Velstrand SOI MOSFET (DD) model version 2.1",
    .terminalCount = &B3SOIDDterminalCount,
    .terminalNameCount = &B3SOIDDterminalCount,
    .terminalNames = B3SOIDDterminalNames,
    .instanceParamCount = &B3SOIFDinstanceParamCount,
    .instanceParams = B3SOIFDinstanceParams,
    .modelParamCount = &B3SOIFDmodelParamCount,
    .modelParams = B3SOIFDmodelParams,
    .codeModelFunction = nullptr,
    .connectionCount = nullptr,
    .connections = nullptr,
    .codeParamCount = nullptr,
    .codeParams = nullptr,
    .instVarCount = nullptr,
    .instVars = nullptr,
    .deviceFlags = DEV_VISIT_DEFAULT,
    .setParam = B3SOIFDsetParam,
    .setModelParam = B3SOIFDsetModelParam,
    .load = B3SOIDDload,
    .prepare = B3SOIDDprepare,
    .unprepare = BSIM3unprepare,
    .pzPrepare = B3SOIDDprepare,
    .temp = B3SOIDDtemp,
    .trunc = B1trunc,
    .branchLookup = nullptr,
    .loadAc = nullptr,
    .stepAccepted = nullptr,
    .freeAll = B3SOIFDfreeAll,
    .removeModel = nullptr,
    .removeInstance = nullptr,
    .initialCond = B3SOIFDinitialCond,
    .ask = B3SOIDDask,
    .modelAsk = B3SOIFDmodelAsk,
    .loadPz = nullptr,
    .convCheck = nullptr,
    .sensPrepare = nullptr,
    .loadSens = nullptr,
    .updateSens = nullptr,
    .loadSensAc = nullptr,
    .printSens = nullptr,
    .truncSens = nullptr,
    .distortion = nullptr,
    .noiseEval = nullptr,
    .stateDump = nullptr,
    .statsPrint = nullptr,
    .instanceSize = &B3SOIDDinstanceSize,
    .modelSize = &B3SOIDDmodelSize,
};
