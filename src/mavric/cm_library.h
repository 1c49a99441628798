// The records shared by the simulator and the code-model libraries it
// loads: what a library's descriptors point at (connection, parameter and
// instance-variable rows), what its model functions read and write (the
// argument record, the instance's connections, ports, parameters and
// instance variables), the event node-type descriptor and the table of 53
// functions the simulator hands every library.
//
// A library is a dynamic object that exports five functions without
// arguments, looked up by these names:
//   CMdevNum         pointer to the number of device descriptors it offers
//   CMdevs           its array of DeviceDescriptor pointers
//   CMgetCoreItfPtr  pointer to its slot that is to hold the table's address
//   CMudnNum         pointer to the number of node types it offers
//   CMudns           its array of node_type_desc pointers
// The simulator calls them in that order, stores the table's address in
// the slot, then registers the kinds and node types. Libraries link nothing
// of the simulator: every call into it goes through the table, whose
// memory functions (entries 46 to 52) are the ones the simulator frees with.
//
// Layouts here are fixed: fields stay in this order.
#pragma once

#include "circuit/device.h"
#include "circuit/param.h"
#include "circuit/util/errors.h"

#include <cstddef>
#include <type_traits>

struct CircuitRecord;
struct SparseMatrix;
struct SparseElement;
struct card_record;
struct inp_symtab;
struct inp_model;

// Port kinds; a connection row lists the ones it accepts and the card
// picks one by its text after "%".
enum mif_port_kind : int {
    pk_voltage = 0,
    pk_diff_voltage = 1,
    pk_current = 2,
    pk_diff_current = 3,
    pk_vsource_current = 4,
    pk_conductance = 5,
    pk_diff_conductance = 6,
    pk_resistance = 7,
    pk_diff_resistance = 8,
    pk_digital = 9,
    pk_user_defined = 10,
};

// Connection directions.
enum : int { MIF_IN = 0, MIF_OUT = 1, MIF_INOUT = 2 };

// Data kinds of parameters and instance variables.
enum : int { MIF_BOOLEAN = 0, MIF_INTEGER = 1, MIF_REAL = 2, MIF_COMPLEX = 3, MIF_STRING = 4 };

// Token kinds of MIFreadTypedToken.
enum mif_token_kind : int {
    MIF_LARRAY_TOK = 0,  // [
    MIF_RARRAY_TOK = 1,  // ]
    MIF_LCOMPLEX_TOK = 2,  // <
    MIF_RCOMPLEX_TOK = 3,  // >
    MIF_PERCENT_TOK = 4,  // %
    MIF_TILDE_TOK = 5,  // ~
    MIF_STRING_TOK = 6,  // any other token, numbers included
    MIF_NULL_TOK = 7,  // the word "null"
    MIF_NO_TOK = 8,  // end of text
};

// One value element; every kind sits at its start. An event port's input
// and output hold a pointer to a node value.
union mif_value {
    int bvalue;
    int ivalue;
    double rvalue;
    ComplexValue cvalue;
    char* svalue;
    void* pvalue;
};
static_assert(sizeof(mif_value) == 16, "a value element is 16 bytes");

// The rows below have default member values so that a library can name
// only the fields it sets.

// One connection row of a code model.
struct mif_conn_desc {
    const char* name = nullptr;
    const char* description = nullptr;
    int direction = 0;
    int defaultPortKind = 0;
    const char* defaultKindText = nullptr;
    int allowedKindCount = 0;
    const int* allowedKinds = nullptr;
    const char* const* allowedKindTexts = nullptr;
    int isArray = 0;
    int hasLowerBound = 0;
    int lowerBound = 0;
    int hasUpperBound = 0;
    int upperBound = 0;
    int nullAllowed = 0;
};

// The default value of a parameter row: one value of each kind.
struct mif_param_default {
    int bvalue = 0;
    int ivalue = 0;
    double rvalue = 0;
    ComplexValue cvalue {};
    const char* svalue = nullptr;
};

// One parameter row. The unread words belong to the libraries.
struct mif_param_desc {
    const char* name = nullptr;
    const char* description = nullptr;
    int dataKind = 0;
    int hasDefault = 0;
    mif_param_default defaultValue {};
    int unreadWords[25] {};
    int isArray = 0;
    int hasConnectionReference = 0;
    int connectionReference = 0;
    int unreadTail[5] {};
};

// One instance-variable row.
struct mif_inst_var_desc {
    const char* name = nullptr;
    const char* description = nullptr;
    int dataKind = 0;
    int isArray = 0;
};

