// The loads of the voltage source: the real matrix and right-hand side for
// the DC and transient analyses, the AC phasor and the pole-zero matrix.
#include "devices/elementary/vsrc/vsrc.h"

#include "devices/common/dev_visit.h"
#include "devices/elementary/common/source_kind.h"

#include "maths/sparse/sparse.h"

// Builds the voltage source's equations for the DC, transient, small-signal and pole-zero
// analyses. VSRCload takes its right-hand side from VSRCloadValue, which evaluates the waveform
// view made here, while VSRCloadAc puts the stored phasor there. The loads write through element
// pointers obtained at prepare, so that has to come first.
SourceWaveform VSRCwaveform(VsrcInstance* here)
{
    SourceWaveform wave = SRCwaveformOf(here, 3);
    wave.pwlDelay = here->pwlDelay;
    wave.repeatGiven = here->repeatGiven;
    wave.pwlRepeatIndex = here->pwlRepeatIndex;
    return wave;
}

double VSRCloadValue(VsrcInstance* here, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    if (here->functionType == SRC_TRNOISE)
        VSRCtrnoiseRunCheck(here->trnoiseState, here->coeffs, here->functionOrder, mode);

    double value;
    // A given DC value outranks the waveform here, but modeTransientOp is not in the test. A
    // source with DC 5 and a waveform starting at 1 thus loads 5 in the DC operating point and 1
    // in the transient one, at full source factor.
    if ((mode & (modeDcOp | modeDcSweep)) && here->dcGiven) {
        value = here->dcValue * circuit->srcFact;
    } else if (VSRChasTimeFunction(here->functionType) && here->coeffs) {
        // The operating points see the waveform at time 0.
        double t = (mode & (modeDcOp | modeTransientOp | modeDcSweep)) ? 0.0 : circuit->currentTime;
        SourceWaveform wave = VSRCwaveform(here);
        value = VSRCwaveformValue(&wave, circuit, t);
    } else {
        // Also reached when a time function is set but has no coefficients.
        value = here->dcValue;
    }
    // Source stepping scales the transient operating point whichever branch gave the value: a
    // factor of 0.5 turns 10 V into 5 V. Ordinary time steps stay unscaled.
    if (mode & modeTransientOp)
        value *= circuit->srcFact;
    return value;
}

namespace {

// Shared by the real and AC loads. VSRCloadPz stamps for itself, because its branch row may
// differ.
void VSRCstampBranch(VsrcInstance* here)
{
    here->posBranch->Re += 1.0;
    here->negBranch->Re -= 1.0;
    here->branchPos->Re += 1.0;
    here->branchNeg->Re -= 1.0;
}

} // namespace

ErrorCode VSRCload(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<ModelHeader, VsrcInstance>(head, [&](ModelHeader*, VsrcInstance* here) -> ErrorCode {
        VSRCstampBranch(here);
        circuit->rhs[here->branch] += VSRCloadValue(here, circuit);
        return ERR_OK;
    });
}

ErrorCode VSRCloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<ModelHeader, VsrcInstance>(head, [&](ModelHeader*, VsrcInstance* here) -> ErrorCode {
        VSRCstampBranch(here);
        // The phasor must be complete by now, as VSRCtemp leaves it; magnitude and phase are not
        // consulted here.
        circuit->rhs[here->branch] += here->acReal;
        circuit->irhs[here->branch] += here->acImag;
        return ERR_OK;
    });
}

ErrorCode VSRCloadPz(ModelHeader* head, CircuitRecord*, ComplexValue*)
{
    return DEVvisitOwned<ModelHeader, VsrcInstance>(head, [&](ModelHeader*, VsrcInstance* here) -> ErrorCode {
        // Both cases keep the branch current in the two node rows; only the branch row changes, to
        // x(b) = 0 or v(V+) - v(V-) = 0.
        here->posBranch->Re += 1.0;
        here->negBranch->Re -= 1.0;
        if (here->acGiven && here->branchBranch) {
            // An AC input becomes a branch of zero current.
            here->branchBranch->Re += 1.0;
        } else {
            // Any other source is a zero-volt source.
            here->branchPos->Re += 1.0;
            here->branchNeg->Re -= 1.0;
        }
        return ERR_OK;
    });
}
