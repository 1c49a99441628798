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

// How far ahead of the row being loaded its rows and elements are fetched.
constexpr int RES_ROWS_AHEAD = 32;
constexpr int RES_ELEMENTS_AHEAD = 16;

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
                // Rows far ahead into the cache, and the elements of a
                // nearer one, whose row came in before: in a large circuit
                // they lie beyond the caches, and a load that waited for
                // each in turn would wait for memory.
                if (i + RES_ROWS_AHEAD < model->loadRows.count)
                    __builtin_prefetch(rows + i + RES_ROWS_AHEAD);
                if (i + RES_ELEMENTS_AHEAD < model->loadRows.count) {
                    __builtin_prefetch(rows[i + RES_ELEMENTS_AHEAD].posPos, 1);
                    __builtin_prefetch(rows[i + RES_ELEMENTS_AHEAD].negPos, 1);
                }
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
