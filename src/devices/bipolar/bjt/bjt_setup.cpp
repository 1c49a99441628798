// Setting a BJT up: model and instance defaults, 24 state slots per owned
// instance, the internal collector, base and emitter nodes behind non-zero
// rc, rb and re, and the 24 matrix element pointers; and the removal of
// the internal nodes before a new setup.
#include "devices/bipolar/bjt/bjt_defs.h"

#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Runs over the models before BJTprepare visits an instance, because BJTgetElements reads subs.
// The type is settled first, since the default of subs follows it.
void BJTmodelDefaults(BjtModel* model)
{
    if (model->type != 1 && model->type != -1)
        model->type = 1;
    // A given subs counts only if it is 1 or -1. A pnp model with subs = 0 therefore ends at -1,
    // just as if subs had not been given, and an npn one at 1.
    if (!DEVgiven(model->given, BJTmodelGiven(BJT_MOD_SUBS)) || (model->subs != 1 && model->subs != -1))
        model->subs = model->type == 1 ? 1 : -1;
    // Read before the table defaults are applied, so the flag tells of a value set beforehand; the
    // clamp below is for such a value alone.
    const bool nkfGiven = DEVgiven(model->given, BJTmodelGiven(BJT_MOD_NKF));
    DEVapplyDefaults(BJTmodelTable, model);
    if (nkfGiven && model->nkf > 1.0) {
        std::printf("Warning: NKF has been set to its maximum value: 1.0\n");
        model->nkf = 1.0;
    }
}

// The internal node behind a series resistance: the terminal's own node
// when the resistance is 0, else a node made once (kept by a second setup).
ErrorCode BJTinternalNode(
    BjtInstance* here, CircuitRecord* circuit, double resistance, int terminal, const char* suffix, int* node)
{
    const int outer = here->header.terminalNodes[terminal];
    // With exactly 0 ohms the internal number equals the terminal's number. BJTunprepare relies on
    // this equality to tell a shared node from one made here.
    if (resistance == 0.0) {
        *node = outer;
        return ERR_OK;
    }
    if (*node != 0)
        return ERR_OK;
    NodeRecord* made = nullptr;
    ErrorCode error = CKTaddNodeUnknown(circuit, &made, here->header.instanceName, suffix);
    // A node that already exists under this name is accepted as long as its record came back;
    // other errors end the setup of the instance.
    if (error && !(error == ERR_EXISTS && made))
        return error;
    *node = made->equation;
    // With this option a new internal node starts from the nodeset of its terminal, so both ends
    // of the series resistance begin at the same voltage. A node kept from an earlier setup has
    // returned above and is not touched.
    if (circuit->optionFlags & OPTION_COPYNODESETS) {
        const NodeRecord* external = CKTnodeOfNumber(circuit, outer);
        if (external && (external->given & NODE_NODESET_GIVEN)) {
            made->nodesetValue = external->nodesetValue;
            made->given |= NODE_NODESET_GIVEN;
        }
    }
    return ERR_OK;
}

