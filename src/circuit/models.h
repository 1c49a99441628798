// Models and instances of a circuit and access to their parameters.
//
// Each kind's models form one list in the circuit (its modelHeads entry)
// and each model holds its instances; new records go to the front, so lists
// run from the newest to the oldest. Names are uids made by the front end:
// the same name is always the same pointer, so names compare by identity.
// A record that already exists is reported with 2 together with the
// existing record, so that a caller can go on with it.
#pragma once

#include "circuit/circuit.h"

struct TaskRecord;

ErrorCode CKTaddModel(CircuitRecord* circuit, int type, ModelHeader** model, char* name);
ErrorCode CKTlookupModel(CircuitRecord* circuit, int* type, ModelHeader** model, char* name);
ErrorCode CKTaddInstance(CircuitRecord* circuit, ModelHeader* model, InstanceHeader** instance, char* name);
ErrorCode CKTlookupInstance(CircuitRecord* circuit, int* type, InstanceHeader** instance, char* name,
                            ModelHeader* model, char* modelName);
ErrorCode CKTremoveModel(CircuitRecord* circuit, ModelHeader* model);

// The circuit's index from (model, name pointer) to instance, which makes
// the duplicate check of CKTaddInstance and the lookups by model constant
// time. It holds every instance that CKTaddInstance made, gives exactly
// what a walk of the model's list gives, and is released by CKTfree.
void CKTreleaseInstanceIndex(CircuitRecord* circuit);

ErrorCode CKTinstanceParamSet(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value,
                              ParamValue* select);
ErrorCode CKTinstanceParamGet(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value,
                              ParamValue* select);
ErrorCode CKTmodelParamSet(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode CKTmodelParamGet(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);

// Set by keyword: the first row of the kind's table whose keyword equals
// the text exactly; 7 when none matches or the kind cannot set.
ErrorCode CKTinstanceParamByName(const char* keyword, ParamValue* value, int type, InstanceHeader** instance);
ErrorCode CKTmodelParamByName(const char* keyword, ParamValue* value, int type, ModelHeader** model);

// The interface operations that remove an instance and that find a task:
// they do nothing and give 10.
ErrorCode CKTunsupported(CircuitRecord* circuit, InstanceHeader* instance);
ErrorCode CKTunsupported(CircuitRecord* circuit, TaskRecord** task, char* name);

// The equation of the named source's branch current from the first kind
// that knows the name; 0 when none does.
int CKTlookupBranch(CircuitRecord* circuit, char* name);
