// The traces of a HiSIM2 load by the model's info: above 4 the biases
// handed to the evaluation (above 5 also the model's switches), above 3
// what it returned, above 2 a line of the capacitance table (its header
// once per process).
#include "devices/hisim/hisim2/hsm2_load.h"

#include "circuit/circuit.h"

#include <cstdio>

namespace {

// 1 until the capacitance table's header has been printed.
int HSM2capacitanceHeader = 1;

// Any non-zero value reads as "true", so a switch set to 2 or -1 prints the same as one set to 1.
// The result points to a string literal, which the caller must not free.
const char* HSM2onOff(int value)
{
    return value != 0 ? "true" : "false";
}

// The nine-argument overload below calls this one, and the compiler tells them apart by the
// argument count alone. It tests no trace level itself, so the caller has to.
void HSM2traceReturned(const HSM2instance* here, const CircuitRecord* c, double ivds, double ivgs, double ivbs)
{
    const HSM2outputs& o = here->out;
    // Only qbd and qbs are read through this pointer. They live in the instance's slots of state
    // vector 0, not in its outputs, so that vector must hold them by the time of the call.
    const double* s0 = c->stateVectors[0] + here->header.stateBase;
    std::printf("--- variables returned from HSM2evaluate() ----\n");
    const struct {
        // The loop below passes exactly one double to each format, so every string needs a single
        // floating-point conversion.
        const char* format;
        double value;
    } lines[] = {
        { "von    = %12.5e\n", o.HSM2_von },
        { "vdsat  = %12.5e\n", o.HSM2_vdsat },
        { "ids    = %12.5e\n", o.HSM2_ids },
        { "gds    = %12.5e\n", o.HSM2_gds },
        { "gm     = %12.5e\n", o.HSM2_gm },
        { "gmbs   = %12.5e\n", o.HSM2_gmbs },
        { "cggo   = %12.5e\n", -(o.HSM2_cgso + o.HSM2_cgdo + o.HSM2_cgbo) },
        { "cgdo   = %12.5e\n", o.HSM2_cgdo },
        { "cgso   = %12.5e\n", o.HSM2_cgso },
        { "cdgo   = %12.5e\n", o.HSM2_cdgo },
        { "cddo   = %12.5e\n", o.HSM2_cddo },
        { "cdso   = %12.5e\n", o.HSM2_cdso },
        { "csgo   = %12.5e\n", o.HSM2_csgo },
        { "csdo   = %12.5e\n", o.HSM2_csdo },
        { "csso   = %12.5e\n", o.HSM2_csso },
        { "qg     = %12.5e\n", o.HSM2_qg },
        { "qd     = %12.5e\n", o.HSM2_qd },
        { "qs     = %12.5e\n", o.HSM2_qs },
        { "cggb   = %12.5e\n", o.HSM2_cggb },
        { "cgsb   = %12.5e\n", o.HSM2_cgsb },
        { "cgdb   = %12.5e\n", o.HSM2_cgdb },
        { "cbgb   = %12.5e\n", o.HSM2_cbgb },
        { "cbsb   = %12.5e\n", o.HSM2_cbsb },
        { "cbdb   = %12.5e\n", o.HSM2_cbdb },
        { "cdgb   = %12.5e\n", o.HSM2_cdgb },
        { "cdsb   = %12.5e\n", o.HSM2_cdsb },
        { "cddb   = %12.5e\n", o.HSM2_cddb },
        { "ibd    = %12.5e\n", o.HSM2_ibd },
        { "ibs    = %12.5e\n", o.HSM2_ibs },
        { "gbd    = %12.5e\n", o.HSM2_gbd },
        { "gbs    = %12.5e\n", o.HSM2_gbs },
        { "capbd  = %12.5e\n", o.HSM2_capbd },
        { "capbs  = %12.5e\n", o.HSM2_capbs },
        { "qbd    = %12.5e\n", s0[HSM2_st_qbd] },
        { "qbs    = %12.5e\n", s0[HSM2_st_qbs] },
        { "isub   = %12.5e\n", o.HSM2_isub },
        { "gbgs   = %12.5e\n", o.HSM2_gbgs },
        { "gbds   = %12.5e\n", o.HSM2_gbds },
        { "gbbs   = %12.5e\n", o.HSM2_gbbs },
        { "S_flicker_noise * ( freq / gain ) = %.16e\n", here->HSM2_noiflick },
        { "S_thermal_noise / ( gain * 4kT )  = %.16e\n", here->HSM2_noithrml },
        { "S_induced_gate_noise / ( gain * freq^2 ) = %.16e\n", here->HSM2_noiigate },
        { "cross-correlation coefficient (= Sigid/sqrt(Sig*Sid) ) = %.16e\n", here->HSM2_noicross },
    };
    for (const auto& line : lines)
        std::printf(line.format, line.value);
    // Sixteen decimals after the leading digit give 17 significant digits, enough to recover a
    // double exactly. The biases keep the six decimals of a plain %e.
    std::printf("ivds %e ivgs %e ivbs %e Ps0 %.16e Pds %.16e\n", ivds, ivgs, ivbs, here->HSM2_ps0.v, here->HSM2_pds.v);
}

} // namespace

