// The DC transfer function: at the operating point, the small-signal gain
// from an input source to an output, the resistance the input source sees
// and the resistance at the output.
//
// The operating point leaves the factors of its last Newton iteration in
// the matrix; both quantities are solves of that matrix with a unit
// excitation:
//   - input: 1 A through a current source (out of its first terminal, into
//     its second) or 1 V in a voltage source's branch equation; the output
//     of that solve is the transfer function, and the source's own voltage
//     or current gives the input resistance;
//   - output: 1 A drawn out of the positive output node into the negative
//     one, or 1 V in the output source's branch; the node voltage
//     difference, or -1 / branch current, is the output resistance.
#include "circuit/analysis_runs.h"

#include "circuit/analysis_jobs.h"
#include "circuit/frontend_interface.h"
#include "circuit/models.h"
#include "circuit/opsolve.h"
#include "maths/sparse/sparse.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A branch current below this magnitude means the source sees an open
// circuit: the resistance is reported as 1e20.
constexpr double TF_SMALL_CURRENT = 1e-20;
constexpr double TF_OPEN_RESISTANCE = 1e20;

void TFclearRhs(CircuitRecord* circuit)
{
    for (int i = 0; i < circuit->solutionSize; i++)
        circuit->rhs[i] = 0.0;
}

void TFsolve(CircuitRecord* circuit)
{
    sparse_solve(circuit->matrix, circuit->rhs, circuit->rhs, nullptr, nullptr);
    circuit->rhs[0] = 0.0;
}

// The resistance a unit voltage in a branch sees, from the branch current
// it drives.
double TFresistanceFromCurrent(double current)
{
    return std::fabs(current) < TF_SMALL_CURRENT ? TF_OPEN_RESISTANCE : -1.0 / current;
}

int TFequation(const NodeRecord* node)
{
    return node ? node->equation : 0;
}

void TFwarnMissing(const char* name)
{
    if (!activeFrontEnd || !activeFrontEnd->reportError)
        return;
    const char* names[] = { name ? name : "" };
    activeFrontEnd->reportError(ERR_WARNING, "Transfer function source %s not in circuit", names);
}

// The input source: a current source first, then a voltage source.
InstanceHeader* TFfindInput(CircuitRecord* circuit, TfJob* job)
{
    static const struct {
        const char* kindName;
        int flag;
    } inputs[] = { { "Isource", TF_INPUT_CURRENT }, { "Vsource", TF_INPUT_VOLTAGE } };
    for (const auto& input : inputs) {
        int type = CKTdeviceTypeIndex(input.kindName);
        if (type < 0 || !job->inSource)
            continue;
        InstanceHeader* instance = nullptr;
        if (CKTlookupInstance(circuit, &type, &instance, job->inSource, nullptr, nullptr) == ERR_OK && instance) {
            job->tfFlags = (job->tfFlags & ~(TF_INPUT_CURRENT | TF_INPUT_VOLTAGE)) | input.flag;
            return instance;
        }
    }
    job->tfFlags &= ~TF_INPUT_VOLTAGE;
    return nullptr;
}

// The three output names.
ErrorCode TFmakeNames(CircuitRecord* circuit, const TfJob* job, char** names)
{
    FrontEndInterface* fe = activeFrontEnd;
    if (ErrorCode error = fe->newUid(circuit, &names[0], nullptr, "Transfer_function", UID_OTHER, nullptr))
        return error;
    if (ErrorCode error = fe->newUid(circuit, &names[1], job->inSource, "Input_impedance", UID_OTHER, nullptr))
        return error;
    if (job->tfFlags & TF_OUTPUT_CURRENT)
        return fe->newUid(circuit, &names[2], job->outSource, "Output_impedance", UID_OTHER, nullptr);
    std::string text = "output_impedance_at_";
    text += job->outName ? job->outName : "";
    return fe->newUid(circuit, &names[2], nullptr, text.c_str(), UID_OTHER, nullptr);
}

} // namespace

ErrorCode TFrun(CircuitRecord* circuit, int)
{
    auto* job = reinterpret_cast<TfJob*>(circuit->currentJob);
    const int uic = circuit->mode & useInitialConditions;
    if (ErrorCode error
        = CKTsolveOperatingPoint(circuit->itl1, circuit, modeDcOp | initJunction | uic, modeDcOp | initFloating | uic))
        return error;

    InstanceHeader* input = TFfindInput(circuit, job);
    if (!input) {
        TFwarnMissing(job->inSource);
        return ERR_NOT_FOUND;
    }
    const bool currentInput = (job->tfFlags & TF_INPUT_CURRENT) != 0;
    const bool currentOutput = (job->tfFlags & TF_OUTPUT_CURRENT) != 0;
    int inputBranch = currentInput ? 0 : CKTlookupBranch(circuit, job->inSource);
    int outputBranch = 0;
    if (currentOutput) {
        outputBranch = job->outSource ? CKTlookupBranch(circuit, job->outSource) : 0;
        if (!outputBranch) {
            TFwarnMissing(job->outSource);
            return ERR_NOT_FOUND;
        }
    }
    const int inPos = input->terminalNodes[0];
    const int inNeg = input->terminalNodes[1];
    const int outPos = TFequation(job->outPos);
    const int outNeg = TFequation(job->outNeg);

    // The unit excitation at the input.
    TFclearRhs(circuit);
    if (currentInput) {
        circuit->rhs[inPos] -= 1.0;
        circuit->rhs[inNeg] += 1.0;
    } else {
        circuit->rhs[inputBranch] += 1.0;
    }
    TFsolve(circuit);

    if (!activeFrontEnd || !activeFrontEnd->newUid || !activeFrontEnd->plotBegin || !activeFrontEnd->OUTpData)
        return ERR_UNSUPPORTED;
    char* names[3] = {};
    if (ErrorCode error = TFmakeNames(circuit, job, names))
        return error;
    void* plot = nullptr;
    if (ErrorCode error = activeFrontEnd->plotBegin(
            circuit, &job->header, job->header.name, nullptr, IF_REAL, 3, names, IF_REAL, &plot))
        return error;

    double values[3];
    values[0] = currentOutput ? circuit->rhs[outputBranch] : circuit->rhs[outPos] - circuit->rhs[outNeg];
    values[1]
        = currentInput ? circuit->rhs[inNeg] - circuit->rhs[inPos] : TFresistanceFromCurrent(circuit->rhs[inputBranch]);

    if (currentOutput && job->outSource == job->inSource) {
        values[2] = values[1];
    } else {
        TFclearRhs(circuit);
        if (currentOutput) {
            circuit->rhs[outputBranch] += 1.0;
        } else {
            circuit->rhs[outPos] -= 1.0;
            circuit->rhs[outNeg] += 1.0;
        }
        TFsolve(circuit);
        // A current output sees its resistance as the input does: a unit
        // voltage in the branch drives -1/R through it.
        values[2] = currentOutput ? TFresistanceFromCurrent(circuit->rhs[outputBranch])
                                  : circuit->rhs[outNeg] - circuit->rhs[outPos];
    }

    ParamValue reference {};
    reference.rValue = 0.0;
    ParamValue data {};
    data.v.numValue = 3;
    data.v.vec.rVec = values;
    ErrorCode error = activeFrontEnd->OUTpData(plot, &reference, &data);
    if (activeFrontEnd->plotEnd)
        activeFrontEnd->plotEnd(plot);
    return error;
}
