// The declarations every MOS kind makes of its tables and entry points,
// written once: each kind's defs header names its prefix and records and
// picks the groups its descriptor fills (MOS_KIND_TABLES wants
// mos_descriptor.h).
//
//   MOS_KIND_TABLES(D, P, I, M, NI, NM)  D##descriptor, the instance and
//       model tables and views and the parameter lists of prefix P;
//   MOS_KIND_SETS(P)      the instance and model set functions;
//   MOS_KIND_ASKS(P)      the instance and model asks;
//   MOS_KIND_PASSES(P)    prepare, temp and load;
//   MOS_KIND_CONV_IC(P)   the convergence test and initial conditions;
//   MOS_KIND_SMALL(P)     the ac and pole-zero loads and the noise;
//   MOS_KIND_SENS(P)      the sensitivity operations.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

#define MOS_KIND_TABLES(D, P, I, M, NI, NM)                                                                       \
    extern DeviceDescriptor D##descriptor;                                                                         \
    extern const DevParamTable<I> P##instanceTable;                                                               \
    extern const DevParamTable<M> P##modelTable;                                                                  \
    extern const DevTableView P##instanceView, P##modelView;                                                      \
    extern const MosParamLists<NI, NM> P##params

#define MOS_KIND_SETS(P)                                                                                          \
    ErrorCode P##setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);                \
    ErrorCode P##setModelParam(int id, ParamValue* value, ModelHeader* model)

#define MOS_KIND_ASKS(P)                                                                                          \
    ErrorCode P##ask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value,                 \
        ParamValue* select);                                                                                      \
    ErrorCode P##modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)

#define MOS_KIND_PASSES(P)                                                                                        \
    ErrorCode P##prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);       \
    ErrorCode P##temp(ModelHeader* head, CircuitRecord* circuit);                                                 \
    ErrorCode P##load(ModelHeader* head, CircuitRecord* circuit)

#define MOS_KIND_CONV_IC(P)                                                                                       \
    ErrorCode P##convCheck(ModelHeader* head, CircuitRecord* circuit);                                            \
    ErrorCode P##initialCond(ModelHeader* head, CircuitRecord* circuit)

#define MOS_KIND_SMALL(P)                                                                                         \
    ErrorCode P##loadAc(ModelHeader* head, CircuitRecord* circuit);                                               \
    ErrorCode P##loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);                              \
    ErrorCode P##noiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,   \
        double* outputNoise)

#define MOS_KIND_SENS(P)                                                                                          \
    ErrorCode P##sensPrepare(ModelHeader* head, CircuitRecord* circuit);                                          \
    ErrorCode P##loadSens(ModelHeader* head, CircuitRecord* circuit);                                             \
    ErrorCode P##updateSens(ModelHeader* head, CircuitRecord* circuit);                                           \
    ErrorCode P##loadSensAc(ModelHeader* head, CircuitRecord* circuit);                                           \
    ErrorCode P##printSens(ModelHeader* head, CircuitRecord* circuit)
