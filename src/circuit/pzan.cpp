// The pole-zero run: pre-checks, the operating point, the pole-zero matrix
// and its load, and the output of the roots.
//
// det M(s) is det Y(s) for poles with a current input; det Y(s) times the
// driving-point impedance of the input pair for poles with a voltage input
// (the drive column replaces the input column); and det Y(s) times the
// transfer impedance to the output pair for zeros (Cramer's rule: the
// output column, after being added into its balance column, is replaced
// by the drive vector).
#include "circuit/pzan.h"

#include "circuit/analysis_jobs.h"
#include "circuit/frontend_interface.h"
#include "circuit/matrix.h"
#include "circuit/newton.h"
#include "circuit/opsolve.h"
#include "circuit/run.h"
#include "circuit/util/memory.h"
#include "maths/sparse/sparse.h"

#include <cstdio>
#include <vector>

namespace {

// The line kinds without a pole-zero load.
const char* const PZ_LINE_KINDS[] = { "Tranline", "LTRA", "TransLine", "CplLines" };

// The elements of the solution column, found once per matrix setup, which
// every load clears after the devices have stamped.
std::vector<SparseElement*> pzSolutionColumn;
// The diagonals of the unknowns that no pole-zero preparation stamps (the
// branch of a current source, which has no pole-zero part): a unit there
// keeps such an unknown at zero and out of the determinant.
std::vector<SparseElement*> pzIdleDiagonals;

// True when neither the row nor the column of the equation holds an
// element. A lookup numbers the row and column it names, so only the
// numbers the loads have reached are looked at: an equation number that no
// unknown holds any more (a gap left when a kind removed some of its
// internal nodes and kept others) would otherwise become an empty row, and
// every trial point a root of the determinant.
bool PZequationIsIdle(SparseMatrix* matrix, int equation, int size)
{
    if (!sparse_is_numbered(matrix, equation))
        return true;
    for (int other = 1; other <= size; other++) {
        if (!sparse_is_numbered(matrix, other))
            continue;
        if (sparse_find_element(matrix, equation, other) || sparse_find_element(matrix, other, equation))
            return false;
    }
    return true;
}

PzJob* PZjob(CircuitRecord* circuit)
{
    return reinterpret_cast<PzJob*>(circuit->currentJob);
}

ErrorCode PZrefuse(ErrorCode code, const char* message)
{
    set_pending_error(message, nullptr);
    return code;
}

void PZfreeLists(PzJob* job)
{
    CKTpzFreeRoots(job->poleList);
    CKTpzFreeRoots(job->zeroList);
    job->poleList = nullptr;
    job->zeroList = nullptr;
}

// The operating point written as a plot of its own when keepopinfo is set.
ErrorCode PZwriteOperatingPoint(CircuitRecord* circuit, PzJob* job)
{
    int count = 0;
    char** names = nullptr;
    if (ErrorCode error = CKTnodeNameList(circuit, &count, &names))
        return error;
    void* plot = nullptr;
    ErrorCode error = ERR_UNSUPPORTED;
    if (activeFrontEnd && activeFrontEnd->plotBegin)
        error = activeFrontEnd->plotBegin(
            circuit, &job->header, "Distortion Operating Point", nullptr, IF_REAL, count, names, IF_REAL, &plot);
    mem_release(names);
    if (error)
        return error;
    CKTwritePoint(circuit, plot, 0.0);
    if (activeFrontEnd->plotEnd)
        activeFrontEnd->plotEnd(plot);
    return ERR_OK;
}

// The pole-zero matrix replaced the circuit's own; the devices that have no
// pole-zero preparation still point into the released one. A teardown and a
// setup give every device valid references again.
ErrorCode PZrestoreSetup(CircuitRecord* circuit)
{
    pzSolutionColumn.clear();
    pzSolutionColumn.shrink_to_fit();
    pzIdleDiagonals.clear();
    pzIdleDiagonals.shrink_to_fit();
    ErrorCode error = CKTteardownDevices(circuit);
    if (!error)
        error = CKTsetupDevices(circuit);
    if (!error)
        error = CKTtemperatureAll(circuit);
    return error;
}

ErrorCode PZsearchAll(CircuitRecord* circuit, PzJob* job, bool* matrixReplaced)
{
    if (job->rootKind & PZ_POLES) {
        *matrixReplaced = true;
        if (ErrorCode error = CKTpzMatrixSetup(circuit, PZ_POLES))
            return error;
        if (ErrorCode error = CKTpzRootSearch(circuit, &job->poleList, &job->poleCount))
            return error;
    }
    if (job->rootKind & PZ_ZEROS) {
        *matrixReplaced = true;
        if (ErrorCode error = CKTpzMatrixSetup(circuit, PZ_ZEROS))
            return error;
        if (ErrorCode error = CKTpzRootSearch(circuit, &job->zeroList, &job->zeroCount))
            return error;
    }
    return PZwriteResults(circuit);
}

} // namespace

