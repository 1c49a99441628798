// The SOI3 stamps shared by the load and the small-signal load: the
// overlap capacitances, the capacitive conductances of the stored
// capacitance matrix with the overlaps, and the conductance matrix of the
// channel, impact ionisation, junctions, parasitic bipolar transistor and
// self-heating network.
#include "devices/soi/soi3/soi3_load.h"
#include "devices/soi/soi3/soi3_tables.h"

namespace {

using I = SOI3instance;
using M = SOI3model;

// Adds value to the element, and keeps it in the store (null: none).
void SOI3add(I* here, SOI3stampStore* store, int element, double value)
{
    // SOI3getElements leaves null the elements of a thermal network the instance does not have, so
    // such a stamp is neither added nor recorded.
    SparseElement* e = here->elements[element];
    if (!e)
        return;
    e->Re += value;
    if (store) {
        // Entries are only appended, and the counts are not reset here: a caller that records a
        // new set of stamps must start from zero counts.
        store->element[store->elementCount] = static_cast<unsigned char>(element);
        store->elementValue[store->elementCount++] = value;
    }
}

} // namespace

void SOI3overlapCapacitances(const M* model, const I* here, SOI3overlaps* out)
{
    const double leff = here->l - 2.0 * model->ld;
    const double w = here->w;
    // A given coefficient is used even when it is 0; one not given is replaced by an estimate from
    // the overlap area and the oxide capacitance. The results are for a single device, as m is
    // applied when stamping.
    out->gfs = SOI3given<&M::cgfso>(model) ? model->cgfso * w : model->ld * w * model->cof;
    out->gfd = SOI3given<&M::cgfdo>(model) ? model->cgfdo * w : model->ld * w * model->cof;
    out->gfb = SOI3given<&M::cgfbo>(model) ? model->cgfbo * leff : 1e-7 * model->fmin * leff * model->cof;
    const bool sourceArea = (SOI3given<&M::cgbso>(model) && model->cgbso == 0.0) || SOI3given<&I::as>(here);
    out->gbs = sourceArea ? model->cgbso * here->as : (2e-6 * model->fmin + model->ld) * w * model->cob;
    const bool drainArea = (SOI3given<&M::cgbdo>(model) && model->cgbdo == 0.0) || SOI3given<&I::ad>(here);
    out->gbd = drainArea ? model->cgbdo * here->ad : (2e-6 * model->fmin + model->ld) * w * model->cob;
    const bool bodyArea = (SOI3given<&M::cgbbo>(model) && model->cgbbo == 0.0) || SOI3given<&I::ab>(here);
    out->gbb = bodyArea ? model->cgbbo * here->ab : (1e-7 * model->fmin + w) * leff * model->cob;
}

void SOI3capacitanceStamps(const double* caps, const SOI3overlaps& o, double factor, SOI3capMatrix* out)
{
    auto& gc = out->gc;
    // The stored rows front gate, drain, source, back gate; columns front
    // gate, drain, source, temperature rise, back gate.
    for (int row = 0; row < 4; row++) {
        // The plain copy works only while the SOI3_ROW and SOI3_COL numbers follow the stored
        // order. For example, caps[7] is row 1, column 2: the drain charge against the source
        // voltage.
        for (int column = 0; column < 5; column++)
            gc[row][column] = caps[5 * row + column];
    }
    // An overlap between two of these four nodes enters four places: gfd = 2 adds 2 at GF,GF and
    // DP,DP and takes 2 from GF,DP and DP,GF. gfb and gbb enter only the diagonal here; the sums
    // below supply their body entries.
    gc[SOI3_ROW_GF][SOI3_COL_GF] += o.gfs + o.gfd + o.gfb;
    gc[SOI3_ROW_GF][SOI3_COL_DP] -= o.gfd;
    gc[SOI3_ROW_DP][SOI3_COL_GF] -= o.gfd;
    gc[SOI3_ROW_GF][SOI3_COL_SP] -= o.gfs;
    gc[SOI3_ROW_SP][SOI3_COL_GF] -= o.gfs;
    gc[SOI3_ROW_DP][SOI3_COL_DP] += o.gfd + o.gbd;
    gc[SOI3_ROW_SP][SOI3_COL_SP] += o.gfs + o.gbs;
    gc[SOI3_ROW_DP][SOI3_COL_GB] -= o.gbd;
    gc[SOI3_ROW_GB][SOI3_COL_DP] -= o.gbd;
    gc[SOI3_ROW_SP][SOI3_COL_GB] -= o.gbs;
    gc[SOI3_ROW_GB][SOI3_COL_SP] -= o.gbs;
    gc[SOI3_ROW_GB][SOI3_COL_GB] += o.gbs + o.gbd + o.gbb;
    // The body row closes every column (the overlaps to the body with it),
    // the body column every row.
    for (int column = 0; column < 5; column++) {
        double sum = 0.0;
        for (int row = 0; row < 4; row++)
            sum += gc[row][column];
        // Charge is conserved, so the five rows of a column add up to zero. With gfb = 3 alone,
        // GF,GF is 3 and the body row gets -3.
        gc[SOI3_ROW_B][column] = -sum;
    }
    for (int row = 0; row < 5; row++) {
        // The temperature column stays out of this sum because it is not a voltage. The body row
        // must be complete first, as it is closed here too: the -3 above gives B,B = 3.
        gc[row][SOI3_COL_B] =
            -(gc[row][SOI3_COL_GF] + gc[row][SOI3_COL_DP] + gc[row][SOI3_COL_SP] + gc[row][SOI3_COL_GB]);
        for (int column = 0; column < 6; column++)
            gc[row][column] *= factor;
    }
}

