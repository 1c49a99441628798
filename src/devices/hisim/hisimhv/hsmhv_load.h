// The HiSIMHV load and the operations that read what it leaves.
//
// The load, per instance (hsmhv_load.cpp):
//   1. the thirteen biases and the two NQS charges, by the first case of
//      the mode that applies (small-signal and transient initialisation
//      from the state vectors, junction initialisation from the initial
//      conditions, off instances at 0, the predictor, else the solution);
//   2. on the solution path the bypass, which reuses the stored
//      evaluation when nothing moved (never with self-heating);
//   3. the limiting of the predicted or solved biases;
//   4. the orientation (drain and source exchanged when vds < 0), the
//      traces, the evaluation, the convergence count, the state, the table
//      line of a model given "show";
//   5. the branch currents and charges in the external orientation, the
//      charges' integration, the small-signal matrices or the stamps
//      (hsmhv_branch.cpp, hsmhv_stamp.cpp).
//
// Every branch quantity is a value with its derivatives by the eighteen
// controlling quantities of the instance (HSMHVq): the biases the load
// hands to the evaluation, the junction, substrate, temperature and NQS
// values, and the drops across the series, gate and body resistors. Each
// of them is type times the difference of two node voltages (the
// temperature and NQS ones without the type), so a row's conductances are
// its derivatives carried to the node columns, and its right-hand side the
// current less those derivatives times the quantities (the Norton form).
#pragma once

#include "devices/hisim/hisimhv/hsmhv_defs.h"

#include "circuit/noise.h"

enum HSMHVq : int {
    HSMHV_Q_VDS, HSMHV_Q_VGS, HSMHV_Q_VBS, HSMHV_Q_VDSE, HSMHV_Q_VGSE, HSMHV_Q_VBSE, HSMHV_Q_VSUBS, HSMHV_Q_T,
    HSMHV_Q_VDBD, HSMHV_Q_VSBS, HSMHV_Q_QI, HSMHV_Q_QB, HSMHV_Q_VDDP, HSMHV_Q_VSSP, HSMHV_Q_VGGP, HSMHV_Q_VBPB,
    HSMHV_Q_VBPDB, HSMHV_Q_VBPSB, HSMHV_Q_COUNT
};

// A branch current or charge with its derivatives by the quantities.
struct HSMHVterm {
    double v;
    double d[HSMHV_Q_COUNT];
};

// The biases of one load, in the external orientation (the device
// computed as n-channel), and what the load decided about them.
struct HSMHVloadBiases {
    double x[HSMHV_Q_COUNT]; // the quantities' values
    bool bypassed;           // the stored evaluation and charge currents were reused
    bool charges;            // the charge flag of the load
};