ErrorCode PZcheckCircuit(CircuitRecord* circuit)
{
    PzJob* job = PZjob(circuit);
    for (const char* name : PZ_LINE_KINDS) {
        int type = CKTdeviceTypeIndex(name);
        if (type >= 0 && CKTmodelHead(circuit, type))
            return PZrefuse(ERR_PZ_LINES, "Transmission lines not supported");
    }
    PZfreeLists(job);
    job->poleCount = 0;
    job->zeroCount = 0;
    if (job->inputPos == job->inputNeg)
        return PZrefuse(ERR_SHORTED, "Input is shorted");
    if (job->outputPos == job->outputNeg)
        return PZrefuse(ERR_SHORTED, "Output is shorted");
    if (job->inputType == PZ_INPUT_VOLTAGE) {
        if (job->inputPos == job->outputPos && job->inputNeg == job->outputNeg)
            return PZrefuse(ERR_TRANSFER_IS_ONE, "Transfer function is unity");
        if (job->inputPos == job->outputNeg && job->inputNeg == job->outputPos)
            return PZrefuse(ERR_TRANSFER_IS_ONE, "Transfer function is -1");
    }
    return ERR_OK;
}

ErrorCode PZrun(CircuitRecord* circuit, int)
{
    PzJob* job = PZjob(circuit);
    if (!job)
        return ERR_NO_ANALYSIS;
    if (ErrorCode error = PZcheckCircuit(circuit))
        return error;
    const int uic = circuit->mode & useInitialConditions;
    if (ErrorCode error
        = CKTsolveOperatingPoint(circuit->itl1, circuit, modeDcOp | initJunction | uic, modeDcOp | initFloating | uic))
        return error;
    circuit->mode = modeDcOp | initSmallSignal | uic;
    if (ErrorCode error = CKTassemble(circuit))
        return error;
    if (circuit->optionFlags & OPTION_KEEPOPINFO) {
        if (ErrorCode error = PZwriteOperatingPoint(circuit, job))
            return error;
    }

    bool matrixReplaced = false;
    ErrorCode result = PZsearchAll(circuit, job, &matrixReplaced);
    // The roots went out with the plot; the lists are not kept past the run.
    PZfreeLists(job);
    if (matrixReplaced) {
        ErrorCode restored = PZrestoreSetup(circuit);
        if (!result)
            result = restored;
    }
    return result;
}

ErrorCode CKTpzMatrixSetup(CircuitRecord* circuit, int rootKind)
{
    PzJob* job = PZjob(circuit);
    pzSolutionColumn.clear();
    pzIdleDiagonals.clear();
    CKTsolverFree(circuit);
    circuit->solverFlags = SOLVER_NO_VECTORS;
    if (ErrorCode error = mat_create(&circuit->matrix))
        return error;
    circuit->numStates = 0;
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!kind || !kind->pzPrepare || !head)
            continue;
        if (ErrorCode error = kind->pzPrepare(circuit->matrix, head, circuit, &circuit->numStates))
            return error;
    }

    {
        int size = mat_size(circuit->matrix);
        for (NodeRecord* node = circuit->nodeList ? circuit->nodeList->next : nullptr; node; node = node->next) {
            if (node->equation <= size && PZequationIsIdle(circuit->matrix, node->equation, size))
                pzIdleDiagonals.push_back(sparse_element_at(circuit->matrix, node->equation, node->equation));
        }
    }

    int pos = 0;
    int neg = 0;
    if (rootKind == PZ_ZEROS) {
        pos = job->outputPos;
        neg = job->outputNeg;
    } else if (job->inputType != PZ_INPUT_CURRENT) {
        pos = job->inputPos;
        neg = job->inputNeg;
    }
    int driveA = job->inputPos;
    int driveB = job->inputNeg;
    if (pos == 0 && neg == 0) {
        job->solutionColumn = 0;
        job->balanceColumn = 0;
        driveA = 0;
        driveB = 0;
    } else if (pos != 0) {
        job->solutionColumn = pos;
        job->balanceColumn = neg;
    } else {
        job->solutionColumn = neg;
        job->balanceColumn = 0;
        driveA = job->inputNeg;
        driveB = job->inputPos;
    }
    job->drivePos = driveA ? sparse_element_at(circuit->matrix, driveA, job->solutionColumn) : nullptr;
    job->driveNeg = driveB ? sparse_element_at(circuit->matrix, driveB, job->solutionColumn) : nullptr;
    job->swapSign = 1;

    if (job->solutionColumn) {
        int size = mat_size(circuit->matrix);
        for (int row = 1; row <= size; row++) {
            if (!sparse_is_numbered(circuit->matrix, row))
                continue;
            if (SparseElement* element = sparse_find_element(circuit->matrix, row, job->solutionColumn))
                pzSolutionColumn.push_back(element);
        }
    }
    return CKTsolverVectorsInit(circuit);
}

