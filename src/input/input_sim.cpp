/*
 * Answers lookups by type number, name or keyword against the activeSimulator record, and reports
 * a miss as null, 0 or -1, so callers can pass unchecked numbers read from a card.
 */
#include "input/input_sim.h"

#include <cstring>

const DeviceDescriptor* inp_kind(int type)
{
    if (!activeSimulator || !activeSimulator->deviceList || type < 0 || type >= activeSimulator->deviceCount)
        return nullptr;
    return activeSimulator->deviceList[type];
}

int inp_instance_rows(const DeviceDescriptor* kind, const ParamDescriptor** rows)
{
    *rows = kind ? kind->instanceParams : nullptr;
    // The count is itself a pointer, so it is tested before it is read. It comes out as 0 whenever
    // *rows is null, so a loop over the rows needs no test of its own.
    return kind && kind->instanceParamCount && kind->instanceParams ? *kind->instanceParamCount : 0;
}

const AnalysisDescriptor* inp_analysis(int type)
{
    if (!activeSimulator || !activeSimulator->analysisTable || type < 0 || type >= activeSimulator->analysisCount)
        return nullptr;
    return activeSimulator->analysisTable[type];
}

int inp_analysis_index(const char* name)
{
    if (!activeSimulator || !activeSimulator->analysisTable)
        return -1;
    for (int type = 0; type < activeSimulator->analysisCount; type++) {
        const AnalysisDescriptor* analysis = activeSimulator->analysisTable[type];
        // Table slots and their names may be null, so both are tested before the compare.
        if (analysis && analysis->analysisName && std::strcmp(analysis->analysisName, name) == 0)
            return type;
    }
    return -1;
}

const ParamDescriptor* inp_find_row(int count, const ParamDescriptor* rows, const char* keyword)
{
    if (!rows || !keyword)
        return nullptr;
    for (int i = 0; i < count; i++) {
        if (rows[i].keyword && std::strcmp(rows[i].keyword, keyword) == 0)
            return &rows[i];
    }
    return nullptr;
}