// One parameter of a model: isNull stays 1 until the card gives it.
struct mif_param_value {
    int isNull;
    int size;
    mif_value* elements;
};

struct mif_instance;

// A code-model model; the first four fields are those of ModelHeader.
struct mif_model {
    int modelType;
    mif_model* nextModel;
    mif_instance* instances;
    char* modelName;
    int paramCount;
    mif_param_value** params;
    int analog;
    int event;
};

// A group of four matrix elements.
struct mif_element_group {
    SparseElement* element[4];
};

// One port of a connection (analog and event ports share it).
struct mif_port {
    int kind;
    const char* kindText;
    char* posNodeName;
    char* negNodeName;
    char* sourceName;
    int isNull;
    mif_value input;
    mif_value output;
    double** partials;           // [input connection][port]
    ComplexValue** acGains;       // [input connection][port]
    int oldInputSlot;
    int invert;
    int changed;
    double load;
    double totalLoad;
    double delay;
    char* message;
    int posEquation;
    int negEquation;
    int outputBranch;
    int inputBranch;
    SparseElement* outputBranchElements[4];  // (pos, br), (neg, br), (br, pos), (br, neg)
    SparseElement* inputBranchElements[4];
    mif_element_group** partialElements;     // [input connection][port]
    int eventNodeIndex;
    int nodeOutputIndex;
    int eventPortIndex;
    int eventOutputIndex;
    double savedOutput;
};

// One connection of an instance; name and description are the row's.
struct mif_connection {
    const char* name;
    const char* description;
    int isNull;
    int isInput;
    int isOutput;
    int size;
    mif_port** ports;
};

struct mif_inst_var {
    int size;
    mif_value* elements;
};

// One tagged piece of analog state in the circuit's state vectors.
struct mif_analog_state {
    int tag;
    int firstSlot;
    int slotCount;
    int bytes;
};

// One value the convergence test watches: its byte offset in state
// vector 0 and its value at the last test.
struct mif_conv_entry {
    int byteOffset;
    double lastValue;
};

// A code-model instance; the first three fields are those of every
// instance header. The simulator allocates it (a library never decides
// its size).
struct mif_instance {
    mif_model* model;
    mif_instance* nextInstance;
    char* instanceName;
    int connectionCount;
    mif_connection** connections;
    int instVarCount;
    mif_inst_var** instVars;
    int paramCount;
    mif_param_value** params;  // the model's own array
    int analogStateCount;
    mif_analog_state* analogStates;
    int integralCount;
    int* integrals;            // byte offsets into state vector 0
    int convCount;
    mif_conv_entry* convEntries;
    int initialized;
    int analog;
    int event;
    int eventInstanceIndex;
    // The simulator's own, after the shared fields: what the setup made of
    // the ports for the load (libraries never touch it).
    void* loadPlan;
};

static_assert(offsetof(mif_model, modelName) == offsetof(ModelHeader, modelName) &&
                  offsetof(mif_model, instances) == offsetof(ModelHeader, instances) &&
                  offsetof(mif_model, nextModel) == offsetof(ModelHeader, nextModel),
              "a code-model model begins with the model header");
static_assert(offsetof(mif_instance, instanceName) == offsetof(InstanceHeader, instanceName) &&
                  offsetof(mif_instance, nextInstance) == offsetof(InstanceHeader, nextInstance),
              "a code-model instance begins with the instance header's first three fields");
static_assert(std::is_trivial_v<mif_model> && std::is_trivial_v<mif_instance> && std::is_trivial_v<mif_port>);

// Analysis and call kinds of the argument record.
enum : int { MIF_DC = 0, MIF_AC = 1, MIF_TRAN = 2 };
enum : int { MIF_ANALOG_CALL = 0, MIF_EVENT_CALL = 1 };

// The one argument of every model function.
struct mif_call_args {
    int init;
    int analysisKind;
    int analysisInit;
    int callKind;
    double time;
    double frequency;
    double temperature;
    double timePoints[8];
    int connectionCount;
    mif_connection** connections;
    int paramCount;
    mif_param_value** params;
    int instVarCount;
    mif_inst_var** instVars;
};

using mif_model_function = void (*)(mif_call_args* args);

// An event node type.
struct node_type_desc {
    const char* name = nullptr;
    const char* description = nullptr;
    void (*create)(void** value) = nullptr;
    void (*dismantle)(void* value) = nullptr;
    void (*initialize)(void* value) = nullptr;
    void (*invert)(void* value) = nullptr;
    void (*copy)(void* source, void* destination) = nullptr;
    void (*resolve)(int count, void** drivers, void* result) = nullptr;
    void (*compare)(void* a, void* b, int* equal) = nullptr;
    void (*plotValue)(void* value, const char* member, double* number) = nullptr;
    void (*printValue)(void* value, const char* member, char** text) = nullptr;
    void (*ipcValue)(void* value, void** data, int* bytes) = nullptr;
};

