// What the two lossy-line kinds (the simple lossy line and the coupled
// lines) share: the name tree of their end-node records, the free list of
// their history entries, power series, and the three-pole Pade fit of a
// line function.
//
// The fit F(s)/b ~ 1 + sum residue_i / (s - pole_i) matches the value d at
// s = 0 and the coefficients p[1 .. 5] of the expansion in 1/s:
//   1. LINEpadeDenominator solves for the denominator s^3 + y2 s^2 + y1 s + y0
//        (1 - d) y0 + p1 y1 + p2 y2 = -p3
//        p1 y0      + p2 y1 + p3 y2 = -p4
//        p2 y0      + p3 y1 + p4 y2 = -p5
//   2. LINEcubicRoots gives its poles,
//   3. LINEfitResidues the residues N(pole) / D'(pole) with
//        N(s) = p1 s^2 + (p2 + p1 y2) s + (d - 1) y0.
// LINEpadeFit does the three steps; a kind that rescales the denominator
// between them calls the steps itself.
//
// The kinds meet a few edge cases each in their own way; `guarded` picks
// the coupled lines' way (see LINEsolve3 and LINEcubicRoots), the simple
// line takes the plain one. Both give the same numbers everywhere else.
#pragma once

#include "circuit/util/memory.h"

#include <cstring>

// ---- End-node names ------------------------------------------------------

// The entry of the name in a tree of entries that hold `char* name` and
// `Entry* children[2]` ([0] names that sort after, [1] names that sort
// before, by unsigned byte comparison); inserted zeroed, with a copy of the
// name, when absent. The name is kept whole.
template <class Entry>
Entry* LINEnameFind(Entry** root, const char* name)
{
    Entry** link = root;
    while (*link) {
        Entry* entry = *link;
        int order = std::strcmp(entry->name, name);
        if (order == 0)
            return entry;
        // An entry that sorts before the key sends the search to its first child.
        link = &entry->children[order < 0 ? 0 : 1];
    }
    auto* entry = mem_alloc_array<Entry>(1);
    entry->name = txt_clone(name);
    *link = entry;
    return entry;
}

// Releases a tree made by LINEnameFind, with the names and the record each
// entry holds in its member `record`; the root becomes null.
template <class Entry, class Record>
void LINEnameRelease(Entry** root, Record* Entry::*record)
{
    Entry* entry = *root;
    if (!entry)
        return;
    LINEnameRelease(&entry->children[0], record);
    LINEnameRelease(&entry->children[1], record);
    mem_release(entry->*record);
    mem_release(entry->name);
    mem_release(entry);
    *root = nullptr;
}

// ---- History entries -----------------------------------------------------

// An entry (a record with `Entry* next` and `Entry* nextFree`) taken from
// the free list and zeroed, or newly allocated.
template <class Entry>
Entry* LINEtakeEntry(Entry** freeList)
{
    Entry* entry = *freeList;
    if (entry) {
        *freeList = entry->nextFree;
        *entry = Entry {};
        return entry;
    }
    return mem_alloc_array<Entry>(1);
}

// Puts one entry on the free list.
template <class Entry>
void LINErecycleEntry(Entry** freeList, Entry* entry)
{
    entry->next = nullptr;
    entry->nextFree = *freeList;
    *freeList = entry;
}

// Puts a chain of entries (linked by `next`) on the free list.
template <class Entry>
void LINErecycleChain(Entry** freeList, Entry* first)
{
    while (first) {
        Entry* next = first->next;
        LINErecycleEntry(freeList, first);
        first = next;
    }
}

// Releases every entry of the free list; the list becomes empty.
template <class Entry>
void LINEreleaseFreeList(Entry** freeList)
{
    while (Entry* entry = *freeList) {
        *freeList = entry->nextFree;
        mem_release(entry);
    }
}

// ---- Release of what a kind shares ---------------------------------------

// A kind's end-node tree (with the records its entries hold in `record`)
// and its free list of history entries are released when no line of any
// circuit refers to the records any more (*linked, the count of lines
// that do, is 0).
template <class Entry, class Record, class History>
void LINEreleaseUnused(int* linked, Entry** root, Record* Entry::*record, History** freeList)
{
    if (*linked > 0)
        return;
    *linked = 0;
    LINEnameRelease(root, record);
    LINEreleaseFreeList(freeList);
}

// ---- Power series --------------------------------------------------------

// The longest series the routines take (coefficients x^0 .. x^7).
constexpr int LINE_SERIES_LENGTH = 8;

// a * b truncated to `count` coefficients (out may be a or b).
void LINEseriesProduct(int count, const double* a, const double* b, double* out);
// Series of exp(f1 x + f2 x^2 + ...) from f[1 .. count-1] (f[0] is
// ignored): out[0 .. count-1].
void LINEexpSeries(int count, const double* f, double* out);

// ---- The Pade fit --------------------------------------------------------

// Poles and residues of a fit. For a complex pair, slot 1 holds the real
// and slot 2 the imaginary part of the pole with positive imaginary part
// and of its residue.
struct LineFit {
    bool complexPair;
    double pole[3];
    double residue[3];
};

// How a kind's fit runs: the pivot limit of the elimination, the scale of
// the cubic's quadratic square root, and the kind's edge-case rule.
struct LineFitRule {
    double pivotLimit;
    double rootScale;
    bool guarded;
};

// Solves the 3 x 3 system of the augmented matrix by Gauss-Jordan
// elimination with row pivoting on the largest magnitude; false when a
// pivot magnitude is below the limit (plain: also when it is not a number;
// guarded: such a pivot goes on).
bool LINEsolve3(double matrix[3][4], double limit, bool guarded, double x[3]);

// The roots of s^3 + c s^2 + d s + r: roots[0] the first real root (a
// trigonometric or Cardano estimate polished by Newton steps); roots[1],
// roots[2] the other two, or the real and the positive imaginary part of a
// complex pair (result true). `scale` forms the square root of the
// quadratic's discriminant D as sqrt(D * scale) / sqrt(scale) (1: plainly).
// Guarded, the degenerate cases have finite fallbacks: the triple-root start
// only when q and w both vanish, a zero first root leaves s^2 + b s + d, a
// zero u a zero last root. Plain, they divide through (the caller checks
// the results are finite).
bool LINEcubicRoots(double c, double d, double r, double scale, bool guarded, double roots[3]);

// The residues N(pole) / D'(pole) at the fit's poles (already in `fit`), with
// D(s) = s^3 + y2 s^2 + y1 s + y0 and N(s) = n2 s^2 + n1 s + n0.
void LINEfitResidues(double y2, double y1, double n2, double n1, double n0, LineFit* fit);

// Step 1: y[0 .. 2] from p[1 .. 5] and d; false when a pivot fails.
bool LINEpadeDenominator(const double* p, double d, double pivotLimit, bool guarded, double y[3]);

// The whole fit; false when a pivot fails.
bool LINEpadeFit(const double* p, double d, const LineFitRule& rule, LineFit* fit);
