// The numerical kinds' descriptors, made by one function: each kind gives
// its names, terminals, parameter tables and own operations; the trunc,
// freeAll, stateDump and statsPrint are the kind templates on its instance
// record and device type, and the slots no numerical kind fills are null.
#include "grelt/devices/common/kind_state.h"
#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/devices/nbjt/nbjt_defs.h"
#include "grelt/devices/nbjt2/nbjt2_defs.h"
#include "grelt/devices/numd/numd_defs.h"
#include "grelt/devices/numd2/numd2_defs.h"
#include "grelt/devices/numos/numos_defs.h"

namespace {

// What a numerical kind's descriptor takes of the kind, in the order the
// kinds below give it.
struct NumericalParts {
    const char* name;
    const char* description;
    // This must hold at least as many entries as terminalNameCount says, which can be more than
    // the connected terminals.
    const char* const* terminalNames;
    const int* terminalCount;  // connected
    // For the bipolar kinds this is 4 while terminalCount is 3.
    const int* terminalNameCount;
    const ParamDescriptor* instanceParams;
    // The counts are pointers because the descriptor's own slots are; each must outlive the
    // descriptor.
    const int* instanceParamCount;
    const ParamDescriptor* modelParams;
    const int* modelParamCount;
    ErrorCode (*setParam)(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
    ErrorCode (*setModelParam)(int id, ParamValue* value, ModelHeader* model);
    // load, temp and loadAc have the same signature, so swapping two of them in a kind's list
    // compiles without complaint.
    ErrorCode (*load)(ModelHeader* head, CircuitRecord* circuit);
    // The same function also serves the pole-zero preparation.
    ErrorCode (*prepare)(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
    ErrorCode (*temp)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*loadAc)(ModelHeader* head, CircuitRecord* circuit);
    // Null for the two diodes; the transistors supply one.
    ErrorCode (*removeModel)(CircuitRecord* circuit, ModelHeader* model);
    ErrorCode (*ask)(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
    ErrorCode (*loadPz)(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
};

// The descriptor wants addresses of sizes, and static constexpr members give each instance type
// its own constant object without a definition elsewhere.
template <typename Instance>
struct NumericalSizes {
    static constexpr int instance = sizeof(Instance);
    // The same for each kind, as they share one model record.
    static constexpr int model = sizeof(NumericalModel);
};

// The operations, the print bit and the writer are template arguments because the dump and
// statistics slots are bare function pointers, which can't carry data. Everything that enters
// those functions must therefore be fixed at compile time, while the rest of a kind's parts arrive
// as ordinary values in the argument.
template <typename Instance, const auto& ops, int printGivenBit,
          void (*writeExternal)(FILE*, const char*, const StateDumpPoint*, const double*)>
constexpr DeviceDescriptor numericalDescriptor(const NumericalParts& kind)
{
    // The empty braces clear the whole record first, so a slot not assigned below, such as
    // unprepare, convCheck or noiseEval, stays null.
    DeviceDescriptor d {};
    d.deviceName = kind.name;
    d.deviceDescription = kind.description;
    d.terminalNames = kind.terminalNames;
    d.terminalCount = kind.terminalCount;
    d.terminalNameCount = kind.terminalNameCount;
    d.instanceParams = kind.instanceParams;
    d.instanceParamCount = kind.instanceParamCount;
    d.modelParams = kind.modelParams;
    d.modelParamCount = kind.modelParamCount;
    d.deviceFlags = 1;
    d.setParam = kind.setParam;
    d.setModelParam = kind.setModelParam;
    d.load = kind.load;
    // Both slots get one function, so a pole-zero run finds the same matrix elements and state
    // slots as any other analysis.
    d.prepare = d.pzPrepare = kind.prepare;
    d.temp = kind.temp;
    d.trunc = oneKindTrunc<Instance>;
    d.loadAc = kind.loadAc;
    d.freeAll = oneKindFreeAll<Instance>;
    d.removeModel = kind.removeModel;
    d.ask = kind.ask;
    d.loadPz = kind.loadPz;
    d.stateDump = numericalKindStateDump<Instance, ops, printGivenBit, writeExternal>;
    d.statsPrint = numericalKindStatsPrint<Instance, ops>;
    // Addresses of static members stay valid after the return; the address of a local size would
    // not, and could not be used in a constant initialiser either.
    d.instanceSize = &NumericalSizes<Instance>::instance;
    d.modelSize = &NumericalSizes<Instance>::model;
    return d;
}

// These are named objects because the descriptors point at them. A bipolar kind combines two of
// them: three terminals connected, four named.
const int terminals2 = 2, terminals3 = 3, terminals4 = 4;

// The transistors name a fourth terminal, the substrate: a substrate node
// on the card reaches no field of the record.
const char* const NUMDterminalNames[] = { "D+", "D-" };
// Shared by the one- and two-dimensional bipolar transistors, so a changed name shows in both.
const char* const NBJTterminalNames[] = { "Collector", "Base", "Emitter", "Substrate" };
const char* const NUMD2terminalNames[] = { "Anode", "Cathode" };
// Here the substrate is a connected terminal like the others, which is why this kind passes
// terminals4 for both counts.
const char* const NUMOSterminalNames[] = { "Drain", "Gate", "Source", "Substrate" };

} // namespace

// constinit makes the compiler build the record before any dynamic initialisation runs, so
// start-up code elsewhere can read it regardless of file order, and it stays writable because it
// is not const. The braces are positional and must follow the order of NumericalParts.
constinit DeviceDescriptor NUMDdescriptor =
    numericalDescriptor<NUMDinstance, oneDeviceOps, NUMD_PRINT_GIVEN, NUMD2writeExternalState>({
        "NUMD", "1D Numerical Junction Diode model", NUMDterminalNames, &terminals2, &terminals2,
        NUMDinstanceParams.data(), &NUMDinstanceParamCount, NUMDmodelParams.data(), &NUMDmodelParamCount,
        NUMDsetParam, NBJTsetModelParam, NUMDload, NUMDprepare, NUMDtemp, numericalLoadAc<NUMDacKind>, nullptr, NUMDask, numericalLoadPz<NUMDacKind>,
    });

// Terminal count 3 and name count 4 differ here, and their order in the list matters: connected
// first, named second.
constinit DeviceDescriptor NBJTdescriptor =
    numericalDescriptor<NBJTinstance, oneDeviceOps, NBJT_PRINT_GIVEN, NBJTwriteExternalState>({
        "NBJT", "1D Numerical Bipolar Junction Transistor model", NBJTterminalNames, &terminals3, &terminals4,
        NBJTinstanceParams.data(), &NBJTinstanceParamCount, NBJTmodelParams.data(), &NBJTmodelParamCount,
        NBJTsetParam, NBJTsetModelParam, NBJTload, NBJTprepare, NBJTtemp, numericalLoadAc<NBJTacKind>, NBJTremoveModelSlot, NBJTask,
        numericalLoadPz<NBJTacKind>,
    });

// The state writer is shared with the one-dimensional diode, and so is the model parameter setter.
// The prepare and temperature passes are the two-dimensional templates, fixed to this kind by
// NUMD2setup.
constinit DeviceDescriptor NUMD2descriptor =
    numericalDescriptor<NUMD2instance, twoDeviceOps, NUMD2_PRINT_GIVEN, NUMD2writeExternalState>({
        "NUMD2", "2D Numerical Junction Diode model", NUMD2terminalNames, &terminals2, &terminals2,
        NUMD2instanceParams.data(), &NUMD2instanceParamCount, NUMD2modelParams.data(), &NUMD2modelParamCount,
        NUMD2setParam, NBJTsetModelParam, NUMD2load, twoKindPrepare<NUMD2setup>, twoKindTemp<NUMD2setup>, numericalLoadAc<NUMD2acKind>,
        nullptr, NUMD2ask, numericalLoadPz<NUMD2acKind>,
    });

// The model parameter setter given here also serves NUMOS, so a change to it reaches both kinds.
constinit DeviceDescriptor NBJT2descriptor =
    numericalDescriptor<NBJT2instance, twoDeviceOps, NBJT2_PRINT_GIVEN, NBJT2writeExternalState>({
        "NBJT2", "2D Numerical Bipolar Junction Transistor model", NBJTterminalNames, &terminals3, &terminals4,
        NBJT2instanceParams.data(), &NBJT2instanceParamCount, NBJT2modelParams.data(), &NBJT2modelParamCount,
        NBJT2setParam, NBJT2setModelParam, NBJT2load, twoKindPrepare<NBJT2setup>, twoKindTemp<NBJT2setup>, numericalLoadAc<NBJT2acKind>,
        NBJTremoveModelSlot, NBJT2ask, numericalLoadPz<NBJT2acKind>,
    });

// The MOS kind has its own setup, loads and writer, but takes the model setter of NBJT2 and the
// remove slot of NBJT.
constinit DeviceDescriptor NUMOSdescriptor =
    numericalDescriptor<NUMOSinstance, twoDeviceOps, NUMOS_PRINT_GIVEN, NUMOSwriteExternalState>({
        "NUMOS", "2D Numerical MOS Field Effect Transistor model", NUMOSterminalNames, &terminals4, &terminals4,
        NUMOSinstanceParams.data(), &NUMOSinstanceParamCount, NUMOSmodelParams.data(), &NUMOSmodelParamCount,
        NUMOSsetParam, NBJT2setModelParam, NUMOSload, twoKindPrepare<NUMOSsetup>, twoKindTemp<NUMOSsetup>, numericalLoadAc<NUMOSacKind>,
        NBJTremoveModelSlot, NUMOSask, numericalLoadPz<NUMOSacKind>,
    });
