// The one-dimensional numerical device (NUMD, NBJT): a line of mesh nodes
// between two contacts, with Poisson's equation and the electron and hole
// continuity equations discretised on it.
//
// Every Newton unknown lives on a node (potential, electron and hole
// density); the quantities between two neighbouring nodes live on the
// element between them (length, permittivity, material) and on its edge
// (potential difference, Scharfetter-Gummel currents and their
// derivatives, band terms, mobilities). Each element gives half its length
// to the control volume of each end node. A node touched by two elements
// is owned by one of them, which evaluates it (densities, recombination,
// state slots): a semiconductor owns every node it touches first, an
// insulator never owns an interface node.
//
// Life of a device: the kind's setup makes the record, sets nodeCount,
// the element array (nodeCount entries) and the material copies, and calls
// ONEmeshSetup and ONEsystemsSetup once; every setup calls ONEstateOffsets. The temperature
// step calls ONEnodeDoping, ONEmaterialParams, ONEboundarySetup and
// ONEscaleQuantities (and, for NBJT, NBJTlocateJunctions and
// adjustBaseContact around an equilibrium solve). The loads solve it with
// ONEequilSolve and ONEbiasSolve (one_solve.h); ONEdestroy frees it.
//
// All solver quantities are normalised (GLOBvalues): potentials by VNorm,
// densities by NNorm, lengths by LNorm, times by TNorm. Positions and
// dopTotal stay in cm and /cm^3.
#pragma once

#include "circuit/util/errors.h"
#include "grelt/support/solver_statistics.h"

#include <type_traits>

struct SparseMatrix;
struct SparseElement;
struct SparseOrderCopy;
struct MaterialInfo;
struct MeshLineRec;
struct DomainBoxRec;
struct BoundaryCardRec;
struct ContactCardRec;
struct DopingProfile;
struct DopingTable;
struct OneDimLU;
struct OneDimLUShape;

// Node and element kinds (shared with the two-dimensional devices).
enum : int {
    ONE_SEMICONDUCTOR = 401,
    ONE_INSULATOR = 402,
    ONE_INTERFACE = 404,
    ONE_CONTACT = 405,
};

// Base kinds of an NBJT base-contact node: n-type and p-type base.
enum : int {
    BASE_N_TYPE = 301,
    BASE_P_TYPE = 302,
};

struct OneDimElement;

struct OneDimNode {
    // What the full system's terms and loads read and write come first, so
    // that a load touches as few cache lines of the node as it can.
    int eqnPsi, eqnN, eqnP;  // full system; 0 where absent
    int kind;
    int baseKind;   // BASE_N_TYPE or BASE_P_TYPE at the NBJT base node
    int stateBase;  // +0 psi, +1 n, +2 its companion, +3 p, +4 its companion
    double psi;     // contacts: the boundary value
    double n, p;
    double niEff;
    double tauN, tauP;
    double dopNet;
    double fixedCharge;
    double recNet, recDn, recDp;
    // Matrix elements of the full system: row quantity, column quantity,
    // column node (L left neighbour, R right neighbour, none the node
    // itself); the avalanche entries further down.
    SparseElement* jPsiPsiL;
    SparseElement* jPsiPsi;
    SparseElement* jPsiPsiR;
    SparseElement* jPsiN;
    SparseElement* jPsiP;
    SparseElement* jNPsiL;
    SparseElement* jNPsi;
    SparseElement* jNPsiR;
    SparseElement* jNNL;
    SparseElement* jNN;
    SparseElement* jNNR;
    SparseElement* jNP;
    SparseElement* jPPsiL;
    SparseElement* jPPsi;
    SparseElement* jPPsiR;
    SparseElement* jPPL;
    SparseElement* jPP;
    SparseElement* jPPR;
    SparseElement* jPN;
    double dnDt, dpDt;
    double nPredicted, pPredicted;
    SparseElement* jNPL;
    SparseElement* jNPR;
    SparseElement* jPNL;
    SparseElement* jPNR;
    double position;  // cm
    int number;       // 1 at the left end
    int eqnPoisson;   // potential-only system; 0 for contacts
    int marks;        // bit 0: owned
    double baseContactPotential;
    OneDimElement* leftElement;
    OneDimElement* rightElement;
    double psiEquil;
    double bandGap;   // at the NBJT base node: the base conductance while solving
    double affinity;  // contacts: the work function
    double dopTotal, dopAcceptor, dopDonor;
    // Matrix elements of the potential-only system (left neighbour, the
    // node, right neighbour).
    SparseElement* jEquilL;
    SparseElement* jEquil;
    SparseElement* jEquilR;
};

