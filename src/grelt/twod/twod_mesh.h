// Mesh setup of a two-dimensional device: from the mesh lines, domain boxes
// and electrode boxes of its model to nodes, edges, elements, contacts and
// equation numbers.
//
// The device setup calls, in order:
//   1. TWOelectrodeCheck: sorts the electrode boxes by number, numbers the
//      unnumbered ones (lowest numbers, input order) and checks that the
//      numbers run 1..terminalCount;
//   2. TWOmeshSetup, on a device whose nx, ny, xLines, yLines and
//      elementGrid are set;
//   3. TWOstateOffsets.
// A fault of the deck (electrode numbering, overlapping electrodes, no
// domain) prints every message on the standard error stream and returns
// ERR_BAD_CARD.
#pragma once

#include "circuit/util/errors.h"

struct DomainBoxRec;
struct DopingProfile;
struct DopingTable;
struct ElectrodeBoxRec;
struct MaterialInfo;
struct TwoDimDevice;
struct TwoDimElement;
struct TwoDimNode;

// The largest terminal count of the two-dimensional kinds.
enum : int { TWO_MAX_ELECTRODES = 4 };

using TwoElectrodeCompare = int (*)(const ElectrodeBoxRec* a, const ElectrodeBoxRec* b);

// Stable merge sort of the first `count` boxes of a linked list; returns the
// new head.
ElectrodeBoxRec* TWOlistSort(ElectrodeBoxRec* list, TwoElectrodeCompare compare, int count);
// Ascending electrode number: negative, zero or positive.
int TWOelectrodeOrder(const ElectrodeBoxRec* a, const ElectrodeBoxRec* b);

ErrorCode TWOelectrodeCheck(ElectrodeBoxRec** electrodes, int terminalCount);

// nodeGrid is [x 1..nx][y 1..ny] (null where no node is); the electrode
// list is sorted and checked.
ErrorCode TWOelectrodeNodes(TwoDimDevice* device, const ElectrodeBoxRec* electrodes, TwoDimNode*** nodeGrid);

ErrorCode TWOmeshSetup(TwoDimDevice* device, const DomainBoxRec* domains, const ElectrodeBoxRec* electrodes,
                       MaterialInfo* materials);

void TWOedgeWeights(TwoDimElement* element, int side);
void TWOclearMarks(TwoDimDevice* device);
// Gives every owned node five state slots and every owned edge two, from
// *stateCounter on; advances the counter.
void TWOstateOffsets(int* stateCounter, TwoDimDevice* device);

// The element grid of a device with nx x lines and ny y lines (rows for x
// 1..nx-1, entries y 1..ny-1), as the device setup makes it.
TwoDimElement*** TWOnewElementGrid(int nx, int ny);
void TWOfreeElementGrid(TwoDimElement*** grid, int nx);

// The four doping values of every node owned by a semiconductor element:
// the sum of the profiles (in list order) that cover the owning element's
// domain, at the node's position.
void TWOnodeDoping(const DopingProfile* profiles, TwoDimDevice* device, const DopingTable* tables);

// Frees a device and all it owns; a null device is ignored.
void TWOdestroy(TwoDimDevice* device);