// The thresholds rise down the function, so each early return also skips the higher levels: info 5
// stops after vgs, info 6 runs to the end.
void HSM2traceGiven(const HSM2model* model, const HSM2instance* here, double ivds, double ivgs, double ivbs)
{
    if (model->HSM2_info <= 4)
        return;
    std::printf("--- variables given to HSM2evaluate() ----\n");
    // Zero counts as PMOS here, and likewise as REVERSE for the mode below.
    std::printf("type   = %s\n", model->HSM2_type > 0 ? "NMOS" : "PMOS");
    std::printf("mode   = %s\n", here->HSM2_mode > 0 ? "NORMAL" : "REVERSE");
    std::printf("vbs    = %12.5e\n", ivbs);
    std::printf("vds    = %12.5e\n", ivds);
    std::printf("vgs    = %12.5e\n", ivgs);
    if (model->HSM2_info <= 5)
        return;
    std::printf("corsrd = %s\n", HSM2onOff(model->HSM2_corsrd));
    std::printf("coadov = %s\n", HSM2onOff(model->HSM2_coadov));
    std::printf("coisub = %s\n", HSM2onOff(model->HSM2_coisub));
    std::printf("coiigs = %s\n", HSM2onOff(model->HSM2_coiigs));
    std::printf("cogidl = %s\n", HSM2onOff(model->HSM2_cogidl));
    std::printf("coovlp = %s\n", HSM2onOff(model->HSM2_coovlp));
    std::printf("coflick = %s\n", HSM2onOff(model->HSM2_coflick));
    std::printf("coisti = %s\n", HSM2onOff(model->HSM2_coisti));
    std::printf("conqs  = %s\n", HSM2onOff(model->HSM2_conqs));
    std::printf("cothrml = %s\n", HSM2onOff(model->HSM2_cothrml));
    std::printf("coign = %s\n", HSM2onOff(model->HSM2_coign));
}

// The first three biases go to the full listing and the last three to the table row. Their orders
// differ (ds, gs, bs against bs, ds, gs), and as all are doubles, a swapped call would still
// compile.
void HSM2traceReturned(const HSM2model* model, const HSM2instance* here, const CircuitRecord* c, double ivds,
    double ivgs, double ivbs, double vbs, double vds, double vgs)
{
    // This test does not return, so the levels add up: info 4 prints the listing and then the
    // table row, info 3 the row alone.
    if (model->HSM2_info > 3)
        HSM2traceReturned(here, c, ivds, ivgs, ivbs);
    if (model->HSM2_info <= 2)
        return;
    // The flag is shared by all models and instances and is not set again here, so a later run in
    // the same process adds rows without a new header.
    if (HSM2capacitanceHeader) {
        std::printf("# vbs vds vgs cggb cgdb cgsb cbgb cbdb cbsb cdgb cddb cdsb\n");
        HSM2capacitanceHeader = 0;
    }
    const HSM2outputs& o = here->out;
    // The values must keep the header's column order. A negative number with a two-digit exponent,
    // such as -1.23456e-15, fills the 12 places exactly, which keeps the columns aligned.
    std::printf("%12.5e %12.5e %12.5e %12.5e %12.5e %12.5e %12.5e %12.5e %12.5e %12.5e %12.5e %12.5e\n", vbs, vds, vgs,
        o.HSM2_cggb, o.HSM2_cgdb, o.HSM2_cgsb, o.HSM2_cbgb, o.HSM2_cbdb, o.HSM2_cbsb, o.HSM2_cdgb, o.HSM2_cddb,
        o.HSM2_cdsb);
}