ErrorCode HSMHVload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HSMHVtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode HSMHVconvCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HSMHVloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode HSMHVpzLoad(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode HSMHVnoise(
    int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);

// The second half of one instance's load (hsmhv_branch.cpp): the branch
// quantities from the evaluation's outputs, the charges, then the
// small-signal matrices (initSmallSignal) or the stamps. 0, or the
// integration's error.
ErrorCode HSMHVloadBranches(const HSMHVmodel* model, HSMHVblock* here, CircuitRecord* circuit,
    const HSMHVloadBiases& b);

// The branch currents (by their direction in the row table) and the
// charges of one load, in the external orientation; the NQS parts are in
// the channel charges.
enum HSMHVcurrent : int {
    HSMHV_I_IDS, HSMHV_I_ISUB, HSMHV_I_ISUBS, HSMHV_I_IGIDL, HSMHV_I_IGISL, HSMHV_I_IGD, HSMHV_I_IGS, HSMHV_I_IGB,
    HSMHV_I_IDDP, HSMHV_I_ISSP, HSMHV_I_IGGP, HSMHV_I_IBPB, HSMHV_I_IBPDB, HSMHV_I_IBPSB, HSMHV_I_IBD, HSMHV_I_IBS,
    HSMHV_I_ITH, HSMHV_I_P, HSMHV_I_IQI, HSMHV_I_IQB, HSMHV_I_COUNT
};
enum HSMHVcharge : int {
    HSMHV_C_QD, HSMHV_C_QG, HSMHV_C_QS, HSMHV_C_QB, HSMHV_C_QFD, HSMHV_C_QFS, HSMHV_C_QBD, HSMHV_C_QBS,
    HSMHV_C_QTH, HSMHV_C_QINQS, HSMHV_C_QBNQS, HSMHV_C_COUNT
};

struct HSMHVbranches {
    HSMHVterm current[HSMHV_I_COUNT];
    HSMHVterm charge[HSMHV_C_COUNT];
    double chargeCurrent[HSMHV_C_COUNT]; // from state 0 after the integration
    bool subNode, tempNode, nqs;
    unsigned dcForm; // the DC form of the load (HSMHVdcFormOf), set by HSMHVbuildBranches
};

// The branch quantities of one load from the evaluation's outputs; the
// charges (and chargeCurrent) only with b.charges or the model's trace.
void HSMHVbranchQuantities(const HSMHVmodel* model, const HSMHVblock* here, const CircuitRecord* circuit,
    const HSMHVloadBiases& b, HSMHVbranches* br);

// Of the branch quantities of the stored evaluation, what the bypass and
// convergence predictions read: the channel, impact-ionisation, gate and
// junction currents, their values and derivatives by the internal and
// external biases, the temperature (0 without its node) and the junction
// voltages. The other terms are left as they were.
void HSMHVpredictedCurrents(
    const HSMHVmodel* model, const HSMHVblock* here, const CircuitRecord* circuit, HSMHVbranches* br);

// The two halves of HSMHVloadBranches: the branch quantities of the
// load, then the charges and the small-signal matrices or the stamps.
void HSMHVbuildBranches(const HSMHVmodel* model, const HSMHVblock* here, const CircuitRecord* circuit,
    const HSMHVloadBiases& b, HSMHVbranches* br);
ErrorCode HSMHVfinishBranches(const HSMHVmodel* model, HSMHVblock* here, CircuitRecord* circuit,
    const HSMHVloadBiases& b, HSMHVbranches* br);

// The bypass's five current sums (drain, gate, source, drain junction,
// source junction) of branches HSMHVbuildBranches made of the stored
// evaluation: each current's value into value[test] and its first-order
// prediction at the quantities' changes dx (by HSMHVq) into hat[test],
// the impact-ionisation current's vdse term included. They equal those of
// HSMHVpredictedCurrents' terms but for the sign of a zero sum.
void HSMHVbypassPredictions(const HSMHVbranches& br, const double* dx, double* value, double* hat);

// The conductance and capacitance matrices of one instance (no type
// factors), from its branch quantities, into g and c.
void HSMHVmatrices(const HSMHVbranches& br, double (*g)[HSMHV_SS_COLUMNS], double (*c)[HSMHV_SS_COLUMNS]);

// The stamps (hsmhv_stamp.cpp). The DC form: each row's current less its
// derivatives times the quantities on the right-hand side (times the
// type, except rows t, qi and qb), and G + c0 C (c0 only with the load's
// charge flag) in the matrix, times the type where one of the row and the
// column is t, qi or qb. The small-signal forms add G + y C from the
// stored matrices, y = j omega or s: with the (bP, d) entry and the
// substrate column (conductances only), through the instance's
// small-signal stream.
void HSMHVloadDc(const HSMHVmodel* model, HSMHVblock* here, CircuitRecord* circuit, const HSMHVbranches& br,
    const HSMHVloadBiases& b);
void HSMHVstampSmallSignal(const HSMHVinstance* here, double yReal, double yImag);

// The setup's list of the instance's stamp places (ground: the matrix's
// element for the ground node), then its small-signal stream.
void HSMHVlistStamps(const HSMHVmodel* model, HSMHVinstance* here, const SparseElement* ground);
// The small-signal stream from the stored matrices.
void HSMHVstreamSmallSignal(const HSMHVmodel* model, HSMHVinstance* here);

// Requests for the memory a load or a small-signal load of the instance
// will touch, issued ahead so that the misses of large circuits overlap:
// what the load reads and writes of the block (the first `lines` entries
// of its element lines, the element fields of its `elements`, the
// evaluation's charges and their state with `charges`, the charges also
// with `evaluated`, the NQS values with `nqs`; never the noise, overlap
// and table values that end the block, which a load does not read), the
// elements of its
// stamps (once its own block is near), the first entries of its
// small-signal stream, the elements of the stream.
void HSMHVprefetchLoad(const HSMHVblock* here, int elements, int lines, bool charges, bool nqs, bool evaluated);
void HSMHVprefetchElements(const HSMHVblock* here, const CircuitRecord* circuit, bool charges, bool nqs);
void HSMHVprefetchSmallSignal(const HSMHVinstance* here, int entries);
void HSMHVprefetchSmallSignalElements(const HSMHVinstance* here);

// The instances of a model in list order, the small-signal load called on
// each with the requests for its record issued four instances ahead and
// those for the elements of its stream one ahead; the first error stops
// the walk.
template <typename Visit> ErrorCode HSMHVvisitAhead(HSMHVmodel* model, Visit&& visit)
{
    constexpr int ahead = 4;
    static_assert(ahead * sizeof(HSMHVinstance*) <= sizeof(HSMHVinstance::later));
    // The present instance's count stands for the one requested (a
    // model's instances mostly have the same nodes).
    auto request = [&](HSMHVinstance* requested, const HSMHVinstance* present) {
        HSMHVprefetchSmallSignal(requested, present->smallSignalCount);
    };
    // The instances ahead come from the setup's links, not the list: a
    // request never waits for the record of the one before it.
    HSMHVinstance* here = reinterpret_cast<HSMHVinstance*>(model->header.instances);
    if (here) {
        for (int k = 0; k + 1 < ahead; k++) {
            if (here->later[k])
                request(here->later[k], here);
        }
    }
    while (here) {
        if (HSMHVinstance* added = here->later[ahead - 1])
            request(added, here);
        HSMHVinstance* next = reinterpret_cast<HSMHVinstance*>(here->header.nextInstance);
        if (next)
            HSMHVprefetchSmallSignalElements(next);
        if (ErrorCode error = visit(here))
            return error;
        here = next;
    }
    return ERR_OK;
}

// The blocks of a model's instances in list order, the load called on
// each with the requests for the block issued four blocks ahead (the
// evaluation's charges with the load's charge flag or with `evaluated`,
// when the evaluation is expected to write them) and for the elements, state and
// solution entries two blocks ahead. The array stands for the list while
// its first two blocks are the list's first two instances; else (a list
// the setup did not see, as the sensitivity analysis narrows it) the list
// is walked. The first error stops the walk.
template <typename Visit>
ErrorCode HSMHVvisitBlocks(
    HSMHVmodel* model, const CircuitRecord* circuit, Visit&& visit, bool charges, bool evaluated)
{
    const bool nqs = model->HSMHV_conqs != 0;
    HSMHVblock* blocks = model->blocks;
    const int n = model->blockCount;
    const InstanceHeader* head = model->header.instances;
    if (n == 0 || !head || &blocks[0].record->header != head
        || head->nextInstance != (n > 1 ? &blocks[1].record->header : nullptr)) {
        for (auto* here = reinterpret_cast<HSMHVinstance*>(model->header.instances); here;
             here = reinterpret_cast<HSMHVinstance*>(here->header.nextInstance)) {
            if (ErrorCode error = visit(here->block))
                return error;
        }
        return ERR_OK;
    }
    constexpr int ahead = 4;
    // The present block's counts stand for the one requested (a model's
    // instances mostly have the same nodes).
    for (int k = 1; k < ahead && k < n; k++)
        HSMHVprefetchLoad(blocks + k, blocks[0].elementsRead, blocks[0].elementLineCount, charges, nqs, evaluated);
    for (int k = 0; k < 2 && k < n; k++)
        HSMHVprefetchElements(blocks + k, circuit, charges, nqs);
    for (int k = 0; k < n; k++) {
        HSMHVblock* here = blocks + k;
        if (k + ahead < n)
            HSMHVprefetchLoad(here + ahead, here->elementsRead, here->elementLineCount, charges, nqs, evaluated);
        if (k + 2 < n)
            HSMHVprefetchElements(here + 2, circuit, charges, nqs);
        if (ErrorCode error = visit(here))
            return error;
    }
    return ERR_OK;
}

// The node number of a port of the instance (of its record or its block).
template <typename Record> [[gnu::always_inline]] inline int HSMHVportNode(const Record* here, int port)
{
    const int* t = here->header.terminalNodes;
    switch (port) {
    case HSMHV_P_D: return t[0];
    case HSMHV_P_DP: return here->drainPrimeNode;
    case HSMHV_P_G: return t[1];
    case HSMHV_P_GP: return here->gatePrimeNode;
    case HSMHV_P_S: return t[2];
    case HSMHV_P_SP: return here->sourcePrimeNode;
    case HSMHV_P_BP: return here->bodyPrimeNode;
    case HSMHV_P_B: return t[3];
    case HSMHV_P_DB: return here->drainBodyNode;
    case HSMHV_P_SB: return here->sourceBodyNode;
    case HSMHV_P_SUB: return t[4] >= 1 ? t[4] : 0;
    case HSMHV_P_T: return t[5] >= 1 ? t[5] : 0;
    case HSMHV_P_QI: return here->qiNqsNode;
    case HSMHV_P_QB: return here->qbNqsNode;
    }
    return 0;
}

// The terminal capacitances of the query ("cgg" ... "cds", forward or
// reverse by deviceMode, with the NQS additions when the instance has its
// qi node), after the overlap matrix is completed by its zero sums.
struct HSMHVterminalCaps {
    double cgg, cgd, cgs, cbg, cbd, cbs, cdg, cdd, cds;
};
void HSMHVcompleteOverlap(HSMHVevaluation* e);
HSMHVterminalCaps HSMHVterminalCapacitances(const HSMHVinstance* here, const CircuitRecord* circuit);

// The table printer: one line of the model's I-V or C-V table, with the
// heading while the process-wide flag is set; the load clears the flag
// after its first call (hsmhv_show.cpp).
void HSMHVprintTables(const HSMHVinstance* here, const HSMHVmodel* model, double vds, double vgs, double vbs,
    double vgb);
void HSMHVshowHeadingDone();

// The traces of the model's info around the evaluation (hsmhv_show.cpp).
void HSMHVtraceGiven(const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVbiases& given);
void HSMHVtraceReturned(const HSMHVmodel* model, const HSMHVinstance* here, const CircuitRecord* circuit,
    const HSMHVbranches& br);
