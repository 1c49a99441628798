// The per-instance steps of the MOSFET level kinds' sensitivity operations
// (mos_sens.h).
#include "devices/mos/common/mos_sens.h"

#include "circuit/integrate.h"
#include "circuit/util/memory.h"
#include "devices/common/dev_param.h"
#include "devices/mos/common/mos_temp.h"

#include <array>
#include <complex>
#include <cstdlib>

namespace {

// The charges of the sensitivity slots and the work array, in their order.
enum : int { SENS_QGS, SENS_QGD, SENS_QGB, SENS_QBS, SENS_QBD, SENS_CHARGES };

// The small-signal values of the work array's table, in their order.
enum : int {
    // Rows of the table: value k of a column sits at 6 * k + column, so the table takes 60
    // doubles; SENS_GM (8) under SENS_BY_VGB (3) is entry 51. The capacitances here put the drain
    // junction before the source junction, the reverse of the charge enum above.
    SENS_CGS,
    SENS_CGD,
    SENS_CGB,
    SENS_CAPBD,
    SENS_CAPBS,
    SENS_GDS,
    SENS_GBS,
    SENS_GBD,
    SENS_GM,
    SENS_GMBS,
    SENS_VALUES,
};

// The columns of the table: the reference and the five perturbations.
enum : int { SENS_REFERENCE, SENS_BY_VBS, SENS_BY_VBD, SENS_BY_VGB, SENS_BY_LENGTH, SENS_BY_WIDTH, SENS_COLUMNS };

void MOSsensSetPerturbed(const MosSensView& v, bool on)
{
    // The low five bits pick the bit and the rest the word: bit 37 is bit 5 of word 1.
    const unsigned mask = 1u << (v.perturbedBit & 31);
    unsigned& word = v.perturbedWord[v.perturbedBit >> 5];
    word = on ? word | mask : word & ~mask;
}

// The record fields of the saved operating point.
constexpr int MOS_SENS_SAVED_FIELDS = 27;

// Saving and restoring both walk this one list, so its order only has to agree with itself. The
// constant above must equal the number of entries: with too few entries the array ends in null
// pointers, which both loops would dereference.
std::array<double*, MOS_SENS_SAVED_FIELDS> MOSsensSavedFields(const MosSensView& v)
{
    return { v.sourceConductance, v.drainConductance, v.cd, v.ibs, v.ibd, v.gmbs, v.gm, v.gds, v.gbd, v.gbs, v.capBD,
        v.capBS, v.cbd0, v.cbdsw0, v.cbs0, v.cbssw0, v.drainF2, v.drainF3, v.drainF4, v.sourceF2, v.sourceF3,
        v.sourceF4, v.sensCgs, v.sensCgd, v.sensCgb, v.vdsat, v.von };
}

// State slots 0 to 16 of state vector 0, the fields, the conduction mode.
struct MosSensSaved {
    double state[MOS_STATE_COUNT];
    double fields[MOS_SENS_SAVED_FIELDS];
    int conductionMode;
};

// Must run before the first perturbation or evaluation. The length, the width and the junction
// areas are not in the list, so a step that changes those has to put them back itself.
MosSensSaved MOSsensSave(const MosSensView& v, const CircuitRecord* circuit)
{
    MosSensSaved saved;
    const double* state0 = circuit->stateVectors[0] + v.head->header.stateBase;
    std::copy(state0, state0 + MOS_STATE_COUNT, saved.state);
    const auto fields = MOSsensSavedFields(v);
    for (int k = 0; k < MOS_SENS_SAVED_FIELDS; k++)
        saved.fields[k] = *fields[k];
    saved.conductionMode = *v.conductionMode;
    return saved;
}

// Writes the saved point back and clears the perturbation flag.
void MOSsensRestore(const MosSensView& v, CircuitRecord* circuit, const MosSensSaved& saved)
{
    double* state0 = circuit->stateVectors[0] + v.head->header.stateBase;
    std::copy(saved.state, saved.state + MOS_STATE_COUNT, state0);
    const auto fields = MOSsensSavedFields(v);
    for (int k = 0; k < MOS_SENS_SAVED_FIELDS; k++)
        *fields[k] = saved.fields[k];
    *v.conductionMode = saved.conductionMode;
    MOSsensSetPerturbed(v, false);
}

// The parameter columns of the instance's own length and width (0 for
// none).
struct MosSensColumns {
    int length;
    int width;
};

// A request for both sizes takes two neighbouring columns, length first: with first = 3 the length
// has column 3 and the width 4; with the width alone, the width has 3. Parameters count from 1, so
// a 0 here never matches a parameter loop's index.
MosSensColumns MOSsensColumns(const MosSensView& v)
{
    const int first = *v.senParmNo;
    if (first == 0)
        return { 0, 0 };
    return { v.sensL ? first : 0, v.sensW ? first + (v.sensL ? 1 : 0) : 0 };
}

// The width perturbation of the junctions: areas and bottom capacitances
// grow with the width, the sidewalls by DELA over their perimeter, and
// the coefficients above the corner are made again where the junction's
// bias (vbd, vbs) lies above it.
void MOSsensWiden(const MosSensView& v, double factor, double dela, double vbd, double vbs)
{
    *v.ad *= 1.0 + factor;
    *v.as *= 1.0 + factor;
    *v.cbd0 *= 1.0 + factor;
    *v.cbs0 *= 1.0 + factor;
    // The sidewall grows by dela / perimeter, not by the factor: a width step of 0.01 um on a 20
    // um perimeter adds 0.05 %. A zero perimeter leaves the sidewall alone and avoids the
    // division.
    if (*v.pd != 0.0)
        *v.cbdsw0 += dela * *v.cbdsw0 / *v.pd;
    if (*v.ps != 0.0)
        *v.cbssw0 += dela * *v.cbssw0 / *v.ps;
    // Made after the capacitances above, because the coefficients are computed from the widened
    // values. The capacitances and coefficients stay changed until MOSsensRestore; only the areas
    // are put back by the callers.
    if (vbd >= v.tDepCorner) {
        const MosJunctionSide j = MOSjunctionSide(v.fc, v.mj, v.mjsw, v.tPb, v.tDepCorner, *v.cbd0, *v.cbdsw0);
        *v.drainF2 = j.cap1;
        *v.drainF3 = j.cap2;
        *v.drainF4 = j.charge0;
    }
    if (vbs >= v.tDepCorner) {
        const MosJunctionSide j = MOSjunctionSide(v.fc, v.mj, v.mjsw, v.tPb, v.tDepCorner, *v.cbs0, *v.cbssw0);
        *v.sourceF2 = j.cap1;
        *v.sourceF3 = j.cap2;
        *v.sourceF4 = j.charge0;
    }
}

// The nodes of an instance.
struct MosSensNodes {
    int d, g, s, b, dp, sp;
};

MosSensNodes MOSsensNodes(const MosSensView& v)
{
    const int* t = v.head->header.terminalNodes;
    return { t[MOS_DRAIN_TERMINAL], t[MOS_GATE_TERMINAL], t[MOS_SOURCE_TERMINAL], t[MOS_BULK_TERMINAL],
        v.head->drainPrimeNode, v.head->sourcePrimeNode };
}

// The reference evaluation's values the size perturbations compare with.
struct MosSensReference {
    double cdpr0, cspr0; // drain current and source current before the reference evaluation
    double qgs0, qgd0, qgb0; // the gate charges
    double cd0, ibs0, ibd0, gspr0, gdpr0, qbs0, qbd0;
};

// Step 3.3 for the length (width false) or the width: perturbs, evaluates,
// takes the quotients, undoes the perturbation, keeps the charge
// derivatives and subtracts the current terms from the parameter's column
// (not at the first point of a transient sensitivity).
ErrorCode MOSsensBySize(MosSensView& v, CircuitRecord* circuit, MosSensLoad load, const MosSensLayout& layout,
    const MosSensReference& r, bool width)
{
    SensitivityRecord* sens = circuit->sensitivityInfo;
    const double* state0 = circuit->stateVectors[0] + v.head->header.stateBase;
    const double factor = sens->sensPertFactor;
    double* size = width ? v.w : v.l;
    const double a0 = *size;
    const double dela = factor * a0;
    // The step is relative to the size, so a zero size or a zero factor would leave nothing to
    // divide by below.
    const double apert = a0 + dela;
    *size = apert;
    // The series conductances are taken as proportional to the width, so they grow by the same
    // ratio as the areas. A length step leaves them as they are.
    if (width) {
        MOSsensWiden(v, factor, dela, state0[MOS_VBD], state0[MOS_VBS]);
        *v.drainConductance *= apert / a0;
        *v.sourceConductance *= apert / a0;
    }
    // Runs with the perturbation flag already set by MOSsensBySizes, as the reference evaluation
    // did, so that the quotients below compare two evaluations of the same kind.
    if (ErrorCode error = load(v.model, circuit))
        return error;
    const double delaInv = 1.0 / dela;
    const MosSensNodes n = MOSsensNodes(v);
    // Both junction currents together give the bulk current's derivative; the drain current's
    // follows in the same way, each against the reference evaluation and not against the values
    // saved before it.
    const double dcbDp = delaInv * ((*v.ibs - r.ibs0) + (*v.ibd - r.ibd0));
    const double dcdprDp = delaInv * (*v.cd - r.cd0);
    const double gdpr = *v.drainConductance;
    const double gspr = *v.sourceConductance;
    // The current through the drain's series resistance changes in proportion to its conductance.
    // With 1 mA, a width of 10 um and a factor of 0.001, a conductance grown by 0.1 % gives 1e8 *
    // 1e-3 * 1e-3 = 100 A/m. Without an internal node the term is 0, and the test for a zero
    // conductance keeps the division defined.
    const double dcdprmDp = n.d != n.dp && r.gdpr0 != 0.0 ? delaInv * r.cdpr0 * (gdpr - r.gdpr0) / r.gdpr0 : 0.0;
    const double dcsprmDp = n.s != n.sp && r.gspr0 != 0.0 ? delaInv * r.cspr0 * (gspr - r.gspr0) / r.gspr0 : 0.0;
    *size = a0;
    // The quotients above needed the perturbed conductances, so the undoing waits until they are
    // formed.
    if (width) {
        *v.ad /= 1.0 + factor;
        *v.as /= 1.0 + factor;
        *v.drainConductance *= a0 / apert;
        *v.sourceConductance *= a0 / apert;
    }
    // What remains for the internal nodes: the channel and junction terms less the part that the
    // series resistances carry to the outer nodes. With the bulk, drain and source terms the five
    // derivatives sum to zero.
    const double dcdDp = dcdprDp - dcdprmDp;
    const double dcsDp = -dcbDp - dcdprDp - dcsprmDp;
    // The gate charges scale with the width, or with the effective length.
    const int type = v.type;
    // (a zero effective length gives 0).
    const double scale = width ? a0 : *v.l - 2.0 * v.ld;
    // The derivative of a charge proportional to a size is the charge over that size, so no second
    // evaluation is compared. For 2 fC, a length of 10 um and ld = 0.5 um it is 2e-15 / 9e-6,
    // about 2.2e-10 C/m. The length must already be back at its own value, since the scale is read
    // from it.
    auto perSize = [&](double q) { return width || scale != 0.0 ? type * q / scale : 0.0; };
    // Five derivatives for the length, then five for the width. MOSsensChargeTerms and
    // MOSsensUpdateInstance read them later, so they must be stored even when the current terms
    // are skipped below.
    double* dq = *v.sensValues + layout.charges + (width ? SENS_CHARGES : 0);
    dq[SENS_QGS] = perSize(r.qgs0);
    dq[SENS_QGD] = perSize(r.qgd0);
    dq[SENS_QGB] = perSize(r.qgb0);
    // The junction charges have area and sidewall parts and no single size to divide by, so theirs
    // are difference quotients of the two evaluations. The type turns them back from the n-channel
    // form.
    dq[SENS_QBS] = delaInv * type * (state0[MOS_QBS] - r.qbs0);
    dq[SENS_QBD] = delaInv * type * (state0[MOS_QBD] - r.qbd0);
    if (sens->sensMode == SENS_MODE_TRANSIENT && (circuit->mode & initTransient))
        return ERR_OK;
    const MosSensColumns own = MOSsensColumns(v);
    const int c = width ? own.width : own.length;
    double** rhs = sens->sensRhsReal;
    // Rows are nodes and columns are parameters. Without an internal node two of these rows are
    // the same one; the series term is then 0 and the shared row gets the whole current.
    rhs[n.b][c] -= type * dcbDp;
    rhs[n.d][c] -= type * dcdprmDp;
    rhs[n.dp][c] -= type * dcdDp;
    rhs[n.s][c] -= type * dcsprmDp;
    rhs[n.sp][c] -= type * dcsDp;
    return ERR_OK;
}

// Step 3: the reference evaluation, then the length and the width.
ErrorCode MOSsensBySizes(MosSensView& v, CircuitRecord* circuit, MosSensLoad load, const MosSensLayout& layout)
{
    const SensitivityRecord* sens = circuit->sensitivityInfo;
    const int base = v.head->header.stateBase;
    const double* state0 = circuit->stateVectors[0] + base;
    const bool first = sens->sensMode == SENS_MODE_TRANSIENT && (circuit->mode & initTransient);
    // At the first transient point the gate charges are taken from state vector 1 instead of the
    // present one.
    const double* gate = first ? circuit->stateVectors[1] + base : state0;
    MosSensReference r {};
    // Read before the load below, which brings new values into the same fields. The source current
    // follows from the drain and both junction currents, since the terminal currents sum to zero.
    r.cdpr0 = *v.cd;
    r.cspr0 = -(*v.cd + *v.ibd + *v.ibs);
    r.qgs0 = gate[MOS_QGS];
    r.qgd0 = gate[MOS_QGD];
    r.qgb0 = gate[MOS_QGB];
    MOSsensSetPerturbed(v, true);
    if (ErrorCode error = load(v.model, circuit))
        return error;
    // From here on the fields hold the reference evaluation, the base of every difference quotient
    // in MOSsensBySize.
    r.cd0 = *v.cd;
    r.ibs0 = *v.ibs;
    r.ibd0 = *v.ibd;
    r.gspr0 = *v.sourceConductance;
    r.gdpr0 = *v.drainConductance;
    r.qbs0 = state0[MOS_QBS];
    r.qbd0 = state0[MOS_QBD];
    if (v.sensL) {
        if (ErrorCode error = MOSsensBySize(v, circuit, load, layout, r, false))
            return error;
    }
    // The width goes last: its widened junction capacitances remain in the instance until
    // MOSsensRestore and would spoil a length step made after it.
    if (v.sensW) {
        if (ErrorCode error = MOSsensBySize(v, circuit, load, layout, r, true))
            return error;
    }
    return ERR_OK;
}

// Step 4: the charge terms of a transient sensitivity in every column,
// less the instance's own charge derivatives in its own columns.
void MOSsensChargeTerms(const MosSensView& v, CircuitRecord* circuit, const MosSensLayout& layout)
{
    SensitivityRecord* sens = circuit->sensitivityInfo;
    const int mode = circuit->mode;
    // The per-parameter slots exist in a transient sensitivity only.
    if (sens->sensMode != SENS_MODE_TRANSIENT || (mode & modeTransientOp) || (mode & initTransient)
        || sens->sensParamCount < 1)
        return;
    // The integration's weights for the previous charge and the previous current. At order 1 the
    // previous current does not enter, so its weight is 0 whatever the second coefficient holds.
    const double tag0 = circuit->integCoeffs[0];
    const double tag1 = circuit->integOrder == 1 ? 0.0 : circuit->integCoeffs[1];
    const double* slots = circuit->stateVectors[1] + v.head->header.stateBase + MOS_STATE_COUNT;
    const MosSensColumns own = MOSsensColumns(v);
    const double* values = *v.sensValues;
    const MosSensNodes n = MOSsensNodes(v);
    double** rhs = sens->sensRhsReal;
    for (int i = 1; i <= sens->sensParamCount; i++) {
        // Parameter i owns ten slots behind the 17 of the shared layout, charge and current in
        // turn. For i = 2 and SENS_QGB (k = 2) the charge is at 10 + 4 = 14 and its current at 15,
        // which is 31 and 32 from stateBase.
        const double* q = slots + 10 * (i - 1);
        double a[SENS_CHARGES];
        for (int k = 0; k < SENS_CHARGES; k++) {
            // The history part of the charge's current, known before the new sensitivities are
            // solved. The instance's own derivative is part of the new charge that
            // MOSsensUpdateInstance forms, so its share, weighted by tag0, moves to the right-hand
            // side with the opposite sign.
            a[k] = tag0 * q[2 * k] + tag1 * q[2 * k + 1];
            if (i == own.length)
                a[k] -= tag0 * values[layout.charges + k];
            if (i == own.width)
                a[k] -= tag0 * values[layout.charges + SENS_CHARGES + k];
        }
        // Gate charges count towards the gate and junction charges towards the bulk. Each of the
        // five enters two rows with opposite signs, so the four rows sum to zero.
        rhs[n.b][i] += a[SENS_QBD] + a[SENS_QBS] - a[SENS_QGB];
        rhs[n.g][i] += a[SENS_QGB] + a[SENS_QGD] + a[SENS_QGS];
        rhs[n.dp][i] -= a[SENS_QBD] + a[SENS_QGD];
        rhs[n.sp][i] -= a[SENS_QBS] + a[SENS_QGS];
    }
}

using Complex = std::complex<double>;

// The small-signal voltages of the present solution (rhsOld, irhsOld).
struct MosSensSignals {
    Complex vspr, vdpr, vgb, vbs, vbd, vds, vgs, vgd;
};

MosSensSignals MOSsensSignals(const CircuitRecord* circuit, const MosSensNodes& n)
{
    auto at = [circuit](int node) { return Complex(circuit->rhsOld[node], circuit->irhsOld[node]); };
    MosSensSignals u;
    u.vspr = at(n.s) - at(n.sp);
    u.vdpr = at(n.d) - at(n.dp);
    u.vgb = at(n.g) - at(n.b);
    u.vbs = at(n.b) - at(n.sp);
    u.vbd = at(n.b) - at(n.dp);
    // The bulk voltage cancels: (b - s') - (b - d') = d' - s'. The two lines below cancel it in
    // the same way, leaving the gate against s' and d'.
    u.vds = u.vbs - u.vbd;
    u.vgs = u.vgb + u.vbs;
    u.vgd = u.vgb + u.vbd;
    return u;
}

// The currents into the nodes b, g, s', d', s, d of one column of values
// with the series conductances gspr, gdpr.
struct MosSensCurrents {
    Complex at[6];
};

// Works out the currents for one column with the signals u held fixed, so that the difference
// between two columns comes from the device values and series conductances alone. The six currents
// sum to zero.
MosSensCurrents MOSsensCurrents(
    const double* table, int column, double gspr, double gdpr, const MosSensSignals& u, double omega, bool normal)
{
    auto value = [&](int k) { return table[6 * k + column]; };
    const Complex jw(0.0, omega);
    // Exactly one of the two is 1. It selects which end of the channel the transconductances refer
    // to.
    const double xnrm = normal ? 1.0 : 0.0;
    const double xrev = 1.0 - xnrm;
    const Complex is = gspr * u.vspr;
    const Complex id = gdpr * u.vdpr;
    const Complex ig = jw * (value(SENS_CGS) * u.vgs + value(SENS_CGD) * u.vgd + value(SENS_CGB) * u.vgb);
    const Complex ybs = value(SENS_GBS) + jw * value(SENS_CAPBS);
    const Complex ybd = value(SENS_GBD) + jw * value(SENS_CAPBD);
    const Complex ib = ybs * u.vbs + ybd * u.vbd - jw * value(SENS_CGB) * u.vgb;
    // In the exchanged mode D' acts as the source: the controlling voltages become vgd and vbd,
    // and the controlled current flows the other way, hence the minus. The gds term is the same in
    // both modes.
    const Complex ich = xnrm * (value(SENS_GM) * u.vgs + value(SENS_GMBS) * u.vbs)
        - xrev * (value(SENS_GM) * u.vgd + value(SENS_GMBS) * u.vbd) + value(SENS_GDS) * u.vds;
    const Complex isp = -is - jw * value(SENS_CGS) * u.vgs - ybs * u.vbs - ich;
    const Complex idp = ich - id - jw * value(SENS_CGD) * u.vgd - ybd * u.vbd;
    return { { ib, ig, isp, idp, is, id } };
}

// The order of this list must follow the row enum, since MOSsensCurrents looks the values up by
// those numbers.
void MOSsensStoreColumn(const MosSensView& v, double* table, int column)
{
    const double values[SENS_VALUES]
        = { *v.sensCgs, *v.sensCgd, *v.sensCgb, *v.capBD, *v.capBS, *v.gds, *v.gbs, *v.gbd, *v.gm, *v.gmbs };
    for (int k = 0; k < SENS_VALUES; k++)
        table[6 * k + column] = values[k];
}

} // namespace

