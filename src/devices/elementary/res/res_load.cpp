// The resistor's loads: the DC and transient load, the small-signal load
// and the pole-zero load.
#include "devices/elementary/res/res_defs.h"

#include "circuit/stamp.h"
#include "devices/common/dev_visit.h"

double RESloadConductance(const ResistorInstance* here, double conductance)
{
    // Parameters not given count with their defaults (0, 0 and 1), whatever
    // the record holds.
    double tc1 = DEVgiven(here->given, RES_TC1_GIVEN) ? here->tc1 : 0.0;
    double tc2 = DEVgiven(here->given, RES_TC2_GIVEN) ? here->tc2 : 0.0;
    double m = DEVgiven(here->given, RES_M_GIVEN) ? here->m : 1.0;
    // The instance coefficients act against the fixed reference
    // temperature, not against the model tnom.
    double factor = ELTpolynomialFactor(tc1, tc2, here->temp + here->dtemp - PHYS_REFERENCE_TEMP);
    return m / factor * conductance;
}

void RESrefreshLoadRow(ResistorInstance* here)
{
    if (ResistorLoadRow* row = DEVinstanceLoadRow<ResistorModel>(here)) {
        row->loadConductance = here->loadConductance;
        row->conductance = here->conductance;
    }
}

double RESlastCurrent(const ResistorInstance* here)
{
    const ResistorLoadRow* row = DEVinstanceLoadRow<ResistorModel>(here);
    if (!row)
        return 0.0;
    const auto* model = reinterpret_cast<const ResistorModel*>(here->header.model);
    return model->loadCurrents[row - model->loadRows.rows];
}

// Rows far ahead of row i into the cache, and the elements of a nearer
// one, whose row came in before: in a large circuit the rows and elements
// lie beyond the caches, and a load that waits for each in turn waits for
// memory.
static inline void RESprefetchAhead(const ResistorLoadRow* rows, int i, int count)
{
    constexpr int ROWS_AHEAD = 16;
    constexpr int ELEMENTS_AHEAD = 8;
    if (i + ROWS_AHEAD < count)
        __builtin_prefetch(rows + i + ROWS_AHEAD);
    if (i + ELEMENTS_AHEAD < count) {
        const ResistorLoadRow& row = rows[i + ELEMENTS_AHEAD];
        __builtin_prefetch(row.posPos, 1);
        __builtin_prefetch(row.negPos, 1);
    }
}

ErrorCode RESload(ModelHeader* head, CircuitRecord* circuit)
{
    const double* solution = circuit->rhsOld;
    // The currents serve the flicker noise, which takes them from the
    // loads of its own operating point: a transient step's loads leave
    // them as they are.
    const bool stepping = circuit->mode & modeTransient;
    DEVvisitModels<ResistorModel>(head, [&](ResistorModel* model) {
        const ResistorLoadRow* rows = model->loadRows.rows;
        double* currents = model->loadCurrents;
        if (stepping) {
            for (int i = 0; i < model->loadRows.count; i++) {
                RESprefetchAhead(rows, i, model->loadRows.count);
                const ResistorLoadRow& row = rows[i];
                CKTstampConductanceAt(row.pos, row.neg, row.posPos, row.negNeg, row.posNeg, row.negPos,
                                      row.loadConductance);
            }
            return;
        }
        for (int i = 0; i < model->loadRows.count; i++) {
            const ResistorLoadRow& row = rows[i];
            currents[i] = (solution[row.pos] - solution[row.neg]) * row.conductance;
            CKTstampConductanceAt(row.pos, row.neg, row.posPos, row.negNeg, row.posNeg, row.negPos, row.loadConductance);
        }
    });
    return ERR_OK;
}

ErrorCode RESloadAc(ModelHeader* head, CircuitRecord*)
{
    return DEVvisitOwned<ResistorModel, ResistorInstance>(head, [&](ResistorModel*, ResistorInstance* here) {
        double base = DEVgiven(here->given, RES_AC_GIVEN) ? here->acConductance : here->conductance;
        double g = RESloadConductance(here, base);
        CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, g);
    });
}

ErrorCode RESloadPz(ModelHeader* head, CircuitRecord*, ComplexValue*)
{
    return DEVvisitOwned<ResistorModel, ResistorInstance>(head, [&](ResistorModel*, ResistorInstance* here) {
        double m = DEVgiven(here->given, RES_M_GIVEN) ? here->m : 1.0;
        CKTstampConductance(here->posPos, here->negNeg, here->posNeg, here->negPos, m * here->conductance);
    });
}