void SOI3stampMatrix(const M* model, I* here, const SOI3capMatrix* caps, const SOI3bipolarCaps& bjt, const double* gcth,
    SOI3stampStore* store)
{
    static const SOI3capMatrix none {};
    const auto& gc = (caps ? caps : &none)->gc;
    const double m = here->m;
    const double t = model->type;
    const double xn = here->conductionMode >= 0 ? 1.0 : 0.0;
    // One of xn and xr is 1 and the other 0. They swap the roles of drain and source when the
    // channel conducts in reverse, without a second set of stamps.
    const double xr = 1.0 - xn;
    const double gd = here->drainConductance;
    const double gs = here->sourceConductance;
    const double gmf = here->gmf, gmb = here->gmb, gmbs = here->gmbs, gds = here->gds;
    const double iiGF = here->iiDvgfs, iiD = here->iiDvds, iiB = here->iiDvbs, iiT = here->iiDT;
    const double iiSum = iiGF + iiB + iiD;
    const double bjtS = here->ibjtSDvbs, bjtD = here->ibjtDDvbd;
    auto add = [&](int element, double value) { SOI3add(here, store, element, m * value); };
    add(SOI3_D_D, gd);
    add(SOI3_S_S, gs);
    add(SOI3_D_DP, -gd);
    add(SOI3_DP_D, -gd);
    add(SOI3_S_SP, -gs);
    add(SOI3_SP_S, -gs);
    add(SOI3_GF_GF, gc[SOI3_ROW_GF][SOI3_COL_GF]);
    add(SOI3_GF_DP, gc[SOI3_ROW_GF][SOI3_COL_DP]);
    add(SOI3_GF_SP, gc[SOI3_ROW_GF][SOI3_COL_SP]);
    add(SOI3_GF_GB, gc[SOI3_ROW_GF][SOI3_COL_GB]);
    add(SOI3_GF_B, gc[SOI3_ROW_GF][SOI3_COL_B]);
    // In the rows from here to B,B the voltage columns cancel, counting the outer drain and
    // source, because a common shift of all voltages drives no current. In normal mode gmf + iiGF
    // here is balanced by the same terms with a minus sign in DP,SP. A new term needs its
    // counterpart in the row, and in the column to keep the currents balanced.
    add(SOI3_DP_GF, (xn - xr) * gmf + gc[SOI3_ROW_DP][SOI3_COL_GF] + xn * iiGF);
    add(SOI3_DP_DP, xr * (gmbs + gmf + gmb) + gd + gds + here->gbd + xn * iiD + gc[SOI3_ROW_DP][SOI3_COL_DP] + bjt.gcD);
    add(SOI3_DP_SP, -gds - bjtS - xn * (gmb + gmf + gmbs + iiSum) + gc[SOI3_ROW_DP][SOI3_COL_SP]);
    add(SOI3_DP_GB, (xn - xr) * gmb + gc[SOI3_ROW_DP][SOI3_COL_GB]);
    add(SOI3_DP_B, (xn - xr) * gmbs + bjtS - here->gbd + xn * iiB + gc[SOI3_ROW_DP][SOI3_COL_B] - bjt.gcD);
    add(SOI3_SP_GF, (xr - xn) * gmf + gc[SOI3_ROW_SP][SOI3_COL_GF] + xr * iiGF);
    add(SOI3_SP_DP, -gds - bjtD - xr * (gmb + gmf + gmbs + iiSum) + gc[SOI3_ROW_SP][SOI3_COL_DP]);
    add(SOI3_SP_SP, xn * (gmbs + gmf + gmb) + gs + gds + here->gbs + xr * iiD + gc[SOI3_ROW_SP][SOI3_COL_SP] + bjt.gcS);
    add(SOI3_SP_GB, (xr - xn) * gmb + gc[SOI3_ROW_SP][SOI3_COL_GB]);
    add(SOI3_SP_B, bjtD - here->gbs - (xn - xr) * gmbs + xr * iiB + gc[SOI3_ROW_SP][SOI3_COL_B] - bjt.gcS);
    add(SOI3_GB_GF, gc[SOI3_ROW_GB][SOI3_COL_GF]);
    add(SOI3_GB_DP, gc[SOI3_ROW_GB][SOI3_COL_DP]);
    add(SOI3_GB_SP, gc[SOI3_ROW_GB][SOI3_COL_SP]);
    add(SOI3_GB_GB, gc[SOI3_ROW_GB][SOI3_COL_GB]);
    add(SOI3_GB_B, gc[SOI3_ROW_GB][SOI3_COL_B]);
    add(SOI3_B_GF, gc[SOI3_ROW_B][SOI3_COL_GF] - iiGF);
    add(SOI3_B_DP, xr * iiSum + bjtD - here->gbd - xn * iiD + gc[SOI3_ROW_B][SOI3_COL_DP] - bjt.gcD);
    add(SOI3_B_SP, xn * iiSum + bjtS - here->gbs - xr * iiD + gc[SOI3_ROW_B][SOI3_COL_SP] - bjt.gcS);
    add(SOI3_B_GB, gc[SOI3_ROW_B][SOI3_COL_GB]);
    add(SOI3_B_B, here->gbd + here->gbs - iiB - bjtS - bjtD + gc[SOI3_ROW_B][SOI3_COL_B] + bjt.gcS + bjt.gcD);
    // The self-heating network.
    const int n = here->thermalStageCount;
    if (n == 0) {
        // The two ones make the branch equation fix the temperature node. Returning here also
        // avoids dividing by the zero rt.
        add(SOI3_T_BR, 1.0);
        add(SOI3_BR_T, 1.0);
        return;
    }
    const double rts[SOI3_MAX_STAGES] = { here->rt, here->rt1, here->rt2, here->rt3, here->rt4 };
    double gth[SOI3_MAX_STAGES + 1] = {};
    double gcap[SOI3_MAX_STAGES + 2] = {}; // gcap[i]: the capacitance of stage i - 1
    for (int i = 0; i < n; i++) {
        // The stage count stops at the first zero resistance, so no divisor here is zero.
        gth[i] = 1.0 / rts[i];
        gcap[i + 1] = gcth ? gcth[i] : 0.0;
    }
    add(SOI3_T_T, gth[0] - here->pDT + gcap[1]);
    static constexpr int chain[4][3] = { { SOI3_T_T1, SOI3_T1_T, SOI3_T1_T1 }, { SOI3_T1_T2, SOI3_T2_T1, SOI3_T2_T2 },
        { SOI3_T2_T3, SOI3_T3_T2, SOI3_T3_T3 }, { SOI3_T3_T4, SOI3_T4_T3, SOI3_T4_T4 } };
    for (int i = 1; i < n; i++) {
        // Each stage links two neighbouring nodes, and the last one ends at ground. With rt = 50,
        // rt1 = 200, no capacitance and no pDT, T,T is 0.02, the two couplings are -0.02 and T1,T1
        // is 0.025.
        const double g = gth[i - 1] + gcap[i];
        add(chain[i - 1][0], -g);
        add(chain[i - 1][1], -g);
        add(chain[i - 1][2], g + gth[i] + gcap[i + 1]);
    }
    const double sumP = here->pDvgfs + here->pDvds + here->pDvgbs + here->pDvbs;
    // Only the terms that couple a voltage with the temperature carry the sign of the channel
    // type. Between two voltages the sign would appear twice and cancel.
    const double tm = t;
    add(SOI3_T_GF, -tm * here->pDvgfs);
    add(SOI3_T_GB, -tm * here->pDvgbs);
    add(SOI3_T_B, -tm * here->pDvbs);
    add(SOI3_T_DP, tm * (xr * sumP - xn * here->pDvds));
    add(SOI3_T_SP, tm * (xn * sumP - xr * here->pDvds));
    add(SOI3_DP_T, tm * ((xn - xr) * here->gt + xn * iiT + gc[SOI3_ROW_DP][SOI3_COL_T] - here->ibdDT + here->ibjtSDT - bjt.gcDT));
    add(SOI3_SP_T, tm * ((xr - xn) * here->gt + xr * iiT + gc[SOI3_ROW_SP][SOI3_COL_T] - here->ibsDT + here->ibjtDDT - bjt.gcST));
    add(SOI3_GF_T, tm * gc[SOI3_ROW_GF][SOI3_COL_T]);
    add(SOI3_GB_T, tm * gc[SOI3_ROW_GB][SOI3_COL_T]);
    // This is minus the sum of the other four temperature entries, so the heating terms move
    // current between nodes without creating any.
    add(SOI3_B_T, -tm * (iiT - gc[SOI3_ROW_B][SOI3_COL_T] - here->ibsDT - here->ibdDT + here->ibjtSDT + here->ibjtDDT - bjt.gcST - bjt.gcDT));
}

void SOI3addRhs(double* rhs, SOI3stampStore* store, int node, double value)
{
    rhs[node] += value;
    if (store) {
        store->rhsNode[store->rhsCount] = node;
        store->rhsValue[store->rhsCount++] = value;
    }
}

void SOI3replayStamps(I* here, double* rhs)
{
    const SOI3stampStore& store = here->stamps;
    for (int k = 0; k < store.rhsCount; k++)
        rhs[store.rhsNode[k]] += store.rhsValue[k];
    // The recorded values already hold m and the signs, so they are added as they are. No null
    // check is needed, because SOI3add records an element only after finding it. The replay reads
    // here->stamps, so the recording must have gone to that store.
    for (int k = 0; k < store.elementCount; k++)
        here->elements[store.element[k]]->Re += store.elementValue[k];
}
