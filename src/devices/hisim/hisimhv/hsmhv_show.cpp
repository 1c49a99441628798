// The HiSIMHV table printer and the traces of the model's info around
// the evaluation: from 5 the biases handed to it (from 6 also the model's
// switches), from 4 what it returned. The trace's overlap capacitances
// ("cggo" ... "csso") are the completed overlap matrix, its terminal
// capacitances ("cggb" ... "cddb") those of the query.
#include "devices/hisim/hisimhv/hsmhv_load.h"

#include "circuit/circuit.h"
#include "devices/hisim/common/hsm_show.h"

#include <cstdio>

namespace {

// Set until the first table line of the process.
bool HSMHVshowHeading = true;

// The switches are ints, so any nonzero value reads as true: 1, 2 and -1 alike, and 0 alone reads
// as false.
const char* HSMHVtrueFalse(int value)
{
    return value != 0 ? "true" : "false";
}

} // namespace

// The printed quantities come from the evaluation stored with the instance, so it has to hold
// results before this is called; the four biases are the caller's and go on as given, with no
// check here that they belong to that evaluation.
void HSMHVprintTables(const HSMHVinstance* here, const HSMHVmodel* model, double vds, double vgs, double vbs, double vgb)
{
    const HSMHVevaluation& e = HSMHVevaluationOf(here);
    // The braces fill the values by position, so this order has to follow the members of
    // HSMtableValues; being all doubles, two swapped entries would compile and print under the
    // wrong heading.
    const HSMtableValues values { e.ids, e.tableGm, e.tableGds, e.tableGmbs, e.tableCgg, e.tableCgs, e.tableCgd,
        e.tableCdg, e.tableCbg };
    HSMprintTable(
        model->HSMHV_show, model->HSMHV_type, HSMHVdeviceModeOf(here), values, vds, vgs, vbs, vgb, HSMHVshowHeading);
}

// The flag is shared by all models and instances of the process, and no function here sets it
// back, so a repeated call changes nothing. Until this is called, HSMHVprintTables goes on passing
// the flag as it was.
void HSMHVshowHeadingDone()
{
    HSMHVshowHeading = false;
}

// Only the threshold of 6 is tested here; the caller decides whether to trace at all. With an info
// of 5 the output ends after the three bias lines, with 6 the fourteen switches follow.
void HSMHVtraceGiven(const HSMHVmodel* model, const HSMHVinstance* here, const HSMHVbiases& given)
{
    std::printf("--- variables given to HSMHVevaluate() ----\n");
    std::printf("type   = %s\n", model->HSMHV_type >= 1 ? "NMOS" : "PMOS");
    // A device mode of exactly 0 prints as REVERSE, since only a positive one counts as NORMAL.
    std::printf("mode   = %s\n", HSMHVdeviceModeOf(here) > 0 ? "NORMAL" : "REVERSE");
    std::printf("vbse vbs    = %12.5e %12.5e\n", given.vbse, given.vbs);
    std::printf("vdse vds    = %12.5e %12.5e\n", given.vdse, given.vds);
    std::printf("vgse vgs    = %12.5e %12.5e\n", given.vgse, given.vgs);
    if (model->HSMHV_info < 6)
        return;
    // Each format is handed to printf as it stands, so a new entry needs exactly one %s. The
    // values are the model's: an instance has a coselfheat of its own, which is not shown here.
    const struct {
        const char* format;
        int value;
    } flags[] = { { "corsrd = %s\n", model->HSMHV_corsrd }, { "coadov = %s\n", model->HSMHV_coadov },
        { "coisub = %s\n", model->HSMHV_coisub }, { "coiigs = %s\n", model->HSMHV_coiigs },
        { "cogidl = %s\n", model->HSMHV_cogidl }, { "coovlp = %s\n", model->HSMHV_coovlp },
        { "coovlps = %s\n", model->HSMHV_coovlps }, { "coflick = %s\n", model->HSMHV_coflick },
        { "coisti = %s\n", model->HSMHV_coisti }, { "conqs  = %s\n", model->HSMHV_conqs },
        { "cothrml = %s\n", model->HSMHV_cothrml }, { "coign = %s\n", model->HSMHV_coign },
        { "cosym   = %s\n", model->HSMHV_cosym }, { "coselfheat = %s\n", model->HSMHV_coselfheat } };
    for (const auto& f : flags)
        std::printf(f.format, HSMHVtrueFalse(f.value));
}

