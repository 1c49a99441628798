// The voltage-controlled switch (S elements): closed or open by the
// voltage across its control nodes SC+ and SC-, with the threshold and
// hysteresis of its model. The records, the model operations, the
// small-signal load and the switching rules are shared with the
// current-controlled switch (common/switch_defs.h).
//
// Phases: SWprepare (model defaults, two state slots, four elements),
// swload, SWtrunc (the step control near the switching levels), the
// shared CSWloadAc for the small-signal and pole-zero loads.
#pragma once

#include "devices/elementary/common/switch_defs.h"

#include <array>

// Instance parameter ids.
enum : int {
    SW_IC_ON = 1,
    SW_IC_OFF = 2,
    SW_POS_NODE = 3,
    SW_NEG_NODE = 4,
    SW_CONT_P_NODE = 5,
    SW_CONT_N_NODE = 6,
    SW_CURRENT = 7,
    SW_POWER = 8,
};

enum : int { SW_PARAM_COUNT = 8, SW_MODEL_PARAM_COUNT = 7 };

extern DeviceDescriptor SWdescriptor;
// The tables of the device kit, and the descriptor rows made from them.
extern const DevParamTable<SwitchInstance> SWtable;
extern const DevParamTable<SwitchModel> SWmodelTable;
extern const DevTableView SWview;
extern const DevTableView SWmodelView;
extern const std::array<ParamDescriptor, SW_PARAM_COUNT> SWparams;
extern const std::array<ParamDescriptor, SW_MODEL_PARAM_COUNT> SWmodelParams;
extern const int SWparamCount;
extern const int SWmodelParamCount;

ErrorCode SWsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode SWsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode SWmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode SWprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode swload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode SWtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode SWask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
