// The loads of the current source: the branch equation x(b) = value, with
// the branch current leaving node I+ into the source and entering node I-.
#include "devices/elementary/isrc/isrc.h"

#include "devices/common/dev_visit.h"
#include "devices/elementary/common/source_kind.h"

#include "maths/sparse/sparse.h"

// Builds what each current source adds to the equations, for DC and transient in ISRCload and for
// AC in ISRCloadAc. Both loads stamp the same three matrix entries and differ only in the
// right-hand side: ISRCloadValue gives one real number, while AC adds the phasor kept in the
// instance. The branch number and the elements must already have been made by ISRCprepare.
SourceWaveform ISRCwaveform(IsrcInstance* here)
{
    return SRCwaveformOf(here, 0);
}

double ISRCloadValue(IsrcInstance* here, CircuitRecord* circuit)
{
    const int mode = circuit->mode;
    if (here->functionType == SRC_TRNOISE)
        VSRCtrnoiseRunCheck(here->trnoiseState, here->coeffs, here->functionOrder, mode);

    double value;
    // A time function without coefficients falls back to the DC value, so the waveform code below
    // runs only with coefficients present.
    if (!VSRChasTimeFunction(here->functionType) || !here->coeffs) {
        // A given DC value wins over the waveform in the operating point and the sweep, but
        // modeTransientOp alone evaluates the waveform at t = 0.
        value = here->dcValue * circuit->srcFact;
    } else if ((mode & (modeDcOp | modeDcSweep)) && here->dcGiven) {
        value = here->dcValue * circuit->srcFact;
    } else {
        double t = (mode & (modeDcOp | modeTransientOp | modeDcSweep)) ? 0.0 : circuit->currentTime;
        SourceWaveform wave = ISRCwaveform(here);
        value = VSRCwaveformValue(&wave, circuit, t);
    }
    // A source without a time function carries the factor twice here.
    if (mode & modeTransientOp)
        value *= circuit->srcFact;
    return value;
}

namespace {

void ISRCstampBranch(IsrcInstance* here)
{
    here->posBranch->Re += 1.0;
    here->negBranch->Re -= 1.0;
    here->branchBranch->Re += 1.0;
}

} // namespace

ErrorCode ISRCload(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<ModelHeader, IsrcInstance>(head, [&](ModelHeader*, IsrcInstance* here) -> ErrorCode {
        ISRCstampBranch(here);
        double value = ISRCloadValue(here, circuit);
        circuit->rhs[here->branch] += value;
        // Kept for ISRCask, which answers the current and the power from it.
        here->sourceCurrent = value;
        return ERR_OK;
    });
}

ErrorCode ISRCloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<ModelHeader, IsrcInstance>(head, [&](ModelHeader*, IsrcInstance* here) -> ErrorCode {
        ISRCstampBranch(here);
        circuit->rhs[here->branch] += here->acReal;
        circuit->irhs[here->branch] += here->acImag;
        return ERR_OK;
    });
}