ErrorCode CKTpzMatrixLoad(CircuitRecord* circuit, ComplexValue* s)
{
    PzJob* job = PZjob(circuit);
    for (int i = 0; i < circuit->solutionSize; i++) {
        circuit->rhs[i] = 0;
        circuit->irhs[i] = 0;
    }
    sparse_clear(circuit->matrix);
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!head || !kind || !kind->loadPz)
            continue;
        if (ErrorCode error = kind->loadPz(head, circuit, s))
            return error;
    }
    for (SparseElement* element : pzIdleDiagonals)
        element->Re = 1;
    if (job->balanceColumn && job->solutionColumn)
        mat_add_column(circuit->matrix, job->balanceColumn, job->solutionColumn);
    for (SparseElement* element : pzSolutionColumn) {
        element->Re = 0;
        sparse_im(element) = 0;
    }
    if (job->drivePos)
        job->drivePos->Re = 1;
    if (job->driveNeg)
        job->driveNeg->Re = -1;
    return ERR_OK;
}

ErrorCode PZwriteResults(CircuitRecord* circuit)
{
    PzJob* job = PZjob(circuit);
    const int count = job->poleCount + job->zeroCount;
    if (!activeFrontEnd || !activeFrontEnd->newUid || !activeFrontEnd->plotBegin || !activeFrontEnd->OUTpData)
        return ERR_UNSUPPORTED;
    std::vector<char*> names(static_cast<size_t>(count));
    std::vector<ComplexValue> values(static_cast<size_t>(count));
    char text[32];
    for (int i = 0; i < count; i++) {
        bool pole = i < job->poleCount;
        std::snprintf(text, sizeof text, pole ? "pole(%-u)" : "zero(%-u)",
            static_cast<unsigned>(pole ? i + 1 : i - job->poleCount + 1));
        if (ErrorCode error = activeFrontEnd->newUid(circuit, &names[static_cast<size_t>(i)], nullptr, text,
                UID_OTHER, nullptr))
            return error;
    }
    void* plot = nullptr;
    if (ErrorCode error = activeFrontEnd->plotBegin(
            circuit, &job->header, job->header.name, nullptr, 0, count, names.data(), IF_COMPLEX, &plot))
        return error;

    int filled = 0;
    auto put = [&](double re, double im) {
        if (filled < count)
            values[static_cast<size_t>(filled++)] = ComplexValue { re, im };
    };
    for (const PzTrialPoint* list : { job->poleList, job->zeroList }) {
        for (const PzTrialPoint* root = list; root; root = root->next) {
            for (int m = 0; m < root->multiplicity; m++) {
                put(root->s.real, root->s.imag);
                if (root->s.imag != 0)
                    put(root->s.real, -root->s.imag);
            }
        }
    }
    ParamValue data {};
    data.v.numValue = count;
    data.v.vec.cVec = values.data();
    ErrorCode error = activeFrontEnd->OUTpData(plot, nullptr, &data);
    if (activeFrontEnd->plotEnd)
        activeFrontEnd->plotEnd(plot);
    return error;
}
