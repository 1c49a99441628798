// Parameter-table rows and the values passed to and from every set and ask
// operation of devices, models, analyses, options and nodes.
#pragma once

struct NodeRecord;
struct ParseTree;

// ParamType: base kind in the low byte, then the vector, direction, alias
// and listing bits. The sensitivity analysis reads the bits from
// PARM_PRINCIPAL up.
enum : int {
    PARM_FLAG = 0x1,
    PARM_INT = 0x2,
    PARM_REAL = 0x4,
    PARM_COMPLEX = 0x8,
    PARM_NODE = 0x10,
    PARM_STRING = 0x20,
    PARM_INSTANCE = 0x40,
    PARM_TREE = 0x80,
    PARM_OUT = 0x1000,
    PARM_IN = 0x2000,
    PARM_VECTOR = 0x8000,
    PARM_ALIAS = 0x10000,
    PARM_PRINCIPAL = 0x20000,
    PARM_NOT_DC = 0x40000, PARM_AC_ONLY = 0x80000, PARM_NO_SENS = 0x200000, PARM_SENS_GATE = 0x400000, PARM_SENS_GATE_SET = 0x800000,
    PARM_SENS_GATED = 0x1000000,
    PARM_EXTRA = 0x2000000,
    PARM_VALUE_MASK = 0x80ff,
    PARM_INOUT = PARM_IN | PARM_OUT,
};

using ParamType = int;

// The base kind and vector bit of a type word. A vector row that names no
// element kind (the type word of the BSIM1 and BSIM2 "ic" rows) holds
// reals.
constexpr int PARMvalueKind(ParamType type)
{
    const int kind = type & PARM_VALUE_MASK;
    return kind == PARM_VECTOR ? (PARM_REAL | PARM_VECTOR) : kind;
}

struct ParamDescriptor {
    const char* keyword;
    int paramId;
    ParamType dataType;
    const char* paramDescription;
};

struct ComplexValue {
    double real;
    double imag;
};

union ParamValue {
    int iValue;
    double rValue;
    ComplexValue cValue;
    char* sValue;
    NodeRecord* nValue;
    char* uValue;
    ParseTree* tValue;
    struct {
        int numValue;
        union {
            int* iVec;
            double* rVec;
            ComplexValue* cVec;
            char** sVec;
        } vec;
    } v;
};
