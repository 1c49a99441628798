// The numerical kinds' tables: each kind's parameter rows (its own rows,
// its g, c and y family) and the tables made from them, then the kinds'
// descriptors, made by one function: each kind gives its names,
// terminals, parameter tables and own operations; the trunc, freeAll,
// stateDump, statsPrint and small-signal loads are the kind templates on
// its instance record and device type, and the slots no numerical kind
// fills are null.
#include "grelt/devices/common/admittance_rows.h"
#include "grelt/devices/common/kind_state.h"
#include "grelt/devices/common/numerical_ac.h"
#include "grelt/devices/common/one_kind.h"
#include "grelt/devices/common/two_kind.h"
#include "grelt/devices/nbjt/nbjt_defs.h"
#include "grelt/devices/nbjt2/nbjt2_defs.h"
#include "grelt/devices/numd/numd_defs.h"
#include "grelt/devices/numd2/numd2_defs.h"
#include "grelt/devices/numos/numos_defs.h"

#include "devices/common/dev_binning.h"

#include <iterator>

namespace {

using ModelRow = DevParamRow<ModelHeader>;

// Flags of a real parameter that can be both set and asked, such as area and temp.
constexpr int RW = PARM_INOUT | PARM_REAL;
// Flags of a real value that can only be asked; the diodes' voltage and current rows use it, since
// those come from the state vector and not from a field.
constexpr int RO = PARM_OUT | PARM_REAL;

// The diode.
using NUMDrow = DevParamRow<NUMDinstance>;
// Each alias follows the row it names.
constexpr NUMDrow NUMDleadingRows[] = {
    NUMDrow::kind("off", NUMD_OFF, PARM_IN | PARM_FLAG, "Initially off"),
    NUMDrow::text("ic.file", NUMD_IC_FILE, PARM_IN | PARM_STRING, "Initial conditions file",
        &NUMDinstance::icFile, NUMD_IC_FILE_GIVEN),
    NUMDrow::real("area", NUMD_AREA, RW, "Area factor", &NUMDinstance::area, NUMD_AREA_GIVEN),
    NUMDrow::kind("save", NUMD_SAVE, PARM_IN | PARM_INT, "Save Solutions"),
    NUMDrow::kind("print", NUMD_PRINT, PARM_IN | PARM_INT, "Print Solutions"),
    NUMDrow::state("vd", NUMD_VD, RO, "Voltage", NUMD_STATE_VOLTAGE),
    NUMDrow::alias("voltage", NUMD_VD, RO | PARM_ALIAS, "Voltage"),
    NUMDrow::state("id", NUMD_ID, RO, "Current", NUMD_STATE_CURRENT),
    NUMDrow::alias("current", NUMD_ID, RO | PARM_ALIAS, "Current"),
};
// Temp stands apart from the leading rows because the admittance family is joined in between, and
// its row has to come after that family.
constexpr NUMDrow NUMDtrailingRows[] = {
    NUMDrow::real("temp", NUMD_TEMP, RW, "Instance Temperature", &NUMDinstance::temp, NUMD_TEMP_GIVEN).celsius(),
};
// The join order is part of the table: leading rows, then the family that starts at NUMD_G11, then
// temp. A new row belongs in the place its id has in the enum.
constexpr auto NUMDinstanceRows = DEVjoinRows(DEVrowArray(NUMDleadingRows),
    NUMadmittanceRows<NUMDinstance, 2, true>(NUMD_G11), DEVrowArray(NUMDtrailingRows));
// The count constant, not the array's own size, is what the table and the descriptor array below
// are given, so a row added without raising the constant stops the build here.
static_assert(NUMDinstanceRows.size() == NUMD_INSTANCE_PARAM_COUNT);
// Both helpers give a negative result when they find nothing; a misplaced id or a keyword used
// twice therefore fails at compile time and not when a deck is read.
static_assert(DEVfirstBadId(NUMDinstanceRows) < 0 && DEVfirstRepeatedKeyword(NUMDinstanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NUMDmodelRows[] = {
    ModelRow::none("numd", NUMD_MODEL_KEYWORD, PARM_IN | PARM_REAL, "Numerical Diode"),
};

// The bipolar transistor.
using NBJTrow = DevParamRow<NBJTinstance>;
// Unlike the diodes, the transistors have no voltage or current rows here: with more than two
// terminals there is no single pair to report.
constexpr NBJTrow NBJTleadingRows[] = {
    NBJTrow::kind("off", NBJT_OFF, PARM_IN | PARM_FLAG, "Device initially off"),
    NBJTrow::text("ic.file", NBJT_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NBJTinstance::icFile, NBJT_IC_FILE_GIVEN),
    NBJTrow::real("area", NBJT_AREA, RW, "Area factor", &NBJTinstance::area, NBJT_AREA_GIVEN),
    NBJTrow::kind("save", NBJT_SAVE, PARM_IN | PARM_INT, "Save Solutions"),
    NBJTrow::kind("print", NBJT_PRINT, PARM_IN | PARM_INT, "Print Solutions"),
};
// Kept out of the leading rows for the same reason as the diode's temp: its id follows the g, c
// and y family.
constexpr NBJTrow NBJTtrailingRows[] = {
    NBJTrow::real("temp", NBJT_TEMP, RW, "Instance Temperature", &NBJTinstance::temp, NBJT_TEMP_GIVEN).celsius(),
};
// The family is made for 3 terminals, although the kind names four: the substrate has no
// admittance rows.
constexpr auto NBJTinstanceRows = DEVjoinRows(DEVrowArray(NBJTleadingRows),
    NUMadmittanceRows<NBJTinstance, 3>(NBJT_G11), DEVrowArray(NBJTtrailingRows));
// NBJT_INSTANCE_PARAM_COUNT must move together with the rows and with the ids in the enum.
static_assert(NBJTinstanceRows.size() == NBJT_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(NBJTinstanceRows) < 0 && DEVfirstRepeatedKeyword(NBJTinstanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NBJTmodelRows[] = {
    ModelRow::none("nbjt", NBJT_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical BJT Model"),
};

// The two-dimensional diode.
using NUMD2row = DevParamRow<NUMD2instance>;
// Each alias follows the row it names.
constexpr NUMD2row NUMD2leadingRows[] = {
    NUMD2row::kind("off", NUMD2_OFF, PARM_IN | PARM_FLAG, "Initially off"),
    NUMD2row::text("ic.file", NUMD2_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NUMD2instance::icFile, NUMD2_IC_FILE_GIVEN),
    NUMD2row::real("w", NUMD2_WIDTH, RW, "Width factor", &NUMD2instance::width, NUMD2_WIDTH_GIVEN),
    NUMD2row::real("area", NUMD2_AREA, RW, "Area factor", &NUMD2instance::area, NUMD2_AREA_GIVEN),
    NUMD2row::kind("save", NUMD2_SAVE, PARM_IN | PARM_INT, "Save solutions"),
    NUMD2row::kind("print", NUMD2_PRINT, PARM_IN | PARM_INT, "Print solutions"),
    NUMD2row::state("vd", NUMD2_VD, RO, "Voltage", NUMD2_STATE_VOLTAGE),
    NUMD2row::alias("voltage", NUMD2_VD, RO | PARM_ALIAS, "Voltage"),
    NUMD2row::state("id", NUMD2_ID, RO, "Current", NUMD2_STATE_CURRENT),
    NUMD2row::alias("current", NUMD2_ID, RO | PARM_ALIAS, "Current"),
};
// The celsius() mark belongs to the row only; w and area above are passed on without it.
constexpr NUMD2row NUMD2trailingRows[] = {
    NUMD2row::real("temp", NUMD2_TEMP, RW, "Instance Temperature", &NUMD2instance::temp, NUMD2_TEMP_GIVEN).celsius(),
};
// The same two-terminal family as the one-dimensional diode's, here on NUMD2instance and numbered
// from NUMD2_G11.
constexpr auto NUMD2instanceRows = DEVjoinRows(DEVrowArray(NUMD2leadingRows),
    NUMadmittanceRows<NUMD2instance, 2, true>(NUMD2_G11), DEVrowArray(NUMD2trailingRows));
static_assert(NUMD2instanceRows.size() == NUMD2_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(NUMD2instanceRows) < 0 && DEVfirstRepeatedKeyword(NUMD2instanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NUMD2modelRows[] = {
    ModelRow::none("numd", NUMD_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical 2d-Diode Model"),
};

// The two-dimensional bipolar transistor.
using NBJT2row = DevParamRow<NBJT2instance>;
// The rows of the one-dimensional transistor with the width factor w added before area; adding it
// shifts the later ids, so the two kinds' ids are not interchangeable.
constexpr NBJT2row NBJT2leadingRows[] = {
    NBJT2row::kind("off", NBJT2_OFF, PARM_IN | PARM_FLAG, "Device initially off"),
    NBJT2row::text("ic.file", NBJT2_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NBJT2instance::icFile, NBJT2_IC_FILE_GIVEN),
    NBJT2row::real("w", NBJT2_WIDTH, RW, "Width factor", &NBJT2instance::width, NBJT2_WIDTH_GIVEN),
    NBJT2row::real("area", NBJT2_AREA, RW, "Area factor", &NBJT2instance::area, NBJT2_AREA_GIVEN),
    NBJT2row::kind("save", NBJT2_SAVE, PARM_IN | PARM_INT, "Save solutions"),
    NBJT2row::kind("print", NBJT2_PRINT, PARM_IN | PARM_INT, "Print solutions"),
};
constexpr NBJT2row NBJT2trailingRows[] = {
    NBJT2row::real("temp", NBJT2_TEMP, RW, "Instance Temperature", &NBJT2instance::temp, NBJT2_TEMP_GIVEN).celsius(),
};
// Again a 3-terminal family, so the row count differs from NBJT's by the one row for w.
constexpr auto NBJT2instanceRows = DEVjoinRows(DEVrowArray(NBJT2leadingRows),
    NUMadmittanceRows<NBJT2instance, 3>(NBJT2_G11), DEVrowArray(NBJT2trailingRows));
static_assert(NBJT2instanceRows.size() == NBJT2_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(NBJT2instanceRows) < 0 && DEVfirstRepeatedKeyword(NBJT2instanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NBJT2modelRows[] = {
    ModelRow::none("nbjt", NBJT2_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical BJT Model"),
};

// The two-dimensional MOS transistor.
using NUMOSrow = DevParamRow<NUMOSinstance>;
// The rows keep the order of the ids in numos_defs.h, from NUMOS_OFF = 1 to NUMOS_PRINT = 7, which
// puts area before w, unlike the other two-dimensional kinds. The length is settable and can be
// asked, but is only stored.
constexpr NUMOSrow NUMOSleadingRows[] = {
    NUMOSrow::kind("off", NUMOS_OFF, PARM_IN | PARM_FLAG, "Device initially off"),
    NUMOSrow::text("ic.file", NUMOS_IC_FILE, PARM_IN | PARM_STRING, "Initial condition file",
        &NUMOSinstance::icFile, NUMOS_IC_FILE_GIVEN),
    NUMOSrow::real("area", NUMOS_AREA, RW, "Area factor", &NUMOSinstance::area, NUMOS_AREA_GIVEN),
    NUMOSrow::real("w", NUMOS_WIDTH, RW, "Width factor", &NUMOSinstance::width, NUMOS_WIDTH_GIVEN),
    NUMOSrow::real("l", NUMOS_LENGTH, RW, "Length factor", &NUMOSinstance::length, NUMOS_LENGTH_GIVEN),
    NUMOSrow::kind("save", NUMOS_SAVE, PARM_IN | PARM_INT, "Save solutions"),
    NUMOSrow::kind("print", NUMOS_PRINT, PARM_IN | PARM_INT, "Print solutions"),
};
// The temp field of NUMOSinstance holds kelvin, which is why the row carries the celsius() mark.
constexpr NUMOSrow NUMOStrailingRows[] = {
    NUMOSrow::real("temp", NUMOS_TEMP, RW, "Instance temperature", &NUMOSinstance::temp, NUMOS_TEMP_GIVEN).celsius(),
};
// This kind's family covers all 4 terminals, substrate included: 16 index pairs with g, c and y
// each make 48 rows. With 7 leading rows and temp that is 7 + 48 + 1 = 56, the value of
// NUMOS_INSTANCE_PARAM_COUNT.
constexpr auto NUMOSinstanceRows = DEVjoinRows(DEVrowArray(NUMOSleadingRows),
    NUMadmittanceRows<NUMOSinstance, 4>(NUMOS_G11), DEVrowArray(NUMOStrailingRows));
static_assert(NUMOSinstanceRows.size() == NUMOS_INSTANCE_PARAM_COUNT);
static_assert(DEVfirstBadId(NUMOSinstanceRows) < 0 && DEVfirstRepeatedKeyword(NUMOSinstanceRows) < 0);

// Accepted and never stored.
constexpr ModelRow NUMOSmodelRows[] = {
    ModelRow::none("numos", NBJT2_MODEL_KEYWORD, PARM_IN | PARM_FLAG, "Numerical MOSFET"),
};

} // namespace

// The table only points into the joined rows, which have static storage and so outlive each user
// of the table.
constexpr DevParamTable<NUMDinstance> NUMDinstanceTable { NUMDinstanceRows.data(), NUMD_INSTANCE_PARAM_COUNT, "NUMDask" };
// The table is passed as a template argument, so it has to stay a constant expression and be
// defined before its view.
constexpr DevTableView NUMDinstanceView = DEVtableView<NUMDinstanceTable>();

// The descriptors are derived at compile time from the same rows as the table, so the published
// names, ids and flags cannot drift from what the table handles.
constexpr std::array<ParamDescriptor, NUMD_INSTANCE_PARAM_COUNT> NUMDinstanceParams = DEVdescriptors(NUMDinstanceRows);
constexpr std::array<ParamDescriptor, NUMD_MODEL_PARAM_COUNT> NUMDmodelParams = DEVdescriptors(NUMDmodelRows);
// The counts are objects and not just enum constants because the device descriptor stores pointers
// to them.
const int NUMDinstanceParamCount = NUMD_INSTANCE_PARAM_COUNT;
const int NUMDmodelParamCount = NUMD_MODEL_PARAM_COUNT;

// The same five steps as for the diode: table, view, instance descriptors, model descriptors,
// counts.
constexpr DevParamTable<NBJTinstance> NBJTinstanceTable { NBJTinstanceRows.data(), NBJT_INSTANCE_PARAM_COUNT, "NBJTask" };
constexpr DevTableView NBJTinstanceView = DEVtableView<NBJTinstanceTable>();

constexpr std::array<ParamDescriptor, NBJT_INSTANCE_PARAM_COUNT> NBJTinstanceParams = DEVdescriptors(NBJTinstanceRows);
constexpr std::array<ParamDescriptor, NBJT_MODEL_PARAM_COUNT> NBJTmodelParams = DEVdescriptors(NBJTmodelRows);
const int NBJTinstanceParamCount = NBJT_INSTANCE_PARAM_COUNT;
const int NBJTmodelParamCount = NBJT_MODEL_PARAM_COUNT;

constexpr DevParamTable<NUMD2instance> NUMD2instanceTable { NUMD2instanceRows.data(), NUMD2_INSTANCE_PARAM_COUNT, "NUMD2ask" };
constexpr DevTableView NUMD2instanceView = DEVtableView<NUMD2instanceTable>();

constexpr std::array<ParamDescriptor, NUMD2_INSTANCE_PARAM_COUNT> NUMD2instanceParams = DEVdescriptors(NUMD2instanceRows);
// The model array has its own count constant; a second model row needs NUMD2_MODEL_PARAM_COUNT
// raised with it.
constexpr std::array<ParamDescriptor, NUMD2_MODEL_PARAM_COUNT> NUMD2modelParams = DEVdescriptors(NUMD2modelRows);
const int NUMD2instanceParamCount = NUMD2_INSTANCE_PARAM_COUNT;
const int NUMD2modelParamCount = NUMD2_MODEL_PARAM_COUNT;

constexpr DevParamTable<NBJT2instance> NBJT2instanceTable { NBJT2instanceRows.data(), NBJT2_INSTANCE_PARAM_COUNT, "NBJT2ask" };
constexpr DevTableView NBJT2instanceView = DEVtableView<NBJT2instanceTable>();

constexpr std::array<ParamDescriptor, NBJT2_INSTANCE_PARAM_COUNT> NBJT2instanceParams = DEVdescriptors(NBJT2instanceRows);
constexpr std::array<ParamDescriptor, NBJT2_MODEL_PARAM_COUNT> NBJT2modelParams = DEVdescriptors(NBJT2modelRows);
const int NBJT2instanceParamCount = NBJT2_INSTANCE_PARAM_COUNT;
const int NBJT2modelParamCount = NBJT2_MODEL_PARAM_COUNT;

// A constexpr variable at namespace scope would be private to this source; the extern declaration
// in numos_defs.h is what gives this one external linkage, so the header must stay included above.
constexpr DevParamTable<NUMOSinstance> NUMOSinstanceTable { NUMOSinstanceRows.data(), NUMOS_INSTANCE_PARAM_COUNT, "NUMOSask" };
constexpr DevTableView NUMOSinstanceView = DEVtableView<NUMOSinstanceTable>();

constexpr std::array<ParamDescriptor, NUMOS_INSTANCE_PARAM_COUNT> NUMOSinstanceParams = DEVdescriptors(NUMOSinstanceRows);
constexpr std::array<ParamDescriptor, NUMOS_MODEL_PARAM_COUNT> NUMOSmodelParams = DEVdescriptors(NUMOSmodelRows);
const int NUMOSinstanceParamCount = NUMOS_INSTANCE_PARAM_COUNT;
const int NUMOSmodelParamCount = NUMOS_MODEL_PARAM_COUNT;

namespace {

// What a numerical kind's descriptor takes of the kind, in the order the
// kinds below give it.
struct NumericalParts {
    // The kinds fill this record by position, and neighbouring members often share a type. Two
    // swapped entries would then compile without a message, so a new member has to be added at the
    // same place in all five lists.
    const char* name;
    const char* description;
    const char* const* terminalNames;
    // May be smaller than the number of names: the bipolar kinds connect 3 terminals but name 4.
    const int* terminalCount;  // connected
    // The length of terminalNames, which carries no end mark.
    const int* terminalNameCount;
    const ParamDescriptor* instanceParams;
    const int* instanceParamCount;
    const ParamDescriptor* modelParams;
    const int* modelParamCount;
    ErrorCode (*setParam)(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
    ErrorCode (*setModelParam)(int id, ParamValue* value, ModelHeader* model);
    ErrorCode (*load)(ModelHeader* head, CircuitRecord* circuit);
    // Fills two slots of the descriptor, the ordinary prepare and the pole-zero one, so it must
    // suit both analyses.
    ErrorCode (*prepare)(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
    // Has the same signature as load and loadAc, so the compiler cannot tell these three apart if
    // their order is mixed up.
    ErrorCode (*temp)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*loadAc)(ModelHeader* head, CircuitRecord* circuit);
    // Null for the two diodes; the three transistors share NBJTremoveModelSlot.
    ErrorCode (*removeModel)(CircuitRecord* circuit, ModelHeader* model);
    ErrorCode (*ask)(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
    ErrorCode (*loadPz)(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
};

// Gives the two record sizes an address, since the descriptor holds pointers to sizes. The model
// size is the same for each kind because they all use NumericalModel.
template <typename Instance>
struct NumericalSizes {
    static constexpr int instance = sizeof(Instance);
    static constexpr int model = sizeof(NumericalModel);
};

// Builds one kind's descriptor. The instance type, device operations, print bit and state writer
// are template arguments because the slots are plain function pointers: what the shared templates
// need to know must be fixed in the instantiation. The rest is copied from the parts.
template <typename Instance, const auto& ops, int printGivenBit,
          void (*writeExternal)(FILE*, const char*, const StateDumpPoint*, const double*)>
constexpr DeviceDescriptor numericalDescriptor(const NumericalParts& kind)
{
    // Value initialization nulls each slot that is not assigned below, so an operation left out
    // here reads as absent.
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
    // The pole-zero analysis sets up its matrix with the same pass as the others.
    d.prepare = d.pzPrepare = kind.prepare;
    d.temp = kind.temp;
    // The one-kind template serves the two-dimensional kinds too: it depends on the instance type
    // alone.
    d.trunc = oneKindTrunc<Instance>;
    d.loadAc = kind.loadAc;
    d.freeAll = oneKindFreeAll<Instance>;
    d.removeModel = kind.removeModel;
    d.ask = kind.ask;
    d.loadPz = kind.loadPz;
    // The print bit has to be the kind's own, as the bits are numbered separately in each instance
    // record; for NUMOS it is bit 5.
    d.stateDump = numericalKindStateDump<Instance, ops, printGivenBit, writeExternal>;
    d.statsPrint = numericalKindStatsPrint<Instance, ops>;
    // The addresses are those of static members, so they stay valid after this function returns
    // and can be used in constant initialization.
    d.instanceSize = &NumericalSizes<Instance>::instance;
    d.modelSize = &NumericalSizes<Instance>::model;
    return d;
}

// Named objects and not literals, because the descriptors keep their addresses.
const int terminals2 = 2, terminals3 = 3, terminals4 = 4;

// The transistors name a fourth terminal, the substrate: a substrate node
// on the card reaches no field of the record.
const char* const NUMDterminalNames[] = { "D+", "D-" };
// Used by both bipolar kinds, so a change here renames the terminals of NBJT and NBJT2 together.
const char* const NBJTterminalNames[] = { "Collector", "Base", "Emitter", "Substrate" };
const char* const NUMD2terminalNames[] = { "Anode", "Cathode" };
// The order matches the contacts and the node fields of NUMOSinstance: drain, gate, source, then
// substrate as the reference.
const char* const NUMOSterminalNames[] = { "Drain", "Gate", "Source", "Substrate" };

} // namespace

// constinit makes the compiler reject a descriptor that would need code at startup, so it is
// complete before any dynamic initializer runs, yet it stays writable. The parts record is a
// temporary; only the pointers in it are kept, and they lead to static objects. The state writer
// is the one the two-dimensional diode uses, and the model setter is NBJT's.
constinit DeviceDescriptor NUMDdescriptor =
    numericalDescriptor<NUMDinstance, oneDeviceOps, NUMD_PRINT_GIVEN, NUMD2writeExternalState>({
        "NUMD", "1D Numerical Junction Diode model", NUMDterminalNames, &terminals2, &terminals2,
        NUMDinstanceParams.data(), &NUMDinstanceParamCount, NUMDmodelParams.data(), &NUMDmodelParamCount,
        NUMDsetParam, NBJTsetModelParam, NUMDload, NUMDprepare, NUMDtemp, numericalLoadAc<NUMDacKind>, nullptr, NUMDask, numericalLoadPz<NUMDacKind>,
    });

// Pairs terminals3 for the connected count with terminals4 for the names.
constinit DeviceDescriptor NBJTdescriptor =
    numericalDescriptor<NBJTinstance, oneDeviceOps, NBJT_PRINT_GIVEN, NBJTwriteExternalState>({
        "NBJT", "1D Numerical Bipolar Junction Transistor model", NBJTterminalNames, &terminals3, &terminals4,
        NBJTinstanceParams.data(), &NBJTinstanceParamCount, NBJTmodelParams.data(), &NBJTmodelParamCount,
        NBJTsetParam, NBJTsetModelParam, NBJTload, NBJTprepare, NBJTtemp, numericalLoadAc<NBJTacKind>, NBJTremoveModelSlot, NBJTask,
        numericalLoadPz<NBJTacKind>,
    });

// The two-dimensional kinds take twoDeviceOps and get prepare and temp from templates on their
// setup record, where the one-dimensional kinds supply functions of their own. The instance type,
// setup record and AC kind must all belong to the same device.
constinit DeviceDescriptor NUMD2descriptor =
    numericalDescriptor<NUMD2instance, twoDeviceOps, NUMD2_PRINT_GIVEN, NUMD2writeExternalState>({
        "NUMD2", "2D Numerical Junction Diode model", NUMD2terminalNames, &terminals2, &terminals2,
        NUMD2instanceParams.data(), &NUMD2instanceParamCount, NUMD2modelParams.data(), &NUMD2modelParamCount,
        NUMD2setParam, NBJTsetModelParam, NUMD2load, twoKindPrepare<NUMD2setup>, twoKindTemp<NUMD2setup>, numericalLoadAc<NUMD2acKind>,
        nullptr, NUMD2ask, numericalLoadPz<NUMD2acKind>,
    });

// Takes the terminal names and the removal slot from NBJT, but has its own model setter, which
// NUMOS also uses.
constinit DeviceDescriptor NBJT2descriptor =
    numericalDescriptor<NBJT2instance, twoDeviceOps, NBJT2_PRINT_GIVEN, NBJT2writeExternalState>({
        "NBJT2", "2D Numerical Bipolar Junction Transistor model", NBJTterminalNames, &terminals3, &terminals4,
        NBJT2instanceParams.data(), &NBJT2instanceParamCount, NBJT2modelParams.data(), &NBJT2modelParamCount,
        NBJT2setParam, NBJT2setModelParam, NBJT2load, twoKindPrepare<NBJT2setup>, twoKindTemp<NBJT2setup>, numericalLoadAc<NBJT2acKind>,
        NBJTremoveModelSlot, NBJT2ask, numericalLoadPz<NBJT2acKind>,
    });

// Here both terminal counts are 4: the substrate is a real connection, with bulkNode in the record
// and its own row and column among the 16 matrix elements. The model setter is NBJT2's, in keeping
// with the NBJT2_MODEL_KEYWORD id in this kind's model row.
constinit DeviceDescriptor NUMOSdescriptor =
    numericalDescriptor<NUMOSinstance, twoDeviceOps, NUMOS_PRINT_GIVEN, NUMOSwriteExternalState>({
        "NUMOS", "2D Numerical MOS Field Effect Transistor model", NUMOSterminalNames, &terminals4, &terminals4,
        NUMOSinstanceParams.data(), &NUMOSinstanceParamCount, NUMOSmodelParams.data(), &NUMOSmodelParamCount,
        NUMOSsetParam, NBJT2setModelParam, NUMOSload, twoKindPrepare<NUMOSsetup>, twoKindTemp<NUMOSsetup>, numericalLoadAc<NUMOSacKind>,
        NBJTremoveModelSlot, NUMOSask, numericalLoadPz<NUMOSacKind>,
    });