void MOSsensNumber(MosSensView& v, SensitivityRecord* sens, const MosSensLayout& layout)
{
    // On entry a non-zero value only marks a request; it is replaced by the real number. With two
    // parameters already counted and both sizes requested, the instance gets 3 and the count
    // becomes 4.
    if (*v.senParmNo != 0) {
        *v.senParmNo = sens->sensParamCount + 1;
        sens->sensParamCount += v.sensL && v.sensW ? 2 : 1;
    }
    MOSsensSetPerturbed(v, false);
    // A repeated preparation starts again from a new array.
    std::free(*v.sensValues);
    *v.sensValues = mem_alloc_array<double>(static_cast<size_t>(layout.count));
}

// The order matters: the size step stores the charge derivatives that the charge terms read, and
// the restore comes last. The charge terms run for an instance without requests too, because other
// parameters move its voltages.
ErrorCode MOSsensLoadInstance(MosSensView& v, CircuitRecord* circuit, MosSensLoad load, const MosSensLayout& layout)
{
    const MosSensSaved saved = MOSsensSave(v, circuit);
    if (*v.senParmNo != 0) {
        if (ErrorCode error = MOSsensBySizes(v, circuit, load, layout))
            return error;
    }
    MOSsensChargeTerms(v, circuit, layout);
    MOSsensRestore(v, circuit, saved);
    return ERR_OK;
}

