// The prepare (and pole-zero prepare) of the BSIM4 4.5 and 4.6 kinds:
//
//   1. once per call: whether the deck asks for a noise analysis (a job
//      named "Noise Analysis" in the current circuit's default task);
//   2. per model, in list order: the kind's model defaults; the contact
//      distances dmcg - dmcgt, dmci, dmdg - dmcgt; then per instance, in
//      list order: 29 state slots (owned instances only), the instance
//      defaults in table order, the internal nodes in the order drain,
//      source, gate, midgate, dbody, body, sbody, charge, and the 70
//      matrix elements of B4Element.
//
// The 4.6 kind then sets its thread count and builds its instance array
// (its own setup). A second call without an unprepare (the pole-zero
// setup) keeps every node made before.
#pragma once

#include "devices/bsim4/common/b4_defaults.h"
#include "devices/bsim4/common/b4_elements.h"
#include "devices/bsim4/common/b4_geometry.h"
#include "devices/bsim4/common/b4_kind.h"
#include "devices/bsim4/common/b4_tables.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"
#include "maths/sparse/sparse.h"

#include <cstdio>

// Step 1.
bool B4noiseAnalysisRequested();

// The node `field` when `needed` (made once, given the nodeset of the node
// numbered nodesetFrom when copyNodeset and the circuit copies nodesets),
// else `otherwise`. A field that still holds `otherwise` from a setup
// that needed no node counts as none, so the node is made.
ErrorCode B4node(CircuitRecord* circuit, char* instanceName, int* field, bool needed, const char* suffix,
    int otherwise, int nodesetFrom, bool copyNodeset);

// The nodes of the element table, in this order.
enum B4Node : int { B4N_D, B4N_G, B4N_S, B4N_B, B4N_DP, B4N_GP, B4N_GM, B4N_SP, B4N_BP, B4N_DB, B4N_SB, B4N_Q, B4N_COUNT };

// The elements in table order, each only where its group applies (the
// first 30 always; gate resistance, body network, bias-dependent series
// resistances); an element not taken keeps its pointer. ERR_NO_MEMORY
// when the matrix has none to give.
ErrorCode B4getElements(SparseMatrix* matrix, const int (&nodes)[B4N_COUNT], bool gate, bool body, bool rds,
    SparseElement* (&elements)[B4_ELEMENT_COUNT]);

