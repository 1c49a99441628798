/*
 * Fills the static record that gives the front end its circuit operations and tables. The
 * initialiser is positional, so its entries must keep the order of the struct's members;
 * operations without an implementation hold CKTunsupported. The device fields start empty and the
 * two functions below replace the device and analysis fields later.
 */
#include "circuit/siminterface.h"

#include "circuit/models.h"

namespace {

// Columns: keyword, id, type word, description.
const ParamDescriptor nodeParamTable[] = {
    { "nodeset", NODE_PARAM_NODESET, PARM_IN | PARM_REAL, "suggested initial voltage" },
    { "ic", NODE_PARAM_IC, PARM_IN | PARM_REAL, "initial voltage" },
    { "type", NODE_PARAM_TYPE, PARM_IN | PARM_INT, "output type of equation" },
};
// The record states this count as a literal 3, so a new row must change both.
static_assert(sizeof(nodeParamTable) / sizeof(nodeParamTable[0]) == 3);

const char* const specialSignalNames[] = { "time" };

} // namespace

// The operation slots in order 0 to 28.
SimulatorInterface simulatorRecord = {
    "zarnell",
    "Circuit level simulation program",
    "23",
    CKTinit,
    CKTfree,
    CKTaddNode,
    CKTmakeGround,
    CKTconnectTerminal,
    CKTlookupNode,
    CKTterminalNode,
    CKTnodeParamSet,
    CKTnodeParamGet,
    CKTremoveNode,
    CKTaddInstance,
    CKTinstanceParamSet,
    CKTinstanceParamGet,
    CKTlookupInstance,
    CKTunsupported,
    CKTaddModel,
    CKTmodelParamSet,
    CKTmodelParamGet,
    CKTlookupModel,
    CKTremoveModel,
    newTask,
    CKTaddAnalysis,
    setAnalysisParm,
    CKTanalysisParamGet,
    CKTlookupAnalysis,
    CKTunsupported,
    deleteTask,
    doAnalyses,
    CKTnonconvergenceText,
    0,
    nullptr,
    ANALYSIS_COUNT,
    CKTbuiltinAnalyses,
    3,
    nodeParamTable,
    1,
    specialSignalNames,
};

SimulatorInterface* activeSimulator = nullptr;

// The record holds copies, so this must run again whenever the device list or its count changes.
void SIMrecordUpdateDevices()
{
    simulatorRecord.deviceCount = deviceKindCount;
    simulatorRecord.deviceList = DeviceList;
}

// The table's pointer is stored, so the table must outlive its use here; with null, count is
// ignored.
void SIMrecordSetAnalyses(AnalysisDescriptor* const* table, int count)
{
    simulatorRecord.analysisTable = table ? table : CKTbuiltinAnalyses;
    simulatorRecord.analysisCount = table ? count : ANALYSIS_COUNT;
}
