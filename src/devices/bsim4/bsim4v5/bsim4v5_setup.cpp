// Preparing BSIM4v5 (the prepare and the pole-zero prepare slot): the
// model defaults, then per instance its 29 state slots (owned instances
// only), the instance defaults, the internal nodes and the 70 matrix
// elements. The 4.5 kind evaluates its instances one by one: no instance
// array, no thread count. A second preparation without an unprepare keeps
// every node made before and takes the elements of the new matrix.
#include "devices/bsim4/bsim4v5/bsim4v5_defs.h"

#include "circuit/util/hooks.h"
#include "devices/bsim4/common/b4_geometry.h"
#include "devices/common/dev_mos.h"
#include "devices/common/dev_node.h"
#include "devices/common/dev_visit.h"

#include <cstdio>

namespace {

using M = BSIM4v5model;
using I = BSIM4v5instance;

// Step 1: a ".noise" line of the deck makes a job of this name.
bool BSIM4v5noiseRequested()
{
    return utilHooks.defaultTaskHasJob && utilHooks.defaultTaskHasJob("Noise Analysis");
}

// An instance value not given takes the model's.
void BSIM4v5fromModel(I* here, double* field, int bit, double value)
{
    if (!DEVgiven(here->given, bit))
        *field = value;
}

// A selector not given takes the model's; one given outside 0..largest
// takes it with the warning.
void BSIM4v5selectorFromModel(I* here, int* field, int bit, int largest, int modelValue, const char* name)
{
    if (!DEVgiven(here->given, bit)) {
        *field = modelValue;
    } else if (*field < 0 || *field > largest) {
        *field = modelValue;
        std::printf("Warning: %s has been set to its global value %d.\n", name, modelValue);
    }
}

// The instance defaults in the order of the instance table: the constant
// column, the initial voltages, what follows the model.
void BSIM4v5instanceDefaults(const M* model, I* here)
{
    DEVapplyDefaults(BSIM4v5instanceTable, here);
    BSIM4v5fromModel(here, &here->icVDS, BSIM4v5_INST_ICVDS_GIVEN, 0.0);
    BSIM4v5fromModel(here, &here->icVGS, BSIM4v5_INST_ICVGS_GIVEN, 0.0);
    BSIM4v5fromModel(here, &here->icVBS, BSIM4v5_INST_ICVBS_GIVEN, 0.0);
    BSIM4v5fromModel(here, &here->rbdb, BSIM4v5_INST_RBDB_GIVEN, model->rbdb);
    BSIM4v5fromModel(here, &here->rbsb, BSIM4v5_INST_RBSB_GIVEN, model->rbsb);
    BSIM4v5fromModel(here, &here->rbpb, BSIM4v5_INST_RBPB_GIVEN, model->rbpb);
    BSIM4v5fromModel(here, &here->rbps, BSIM4v5_INST_RBPS_GIVEN, model->rbps);
    BSIM4v5fromModel(here, &here->rbpd, BSIM4v5_INST_RBPD_GIVEN, model->rbpd);
    BSIM4v5fromModel(here, &here->xgw, BSIM4v5_INST_XGW_GIVEN, model->xgw);
    BSIM4v5fromModel(here, &here->ngcon, BSIM4v5_INST_NGCON_GIVEN, model->ngcon);
    BSIM4v5selectorFromModel(here, &here->rbodymod, BSIM4v5_INST_RBODYMOD_GIVEN, 2, model->rbodymod, "rbodyMod");
    BSIM4v5selectorFromModel(here, &here->rgatemod, BSIM4v5_INST_RGATEMOD_GIVEN, 3, model->rgatemod, "rgateMod");
    if (!DEVgiven(here->given, BSIM4v5_INST_GEOMOD_GIVEN))
        here->geomod = model->geomod;
    BSIM4v5selectorFromModel(here, &here->trnqsmod, BSIM4v5_INST_TRNQSMOD_GIVEN, 1, model->trnqsmod, "trnqsMod");
    BSIM4v5selectorFromModel(here, &here->acnqsmod, BSIM4v5_INST_ACNQSMOD_GIVEN, 1, model->acnqsmod, "acnqsMod");
    BSIM4v5fromModel(here, &here->sd, BSIM4v5_INST_SD_GIVEN, 2.0 * model->dmcg);
}

// Step 2.2: the contact distances of the model, once before its instances.
struct BSIM4v5distances {
    double dmcgeff, dmcieff, dmdgeff;
};

// Whether the drain (side 0) or source (side 1) resistance needs a node:
// a bias-dependent resistance, the noise of the resistances, or a sheet
// resistance with positive squares or, without squares, a positive
// geometric resistance.
bool BSIM4v5resistanceNode(const M* model, const I* here, const BSIM4v5distances& d, bool noise, int side)
{
    if (model->rdsmod != 0)
        return true;
    if (model->tnoimod != 0 && noise)
        return true;
    if (!(model->rsh > 0.0))
        return false;
    const bool source = side == B4_SIDE_SOURCE;
    const int bit = source ? BSIM4v5_INST_NRS_GIVEN : BSIM4v5_INST_NRD_GIVEN;
    if (DEVgiven(here->given, bit))
        return (source ? here->nrs : here->nrd) > 0.0;
    if (here->rgeomod == 0)
        return false;
    double r = 0.0;
    RdseffGeoV4(here->nf * here->m, here->geomod, here->rgeomod, here->min, here->w, model->rsh, d.dmcgeff, d.dmcieff,
        d.dmdgeff, side, &r);
    return r > 0.0;
}

// A node made when `needed` (a field already holding one keeps it), else
// the field takes `otherwise`.
ErrorCode BSIM4v5node(CircuitRecord* circuit, I* here, int* field, bool needed, const char* suffix, int otherwise,
    int nodesetFrom, bool copyNodeset)
{
    if (!needed) {
        *field = otherwise;
        return ERR_OK;
    }
    return DEVinternalNode(circuit, field, here->header.instanceName, suffix, nodesetFrom, copyNodeset);
}

// Step 2.3: the nodes in their order. The drain, source, gate and drain-
// side body nodes take their terminal's nodeset, the charge node that of
// the drain-prime node (the instance's fifth terminal position).
ErrorCode BSIM4v5internalNodes(
    const M* model, I* here, CircuitRecord* circuit, const BSIM4v5distances& d, bool noise)
{
    const int* t = here->header.terminalNodes;
    const int dn = t[MOS_DRAIN_TERMINAL];
    const int gn = t[MOS_GATE_TERMINAL];
    const int sn = t[MOS_SOURCE_TERMINAL];
    const int bn = t[MOS_BULK_TERMINAL];
    const bool body = here->rbodymod == 1 || here->rbodymod == 2;
    const bool drain = BSIM4v5resistanceNode(model, here, d, noise, B4_SIDE_DRAIN);
    const bool source = BSIM4v5resistanceNode(model, here, d, noise, B4_SIDE_SOURCE);
    ErrorCode error = BSIM4v5node(circuit, here, &here->dNodePrime, drain, "drain", dn, dn, true);
    if (!error)
        error = BSIM4v5node(circuit, here, &here->sNodePrime, source, "source", sn, sn, true);
    if (!error)
        error = BSIM4v5node(circuit, here, &here->gNodePrime, here->rgatemod > 0, "gate", gn, gn, true);
    if (!error)
        error = BSIM4v5node(circuit, here, &here->gNodeMid, here->rgatemod == 3, "midgate", gn, gn, false);
    if (!error)
        error = BSIM4v5node(circuit, here, &here->dbNode, body, "dbody", bn, bn, true);
    if (!error)
        error = BSIM4v5node(circuit, here, &here->bNodePrime, body, "body", bn, bn, false);
    if (!error)
        error = BSIM4v5node(circuit, here, &here->sbNode, body, "sbody", bn, bn, false);
    if (!error)
        error = BSIM4v5node(circuit, here, &here->qNode, here->trnqsmod != 0, "charge", 0, here->dNodePrime, true);
    return error;
}

// The element pairs by node: the four terminals, then the internal nodes.
enum BSIM4v5nodeIndex : int { ND, NG, NS, NB, NDP, NGP, NGM, NSP, NBP, NDB, NSB, NQ, BSIM4v5_NODE_COUNT };

// Columns: row node, column node, in the order of B4Element. Always the
// first 30; 31 to 47 with a gate resistance, 48 to 64 with the body
// network, 65 to 70 with the bias-dependent resistances.
constexpr int BSIM4v5elementPairs[B4_ELEMENT_COUNT][2] = {
    { NDP, NBP }, { NGP, NBP }, { NSP, NBP }, { NBP, NDP }, { NBP, NGP }, { NBP, NSP }, { NBP, NBP }, { ND, ND },
    { NGP, NGP }, { NS, NS }, { NDP, NDP }, { NSP, NSP }, { ND, NDP }, { NGP, NDP }, { NGP, NSP }, { NS, NSP },
    { NDP, NSP }, { NDP, ND }, { NDP, NGP }, { NSP, NGP }, { NSP, NS }, { NSP, NDP }, { NQ, NQ }, { NQ, NBP },
    { NQ, NDP }, { NQ, NSP }, { NQ, NGP }, { NDP, NQ }, { NSP, NQ }, { NGP, NQ },
    { NG, NG }, { NG, NGP }, { NGP, NG }, { NG, NDP }, { NG, NSP }, { NG, NBP }, { NGM, NDP }, { NGM, NGP },
    { NGM, NGM }, { NGM, NG }, { NGM, NSP }, { NGM, NBP }, { NDP, NGM }, { NGP, NGM }, { NG, NGM }, { NSP, NGM },
    { NBP, NGM },
    { NDP, NDB }, { NSP, NSB }, { NDB, NDP }, { NDB, NDB }, { NDB, NBP }, { NDB, NB }, { NBP, NDB }, { NBP, NB },
    { NBP, NSB }, { NSB, NSP }, { NSB, NBP }, { NSB, NB }, { NSB, NSB }, { NB, NDB }, { NB, NBP }, { NB, NSB },
    { NB, NB },
    { ND, NGP }, { ND, NSP }, { ND, NBP }, { NS, NDP }, { NS, NGP }, { NS, NBP },
};
constexpr int BSIM4v5_GATE_ELEMENTS = B4_G_G, BSIM4v5_BODY_ELEMENTS = B4_DP_DB, BSIM4v5_RDS_ELEMENTS = B4_D_GP;

// Step 2.3: the elements in the order of the table; an element whose
// condition fails keeps its pointer.
ErrorCode BSIM4v5getElements(SparseMatrix* matrix, const M* model, I* here)
{
    const int* t = here->header.terminalNodes;
    const int node[BSIM4v5_NODE_COUNT] = { t[MOS_DRAIN_TERMINAL], t[MOS_GATE_TERMINAL], t[MOS_SOURCE_TERMINAL],
        t[MOS_BULK_TERMINAL], here->dNodePrime, here->gNodePrime, here->gNodeMid, here->sNodePrime,
        here->bNodePrime, here->dbNode, here->sbNode, here->qNode };
    const bool gate = here->rgatemod != 0;
    const bool body = here->rbodymod == 1 || here->rbodymod == 2;
    const bool rds = model->rdsmod != 0;
    for (int k = 0; k < B4_ELEMENT_COUNT; k++) {
        const bool made = k < BSIM4v5_GATE_ELEMENTS || (k < BSIM4v5_BODY_ELEMENTS ? gate
                                                             : k < BSIM4v5_RDS_ELEMENTS ? body
                                                                                        : rds);
        if (!made)
            continue;
        const int* pair = BSIM4v5elementPairs[k];
        if (!(here->elements[k] = sparse_element_at(matrix, node[pair[0]], node[pair[1]])))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

ErrorCode BSIM4v5prepareInstance(SparseMatrix* matrix, const M* model, I* here, CircuitRecord* circuit,
    int* stateCount, const BSIM4v5distances& d, bool noise)
{
    if (here->header.owner == processOwnerId) {
        here->header.stateBase = *stateCount;
        *stateCount += B4_STATE_COUNT;
    }
    BSIM4v5instanceDefaults(model, here);
    if (ErrorCode error = BSIM4v5internalNodes(model, here, circuit, d, noise))
        return error;
    return BSIM4v5getElements(matrix, model, here);
}

} // namespace

ErrorCode BSIM4v5prepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    const bool noise = BSIM4v5noiseRequested();
    return DEVvisitModels<M>(head, [&](M* model) -> ErrorCode {
        BSIM4v5modelDefaults(model, circuit->tnom);
        const BSIM4v5distances d { model->dmcg - model->dmcgt, model->dmci, model->dmdg - model->dmcgt };
        for (InstanceHeader* h = model->header.instances; h; h = h->nextInstance) {
            if (ErrorCode error = BSIM4v5prepareInstance(
                    matrix, model, reinterpret_cast<I*>(h), circuit, stateCount, d, noise))
                return error;
        }
        return ERR_OK;
    });
}
