// The digital test library of the event-driven tests: t_clock (a square
// wave of half period `half`), t_inv (an inverter), t_dff (a D flip-flop
// on the rising clock), t_adc (1 above `vth`, else 0) and t_dac (0 V, 1 V
// or 0.5 V for 0, 1 and unknown). Every output waits `delay` seconds in a
// transient. Besides the built-in digital type the library offers "tr",
// the same twelve states without an invert operation, which t_inv's rows
// accept too. Event outputs are written only in event calls, analog
// outputs only in analog calls.
#include "mavric/cmkit/cm_kit.h"

#include <cmath>
#include <cstring>

namespace {

// A value of the digital type and of "tr": a state (0, 1, 2 unknown) and a
// strength (0 strong ... 3 undetermined).
struct Digital {
    int state;
    int strength;
};

Digital* digital_in(mif_call_args* args, int c)
{
    return static_cast<Digital*>(cm_port(args, c)->input.pvalue);
}

// Writes an event output with the model's delay.
void drive(mif_call_args* args, int c, int state, double delay)
{
    mif_port* port = cm_port(args, c);
    *static_cast<Digital*>(port->output.pvalue) = { state, 0 };
    port->delay = delay;
}

double real_param(mif_call_args* args, int i)
{
    return cm_param(args, i)->elements[0].rvalue;
}

const int digitalKinds[] = { pk_digital, pk_user_defined };
const char* const digitalTexts[] = { "d", "tr" };
const int voltageKinds[] = { pk_voltage };
const char* const voltageTexts[] = { "v" };

constexpr mif_conn_desc digital(const char* name, int direction, int kinds = 1)
{
    return { .name = name, .description = name, .direction = direction, .defaultPortKind = pk_digital,
             .defaultKindText = "d", .allowedKindCount = kinds, .allowedKinds = digitalKinds,
             .allowedKindTexts = digitalTexts };
}

constexpr mif_conn_desc voltage(const char* name, int direction)
{
    return { .name = name, .description = name, .direction = direction, .defaultPortKind = pk_voltage,
             .defaultKindText = "v", .allowedKindCount = 1, .allowedKinds = voltageKinds,
             .allowedKindTexts = voltageTexts };
}

constexpr mif_param_desc real(const char* name, double value)
{
    return { .name = name, .description = name, .dataKind = MIF_REAL, .hasDefault = 1, .defaultValue = { .rvalue = value } };
}

const mif_conn_desc clockConnections[] = { digital("out", MIF_OUT) };
const mif_param_desc clockParams[] = { real("half", 1e-6), real("delay", 1e-9) };
const mif_conn_desc invConnections[] = { digital("in", MIF_IN, 2), digital("out", MIF_OUT, 2) };
const mif_param_desc delayParams[] = { real("delay", 1e-9) };
const mif_conn_desc dffConnections[] = { digital("d", MIF_IN), digital("clk", MIF_IN), digital("q", MIF_OUT) };
const mif_conn_desc adcConnections[] = { voltage("in", MIF_IN), digital("out", MIF_OUT) };
const mif_param_desc adcParams[] = { real("vth", 0.5), real("delay", 1e-9) };
const mif_conn_desc dacConnections[] = { digital("in", MIF_IN), voltage("out", MIF_OUT) };

// At time t: k = round(t / half), 1 for odd k, 0 for even; called again
// at (k + 1) half.
void t_clock(mif_call_args* args)
{
    double half = real_param(args, 0);
    double k = std::round(args->time / half);
    drive(args, 0, static_cast<long long>(k) % 2 ? 1 : 0, real_param(args, 1));
    cm_core->cm_event_queue((k + 1) * half);
}

void t_inv(mif_call_args* args)
{
    int state = digital_in(args, 0)->state;
    drive(args, 1, state == 0 ? 1 : state == 1 ? 0 : 2, real_param(args, 0));
}

// The last clock state is event state; q follows d on 0 to 1.
void t_dff(mif_call_args* args)
{
    constexpr int tag = 1;
    int clock = digital_in(args, 1)->state;
    if (args->init) {
        auto* kept = static_cast<int*>(cm_core->cm_event_alloc(tag, sizeof(int)));
        *kept = clock;
        drive(args, 2, 0, real_param(args, 0));
        return;
    }
    auto* kept = static_cast<int*>(cm_core->cm_event_get_ptr(tag, 0));
    if (*kept == 0 && clock == 1)
        drive(args, 2, digital_in(args, 0)->state, real_param(args, 0));
    else
        cm_port(args, 2)->changed = 0;
    *kept = clock;
}

void t_adc(mif_call_args* args)
{
    if (args->callKind != MIF_EVENT_CALL)
        return;
    drive(args, 1, cm_input(args, 0) > real_param(args, 0) ? 1 : 0, real_param(args, 1));
}

void t_dac(mif_call_args* args)
{
    if (args->callKind != MIF_ANALOG_CALL || args->analysisKind == MIF_AC)
        return;
    static const double levels[] = { 0.0, 1.0, 0.5 };
    int state = digital_in(args, 0)->state;
    cm_output(args, 1) = state >= 0 && state <= 2 ? levels[state] : 0.5;
}

cm_kit_kind kinds[] = {
    { { .name = "t_clock", .description = "clock", .function = t_clock, .connectionCount = 1,
        .connections = clockConnections, .paramCount = 2, .params = clockParams } },
    { { .name = "t_inv", .description = "inverter", .function = t_inv, .connectionCount = 2,
        .connections = invConnections, .paramCount = 1, .params = delayParams } },
    { { .name = "t_dff", .description = "D flip-flop", .function = t_dff, .connectionCount = 3,
        .connections = dffConnections, .paramCount = 1, .params = delayParams } },
    { { .name = "t_adc", .description = "one-bit converter to digital", .function = t_adc, .connectionCount = 2,
        .connections = adcConnections, .paramCount = 2, .params = adcParams } },
    { { .name = "t_dac", .description = "one-bit converter to analog", .function = t_dac, .connectionCount = 2,
        .connections = dacConnections, .paramCount = 0, .params = nullptr } },
};
constexpr int kindCount = sizeof kinds / sizeof kinds[0];

// The type "tr": the digital states, no invert operation.
Digital* tr_value(void* value)
{
    return static_cast<Digital*>(value);
}

node_type_desc trType = {
    .name = "tr",
    .description = "digital data without invert",
    .create = [](void** value) { *value = cm_core->alloc(sizeof(Digital)); },
    .dismantle = [](void*) {},
    .initialize = [](void* value) { *tr_value(value) = { 0, 3 }; },
    .invert = nullptr,
    .copy = [](void* from, void* to) { *tr_value(to) = *tr_value(from); },
    .resolve = [](int, void** drivers, void* result) { *tr_value(result) = *tr_value(drivers[0]); },
    .compare = [](void* a, void* b, int* equal) {
        *equal = tr_value(a)->state == tr_value(b)->state && tr_value(a)->strength == tr_value(b)->strength;
    },
    .plotValue = [](void* value, const char*, double* number) { *number = tr_value(value)->state; },
    .printValue = [](void* value, const char*, char** text) {
        static const char* const names[] = { "0", "1", "U" };
        int state = tr_value(value)->state;
        *text = const_cast<char*>(state >= 0 && state <= 2 ? names[state] : "?");
    },
    .ipcValue = [](void* value, void** data, int* bytes) {
        *data = value;
        *bytes = sizeof(Digital);
    },
};
node_type_desc* nodeTypes[] = { &trType };

} // namespace

CM_EXPORT int* CMdevNum()
{
    static int count = kindCount;
    return &count;
}

CM_EXPORT DeviceDescriptor** CMdevs()
{
    return cm_kit_devices(kinds, kindCount);
}

CM_EXPORT int* CMudnNum()
{
    static int count = 1;
    return &count;
}

CM_EXPORT node_type_desc** CMudns()
{
    return nodeTypes;
}
