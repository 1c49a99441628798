// Records of the two-dimensional numerical device: the device, its nodes,
// edges, elements, contacts and channels (index conventions in
// twod_geometry.h).
//
// Every Newton unknown lives on a node (potential, electron and hole
// density); what lies along a mesh line between two neighbouring nodes on an
// edge; material properties and mobilities on an element. Each element gives
// a quarter of its area and half of each side to the control volume of each
// of its corners. A node is shared by up to four elements, an edge by two;
// exactly one element owns each and evaluates it.
//
// A device is made in this order: record, mesh lines, element grid (rows
// for x 1..nx-1), material copies; TWOelectrodeCheck; TWOmeshSetup;
// TWOstateOffsets. The device owns its vectors, matrix, nodes, edges,
// elements and element grid (TWOdestroy frees them).
#pragma once

#include <type_traits>

struct MaterialInfo;
struct SparseElement;
struct SparseMatrix;
struct SolverStatistics;

struct TwoDimElement;

// solverState
enum : int {
    TWO_SOLVER_NONE = 0,
    TWO_SOLVER_EQUILIBRIUM = 1,
    TWO_SOLVER_BIAS = 2,
    TWO_SOLVER_SMALL_SIGNAL = 3,
};

// Bit 0 of `marks`: visited by the mesh setup.
enum : int { TWO_MARK_VISITED = 1 };
// Bit 0 of `channelFlags`: the element of a channel touching the oxide.
enum : int { TWO_CHANNEL_FIRST = 1 };

// State slots of a node (from stateBase) and of an edge.
enum : int {
    TWO_NODE_PSI = 0,
    TWO_NODE_N = 1,
    TWO_NODE_DNDT = 2,
    TWO_NODE_P = 3,
    TWO_NODE_DPDT = 4,
    TWO_NODE_STATES = 5,
    TWO_EDGE_DPSI = 0,
    TWO_EDGE_DDPSIDT = 1,
    TWO_EDGE_STATES = 2,
};

struct TwoDimNode {
    int kind;  // TWO_KIND_SEMICONDUCTOR, _INSULATOR or _CONTACT
    int ix, iy;  // mesh lines through the node, from 1
    // Potential-only equation, 0 for contacts. While the mesh is set up:
    // the electrode that claimed the node (0 none).
    int eqnPoisson;
    int eqnPsi, eqnN, eqnP;  // bias system, 0 where absent
    TwoDimElement* around[4];
    double psiEquil;
    double psi, n, p;  // contact nodes: the boundary values
    double niEff, bandGap;
    double affinity;  // contact nodes: the work function
    double tauN, tauP;
    double dopNet, dopTotal, dopAcceptor, dopDonor;
    double nPredicted, pPredicted;
    double recNet, recDn, recDp;
    double dnDt, dpDt;
    int stateBase;
    int marks;
    // Matrix entries: row quantity, column quantity, column node (L, R, U, D
    // neighbours, UL, DL, UR, DR diagonals, none the node itself).
    SparseElement *jPsiPsiL, *jPsiPsi, *jPsiPsiR, *jPsiPsiU, *jPsiPsiD, *jPsiN, *jPsiP;
    SparseElement *jNPsiL, *jNPsi, *jNPsiR, *jNPsiU, *jNPsiD, *jNPsiUL, *jNPsiDL, *jNPsiUR, *jNPsiDR;
    SparseElement *jNNL, *jNN, *jNNR, *jNNU, *jNND, *jNNUL, *jNNDL, *jNNUR, *jNNDR, *jNP;
    SparseElement *jPPsiL, *jPPsi, *jPPsiR, *jPPsiU, *jPPsiD, *jPPsiUL, *jPPsiDL, *jPPsiUR, *jPPsiDR;
    SparseElement *jPPL, *jPP, *jPPR, *jPPU, *jPPD, *jPPUL, *jPPDL, *jPPUR, *jPPDR, *jPN;
    // Surface mobility: carrier rows against the potentials of the oxide
    // element's interface-side and far-side nodes.
    SparseElement *jNPsiIn[3], *jNPsiFar[3], *jPPsiIn[3], *jPPsiFar[3];
};

struct TwoDimEdge {
    int kind;    // 405 between contacts, 404 between kinds, else the element's
    double dpsi;  // end minus start
    double currN, currP;
    double currD;  // -d(dpsi)/dt / length (transient only)
    double dNdPsiEnd, dNdNStart, dNdNEnd;
    double dPdPsiEnd, dPdPStart, dPdPEnd;
    double bandN, bandP;
    double fixedCharge;
    double sgN, sgP;
    double dSgNdPsiEnd, dSgNdNStart, dSgNdNEnd, dSgPdPsiEnd, dSgPdPStart, dSgPdPEnd;
    // Shares of the element above (horizontal edge) or left (vertical) and of
    // the one below or right in the edge's control-volume face.
    double shareFirst, shareSecond;
    int stateBase;
    int marks;
};

struct TwoDimElement {
    TwoDimElement* adjacent[4];  // above, right, below, left
    TwoDimNode* corner[4];
    TwoDimEdge* side[4];
    double dx, dy, dxByDy, dyByDx;
    int domainId;
    int kind;  // 401 or 402
    MaterialInfo* material;
    double permittivity;
    double muN, muP;
    double muSurfN, muSurfP;
    double dMuNdEs, dMuPdEs, dMuNdEx, dMuPdEx, dMuNdEy, dMuPdEy;
    int channelFlags;
    int channelId;
    int alongY;  // 1: the channel's oxide lies left or right (current along y)
    int ownsNode[4];
    int ownsEdge[4];
};

struct TwoDimContact {
    TwoDimContact* next;
    TwoDimNode** nodes;
    int nodeCount;
    int number;  // electrode number
    double workFunction;
};

struct TwoDimChannel {
    TwoDimChannel* next;
    TwoDimElement* first;  // the semiconductor element touching the oxide
    TwoDimElement* oxide;  // its insulator neighbour
    int number;
    int side;  // side of `first` where the oxide lies
};

struct TwoDimDevice {
    double* solution;  // by equation number, from 1
    double* update;
    double* work;
    double* rhs;
    double* work2;  // bias solve only
    SparseMatrix* matrix;
    int solverState;
    int poissonSize;  // equations of the potential-only system + 1
    int poissonElements, poissonFillIns;
    int fullSize;  // equations of the bias system + 1
    int fullElements, fullFillIns;
    int numEqns;
    int poissonOnly;
    TwoDimElement** elements;       // 1..elementCount
    TwoDimElement*** elementGrid;  // [x 1..nx-1][y 1..ny-1]
    double** devStates;
    double* xLines;  // cm, from 1
    double* yLines;
    int nx, ny;
    int nodeCount, edgeCount, elementCount;
    TwoDimContact* contacts;
    TwoDimContact* lastContact;
    TwoDimChannel* channels;
    MaterialInfo* materials;
    SolverStatistics* statistics;
    int converged, iteration;
    double width;
    double rhsNorm;
    double abstol, reltol;
    const char* name;
};

static_assert(std::is_trivial_v<TwoDimNode> && std::is_trivial_v<TwoDimEdge> &&
              std::is_trivial_v<TwoDimElement> && std::is_trivial_v<TwoDimDevice>);