namespace b4_prepare_detail {

// A field not given takes the value (the model's, mostly).
template <class K, auto Field, class T> void B4fromModel(typename K::Instance* here, T value)
{
    if (!B4instanceGiven<K, Field>(here))
        here->*Field = value;
}

// A selector not given takes the model's; one given outside 0..largest
// takes it with the warning.
template <class K, auto Field>
void B4selectorFromModel(typename K::Instance* here, int largest, int modelValue, const char* name)
{
    int* field = &(here->*Field);
    if (!B4instanceGiven<K, Field>(here)) {
        *field = modelValue;
    } else if (*field < 0 || *field > largest) {
        *field = modelValue;
        std::printf("Warning: %s has been set to its global value %d.\n", name, modelValue);
    }
}

// The instance defaults in the order of the instance table: the constant
// column (l, w, m, nf, min, the areas, perimeters and squares, delvto,
// rgeomod), then the values that follow the model.
template <class K> void B4instanceDefaults(const typename K::Model* m, typename K::Instance* here)
{
    using I = typename K::Instance;
    DEVapplyDefaults(K::instanceTable, here);
    B4fromModel<K, &I::icVDS>(here, 0.0);
    B4fromModel<K, &I::icVGS>(here, 0.0);
    B4fromModel<K, &I::icVBS>(here, 0.0);
    B4fromModel<K, &I::rbdb>(here, m->rbdb);
    B4fromModel<K, &I::rbsb>(here, m->rbsb);
    B4fromModel<K, &I::rbpb>(here, m->rbpb);
    B4fromModel<K, &I::rbps>(here, m->rbps);
    B4fromModel<K, &I::rbpd>(here, m->rbpd);
    B4fromModel<K, &I::xgw>(here, m->xgw);
    B4fromModel<K, &I::ngcon>(here, m->ngcon);
    B4selectorFromModel<K, &I::rbodymod>(here, 2, m->rbodymod, "rbodyMod");
    B4selectorFromModel<K, &I::rgatemod>(here, 3, m->rgatemod, "rgateMod");
    B4fromModel<K, &I::geomod>(here, m->geomod);
    B4selectorFromModel<K, &I::trnqsmod>(here, 1, m->trnqsmod, "trnqsMod");
    B4selectorFromModel<K, &I::acnqsmod>(here, 1, m->acnqsmod, "acnqsMod");
    B4fromModel<K, &I::sd>(here, 2.0 * m->dmcg);
    B4fromModel<K, &I::sca>(here, 0.0);
    B4fromModel<K, &I::scb>(here, 0.0);
    B4fromModel<K, &I::scc>(here, 0.0);
    B4fromModel<K, &I::sc>(here, 0.0);
}

// Whether the drain (side 0) or the source (side 1) needs its node: a
// bias-dependent resistance, the resistances' noise in a noise analysis,
// or a sheet resistance with positive squares given or, without squares,
// a positive resistance of the layout. Only the sign of that resistance
// matters here.
template <class K>
bool B4resistanceNode(const typename K::Model* m, const typename K::Instance* here, const B4Distances& d, bool noise,
    int side)
{
    if (m->rdsmod != 0)
        return true;
    if constexpr (K::v47) {
        // 4.7's tnoimod 2 noise needs no series nodes; only tnoimod 1 asks.
        if (m->tnoimod == 2)
            noise = false;
    }
    if (m->tnoimod != 0 && noise)
        return true;
    if (!(m->rsh > 0.0))
        return false;
    const bool source = side == B4_SIDE_SOURCE;
    using I = typename K::Instance;
    if (source ? B4instanceGiven<K, &I::nrs>(here) : B4instanceGiven<K, &I::nrd>(here))
        return (source ? here->nrs : here->nrd) > 0.0;
    if (here->rgeomod == 0)
        return false;
    double r = 0.0;
    auto resistance = K::v6 ? RdseffGeo : RdseffGeoV4;
    resistance(here->nf * here->m, here->geomod, here->rgeomod, here->min, here->w, m->rsh, d.dmcg, d.dmci, d.dmdg,
        side, &r);
    return r > 0.0;
}

// The nodes in their order. The drain, source, gate nodes take their
// terminal's nodeset, and the 4.6 body node or the 4.5 drain-side body
// node the bulk's; the 4.5 charge node takes that of the node in the
// drain-prime field.
template <class K>
ErrorCode B4internalNodes(const typename K::Model* m, typename K::Instance* here, CircuitRecord* circuit,
    const B4Distances& d, bool noise)
{
    const int* t = here->header.terminalNodes;
    const int dn = t[MOS_DRAIN_TERMINAL];
    const int gn = t[MOS_GATE_TERMINAL];
    const int sn = t[MOS_SOURCE_TERMINAL];
    const int bn = t[MOS_BULK_TERMINAL];
    char* name = here->header.instanceName;
    const bool body = here->rbodymod == 1 || here->rbodymod == 2;
    const bool drain = B4resistanceNode<K>(m, here, d, noise, B4_SIDE_DRAIN);
    const bool source = B4resistanceNode<K>(m, here, d, noise, B4_SIDE_SOURCE);
    if (ErrorCode e = B4node(circuit, name, &here->dNodePrime, drain, "drain", dn, dn, true))
        return e;
    if (ErrorCode e = B4node(circuit, name, &here->sNodePrime, source, "source", sn, sn, true))
        return e;
    if (ErrorCode e = B4node(circuit, name, &here->gNodePrime, here->rgatemod > 0, "gate", gn, gn, true))
        return e;
    if (ErrorCode e = B4node(circuit, name, &here->gNodeMid, here->rgatemod == 3, "midgate", gn, gn, false))
        return e;
    if (ErrorCode e = B4node(circuit, name, &here->dbNode, body, "dbody", bn, bn, !K::v6))
        return e;
    if (ErrorCode e = B4node(circuit, name, &here->bNodePrime, body, "body", bn, bn, K::v6))
        return e;
    if (ErrorCode e = B4node(circuit, name, &here->sbNode, body, "sbody", bn, bn, false))
        return e;
    return B4node(circuit, name, &here->qNode, here->trnqsmod != 0, "charge", 0, here->dNodePrime, !K::v6);
}

template <class K>
ErrorCode B4prepareInstance(SparseMatrix* matrix, const typename K::Model* m, typename K::Instance* here,
    CircuitRecord* circuit, int* stateCount, const B4Distances& d, bool noise)
{
    if (here->header.owner == processOwnerId) {
        here->header.stateBase = *stateCount;
        *stateCount += B4_STATE_COUNT;
    }
    B4instanceDefaults<K>(m, here);
    if (ErrorCode error = B4internalNodes<K>(m, here, circuit, d, noise))
        return error;
    const int* t = here->header.terminalNodes;
    const int nodes[B4N_COUNT] = { t[MOS_DRAIN_TERMINAL], t[MOS_GATE_TERMINAL], t[MOS_SOURCE_TERMINAL],
        t[MOS_BULK_TERMINAL], here->dNodePrime, here->gNodePrime, here->gNodeMid, here->sNodePrime, here->bNodePrime,
        here->dbNode, here->sbNode, here->qNode };
    return B4getElements(matrix, nodes, here->rgatemod != 0, here->rbodymod == 1 || here->rbodymod == 2,
        m->rdsmod != 0, here->elements);
}

} // namespace b4_prepare_detail

// Steps 1 and 2 for every model of the kind; the first failure (a node
// that cannot be made, a matrix out of memory) stops the walk and is
// returned.
template <class K> ErrorCode B4prepareModels(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    using Model = typename K::Model;
    using Instance = typename K::Instance;
    // Every instance, whatever its owner: all get nodes and elements.
    const bool noise = B4noiseAnalysisRequested();
    return DEVvisitModels<Model>(head, [&](Model* m) -> ErrorCode {
        B4modelDefaults<K>(m, circuit->tnom);
        const B4Distances d = B4modelDistances(m);
        for (InstanceHeader* h = m->header.instances; h; h = h->nextInstance) {
            if (ErrorCode error = b4_prepare_detail::B4prepareInstance<K>(
                    matrix, m, reinterpret_cast<Instance*>(h), circuit, stateCount, d, noise))
                return error;
        }
        return ERR_OK;
    });
}
