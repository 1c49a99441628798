// The lossless transmission line (T cards).
//
// Each port is a resistor z0 in series with a voltage source whose value is
// the wave that left the other port td earlier:
//   port 1:  v(int1) - v(neg1) = incoming1,  incoming1 = [v2 + z0*i2](t - td)
//   port 2:  v(int2) - v(neg2) = incoming2,  incoming2 = [v1 + z0*i1](t - td)
// The past waves are kept in a delay table {time, port 1 value, port 2
// value}, read back by quadratic interpolation at t - td at the first
// iteration of every step. Entries that t - td has passed are dropped at
// every accepted point; breakpoints go where an incoming wave bends.
// In DC the line is a through connection, in AC a phase delay of omega*td.
//
// Order of the phases: TRANLINEprepare (unknowns, table, elements,
// defaults, z0 check), TRANLINEtemp (td, G), TRANLINEload / loadAc,
// TRANLINEstepAccepted and TRANLINEtrunc during a transient run.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"

#include <array>
#include <type_traits>

struct SparseElement;

// One entry of the delay table.
struct TranlineDelayEntry {
    double time;
    double value1;  // the wave arriving at port 1 (left port 2 then)
    double value2;  // the wave arriving at port 2
};

struct TranlineInstance {
    InstanceHeader header;  // terminals pos1, neg1, pos2, neg2
    int int1;
    int int2;
    double z0;
    double conductance;  // 1/z0
    double td;
    double nl;
    double f;
    double incoming1;
    double incoming2;
    double v1;
    double i1;
    double v2;
    double i2;
    double rel;
    double abs;
    TranlineDelayEntry* delays;
    int delayLast;      // index of the newest entry
    int delayCapacity;  // the table holds delayCapacity + 1 entries
    int br1;
    int br2;
    SparseElement* br1br2;
    SparseElement* br1int1;
    SparseElement* br1neg1;
    SparseElement* br1neg2;
    SparseElement* br1pos2;
    SparseElement* br2br1;
    SparseElement* br2int2;
    SparseElement* br2neg1;
    SparseElement* br2neg2;
    SparseElement* br2pos1;
    SparseElement* int1br1;
    SparseElement* int1int1;
    SparseElement* int1pos1;
    SparseElement* int2br2;
    SparseElement* int2int2;
    SparseElement* int2pos2;
    SparseElement* neg1br1;
    SparseElement* neg2br2;
    SparseElement* pos1int1;
    SparseElement* pos1pos1;
    SparseElement* pos2int2;
    SparseElement* pos2pos2;
    unsigned given[1];
};

static_assert(std::is_trivial_v<TranlineInstance> && std::is_trivial_v<TranlineDelayEntry>);

// Bits of the given words.
enum : int {
    TRA_Z0_GIVEN = 0,
    TRA_TD_GIVEN = 1,
    TRA_NL_GIVEN = 2,
    TRA_F_GIVEN = 3,
    TRA_V1_GIVEN = 4,
    TRA_I1_GIVEN = 5,
    TRA_V2_GIVEN = 6,
    TRA_I2_GIVEN = 7,
    TRA_REL_GIVEN = 8,
    TRA_ABS_GIVEN = 9,
};

// Parameter ids of the instance table.
enum : int {
    TRA_Z0 = 1,
    TRA_TD = 2,
    TRA_NL = 3,
    TRA_FREQ = 4,
    TRA_V1 = 5,
    TRA_I1 = 6,
    TRA_V2 = 7,
    TRA_I2 = 8,
    TRA_IC = 9,
    TRA_RELTOL = 10,
    TRA_ABSTOL = 11,
    TRA_POS_NODE1 = 12,
    TRA_NEG_NODE1 = 13,
    TRA_POS_NODE2 = 14,
    TRA_NEG_NODE2 = 15,
    TRA_DELAY = 18,
};

enum : int { TRA_PARAM_COUNT = 17 };

extern DeviceDescriptor TRANLINEdescriptor;
// The table of the device kit, and the descriptor rows made from it.
extern const DevParamTable<TranlineInstance> TRANLINEtable;
extern const DevTableView TRANLINEview;
extern const std::array<ParamDescriptor, TRA_PARAM_COUNT> TRANLINEinstanceParams;
extern const int TRANLINEinstanceParamCount;

ErrorCode TRANLINEsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode TRANLINEprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode TRANLINEunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode TRANLINEtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode TRANLINEload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode TRANLINEloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode TRANLINEstepAccepted(CircuitRecord* circuit, ModelHeader* head);
ErrorCode TRANLINEtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode TRANLINEask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value,
                      ParamValue* select);
ErrorCode TRANLINEfreeAll(ModelHeader** head);

// The wave arriving at a port (1 or 2) from a solution vector: the far
// port's voltage plus z0 times its current.
double TRANLINEportWave(const TranlineInstance* here, const double* x, int port);