struct OneDimEdge {
    double muN, muP;  // low-field mobilities
    double dpsi;      // psi(right) - psi(left)
    double currN, currP;
    double currD;  // -d(dpsi)/dt / dx (transient)
    double dNdPsiR, dNdNL, dNdNR;
    double dPdPsiR, dPdPL, dPdPR;
    double bandN, bandP;
    int stateBase;  // +0 dpsi, +1 its companion
};

struct OneDimElement {
    OneDimElement* previous;
    OneDimElement* next;
    OneDimNode* leftNode;
    OneDimNode* rightNode;
    OneDimEdge* edge;
    double dx;
    double dxInverse;
    int domainId;
    int kind;  // ONE_SEMICONDUCTOR or ONE_INSULATOR
    MaterialInfo* material;
    double permittivity;
    int ownsNode[2];  // left, right
};

// Which system the vectors and the matrix belong to.
enum : int {
    ONE_SOLVER_NONE = 0,
    ONE_SOLVER_POISSON = 1,
    ONE_SOLVER_FULL = 2,
    ONE_SOLVER_SMALL_SIGNAL = 3,
};

// The vectors and the matrix of one system (potential-only or full), with
// the matrix elements the nodes point to; built ahead of its first solve.
struct OneDimSystem {
    double* solution;
    double* update;
    double* work;
    double* rhs;
    double* work2;  // full system only
    SparseMatrix* matrix;
    int avalanche;  // full system: built with the avalanche entries
};

// What a converged equilibrium solve of a device left in it, kept for the
// devices whose equilibrium has the same inputs (one_solve.h): per owned node
// by number its psi, n, p, psiEquil and baseContactPotential, per element its
// edge's dpsi, the potential-only solution, and the solve's iterations,
// fill-ins and residual norm. Invalid from each temperature step of its
// device to its next converged equilibrium; takes counts the devices that
// took it.
struct OneDimEquilibrium {
    bool valid;
    int iterations;
    int fillIns;
    int takes;
    double rhsNorm;
    double* nodeValues;  // 5 per node, from node 1
    double* edgeDpsi;    // by element, 1 .. nodeCount - 1
    double* solution;    // 0 .. poissonSize - 1
    // The converged bias solve that followed it, at the boundary values it
    // left, with that iteration limit and avalanche setting: the nodes and
    // edges by number, the full system's five vectors, the factors of its
    // list on biasShape, and the state slots its terms wrote (per owned
    // node psi, n, p; per edge dpsi). Invalid whenever the equilibrium is.
    bool biasValid;
    int biasTakes;  // the devices that took it
    int biasLimit;
    int biasAvalanche;
    int biasIterations;
    double biasRhsNorm;
    const OneDimLUShape* biasShape;
    int biasEntries;  // of biasFactors' storage
    OneDimNode* biasNodes;
    OneDimEdge* biasEdges;
    double* biasVectors;  // fullSize each
    double* biasFactors;
    double* biasStates;  // 3 per node, 1 per edge
    // The first taker's take of the order of this device's full matrix,
    // copied by the takers after it (null until a device took it).
    SparseOrderCopy* biasOrder;
};

