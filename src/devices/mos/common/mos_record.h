// What the records of the MOSFET level kinds (levels 1, 2, 3, 6 and 9)
// share beyond MosInstanceHead: the 17 state slots, the 22 matrix elements
// in the order prepare obtains them, the merged-stamp plan of the real
// load, and the terminal voltages of the n-channel form.
//
// A kind embeds MosElements and MosStampPlan by name (members `elements`
// and `stamps`); the shared steps reach them through those names only.
#pragma once

#include "devices/common/dev_mos.h"
#include "maths/sparse/sparse.h"

#include <type_traits>

// State slots from stateBase. Each charge is followed by its current; the
// three gate charges sit where MOS2trunc reads them (MOS_GATE_CHARGE_SLOTS).
// The voltages are those of the n-channel form (times the channel type).
enum : int {
    MOS_VBD = 0,
    MOS_VBS = 1,
    MOS_VGS = 2,
    MOS_VDS = 3,
    MOS_MEYER_CGS = 4, // half the Meyer gate-source capacitance
    MOS_QGS = 5,
    MOS_CQGS = 6,
    MOS_MEYER_CGD = 7,
    MOS_QGD = 8,
    MOS_CQGD = 9,
    MOS_MEYER_CGB = 10,
    MOS_QGB = 11,
    MOS_CQGB = 12,
    MOS_QBD = 13,
    MOS_CQBD = 14,
    MOS_QBS = 15,
    MOS_CQBS = 16,
    MOS_STATE_COUNT = 17,
};

// The matrix elements, in the order prepare obtains them (row, column; D'
// and S' are D and S without internal nodes).
enum : int {
    MOS_DD,
    MOS_GG,
    MOS_SS,
    MOS_BB,
    MOS_DPDP,
    MOS_SPSP,
    MOS_DDP,
    MOS_GB,
    MOS_GDP,
    MOS_GSP,
    MOS_SSP,
    MOS_BDP,
    MOS_BSP,
    MOS_DPSP,
    MOS_DPD,
    MOS_BG,
    MOS_DPG,
    MOS_SPG,
    MOS_SPS,
    MOS_DPB,
    MOS_SPB,
    MOS_SPDP,
    MOS_ELEMENT_COUNT,
};

struct MosElements {
    SparseElement* dd; // (D, D)
    SparseElement* gg; // (G, G)
    SparseElement* ss; // (S, S)
    SparseElement* bb; // (B, B)
    SparseElement* dpdp; // (D', D')
    SparseElement* spsp; // (S', S')
    SparseElement* ddp; // (D, D')
    SparseElement* gb; // (G, B)
    SparseElement* gdp; // (G, D')
    SparseElement* gsp; // (G, S')
    SparseElement* ssp; // (S, S')
    SparseElement* bdp; // (B, D')
    SparseElement* bsp; // (B, S')
    SparseElement* dpsp; // (D', S')
    SparseElement* dpd; // (D', D)
    SparseElement* bg; // (B, G)
    SparseElement* dpg; // (D', G)
    SparseElement* spg; // (S', G)
    SparseElement* sps; // (S', S)
    SparseElement* dpb; // (D', B)
    SparseElement* spb; // (S', B)
    SparseElement* spdp; // (S', D')
};

// The real load's stamps merged by element: the distinct elements the 22
// name (the trash element of ground rows and columns left out), and for
// each the set of the stamps that land on it (bit j for table index j), so
// that each distinct element is written once per load. The first
// singleCount elements take one stamp each. Two common layouts have their
// own straight-line writes (MosStampLayout), their elements in that
// layout's order.
struct MosStampPlan {
    int targetCount;
    int singleCount;
    int layout; // MosStampLayout
    unsigned sources[MOS_ELEMENT_COUNT];
    SparseElement* targets[MOS_ELEMENT_COUNT];
};

// How the 22 stamps fall on the distinct elements. Both special layouts
// have no internal nodes (D' = D, S' = S) and the bulk on the source:
//   MOS_LAYOUT_TIED      D, G and S apart and off ground: 9 elements, in
//                        the order (D,D) (G,G) (S,S) (G,S) (G,D) (D,S)
//                        (S,G) (D,G) (S,D);
//   MOS_LAYOUT_GROUNDED  S on ground, D and G apart: 4 elements, in the
//                        order (D,D) (G,G) (G,D) (D,G).
enum MosStampLayout : int {
    MOS_LAYOUT_GENERAL = 0,
    MOS_LAYOUT_TIED = 1,
    MOS_LAYOUT_GROUNDED = 2,
};

static_assert(std::is_trivial_v<MosElements> && sizeof(MosElements) == MOS_ELEMENT_COUNT * sizeof(SparseElement*));
static_assert(std::is_trivial_v<MosStampPlan>);

// The terminal voltages of the n-channel form from a solution vector:
// vbs, vgs, vds against the internal source node.
struct MosBias {
    double vbs;
    double vgs;
    double vds;
};

inline MosBias MOSbias(int type, const MosInstanceHead& head, const double* x)
{
    const double vsp = x[head.sourcePrimeNode];
    const int* t = head.header.terminalNodes;
    return { type * (x[t[MOS_BULK_TERMINAL]] - vsp), type * (x[t[MOS_GATE_TERMINAL]] - vsp),
        type * (x[head.drainPrimeNode] - vsp) };
}

// The voltages of one evaluation, n-channel form.
struct MosVoltages {
    double vbs, vgs, vds, vbd, vgd, vgb;
};

// The per-instance sizes that load, setup and small-signal operations
// share: effective length, saturation currents, overlap capacitances,
// Beta and the oxide capacitance of the channel (the temperature pass
// computes them into the instance's `scaled`).
struct MosScaled {
    double leff;
    double drainSatCur; // Isd
    double sourceSatCur; // Iss
    double cgso;
    double cgdo;
    double cgbo;
    double beta;
    double cox;
};
