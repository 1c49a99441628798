// Doping profiles and tables, and their value at a mesh node.
//
// A DopingProfile is one doping card made ready for evaluation: a box, a
// principal profile along its axis and a lateral fall-off across it. The
// value at a node comes from its distance to the box along each axis
// (0 inside), scaled by the characteristic length:
//   p' = (p - location) / charLength,  l' = (l / ratioLat - location) / charLength
// and is the principal value at p' times the lateral factor at l' (two
// dimensions; with rotate the distance sqrt(p^2 + l^2) takes the principal
// form alone). Table profiles look the scaled distance up in a DopingTable
// read from a file: a two-column ASCII table (readAsciiProfile) or a
// suprem3 export (readSupremProfile, by SUPascRead or SUPbinRead).
#pragma once

#include "circuit/util/errors.h"

#include <type_traits>

// Profile kinds of a DopingProfile (kind and lateralKind; lateral 0 is no
// fall-off).
enum : int {
    PROFILE_UNIFORM = 101,
    PROFILE_LINEAR = 102,
    PROFILE_GAUSSIAN = 103,
    PROFILE_EXPONENTIAL = 104,
    PROFILE_ERFC = 105,
    PROFILE_TABLE = 106,
};

// Axes of a DopingProfile.
enum : int {
    PROFILE_X_AXIS = 107,
    PROFILE_Y_AXIS = 108,
};

struct DopingProfile {
    int kind;
    int lateralKind;
    int rotate;
    int domainCount;
    int* domains;  // the profile's own copy; none: every domain
    double conc;   // signed (acceptors negative); the table number for PROFILE_TABLE
    double xLow, xHigh, yLow, yHigh;  // cm
    double location;
    double charLength;
    int axis;
    double ratioLat;
    DopingProfile* link;
};

// A profile read from a file: depth and concentration indexed from 1;
// depth[0] holds the point count.
struct DopingTable {
    int number;  // 1, 2, ... in the order of reading
    double* depth;
    double* conc;
    DopingTable* link;  // the table read before
};

static_assert(std::is_trivial_v<DopingProfile> && std::is_trivial_v<DopingTable>);

// The room of the suprem3 readers.
enum : int {
    SUPREM_MAX_LAYERS = 10,
    SUPREM_MAX_IMPURITIES = 4,
    SUPREM_MAX_POINTS = 499,
    SUPREM_ARRAY_SIZE = 500,
};

// The table's concentration at the depth: linear between its points, the
// first segment extended below the first point, the last concentration
// beyond the last; 0 for fewer than two points.
double lookupDopingTable(const DopingTable* table, double depth);

// The profile's contribution at a node of a one-dimensional (x, cm) or
// two-dimensional (x, y) device. A table number that no table carries ends
// the program.
double oneDimNodeDoping(const DopingTable* tables, const DopingProfile* profile, double x);
double twoDimNodeDoping(const DopingTable* tables, const DopingProfile* profile, double x, double y);

// Reads a file into a new table at the head of the list: 0, or 100 after
// the message for a file that cannot be used. ASCII tables keep |conc|,
// negated for the acceptor impurity; suprem3 exports keep the file's signs.
ErrorCode readAsciiProfile(const char* fileName, int impurity, DopingTable** tables);
ErrorCode readSupremProfile(const char* fileName, int ascii, int impurity, DopingTable** tables);

// The points of one impurity of a suprem3 export, from element 1 of arrays
// of SUPREM_ARRAY_SIZE, from the first point of its last silicon layer on
// (depths from 0). A file that cannot be opened or ends early gives no
// points and 0; 100 after the message for an export without a silicon
// layer or beyond the readers' room.
ErrorCode SUPascRead(const char* fileName, int impurity, float* depth, float* conc, int* count);
ErrorCode SUPbinRead(const char* fileName, int impurity, float* depth, float* conc, int* count);

// Frees the profiles and tables with their arrays.
void dopingProfilesFree(DopingProfile* profiles);
void dopingTablesFree(DopingTable* tables);