// Fetches the matrix elements by node number, so the internal nodes must be final. It then picks a
// stamp layout, from the most special to the general one, and fills distinct with the elements
// that layout uses. Where nodes coincide, several of the named pointers refer to one element.
ErrorCode BJTgetElements(SparseMatrix* matrix, const BjtModel* model, BjtInstance* here)
{
    const int c = here->header.terminalNodes[0];
    const int b = here->header.terminalNodes[1];
    const int e = here->header.terminalNodes[2];
    const int s = here->header.terminalNodes[3];
    const int cp = here->colPrimeNode;
    const int bp = here->basePrimeNode;
    const int ep = here->emitPrimeNode;
    // The substrate junction ties to the internal base when subs is -1, else to the internal
    // collector. Both special layouts below require the collector case.
    here->substConNode = model->subs == -1 ? bp : cp;
    const int sc = here->substConNode;
    // Columns: element, row, column.
    const struct {
        SparseElement** element;
        int row;
        int column;
    } entries[] = {
        { &here->colColPrime, c, cp },
        { &here->baseBasePrime, b, bp },
        { &here->emitEmitPrime, e, ep },
        { &here->colPrimeCol, cp, c },
        { &here->colPrimeBasePrime, cp, bp },
        { &here->colPrimeEmitPrime, cp, ep },
        { &here->basePrimeBase, bp, b },
        { &here->basePrimeColPrime, bp, cp },
        { &here->basePrimeEmitPrime, bp, ep },
        { &here->emitPrimeEmit, ep, e },
        { &here->emitPrimeColPrime, ep, cp },
        { &here->emitPrimeBasePrime, ep, bp },
        { &here->colCol, c, c },
        { &here->baseBase, b, b },
        { &here->emitEmit, e, e },
        { &here->colPrimeColPrime, cp, cp },
        { &here->basePrimeBasePrime, bp, bp },
        { &here->emitPrimeEmitPrime, ep, ep },
        { &here->substSubst, s, s },
        { &here->substConSubst, sc, s },
        { &here->substSubstCon, s, sc },
        { &here->baseColPrime, b, cp },
        { &here->colPrimeBase, cp, b },
    };
    static_assert(std::size(entries) == 23);
    for (const auto& entry : entries) {
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    // The substrate connection is either the internal base or the internal collector, so its
    // diagonal element has been fetched already and needs no entry of its own.
    here->substConSubstCon = model->subs == -1 ? here->basePrimeBasePrime : here->colPrimeColPrime;
    here->stampLayout = BJT_LAYOUT_GENERAL;
    // Plain means no internal nodes, a grounded substrate tied to the collector, and collector,
    // base and emitter all different. Of these three only the emitter may be ground.
    if (cp == c && bp == b && ep == e && s == 0 && sc == cp && c != 0 && b != 0 && c != b && e != c && e != b) {
        // The plain layouts' elements, in the order of BjtPlainElement.
        SparseElement* const plain[] = { here->colCol, here->baseBase, here->colPrimeBasePrime, here->basePrimeColPrime,
            here->emitEmit, here->colPrimeEmitPrime, here->basePrimeEmitPrime, here->emitPrimeColPrime,
            here->emitPrimeBasePrime };
        here->stampLayout = e == 0 ? BJT_LAYOUT_PLAIN_GROUNDED_EMITTER : BJT_LAYOUT_PLAIN;
        // The order of plain matters: its first four elements do not touch the emitter, so a
        // grounded emitter simply cuts the list from 9 to 4.
        here->distinctCount = e == 0 ? 4 : 9;
        std::copy(plain, plain + here->distinctCount, here->distinct);
        return ERR_OK;
    }
    // All three internal nodes must exist and coincide with no other node, otherwise two entries
    // of the fixed list could be one element. A transistor with only rb non-zero has cp == c and
    // falls through to the general layout.
    const bool internalApart = cp != c && bp != b && ep != e && cp != bp && cp != ep && bp != ep;
    const bool externalApart = c != 0 && b != 0 && c != b && e != c && e != b;
    const bool internalOff = cp != b && cp != e && bp != c && bp != e && ep != c && ep != b;
    if (internalApart && externalApart && internalOff && s == 0 && sc == cp) {
        // The internal layouts' elements (BJT_INTERNAL_ELEMENTS).
        SparseElement* const internal[] = { here->colPrimeColPrime, here->colCol, here->baseBase,
            here->basePrimeBasePrime, here->emitPrimeEmitPrime, here->colColPrime, here->baseBasePrime,
            here->colPrimeCol, here->colPrimeBasePrime, here->colPrimeEmitPrime, here->basePrimeBase,
            here->basePrimeColPrime, here->basePrimeEmitPrime, here->emitPrimeColPrime, here->emitPrimeBasePrime,
            here->baseColPrime, here->colPrimeBase, here->emitEmit, here->emitEmitPrime, here->emitPrimeEmit };
        static_assert(std::size(internal) == BJT_INTERNAL_ELEMENTS);
        here->stampLayout = e == 0 ? BJT_LAYOUT_INTERNAL_GROUNDED_EMITTER : BJT_LAYOUT_INTERNAL;
        // The last three entries of internal are those in the external emitter's row or column, so
        // they must stay at the end for the shorter count to drop them.
        here->distinctCount = e == 0 ? BJT_INTERNAL_GROUNDED_EMITTER_ELEMENTS : BJT_INTERNAL_ELEMENTS;
        std::copy(internal, internal + here->distinctCount, here->distinct);
        return ERR_OK;
    }
    // substConSubstCon is one of the 23: the distinct ones are among them.
    static_assert(sizeof(BjtInstance::distinct) / sizeof(SparseElement*) >= std::size(entries));
    here->distinctCount = 0;
    // The general layout lists each element once, in order of first appearance, and leaves out
    // ground rows and columns. With rc = 0 and the collector at node 3, colColPrime, colPrimeCol,
    // colCol and colPrimeColPrime all mean position (3, 3) and give one entry.
    for (const auto& entry : entries) {
        SparseElement* element = *entry.element;
        if (entry.row == 0 || entry.column == 0)
            continue;
        if (std::find(here->distinct, here->distinct + here->distinctCount, element)
            == here->distinct + here->distinctCount)
            here->distinct[here->distinctCount++] = element;
    }
    return ERR_OK;
}

// The state slots and instance defaults are for the owning process alone, while nodes and matrix
// elements are made for every instance visited. The nodes come before the elements, which are
// looked up by their numbers.
ErrorCode BJTprepareInstance(SparseMatrix* matrix, const BjtModel* model, BjtInstance* here, CircuitRecord* circuit,
    int* stateCount)
{
    if (here->header.owner == processOwnerId) {
        DEVapplyDefaults(BJTinstanceTable, here);
        // Must follow the table defaults, because area itself may have just received its default
        // there.
        if (!DEVgiven(here->given, BJT_AREAB))
            here->areab = here->area;
        if (!DEVgiven(here->given, BJT_AREAC))
            here->areac = here->area;
        // Each owned instance takes the next block of slots: starting from a count of 0, the first
        // gets base 0 and the second base 24.
        here->header.stateBase = *stateCount;
        *stateCount += BJT_STATE_COUNT;
    }
    if (ErrorCode error = BJTinternalNode(here, circuit, model->rc, 0, "collector", &here->colPrimeNode))
        return error;
    if (ErrorCode error = BJTinternalNode(here, circuit, model->rb, 1, "base", &here->basePrimeNode))
        return error;
    if (ErrorCode error = BJTinternalNode(here, circuit, model->re, 2, "emitter", &here->emitPrimeNode))
        return error;
    return BJTgetElements(matrix, model, here);
}

// Copies into the load row what the instance record holds. It serves both the first build in
// BJTprepare and later refreshes, so a field added to the row has to be copied here too.
void BJTfillLoadRow(const BjtInstance* here, BjtLoadRow* row)
{
    row->record = const_cast<BjtInstance*>(here);
    row->header.stateBase = here->header.stateBase;
    std::copy(here->header.terminalNodes, here->header.terminalNodes + 4, row->header.terminalNodes);
    row->colPrimeNode = here->colPrimeNode;
    row->basePrimeNode = here->basePrimeNode;
    row->emitPrimeNode = here->emitPrimeNode;
    row->substConNode = here->substConNode;
    row->stampLayout = here->stampLayout;
    row->given[0] = here->given[0];
    const bool plain = here->stampLayout == BJT_LAYOUT_PLAIN || here->stampLayout == BJT_LAYOUT_PLAIN_GROUNDED_EMITTER;
    // The temperature pass decides bare from the parameters; the row takes it over only with a
    // plain layout.
    const bool bare = here->bare && plain;
    // Adds the change to the model's count of bare rows: +1 when a row becomes bare, -1 when it
    // stops being so, 0 otherwise. The old row->bare is needed, so this must precede its
    // assignment.
    reinterpret_cast<BjtModel*>(here->header.model)->bareRows += int(bare) - int(row->bare);
    row->bare = bare;
    row->m = here->m;
    row->criticalVoltage = here->criticalVoltage;
    row->subCriticalVoltage = here->subCriticalVoltage;
    row->invEarlyForwardT = here->invEarlyForwardT;
    row->invEarlyReverseT = here->invEarlyReverseT;
    row->tfT = here->tfT;
    row->trT = here->trT;
    row->cpi = here->cpi;
    row->cmu = here->cmu;
    row->csub = here->csub;
    row->cbx = here->cbx;
    row->beLaw = here->beLaw;
    row->bcLaw = here->bcLaw;
    if (plain)
        std::copy(here->distinct, here->distinct + here->distinctCount, row->distinct);
    row->scaled = here->scaled;
}

} // namespace