void MOSsensUpdateInstance(const MosSensView& v, CircuitRecord* circuit, const MosSensLayout& layout)
{
    const SensitivityRecord* sens = circuit->sensitivityInfo;
    // Nothing at time 0; the per-parameter slots exist in a transient
    // sensitivity only.
    if (circuit->currentTime == 0.0 || sens->sensMode != SENS_MODE_TRANSIENT)
        return;
    const MosSensNodes n = MOSsensNodes(v);
    const MosSensColumns own = MOSsensColumns(v);
    const double* values = *v.sensValues;
    // Ordered as the charge enum, with the source junction before the drain junction. Swapping the
    // last two would pair each junction's voltage with the other's capacitance.
    const double caps[SENS_CHARGES] = { *v.sensCgs, *v.sensCgd, *v.sensCgb, *v.capBS, *v.capBD };
    const int base = v.head->header.stateBase + MOS_STATE_COUNT;
    const bool first = circuit->mode & initTransient;
    for (int i = 1; i <= sens->sensParamCount; i++) {
        auto s = [&](int node) { return sens->sensVoltage[node][i]; };
        // The total derivative of a charge is its capacitance times the sensitivity of the voltage
        // across it. The loop below adds the charge's direct dependence on the size, in the
        // instance's own columns only.
        double q[SENS_CHARGES] = { (s(n.g) - s(n.sp)) * caps[SENS_QGS], (s(n.g) - s(n.dp)) * caps[SENS_QGD],
            (s(n.g) - s(n.b)) * caps[SENS_QGB], (s(n.b) - s(n.sp)) * caps[SENS_QBS],
            (s(n.b) - s(n.dp)) * caps[SENS_QBD] };
        for (int k = 0; k < SENS_CHARGES; k++) {
            if (i == own.length)
                q[k] += values[layout.charges + k];
            if (i == own.width)
                q[k] += values[layout.charges + SENS_CHARGES + k];
            // An absolute index into the state vector: the first charge of parameter 1 lies 17
            // behind stateBase, and its current in the next slot.
            const int slot = base + 10 * (i - 1) + 2 * k;
            // The first point has no history to integrate, so the charge goes straight into the
            // vector that MOSsensChargeTerms reads, with a current of 0. Later points write the
            // present vector and integrate from there.
            if (first) {
                circuit->stateVectors[1][slot] = q[k];
                circuit->stateVectors[1][slot + 1] = 0.0;
            } else {
                circuit->stateVectors[0][slot] = q[k];
                // Receive the integration's conductance and current source, which are not used
                // here.
                double geq = 0.0;
                double ceq = 0.0;
                // The integration writes the current slot; its result is
                // not checked.
                (void)CKTintegrateCharge(circuit, slot, &geq, &ceq, caps[k]);
            }
        }
    }
}

