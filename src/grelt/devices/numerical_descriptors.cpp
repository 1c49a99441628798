// The numerical kinds' descriptors, made by one function: each kind gives
// its names, terminals, parameter tables and own operations; the trunc,
// freeAll, stateDump and statsPrint are the kind templates on its instance
// record and device type, and the slots no numerical kind fills are null.
#include "grelt/devices/common/kind_state.h"
#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/devices/nbjt/nbjt_defs.h"
#include "grelt/devices/nbjt2/nbjt2_defs.h"
#include "grelt/devices/numd/numd_defs.h"
#include "grelt/devices/numd2/numd2_defs.h"
#include "grelt/devices/numos/numos_defs.h"

namespace {

// What a numerical kind's descriptor takes of the kind.
struct NumericalParts {
    const char* name;
    const char* description;
    const int* terminalCount;  // connected
    const int* terminalNameCount;
    const char* const* terminalNames;
    const int* instanceParamCount;
    const ParamDescriptor* instanceParams;
    const int* modelParamCount;
    const ParamDescriptor* modelParams;
    ErrorCode (*setParam)(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
    ErrorCode (*setModelParam)(int id, ParamValue* value, ModelHeader* model);
    ErrorCode (*load)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*prepare)(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
    ErrorCode (*temp)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*loadAc)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*removeModel)(CircuitRecord* circuit, ModelHeader* model);
    ErrorCode (*ask)(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
    ErrorCode (*loadPz)(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
};

template <typename Instance>
struct NumericalSizes {
    static constexpr int instance = sizeof(Instance);
    static constexpr int model = sizeof(NumericalModel);
};

template <typename Instance, const auto& ops, int printGivenBit,
          void (*writeExternal)(FILE*, const char*, const StateDumpPoint*, const double*)>
constexpr DeviceDescriptor numericalDescriptor(const NumericalParts& kind)
{
    return {
        .deviceName = kind.name,
        .deviceDescription = kind.description,
        .terminalCount = kind.terminalCount,
        .terminalNameCount = kind.terminalNameCount,
        .terminalNames = kind.terminalNames,
        .instanceParamCount = kind.instanceParamCount,
        .instanceParams = kind.instanceParams,
        .modelParamCount = kind.modelParamCount,
        .modelParams = kind.modelParams,
        .codeModelFunction = nullptr,
        .connectionCount = nullptr,
        .connections = nullptr,
        .codeParamCount = nullptr,
        .codeParams = nullptr,
        .instVarCount = nullptr,
        .instVars = nullptr,
        .deviceFlags = 1,
        .setParam = kind.setParam,
        .setModelParam = kind.setModelParam,
        .load = kind.load,
        .prepare = kind.prepare,
        .unprepare = nullptr,
        .pzPrepare = kind.prepare,
        .temp = kind.temp,
        .trunc = oneKindTrunc<Instance>,
        .branchLookup = nullptr,
        .loadAc = kind.loadAc,
        .stepAccepted = nullptr,
        .freeAll = oneKindFreeAll<Instance>,
        .removeModel = kind.removeModel,
        .removeInstance = nullptr,
        .initialCond = nullptr,
        .ask = kind.ask,
        .modelAsk = nullptr,
        .loadPz = kind.loadPz,
        .convCheck = nullptr,
        .sensPrepare = nullptr,
        .loadSens = nullptr,
        .updateSens = nullptr,
        .loadSensAc = nullptr,
        .printSens = nullptr,
        .truncSens = nullptr,
        .distortion = nullptr,
        .noiseEval = nullptr,
        .stateDump = numericalKindStateDump<Instance, ops, printGivenBit, writeExternal>,
        .statsPrint = numericalKindStatsPrint<Instance, ops>,
        .instanceSize = &NumericalSizes<Instance>::instance,
        .modelSize = &NumericalSizes<Instance>::model,
    };
}

const int terminals2 = 2, terminals3 = 3, terminals4 = 4;

// The transistors name a fourth terminal, the substrate: a substrate node
// on the card reaches no field of the record.
const char* const NUMDterminalNames[] = { "D+", "D-" };
const char* const NBJTterminalNames[] = { "Collector", "Base", "Emitter", "Substrate" };
const char* const NUMD2terminalNames[] = { "Anode", "Cathode" };
const char* const NUMOSterminalNames[] = { "Drain", "Gate", "Source", "Substrate" };

} // namespace

constinit DeviceDescriptor NUMDdescriptor =
    numericalDescriptor<NUMDinstance, oneDeviceOps, NUMD_PRINT_GIVEN, NUMD2writeExternalState>({
        .name = "NUMD",
        .description = "1D Numerical Junction Diode model",
        .terminalCount = &terminals2,
        .terminalNameCount = &terminals2,
        .terminalNames = NUMDterminalNames,
        .instanceParamCount = &NUMDinstanceParamCount,
        .instanceParams = NUMDinstanceParams.data(),
        .modelParamCount = &NUMDmodelParamCount,
        .modelParams = NUMDmodelParams.data(),
        .setParam = NUMDsetParam,
        .setModelParam = NBJTsetModelParam,
        .load = NUMDload,
        .prepare = NUMDprepare,
        .temp = NUMDtemp,
        .loadAc = NUMDloadAc,
        .removeModel = nullptr,
        .ask = NUMDask,
        .loadPz = NUMDloadPz,
    });

constinit DeviceDescriptor NBJTdescriptor =
    numericalDescriptor<NBJTinstance, oneDeviceOps, NBJT_PRINT_GIVEN, NBJTwriteExternalState>({
        .name = "NBJT",
        .description = "1D Numerical Bipolar Junction Transistor model",
        .terminalCount = &terminals3,
        .terminalNameCount = &terminals4,
        .terminalNames = NBJTterminalNames,
        .instanceParamCount = &NBJTinstanceParamCount,
        .instanceParams = NBJTinstanceParams.data(),
        .modelParamCount = &NBJTmodelParamCount,
        .modelParams = NBJTmodelParams.data(),
        .setParam = NBJTsetParam,
        .setModelParam = NBJTsetModelParam,
        .load = NBJTload,
        .prepare = NBJTprepare,
        .temp = NBJTtemp,
        .loadAc = NBJTloadAc,
        .removeModel = NBJTremoveModelSlot,
        .ask = NBJTask,
        .loadPz = NBJTloadPz,
    });

constinit DeviceDescriptor NUMD2descriptor =
    numericalDescriptor<NUMD2instance, twoDeviceOps, NUMD2_PRINT_GIVEN, NUMD2writeExternalState>({
        .name = "NUMD2",
        .description = "2D Numerical Junction Diode model",
        .terminalCount = &terminals2,
        .terminalNameCount = &terminals2,
        .terminalNames = NUMD2terminalNames,
        .instanceParamCount = &NUMD2instanceParamCount,
        .instanceParams = NUMD2instanceParams.data(),
        .modelParamCount = &NUMD2modelParamCount,
        .modelParams = NUMD2modelParams.data(),
        .setParam = NUMD2setParam,
        .setModelParam = NBJTsetModelParam,
        .load = NUMD2load,
        .prepare = twoKindPrepare<NUMD2setup>,
        .temp = twoKindTemp<NUMD2setup>,
        .loadAc = NUMD2loadAc,
        .removeModel = nullptr,
        .ask = NUMD2ask,
        .loadPz = NUMD2loadPz,
    });

constinit DeviceDescriptor NBJT2descriptor =
    numericalDescriptor<NBJT2instance, twoDeviceOps, NBJT2_PRINT_GIVEN, NBJT2writeExternalState>({
        .name = "NBJT2",
        .description = "2D Numerical Bipolar Junction Transistor model",
        .terminalCount = &terminals3,
        .terminalNameCount = &terminals4,
        .terminalNames = NBJTterminalNames,
        .instanceParamCount = &NBJT2instanceParamCount,
        .instanceParams = NBJT2instanceParams.data(),
        .modelParamCount = &NBJT2modelParamCount,
        .modelParams = NBJT2modelParams.data(),
        .setParam = NBJT2setParam,
        .setModelParam = NBJT2setModelParam,
        .load = NBJT2load,
        .prepare = twoKindPrepare<NBJT2setup>,
        .temp = twoKindTemp<NBJT2setup>,
        .loadAc = NBJT2loadAc,
        .removeModel = NBJTremoveModelSlot,
        .ask = NBJT2ask,
        .loadPz = NBJT2loadPz,
    });

constinit DeviceDescriptor NUMOSdescriptor =
    numericalDescriptor<NUMOSinstance, twoDeviceOps, NUMOS_PRINT_GIVEN, NUMOSwriteExternalState>({
        .name = "NUMOS",
        .description = "2D Numerical MOS Field Effect Transistor model",
        .terminalCount = &terminals4,
        .terminalNameCount = &terminals4,
        .terminalNames = NUMOSterminalNames,
        .instanceParamCount = &NUMOSinstanceParamCount,
        .instanceParams = NUMOSinstanceParams.data(),
        .modelParamCount = &NUMOSmodelParamCount,
        .modelParams = NUMOSmodelParams.data(),
        .setParam = NUMOSsetParam,
        .setModelParam = NBJT2setModelParam,
        .load = NUMOSload,
        .prepare = twoKindPrepare<NUMOSsetup>,
        .temp = twoKindTemp<NUMOSsetup>,
        .loadAc = NUMOSloadAc,
        .removeModel = NBJTremoveModelSlot,
        .ask = NUMOSask,
        .loadPz = NUMOSloadPz,
    });
