// Preparing BSIM4v4 (the prepare and the pole-zero prepare slot), and its
// initial conditions:
//
//   1. once per call: whether the deck asks for a noise analysis;
//   2. per model, in list order: the model defaults and versionCode
//      (b4_defaults.h); then per instance, in list order: 29 state
//      slots (owned instances only), the instance defaults and selectors,
//      the internal nodes in the order drain, source, gate, midgate,
//      dbody, body, sbody, charge, and the 70 matrix elements.
//
// It differs from the 4.5 kind's prepare in what the 4.4 releases do: the
// instance has no xgw, ngcon or scattering distances (the gate electrode
// reads the model's xgw and ngcon), sd is 0 when not given, the body
// network has only rbodymod 1, the drain and source test the layout
// resistance of nf fingers (not times m), and no new node takes a
// terminal's nodeset. The load runs serially: no instance array.
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"

#include "devices/bsim4/common/b4_ic.h"
#include "devices/bsim4/common/b4_prepare.h"

namespace {

using namespace b4_prepare_detail;
using K = BSIM4v4kind;
using M = BSIM4v4model;
using I = BSIM4v4instance;

// Step 2's instance defaults: the table's column (l, w, m, nf, min, the
// areas, perimeters and squares, sa, sb, rgeomod), then the values that
// follow the model, then the selectors.
void BSIM4v4instanceDefaults(const M* m, I* here)
{
    DEVapplyDefaults(BSIM4v4instanceTable, here);
    B4fromModel<K, &I::icVDS>(here, 0.0);
    B4fromModel<K, &I::icVGS>(here, 0.0);
    B4fromModel<K, &I::icVBS>(here, 0.0);
    B4fromModel<K, &I::sd>(here, 0.0);
    B4fromModel<K, &I::rbdb>(here, m->rbdb);
    B4fromModel<K, &I::rbsb>(here, m->rbsb);
    B4fromModel<K, &I::rbpb>(here, m->rbpb);
    B4fromModel<K, &I::rbps>(here, m->rbps);
    B4fromModel<K, &I::rbpd>(here, m->rbpd);
    here->xgw = m->xgw;
    here->ngcon = m->ngcon;
    B4selectorFromModel<K, &I::rbodymod>(here, 1, m->rbodymod, "rbodyMod");
    B4selectorFromModel<K, &I::rgatemod>(here, 3, m->rgatemod, "rgateMod");
    B4fromModel<K, &I::geomod>(here, m->geomod);
    B4selectorFromModel<K, &I::trnqsmod>(here, 1, m->trnqsmod, "trnqsMod");
    B4selectorFromModel<K, &I::acnqsmod>(here, 1, m->acnqsmod, "acnqsMod");
}

// Whether the drain (side 0) or the source (side 1) needs its node: a
// bias-dependent resistance, the resistances' noise in a noise analysis,
// or a sheet resistance with positive squares given or, without squares,
// a positive layout resistance of the nf fingers.
bool BSIM4v4resistanceNode(const M* m, const I* here, const B4Distances& d, bool noise, int side)
{
    if (m->rdsmod != 0 || (m->tnoimod != 0 && noise))
        return true;
    if (!(m->rsh > 0.0))
        return false;
    const bool source = side == B4_SIDE_SOURCE;
    if (source ? B4instanceGiven<K, &I::nrs>(here) : B4instanceGiven<K, &I::nrd>(here))
        return (source ? here->nrs : here->nrd) > 0.0;
    if (here->rgeomod == 0)
        return false;
    double r = 0.0;
    RdseffGeoV4(here->nf, here->geomod, here->rgeomod, here->min, here->w, m->rsh, d.dmcg, d.dmci, d.dmdg, side, &r);
    return r > 0.0;
}

ErrorCode BSIM4v4internalNodes(const M* m, I* here, CircuitRecord* circuit, const B4Distances& d, bool noise)
{
    const int* t = here->header.terminalNodes;
    const int dn = t[MOS_DRAIN_TERMINAL];
    const int gn = t[MOS_GATE_TERMINAL];
    const int sn = t[MOS_SOURCE_TERMINAL];
    const int bn = t[MOS_BULK_TERMINAL];
    char* name = here->header.instanceName;
    const bool body = here->rbodymod == 1;
    const bool drain = BSIM4v4resistanceNode(m, here, d, noise, B4_SIDE_DRAIN);
    const bool source = BSIM4v4resistanceNode(m, here, d, noise, B4_SIDE_SOURCE);
    const struct {
        int* field;
        bool needed;
        const char* suffix;
        int otherwise;
    } nodes[] = {
        { &here->dNodePrime, drain, "drain", dn },
        { &here->sNodePrime, source, "source", sn },
        { &here->gNodePrime, here->rgatemod > 0, "gate", gn },
        { &here->gNodeMid, here->rgatemod == 3, "midgate", gn },
        { &here->dbNode, body, "dbody", bn },
        { &here->bNodePrime, body, "body", bn },
        { &here->sbNode, body, "sbody", bn },
        { &here->qNode, here->trnqsmod != 0, "charge", 0 },
    };
    for (const auto& n : nodes) {
        if (ErrorCode e = B4node(circuit, name, n.field, n.needed, n.suffix, n.otherwise, n.otherwise, false))
            return e;
    }
    return ERR_OK;
}

ErrorCode BSIM4v4prepareInstance(SparseMatrix* matrix, const M* m, I* here, CircuitRecord* circuit,
    int* stateCount, const B4Distances& d, bool noise)
{
    if (here->header.owner == processOwnerId) {
        here->header.stateBase = *stateCount;
        *stateCount += B4_STATE_COUNT;
    }
    BSIM4v4instanceDefaults(m, here);
    if (ErrorCode error = BSIM4v4internalNodes(m, here, circuit, d, noise))
        return error;
    const int* t = here->header.terminalNodes;
    const int nodes[B4N_COUNT] = { t[MOS_DRAIN_TERMINAL], t[MOS_GATE_TERMINAL], t[MOS_SOURCE_TERMINAL],
        t[MOS_BULK_TERMINAL], here->dNodePrime, here->gNodePrime, here->gNodeMid, here->sNodePrime, here->bNodePrime,
        here->dbNode, here->sbNode, here->qNode };
    return B4getElements(matrix, nodes, here->rgatemod != 0, here->rbodymod == 1, m->rdsmod != 0, here->elements);
}

} // namespace

ErrorCode BSIM4v4prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    // Every instance, whatever its owner: all get nodes and elements.
    const bool noise = B4noiseAnalysisRequested();
    return DEVvisitModels<M>(head, [&](M* m) -> ErrorCode {
        B4modelDefaults<BSIM4v4kind>(m, circuit->tnom);
        const B4Distances d = B4modelDistances(m);
        for (InstanceHeader* h = m->header.instances; h; h = h->nextInstance) {
            if (ErrorCode error =
                    BSIM4v4prepareInstance(matrix, m, reinterpret_cast<I*>(h), circuit, stateCount, d, noise))
                return error;
        }
        return ERR_OK;
    });
}

ErrorCode BSIM4v4initialCond(ModelHeader* head, CircuitRecord* circuit)
{
    return B4initialCond<M, I, BSIM4v4instanceTable>(head, circuit);
}