// Called after a parameter is set and after the temperature pass. The capacitances of a bare row
// are fetched first, since filling the row would otherwise overwrite them with the record's older
// values.
void BJTrefreshLoadRow(BjtInstance* here)
{
    BJTcapacitancesFromRow(here);
    if (BjtLoadRow* row = DEVinstanceLoadRow<BjtModel>(here))
        BJTfillLoadRow(here, row);
}

// For a bare row the row's capacitances replace the record's. Without a row, or with one that is
// not bare, the record stays as it is.
void BJTcapacitancesFromRow(BjtInstance* here)
{
    const BjtLoadRow* row = DEVinstanceLoadRow<BjtModel>(here);
    if (!row || !row->bare)
        return;
    here->cpi = row->cpi;
    here->cmu = row->cmu;
    here->csub = row->csub;
    here->cbx = row->cbx;
}

// The opposite direction, under the same condition: the record's capacitances go to a bare row.
void BJTcapacitancesToRow(BjtInstance* here)
{
    BjtLoadRow* row = DEVinstanceLoadRow<BjtModel>(here);
    if (!row || !row->bare)
        return;
    row->cpi = here->cpi;
    row->cmu = here->cmu;
    row->csub = here->csub;
    row->cbx = here->cbx;
}

ErrorCode BJTprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    DEVvisitModels<BjtModel>(head, BJTmodelDefaults);
    ErrorCode error = DEVvisitAll<const BjtModel, BjtInstance>(head, [&](const BjtModel* model, BjtInstance* here) {
        return BJTprepareInstance(matrix, model, here, circuit, stateCount);
    });
    // BJTfillLoadRow only adds differences to bareRows, so the count has to start from 0 before
    // the rows are built.
    DEVvisitModels<BjtModel>(head, [](BjtModel* model) { model->bareRows = 0; });
    DEVbuildLoadRows<BjtModel, BjtInstance>(head, BJTfillLoadRow);
    DEVvisitModels<BjtModel>(head, [](BjtModel* model) {
        const int count = model->loadRows.count;
        InstanceHeader* const* records = model->loadRows.records;
        int listed = 0;
        for (const InstanceHeader* instance = model->header.instances; instance; instance = instance->nextInstance)
            listed++;
        // True only if there are rows and as many of them as instances in the model's list; a list
        // holding instances without a row fails the test.
        model->rowsCoverList = count > 0 && listed == count;
        model->rowsSecond = model->rowsCoverList ? records[0]->nextInstance : nullptr;
    });
    return error;
}

ErrorCode BJTfreeAll(ModelHeader** head)
{
    return DEVfreeAllWithLoadRows<BjtModel>(head);
}

ErrorCode BJTremoveModel(CircuitRecord* circuit, ModelHeader* model)
{
    return DEVremoveModelLoadRows<BjtModel>(circuit, model);
}

ErrorCode BJTunprepare(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitAll<BjtModel, BjtInstance>(head, [&](BjtModel*, BjtInstance* here) {
        const int* t = here->header.terminalNodes;
        int* internal[] = { &here->colPrimeNode, &here->basePrimeNode, &here->emitPrimeNode };
        for (int k = 0; k < 3; k++) {
            // Only a node made by BJTinternalNode differs from its own terminal. One equal to the
            // terminal belongs to the outer circuit and must not be removed. Setting the number to
            // 0 afterwards lets the next setup make a new node.
            if (*internal[k] != 0 && *internal[k] != t[k]) {
                CKTremoveNodeNum(circuit, *internal[k]);
                *internal[k] = 0;
            }
        }
    });
}
