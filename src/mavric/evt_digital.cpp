// The built-in digital node type "d": twelve states, a logic state (0, 1,
// unknown) at a strength (strong, resistive, high impedance, undetermined).
#include "mavric/evt_types.h"

#include "circuit/util/memory.h"

#include <cstring>

namespace {

// evt_node_value keeps a digital value in its 8-byte inlineValue, so this struct must still fit
// there if it changes. Holding no pointers, it can be copied by plain assignment.
struct EvtDigital {
    int state;     // 0 zero, 1 one, 2 unknown
    int strength;  // 0 strong, 1 resistive, 2 high impedance, 3 undetermined
};

EvtDigital* EVTdigital(void* value)
{
    return static_cast<EvtDigital*>(value);
}

// State varies fastest: strength 2 with state 1 gives 7, the entry "1z". The name table and the
// resolution table both depend on this order.
int EVTdigitalNumber(const EvtDigital* d)
{
    return d->strength * 3 + d->state;
}

// The combined numbers' names, strength × 3 + state.
const char* const EVTdigitalNames[] = { "0s", "1s", "Us", "0r", "1r", "Ur", "0z", "1z", "Uz", "0u", "1u", "Uu" };
// This guards only the number of names; their order is not checked.
static_assert(sizeof EVTdigitalNames / sizeof EVTdigitalNames[0] == 12);

// Resolution: row the value so far, column the next driver, entry the new
// value, all as combined numbers. 0s 1s Us 0r 1r Ur 0z 1z Uz 0u 1u Uu.
const signed char EVTresolveTable[12][12] = {
    { 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 2, 2 },
    { 2, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1 },
    { 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2 },
    { 0, 1, 2, 3, 5, 5, 3, 3, 3, 9, 11, 11 },
    { 0, 1, 2, 5, 4, 5, 4, 4, 4, 11, 10, 11 },
    { 0, 1, 2, 5, 5, 5, 5, 5, 5, 11, 11, 11 },
    { 0, 1, 2, 3, 4, 5, 6, 8, 8, 9, 11, 11 },
    { 0, 1, 2, 3, 4, 5, 8, 7, 8, 11, 10, 11 },
    { 0, 1, 2, 3, 4, 5, 8, 8, 8, 11, 11, 11 },
    { 0, 2, 2, 9, 11, 11, 9, 11, 11, 9, 11, 11 },
    { 2, 1, 2, 11, 10, 11, 11, 10, 11, 11, 10, 11 },
    { 2, 1, 2, 11, 11, 11, 11, 11, 11, 11, 11, 11 },
};

void EVTdigitalCreate(void** value)
{
    *value = mem_alloc(sizeof(EvtDigital));
}

// A value owns nothing beyond its own block, so there is nothing inside it to release.
void EVTdigitalDismantle(void*) {}

// The starting value is a zero of undetermined strength, "0u", not the unknown "Uu".
void EVTdigitalInitialize(void* value)
{
    *EVTdigital(value) = { 0, 3 };
}

// Strength is kept and an unknown state stays unknown: "1r" becomes "0r", while "Ur" is unchanged.
void EVTdigitalInvert(void* value)
{
    EvtDigital* d = EVTdigital(value);
    if (d->state == 0)
        d->state = 1;
    else if (d->state == 1)
        d->state = 0;
}

void EVTdigitalCopy(void* source, void* destination)
{
    *EVTdigital(destination) = *EVTdigital(source);
}

// Only combined numbers 0 to 11 index the table; anything else is unknown
// and undetermined.
int EVTdigitalIndex(const EvtDigital* d)
{
    // Both fields are tested because the combined number alone can look valid: state 4 with
    // strength 0 would give 4, the number of "1r".
    int n = EVTdigitalNumber(d);
    return d->state >= 0 && d->state <= 2 && d->strength >= 0 && d->strength <= 3 ? n : 11;
}

// Folds the drivers into one value through the table. "0s" with "1r" looks up row 0, column 4 and
// stays "0s"; "0r" with "1r" looks up row 3, column 4 and gives 5, "Ur". With no drivers the
// result is left untouched. It is written only after the last driver is read, so it may share
// storage with one of them.
void EVTdigitalResolve(int count, void** drivers, void* result)
{
    if (count <= 0)
        return;
    int r = EVTdigitalIndex(EVTdigital(drivers[0]));
    for (int i = 1; i < count; i++)
        r = EVTresolveTable[r][EVTdigitalIndex(EVTdigital(drivers[i]))];
    *EVTdigital(result) = { r % 3, r / 3 };
}

// Strength counts as well as state, so "0s" and "0r" are different values.
void EVTdigitalCompare(void* a, void* b, int* equal)
{
    const EvtDigital* x = EVTdigital(a);
    const EvtDigital* y = EVTdigital(b);
    *equal = x->state == y->state && x->strength == y->strength;
}

// Any member other than "strength", null included, selects the state: "1r" gives 1.0 by default
// and 0.6 for its strength. A field out of range leaves *number as it was, so the caller should
// set it beforehand.
void EVTdigitalPlotValue(void* value, const char* member, double* number)
{
    const EvtDigital* d = EVTdigital(value);
    if (member && std::strcmp(member, "strength") == 0) {
        static const double strengths[] = { 0.1, 0.6, 1.1, -0.4 };
        if (d->strength >= 0 && d->strength <= 3)
            *number = strengths[d->strength];
        return;
    }
    static const double states[] = { 0.0, 1.0, 0.5 };
    if (d->state >= 0 && d->state <= 2)
        *number = states[d->state];
}

// The text handed out is a string literal, which the caller must neither change nor free; the cast
// only satisfies the signature. Without a known member the combined name is given, such as "1s".
void EVTdigitalPrintValue(void* value, const char* member, char** text)
{
    const EvtDigital* d = EVTdigital(value);
    if (member && std::strcmp(member, "state") == 0) {
        static const char* const states[] = { "0", "1", "U" };
        *text = const_cast<char*>(d->state >= 0 && d->state <= 2 ? states[d->state] : "?");
    } else if (member && std::strcmp(member, "strength") == 0) {
        static const char* const strengths[] = { "s", "r", "z", "u" };
        *text = const_cast<char*>(d->strength >= 0 && d->strength <= 3 ? strengths[d->strength] : "?");
    } else {
        int n = EVTdigitalNumber(d);
        *text = const_cast<char*>(n >= 0 && n <= 11 ? EVTdigitalNames[n] : "??");
    }
}

// The data pointer refers to the value itself, not a copy, so it is good only while that value
// exists and is unchanged.
void EVTdigitalIpcValue(void* value, void** data, int* bytes)
{
    *data = value;
    *bytes = static_cast<int>(sizeof(EvtDigital));
}

} // namespace

// These functions cast their void pointers without any check, so they may be applied only to
// values of this type.
node_type_desc EVTdigitalType = {
    .name = "d",
    .description = "12 state digital data",
    .create = EVTdigitalCreate,
    .dismantle = EVTdigitalDismantle,
    .initialize = EVTdigitalInitialize,
    .invert = EVTdigitalInvert,
    .copy = EVTdigitalCopy,
    .resolve = EVTdigitalResolve,
    .compare = EVTdigitalCompare,
    .plotValue = EVTdigitalPlotValue,
    .printValue = EVTdigitalPrintValue,
    .ipcValue = EVTdigitalIpcValue,
};