void HSMHVtraceReturned(
    const HSMHVmodel*, const HSMHVinstance* here, const CircuitRecord* circuit, const HSMHVbranches& br)
{
    // This has to come before the cov entries are read below, or they would be printed from a
    // matrix not yet completed. It works on the instance's own block: the const on `here` covers
    // the pointer to the block, not what it points to.
    HSMHVcompleteOverlap(&here->block->eval);
    const HSMHVevaluation& e = HSMHVevaluationOf(here);
    const auto& cov = e.cov;
    const HSMHVterminalCaps t = HSMHVterminalCapacitances(here, circuit);
    // Both arrays hold terms with a value `v` and derivatives `d`, indexed by the controlling
    // quantity. The conductances and junction capacitances below are therefore read from the same
    // terms as their currents and charges: gbd is the derivative of ibd by VDBD.
    const HSMHVterm* I = br.current;
    const HSMHVterm* Q = br.charge;
    // The last three conductances add the derivatives of both currents: 2e-6 from one and 1e-6
    // from the other print as 3e-6. The isub line shows the evaluation's own isub instead of such
    // a sum.
    const HSMHVterm& isub = I[HSMHV_I_ISUB];
    const HSMHVterm& isubs = I[HSMHV_I_ISUBS];
    std::printf("--- variables returned from HSMHVevaluate() ----\n");
    const struct {
        const char* format;
        double value;
    } lines[] = {
        { "von    = %12.5e\n", e.von },
        { "vdsat  = %12.5e\n", e.vdsat },
        { "ids    = %12.5e\n", e.ids },
        { "gds    = %12.5e\n", e.gds },
        { "gm     = %12.5e\n", e.gm },
        { "gmbs   = %12.5e\n", e.gmbs },
        { "cggo   = %12.5e\n", cov[HSMHV_COV_G][HSMHV_COVV_G] },
        { "cgdo   = %12.5e\n", cov[HSMHV_COV_G][HSMHV_COVV_D] },
        { "cgso   = %12.5e\n", cov[HSMHV_COV_G][HSMHV_COVV_S] },
        { "cdgo   = %12.5e\n", cov[HSMHV_COV_D][HSMHV_COVV_G] },
        { "cddo   = %12.5e\n", cov[HSMHV_COV_D][HSMHV_COVV_D] },
        { "cdso   = %12.5e\n", cov[HSMHV_COV_D][HSMHV_COVV_S] },
        { "csgo   = %12.5e\n", cov[HSMHV_COV_S][HSMHV_COVV_G] },
        { "csdo   = %12.5e\n", cov[HSMHV_COV_S][HSMHV_COVV_D] },
        { "csso   = %12.5e\n", cov[HSMHV_COV_S][HSMHV_COVV_S] },
        { "qg     = %12.5e\n", Q[HSMHV_C_QG].v },
        { "qd     = %12.5e\n", Q[HSMHV_C_QD].v },
        { "qs     = %12.5e\n", Q[HSMHV_C_QS].v },
        { "cggb   = %12.5e\n", t.cgg },
        { "cgsb   = %12.5e\n", t.cgs },
        { "cgdb   = %12.5e\n", t.cgd },
        { "cbgb   = %12.5e\n", t.cbg },
        { "cbsb   = %12.5e\n", t.cbs },
        { "cbdb   = %12.5e\n", t.cbd },
        { "cdgb   = %12.5e\n", t.cdg },
        { "cdsb   = %12.5e\n", t.cds },
        { "cddb   = %12.5e\n", t.cdd },
        { "ibd    = %12.5e\n", I[HSMHV_I_IBD].v },
        { "ibs    = %12.5e\n", I[HSMHV_I_IBS].v },
        { "gbd    = %12.5e\n", I[HSMHV_I_IBD].d[HSMHV_Q_VDBD] },
        { "gbs    = %12.5e\n", I[HSMHV_I_IBS].d[HSMHV_Q_VSBS] },
        { "capbd  = %12.5e\n", Q[HSMHV_C_QBD].d[HSMHV_Q_VDBD] },
        { "capbs  = %12.5e\n", Q[HSMHV_C_QBS].d[HSMHV_Q_VSBS] },
        { "qbd    = %12.5e\n", Q[HSMHV_C_QBD].v },
        { "qbs    = %12.5e\n", Q[HSMHV_C_QBS].v },
        { "isub   = %12.5e\n", e.isub },
        { "gbgs   = %12.5e\n", isub.d[HSMHV_Q_VGS] + isubs.d[HSMHV_Q_VGS] },
        { "gbds   = %12.5e\n", isub.d[HSMHV_Q_VDS] + isubs.d[HSMHV_Q_VDS] },
        { "gbbs   = %12.5e\n", isub.d[HSMHV_Q_VBS] + isubs.d[HSMHV_Q_VBS] },
    };
    for (const auto& line : lines)
        std::printf(line.format, line.value);
    // Sixteen decimals give 17 significant digits, enough to recover a double exactly, where the
    // lines above keep six.
    std::printf("S_flicker_noise * ( freq / gain ) = %.16e\n", e.noiseFlicker);
    std::printf("S_thermal_noise / ( gain * 4kT )  = %.16e\n", e.noiseThermal);
    std::printf("S_induced_gate_noise / ( gain * freq^2 ) = %.16e\n", e.noiseInducedGate);
    std::printf("cross-correlation coefficient (= Sigid/sqrt(Sig*Sid) ) = %.16e\n", e.noiseCorrelation);
}
