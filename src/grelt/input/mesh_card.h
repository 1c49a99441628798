// The x.mesh and y.mesh sub-cards and the mesh lines made from them.
//
// Each card describes one interval of its axis, from the end of the card
// before it to its own end (`location`, or `width` past the previous end),
// divided either into `number` equal steps or by spacings at its ends
// (`h.start`, `h.end`, `h.max`, `ratio`) from which geometric series place
// the lines (mesh_spacing.h). The device setup calls meshSetup once per
// axis:
//   1. meshCheck completes and checks the cards in order (interval ends,
//      ratios, spacings);
//   2. each interval makes its lines, the last end closes the list.
// Card values are in microns; the lines are kept in cm.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"
#include "grelt/input/card_list.h"

#include <array>

struct ModelHeader;

struct MeshCardRec {
    MeshCardRec* link;
    int unused;
    double location;  // bit 0, microns
    double width;     // bit 1, microns
    double start;     // interval start, set by the check
    double end;       // interval end, set by the check
    double hStart;    // bit 2
    double hEnd;      // bit 3
    double hMax;      // bit 4
    double ratio;     // bit 5
    int number;       // bit 6
    unsigned given;
};

enum : int {
    MESH_LOCATION = 0,
    MESH_WIDTH,
    MESH_H_START,
    MESH_H_END,
    MESH_H_MAX,
    MESH_RATIO,
    MESH_NUMBER,
};

// One mesh line: its number (from 1) and position (cm).
struct MeshLineRec {
    MeshLineRec* link;
    int number;
    double position;
};

enum : int { MESH_PARAM_COUNT = 11 };
extern const std::array<ParamDescriptor, MESH_PARAM_COUNT> meshParams;
extern const int meshParamCount;

// The new-card operations of the two axes.
inline constexpr auto xMeshNewCard = cardNewInList<&NumericalModel::xMeshCards>;
inline constexpr auto yMeshNewCard = cardNewInList<&NumericalModel::yMeshCards>;
ErrorCode meshSetParam(int id, ParamValue* value, void* card);

// Checks and completes the cards of the axis ('x' or 'y'): 0 or 100.
ErrorCode meshCheck(MeshCardRec* cards, char axis);

// The mesh lines of the axis, in increasing position: 0, 8 or 100. The
// list is the caller's (cardListFree).
ErrorCode meshSetup(MeshCardRec* cards, char axis, int* lineCount, MeshLineRec** lines);

// The positions of the list's lines in an array indexed from 1 (element 0
// is 0) of count + 1 doubles; count < 1 counts the list, an empty list
// gives none. The array is the caller's.
double* meshListToArray(int count, const MeshLineRec* lines);

// The number of the line nearest to the position (cm): a position exactly
// between two lines goes to the lower one; -1 for an empty list.
int nearestMeshIndex(const MeshLineRec* lines, double position);