ErrorCode MOSsensLoadAcInstance(MosSensView& v, CircuitRecord* circuit, MosSensLoad load, const MosSensLayout& layout)
{
    SensitivityRecord* sens = circuit->sensitivityInfo;
    const MosSensSaved saved = MOSsensSave(v, circuit);
    // Fixed before any evaluation, so that all columns use the same channel direction even if a
    // load sets the mode again.
    const bool normal = *v.conductionMode >= 0;
    const int type = v.type;
    const MosSensNodes n = MOSsensNodes(v);
    double* op = circuit->rhsOperatingPoint;
    // In the n-channel form. For a p-channel device with the bulk at 5 V and D' at 2 V, vbd is -1
    // * (5 - 2) = -3.
    const double vbsOp = type * (op[n.b] - op[n.sp]);
    const double vbdOp = type * (op[n.b] - op[n.dp]);
    const MosSensSignals u = MOSsensSignals(circuit, n);
    double* state0 = circuit->stateVectors[0] + v.head->header.stateBase;
    state0[MOS_VBS] = vbsOp;
    state0[MOS_VBD] = vbdOp;
    MOSsensSetPerturbed(v, true);
    // Without this flag no load is run and the table filled by an earlier call is used again; only
    // the currents are formed anew, for the present frequency and solution.
    const bool evaluate = sens->sensStatus & SENS_STATUS_SMALL_SIGNAL;
    double* table = *v.sensValues + layout.table;
    if (evaluate) {
        if (ErrorCode error = load(v.model, circuit))
            return error;
        MOSsensStoreColumn(v, table, SENS_REFERENCE);
    }
    const double gspr = *v.sourceConductance;
    const double gdpr = *v.drainConductance;
    const double omega = circuit->omega;
    // The base of every difference below, formed once with the unscaled series conductances.
    const MosSensCurrents i0 = MOSsensCurrents(table, SENS_REFERENCE, gspr, gdpr, u, omega, normal);
    const MosSensColumns own = MOSsensColumns(v);
    const double factor = sens->sensPertFactor;
    // The three voltages come first and the width last, because MOSsensWiden changes capacitances
    // that stay changed until the restore at the end.
    for (int column = SENS_BY_VBS; column < SENS_COLUMNS; column++) {
        if ((column == SENS_BY_LENGTH && !v.sensL) || (column == SENS_BY_WIDTH && !v.sensW))
            continue;
        double dela = 0.0;
        double delaInv = 0.0;
        double seriesScale = 1.0;
        // Columns: the perturbation, its step and what it changes for the
        // evaluation (undone after it).
        const double l0 = *v.l, w0 = *v.w, ad0 = *v.ad, as0 = *v.as, bulkOp = op[n.b];
        // Undoes the junction voltage step of an earlier column, so that each column moves one
        // quantity only.
        state0[MOS_VBS] = vbsOp;
        state0[MOS_VBD] = vbdOp;
        switch (column) {
        case SENS_BY_VBS:
            dela = factor * MOS_VT_REF;
            delaInv = 1.0 / dela;
            state0[MOS_VBS] = vbsOp + dela;
            break;
        case SENS_BY_VBD:
            // The small constant is added to the relative step; the quotient uses the whole step,
            // so it does not distort the scale.
            dela = factor * MOS_VT_REF + 1e-8;
            delaInv = 1.0 / dela;
            state0[MOS_VBD] = vbdOp + dela;
            break;
        case SENS_BY_VGB:
            // The gate-bulk voltage is moved through the bulk, while the two state slots keep the
            // unshifted vbs and vbd. The constant keeps the step from vanishing when gate and bulk
            // are equal. The type in delaInv gives the step its n-channel sign: for a p-channel
            // device with the gate at 0 and the bulk at 5 V, lowering the bulk takes vgb from 5 to
            // 5 - dela.
            dela = type * (op[n.g] - op[n.b]) * factor + 1e-8;
            delaInv = type / dela;
            op[n.b] -= dela;
            break;
        case SENS_BY_LENGTH:
            dela = l0 * factor;
            delaInv = 1.0 / dela;
            *v.l = l0 + dela;
            break;
        default:
            dela = w0 * factor;
            delaInv = 1.0 / dela;
            *v.w = w0 + dela;
            // Here the conductances in the instance are left alone; the ratio is applied to the
            // arguments of MOSsensCurrents instead.
            seriesScale = (w0 + dela) / w0;
            MOSsensWiden(v, factor, dela, vbdOp, vbsOp);
            break;
        }
        if (evaluate) {
            if (ErrorCode error = load(v.model, circuit))
                return error;
            MOSsensStoreColumn(v, table, column);
        }
        // The operating point vector belongs to the circuit and is not covered by MOSsensRestore,
        // so the bulk entry must be put back before the next column. The sizes and areas are not
        // covered either.
        op[n.b] = bulkOp;
        *v.l = l0;
        *v.w = w0;
        *v.ad = ad0;
        *v.as = as0;
        const MosSensCurrents in
            = MOSsensCurrents(table, column, gspr * seriesScale, gdpr * seriesScale, u, omega, normal);
        // Columns of `in`: b, g, s', d', s, d; s and d only behind a resistance.
        const int nodes[6] = { n.b, n.g, n.sp, n.dp, n.s, n.d };
        const bool used[6] = { true, true, true, true, n.s != n.sp, n.d != n.dp };
        for (int i = 1; i <= sens->sensParamCount; i++) {
            // A voltage column acts on every parameter, as each can move the node voltages; a size
            // column acts only on the parameter that is this size.
            if ((column == SENS_BY_LENGTH && i != own.length) || (column == SENS_BY_WIDTH && i != own.width))
                continue;
            auto s = [&](int node) { return sens->sensVoltage[node][i]; };
            // The chain rule's second factor: 1 for a size, which is the parameter itself, and
            // otherwise the sensitivity of the perturbed voltage to parameter i, in the n-channel
            // form.
            double dvDp = 1.0;
            if (column == SENS_BY_VBS)
                dvDp = type * (s(n.b) - s(n.sp));
            else if (column == SENS_BY_VBD)
                dvDp = type * (s(n.b) - s(n.dp));
            else if (column == SENS_BY_VGB)
                dvDp = type * (s(n.g) - s(n.b));
            for (int x = 0; x < 6; x++) {
                if (!used[x])
                    continue;
                // The current's change per unit of the perturbed quantity, times that quantity's
                // change per unit of the parameter. Both factors are real, so the real and
                // imaginary parts are treated alike.
                sens->sensRhsReal[nodes[x]][i] -= (in.at[x].real() - i0.at[x].real()) * delaInv * dvDp;
                sens->sensRhsImag[nodes[x]][i] -= (in.at[x].imag() - i0.at[x].imag()) * delaInv * dvDp;
            }
        }
    }
    MOSsensRestore(v, circuit, saved);
    return ERR_OK;
}