// The table handed to every library, entries 0 to 52 in this order.
struct cm_core_interface {
    void (*MIFparseInstanceCard)(CircuitRecord* circuit, inp_symtab* table, card_record* card);
    char* (*MIFfindModel)(CircuitRecord* circuit, char* name, inp_model** entry, inp_symtab* table);
    ParamValue* (*MIFgetValue)(CircuitRecord* circuit, const char** cursor, int type, inp_symtab* table,
                               char** error);
    ErrorCode (*MIFprepare)(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
    ErrorCode (*MIFunprepare)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*MIFstamp)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*MIFsetModelParam)(int id, ParamValue* value, ModelHeader* model);
    ErrorCode (*MIFqueryInstance)(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value,
                                  ParamValue* select);
    ErrorCode (*MIFqueryModel)(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
    ErrorCode (*MIFtruncError)(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
    ErrorCode (*MIFcheckConvergence)(ModelHeader* head, CircuitRecord* circuit);
    ErrorCode (*MIFremoveInstance)(ModelHeader* head, char* name, InstanceHeader** instance);
    ErrorCode (*MIFremoveModel)(ModelHeader** head, char* name, ModelHeader* model);
    ErrorCode (*MIFfreeAll)(ModelHeader** head);
    char* (*MIFreadToken)(const char** cursor);
    char* (*MIFreadTypedToken)(const char** cursor, int* kind);
    int (*MIFcontrolSourceKind)(int inputKind, int outputKind);
    char* (*MIFdupString)(const char* text);
    void (*cm_climit)(double input, double offset, double upperControl, double lowerControl, double lowerDelta,
                      double upperDelta, double limitRange, double gain, int fraction, double* y,
                      double* dyDinput, double* dyDlower, double* dyDupper);
    void (*cm_round_corner)(double x, double cornerX, double cornerY, double halfWidth, double lowerSlope,
                            double upperSlope, double* y, double* dyDx);
    void (*cm_blend_step)(double x, double lowerX, double lowerY, double upperX, double upperY, double* y,
                          double* dyDx);
    double (*cm_pwl_rounded)(double x, const double* xs, const double* ys, int count, double fraction,
                             double* dyDx);
    double (*cm_analog_source_ramp)();
    void (*cm_analog_alloc)(int tag, int bytes);
    void* (*cm_analog_get_ptr)(int tag, int timePoint);
    int (*cm_analog_integrate)(double integrand, double* integral, double* partial);
    int (*cm_analog_converge)(double* value);
    int (*cm_analog_set_temp_bkpt)(double time);
    int (*cm_analog_set_fixed_bkpt)(double time);
    void (*cm_analog_mark_unconverged)();
    void (*cm_analog_request_partials)();
    void* (*cm_event_alloc)(int tag, int bytes);
    void* (*cm_event_get_ptr)(int tag, int timePoint);
    int (*cm_event_queue)(double time);
    const char* (*cm_last_error)();
    int (*cm_report_message)(const char* text);
    double (*cm_node_capacitance)();
    double (*cm_node_inductance)();
    ComplexValue (*cm_complex_make)(double real, double imag);
    ComplexValue (*cm_complex_sum)(ComplexValue a, ComplexValue b);
    ComplexValue (*cm_complex_difference)(ComplexValue a, ComplexValue b);
    ComplexValue (*cm_complex_product)(ComplexValue a, ComplexValue b);
    ComplexValue (*cm_complex_divide)(ComplexValue a, ComplexValue b);
    ErrorCode (*noop43)(void* run);
    ErrorCode (*noop44)(void* run);
    ErrorCode (*noop45)(void* run);
    void* (*alloc)(size_t bytes);
    void* (*allocCountSize)(size_t count, size_t size);
    void* (*realloc)(void* block, size_t bytes);
    void (*release)(void* block);
    void* (*allocText)(size_t bytes);
    void* (*reallocText)(void* block, size_t bytes);
    void (*releaseText)(void* block);
};
static_assert(sizeof(cm_core_interface) == 53 * sizeof(void*), "the core interface table has 53 entries");

// The five exports' types.
using cm_count_export = int* (*)();
using cm_devices_export = DeviceDescriptor** (*)();
using cm_interface_slot_export = const cm_core_interface** (*)();
using cm_node_types_export = node_type_desc** (*)();