struct OneDimDevice {
    double* solution;  // by equation number from 1; [0] takes contact writes
    double* update;
    double* work;
    double* rhs;
    double* work2;  // full system only
    SparseMatrix* matrix;
    int solverState;
    int poissonSize;  // equations + 1
    int poissonElements, poissonFillIns;
    int fullSize;  // equations + 1
    int fullElements, fullFillIns;
    int numEqns;
    int poissonOnly;
    OneDimElement** elements;  // 1 .. nodeCount - 1
    double** devStates;        // [0] present, [1] previous time point
    int nodeCount;
    // Its last equilibrium was taken from equilSource.
    bool equilTaken;
    // The diode's conductance left the solve of the last contact's
    // unit-voltage right-hand side in update and that right-hand side in
    // rhs, in the present factors and terms: the projection to the next
    // voltage and the small-signal block start from them. Every solve or
    // factorisation other than those clears it.
    bool unitSolveInUpdate;
    MaterialInfo* materials;
    SolverStatistics* statistics;
    int converged;
    int iteration;
    int baseNode;  // NBJT; 0 for NUMD
    double baseConductanceFactor;
    double area;
    double rhsNorm;
    double abstol, reltol;
    char* name;
    // The systems ONEsystemsSetup built and no solve has taken yet (a null
    // matrix when there is none).
    OneDimSystem readyPoisson;
    OneDimSystem readyFull;
    // A device on the same mesh (of the same model) whose matrices, once
    // ordered, lend their pivot orders to this device's first
    // factorisation of each system; null for none. Both live until the
    // model's instances are freed together.
    const OneDimDevice* orderPeer;
    // A device without a peer keeps its last potential-only matrix past
    // the switch to the full system, for the peers' first factorisations
    // of theirs; null until then.
    SparseMatrix* orderedPoisson;
    // The present matrix's own factors (one_lu.h), null without them; the
    // last matrix found not to suit them, so that it is not examined again.
    OneDimLU* lu;
    const SparseMatrix* luDeclined;
    // The shapes of its last lists of the potential-only [0] and full [1]
    // systems, held for the devices that have it as their order peer.
    OneDimLUShape* luShapes[2];
    // A device whose equilibrium has the same inputs as this one's (mesh,
    // doping, materials, boundaries, tolerances, globals): its kept result,
    // when valid, is taken instead of solving; null for none. The kind
    // sets it at each temperature step.
    const OneDimDevice* equilSource;
    // The result this device keeps of its own equilibrium for the devices
    // that have it as their source; null when it keeps none.
    OneDimEquilibrium* equilKept;
};

static_assert(std::is_trivial_v<OneDimDevice> && std::is_trivial_v<OneDimNode> &&
              std::is_trivial_v<OneDimElement> && std::is_trivial_v<OneDimEdge> &&
              std::is_trivial_v<OneDimSystem> && std::is_trivial_v<SolverStatistics>);

// Builds nodes, elements and edges from the mesh lines, the domain boxes
// and the device's materials (the device's nodeCount and elements array
// set), and the equation numbers: 0, or ERR_BAD_CARD after "Error: domains
// not defined for device\n" or one "Error: No domain defined for node %d\n"
// per uncovered interior node.
ErrorCode ONEmeshSetup(const MeshLineRec* lines, OneDimDevice* device, const DomainBoxRec* domains,
                       MaterialInfo* materials);

// Gives the owned nodes 5 state slots and every edge 2, from *counter on.
void ONEstateOffsets(int* counter, OneDimDevice* device);

// The doping of every owned node from the profiles.
void ONEnodeDoping(const DopingProfile* profiles, OneDimDevice* device, const DopingTable* tables);

// Element lengths and permittivities; node band gap, intrinsic density,
// affinity and lifetimes; edge band terms and mobilities.
void ONEmaterialParams(OneDimDevice* device);

// The boundary cards' fixed charges and surface recombination, and the
// contacts' work functions.
void ONEboundarySetup(const BoundaryCardRec* boundaries, OneDimDevice* device, const ContactCardRec* contacts);

// Normalises the device's lengths, permittivities, dopings and energies.
void ONEscaleQuantities(OneDimDevice* device);

// The elements of the first two junctions (net doping changing sign): 0,
// or ERR_BAD_CARD after "BJT: Device does not have two junctions!\n".
ErrorCode NBJTlocateJunctions(const OneDimDevice* device, int* first, int* second);

// Moves the base contact to the node of largest majority density between
// the junctions (the middle one among equal maxima when it is one of them).
void adjustBaseContact(OneDimDevice* device, int first, int second);

// Frees the device with its vectors, matrix, elements, nodes, material
// copies, statistics and name; a null device is ignored.
void ONEdestroy(OneDimDevice* device);

// The front end's elapsed-seconds clock (0 without a front end).

// Calls visit(node, element) for every node with the element that owns
// it, element by element (left node before right).
template <typename Visit>
void oneForOwnedNodes(const OneDimDevice* device, Visit visit)
{
    for (int i = 1; i < device->nodeCount; i++) {
        OneDimElement* element = device->elements[i];
        if (element->ownsNode[0])
            visit(element->leftNode, element);
        if (element->ownsNode[1])
            visit(element->rightNode, element);
    }
}
