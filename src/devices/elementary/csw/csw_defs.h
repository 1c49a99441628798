// The current-controlled switch (W elements): the switch of
// common/switch_defs.h whose control value is the current in the branch
// of a named source.
#pragma once

#include "devices/elementary/common/switch_defs.h"

// Instance parameter ids of the current-controlled switch.
enum : int {
    CSW_CONTROL = 1,
    CSW_IC_ON = 2,
    CSW_IC_OFF = 3,
    CSW_POS_NODE = 4,
    CSW_NEG_NODE = 5,
    CSW_CURRENT = 6,
    CSW_POWER = 7,
};

extern DeviceDescriptor CSWdescriptor;
extern const ParamDescriptor CSWparams[];
extern const int CSWparamCount;
extern const ParamDescriptor CSWmodelParams[];
extern const int CSWmodelParamCount;

ErrorCode CSWsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode CSWprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode cswload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CSWtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode CSWask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
