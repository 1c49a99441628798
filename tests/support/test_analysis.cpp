#include "support/test_analysis.h"

#include "circuit/codemodel.h"
#include "circuit/siminterface.h"
#include "support/recording_frontend.h"
#include "support/test_device.h"

TestAnalysisRecorder testAnalysis;

namespace {

AnalysisDescriptor copies[ANALYSIS_COUNT];
AnalysisDescriptor* copyTable[ANALYSIS_COUNT];

} // namespace

ErrorCode test_analysis_run(CircuitRecord* circuit, int reset)
{
    JobHeader* job = circuit->currentJob;
    testAnalysis.runs.push_back({ job && job->name ? job->name : "", job ? job->type : -1, reset });
    ErrorCode result = ERR_OK;
    size_t call = testAnalysis.runs.size() - 1;
    if (call < testAnalysis.results.size())
        result = testAnalysis.results[call];
    if (testAnalysis.action) {
        ErrorCode acted = testAnalysis.action(circuit);
        if (acted)
            result = acted;
    }
    return result;
}

void test_simulator_install(int deviceType)
{
    recording_frontend_install();
    test_device_install_list(deviceType);
    for (int type = 0; type < ANALYSIS_COUNT; type++) {
        // Only the two recording rows run: the driver's tests must not
        // depend on which real analyses exist.
        copies[type] = *CKTbuiltinAnalyses[type];
        copies[type].runJob = nullptr;
        copyTable[type] = &copies[type];
    }
    copies[ANALYSIS_AC].runJob = test_analysis_run;
    copies[ANALYSIS_OP].runJob = test_analysis_run;
    SIMrecordSetAnalyses(copyTable, ANALYSIS_COUNT);
    activeSimulator = &simulatorRecord;
    testAnalysis = TestAnalysisRecorder {};
    testDeviceLog.clear();
    testDevicePrepareResult = ERR_OK;
}

void test_simulator_remove()
{
    activeSimulator = nullptr;
    SIMrecordSetAnalyses(nullptr, 0);
    DEVlistRelease();
    mif_context_reset();
    recording_frontend_remove();
}

char* test_uid(const char* name, int kind)
{
    char* uid = nullptr;
    activeFrontEnd->newUid(nullptr, &uid, nullptr, name, kind, nullptr);
    return uid;
}