// lengthText is used as a printf format and has to take exactly one int, the length's parameter
// number; noLengthText is written as it stands.
void MOSsensPrintInstance(
    const MosSensView& v, CircuitRecord* circuit, const char* lengthText, const char* noLengthText)
{
    const int* t = v.head->header.terminalNodes;
    auto name = [circuit](int equation) {
        const NodeRecord* node = CKTnodeOfNumber(circuit, equation);
        return node ? node->name : "UNKNOWN NODE";
    };
    auto given = [](bool specified) { return specified ? "(specified)\n" : "(default)\n"; };
    std::printf("    Instance name:%s\n", v.head->header.instanceName);
    std::printf("      Drain, Gate , Source nodes: %s, %s ,%s\n", name(t[MOS_DRAIN_TERMINAL]),
        name(t[MOS_GATE_TERMINAL]), name(t[MOS_SOURCE_TERMINAL]));
    std::printf("  Multiplier: %g ", *v.m);
    std::fputs(given(v.mGiven), stdout);
    std::printf("      Length: %g ", *v.l);
    std::fputs(given(v.lGiven), stdout);
    std::printf("      Width: %g ", *v.w);
    std::fputs(given(v.wGiven), stdout);
    if (v.sensL)
        std::printf(lengthText, *v.senParmNo);
    else
        std::fputs(noLengthText, stdout);
    // Repeats the numbering of MOSsensColumns: the width follows the length when both are
    // requested. The two must stay in step, or the printed number would name another column.
    if (v.sensW)
        std::printf("    w = %d \n", *v.senParmNo + (v.sensL ? 1 : 0));
    else
        std::fputs("    w = 0 \n", stdout);
}
