// The current-controlled switch (W elements): the switch of
// common/switch_defs.h whose control value is the current in the branch
// of a named source.
#pragma once

#include "devices/elementary/common/switch_defs.h"

#include <array>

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

enum : int { CSW_PARAM_COUNT = 7, CSW_MODEL_PARAM_COUNT = 7 };

extern DeviceDescriptor CSWdescriptor;
// The tables of the device kit, and the descriptor rows made from them.
extern const DevParamTable<SwitchInstance> CSWtable;
extern const DevParamTable<SwitchModel> CSWmodelTable;
extern const DevTableView CSWview;
extern const DevTableView CSWmodelView;
extern const std::array<ParamDescriptor, CSW_PARAM_COUNT> CSWparams;
extern const std::array<ParamDescriptor, CSW_MODEL_PARAM_COUNT> CSWmodelParams;
extern const int CSWparamCount;
extern const int CSWmodelParamCount;

ErrorCode CSWsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode CSWsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode CSWmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode CSWprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode cswload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode CSWtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode CSWask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
