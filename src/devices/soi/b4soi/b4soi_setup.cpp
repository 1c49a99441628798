// Preparing B4SOI: the model pass (b4soi_model.cpp), then for every
// instance of the model, whatever its owner, 38 state slots, the instance
// defaults, the internal drain and source, the effective soimod, the body,
// thermal and gate topology decided from the card's terminals, the body
// network, the debug nodes and the matrix elements of the loads. After all
// models the thread count of the parallel load and the one instance array.
// A later preparation (a second run, the pole-zero analysis) decides from
// the card's terminals again and reuses every node an earlier one made.
#include "devices/soi/b4soi/b4soi_stamp.h"
#include "devices/soi/b4soi/b4soi_tables.h"

#include "devices/common/dev_node.h"
#include "devices/common/dev_parallel.h"
#include "devices/common/dev_visit.h"

#include <cstdio>

namespace {

using I = B4SOIinstance;
using M = B4SOImodel;

// Step 2.
void B4SOIinstanceDefaults(const M* m, I* here)
{
    // A value given on the card is kept; the rest is filled in here, before the node decisions,
    // which read nrd, nrs, l, rth0 and debug.
    B4SOIdefault<&I::l>(here, 5.0e-6);
    B4SOIdefault<&I::w>(here, 5.0e-6);
    B4SOIdefault<&I::m>(here, 1.0);
    B4SOIdefault<&I::ad>(here, 0.0);
    B4SOIdefault<&I::as>(here, 0.0);
    B4SOIdefault<&I::pd>(here, 0.0);
    B4SOIdefault<&I::ps>(here, 0.0);
    B4SOIdefault<&I::nrd>(here, 1.0);
    B4SOIdefault<&I::nrs>(here, 1.0);
    B4SOIdefault<&I::icVDS>(here, 0.0);
    B4SOIdefault<&I::icVGS>(here, 0.0);
    B4SOIdefault<&I::icVBS>(here, 0.0);
    B4SOIdefault<&I::icVES>(here, 0.0);
    B4SOIdefault<&I::icVPS>(here, 0.0);
    B4SOIdefault<&I::bjtoff>(here, 0);
    B4SOIdefault<&I::debug>(here, 0);
    B4SOIdefault<&I::off>(here, 0);
    // The thermal values follow the model, so a nonzero rth0 there turns on self-heating, under
    // shmod 1, for each instance that does not give its own.
    B4SOIdefault<&I::rth0>(here, m->rth0);
    B4SOIdefault<&I::cth0>(here, m->cth0);
    B4SOIdefault<&I::frbody>(here, m->frbody);
    B4SOIdefault<&I::nrb>(here, 1.0);
    B4SOIdefault<&I::nbc>(here, 0.0);
    B4SOIdefault<&I::nseg>(here, 1.0);
    B4SOIdefault<&I::pdbcp>(here, 0.0);
    B4SOIdefault<&I::psbcp>(here, 0.0);
    B4SOIdefault<&I::agbcp>(here, 0.0);
    B4SOIdefault<&I::agbcp2>(here, 0.0);
    B4SOIdefault<&I::aebcp>(here, 0.0);
    // Follows agbcp, which must have its final value by now: an instance giving only agbcp = 1e-12
    // gets 1e-12 here too.
    B4SOIdefault<&I::agbcpd>(here, here->agbcp);
}

// Step 10.
void B4SOIlateDefaults(const M* m, I* here)
{
    // None of the topology steps before this reads these fields, so their defaults can wait; rbdb
    // and rbsb follow the model.
    B4SOIdefault<&I::sa>(here, 0.0);
    B4SOIdefault<&I::sb>(here, 0.0);
    B4SOIdefault<&I::sd>(here, 0.0);
    B4SOIdefault<&I::nf>(here, 1.0);
    B4SOIdefault<&I::rbdb>(here, m->rbdb);
    B4SOIdefault<&I::rbsb>(here, m->rbsb);
    B4SOIdefault<&I::delvto>(here, 0.0);
}

// Step 3: the internal node behind a series resistance. One equal to its
// terminal's (none made before) counts as none, and one made before is
// kept.
ErrorCode B4SOIseriesNode(
    CircuitRecord* circuit, I* here, int* internal, int terminal, double squares, double rsh, const char* suffix)
{
    // Both factors must be positive for a resistance to exist: rsh = 50 with nrd = 1 gets an
    // internal node, nrd = 0 does not, and the internal node is then simply the terminal.
    if (rsh > 0.0 && squares > 0.0) {
        if (*internal == terminal)
            *internal = 0;
        return DEVinternalNode(circuit, internal, here->head.header.instanceName, suffix, terminal);
    }
    *internal = terminal;
    return ERR_OK;
}

// A node the prepare makes for the instance, made once and reused.
ErrorCode B4SOIownNode(CircuitRecord* circuit, I* here, int* made, const char* suffix, int* node)
{
    // Two fields are needed: `node` is decided anew from the card at each prepare and may be
    // overwritten, while `made` remembers the node created earlier, so a repeated prepare does not
    // create a second one.
    if (ErrorCode error = DEVinternalNode(circuit, made, here->head.header.instanceName, suffix, 0, false))
        return error;
    *node = *made;
    return ERR_OK;
}

// Steps 4 and 5: the instance's soimod; 3 resolved by Vbs0t.
void B4SOIeffectiveSoimod(M* m, I* here)
{
    // cbox and csi are stored in the model although an instance is being prepared. They depend on
    // model values alone, so each instance writes the same result.
    m->cbox = 3.453133e-11 / m->tbox;
    const double t = m->mtrlmod != 0 ? m->etsi : m->tsi;
    m->csi = 1.03594e-10 / t;
    // The film charge per area; 1.0e6 turns nch from per cubic centimetre to per cubic metre. The
    // term lpe0 / l makes it depend on the instance length. With t = 1e-7, nch = 1e17, lpe0 = 0
    // and vbsa = 0, qsi is 1.602e-3, csi is 1.036e-3 and vbs0t comes to about 0.027.
    const double qsi = 1.60219e-19 * m->nch * (1.0 + m->lpe0 / here->l) * 1.0e6 * t;
    const double vbs0t = 0.8 - 0.5 * qsi / m->csi + m->vbsa;
    if (!B4SOIgiven<&I::soimod>(here)) {
        here->soimod = m->soimod;
    } else if (here->soimod < 0 || here->soimod > 3) {
        // The model's own value was already brought into 0 to 3 by the model pass, so it is a
        // valid replacement.
        here->soimod = m->soimod;
        std::printf("Warning: soiMod has been set to its global value %d.\n", m->soimod);
    }
    // Above vbs0fd the device counts as fully depleted (2), below vbs0pd as 0, and in between as
    // 1. For vbs0t = 0.027, limits of vbs0fd = 0.5 and vbs0pd = 0 give 1. From here on soimod is
    // 0, 1 or 2, which the later steps rely on. The model's 3 passes through here too when the
    // instance gave nothing.
    if (here->soimod == 3)
        here->soimod = vbs0t > m->vbs0fd ? 2 : vbs0t < m->vbs0pd ? 0 : 1;
}

// A body contact and a body given on the card need a body resistance.
void B4SOIbodyResistorWarning(M* m)
{
    // The 1.0 is stored in the model, so the instances prepared after this one see a body
    // resistance and do not print the warning again in this pass.
    if (m->rbody == 0.0 && m->rbsh == 0.0) {
        std::printf("\n      Warning: model parameter rbody=0!\n");
        m->rbody = 1.0;
    }
}

// Step 6: the body topology from the card's fifth to seventh terminals
// (-1 when not given); tempNode becomes the card's temperature node.
ErrorCode B4SOIbodyTopology(CircuitRecord* circuit, M* m, I* here)
{
    // Read afresh from the card at every prepare, because the steps below overwrite these fields
    // with made or shifted nodes.
    const int* t = here->head.header.terminalNodes;
    here->bodyContactNode = t[B4SOI_CONTACT_TERMINAL];
    here->bodyNode = t[B4SOI_BODY_TERMINAL];
    here->tempNode = t[B4SOI_TEMP_TERMINAL];
    here->floatingBody = 0;
    // Taken before bothGiven can change rbody, so the lambdas judge the model as it stood when
    // this instance began.
    const bool noBodyResistance = m->rbody == 0.0 && m->rbsh == 0.0;
    // The body of a body contact: the contact itself without a body
    // resistance, else an internal body behind it.
    auto contactBody = [&]() -> ErrorCode {
        // Contact and body become one node, so no node is made and no resistor elements are taken.
        if (noBodyResistance) {
            here->bodyNode = here->bodyContactNode;
            here->bodyMod = B4SOI_BODY_TIED;
            return ERR_OK;
        }
        here->bodyMod = B4SOI_BODY_RESISTOR;
        return B4SOIownNode(circuit, here, &here->bodyNodeMade, "Body", &here->bodyNode);
    };
    // The contact becomes ground and the body gets a node of its own, which the matrix solves for.
    auto floatingBody = [&]() -> ErrorCode {
        here->bodyContactNode = 0;
        here->floatingBody = 1;
        here->bodyMod = B4SOI_FLOATING_BODY;
        return B4SOIownNode(circuit, here, &here->bodyNodeMade, "Body", &here->bodyNode);
    };
    auto bothGiven = [&]() {
        B4SOIbodyResistorWarning(m);
        here->bodyMod = B4SOI_BODY_RESISTOR;
    };
    // A fully depleted device has no body unknown: contact and body go to ground, whatever the
    // card connected there. B4SOIelementWanted and B4SOIbodyNetwork drop the body elements by the
    // same soimod test.
    if (here->soimod == 2) {
        here->bodyContactNode = 0;
        here->bodyNode = 0;
        here->bodyMod = B4SOI_FLOATING_BODY;
        return ERR_OK;
    }
    // With no fifth terminal nothing can hold the body, so it floats.
    if (here->bodyContactNode == -1)
        return floatingBody();
    // Without tnodeout the extra terminals keep their plain order: the fifth is the contact, the
    // sixth the body, the seventh the temperature. One extra terminal leaves the body to be
    // derived from the contact.
    if (!B4SOIgiven<&I::tnodeout>(here)) {
        if (here->bodyNode == -1)
            return contactBody();
        bothGiven();
        return ERR_OK;
    }
    // The card's last node is the temperature node.
    if (here->bodyNode == -1) {
        // Only a fifth terminal was given, so it is the temperature and not a contact. It must be
        // copied first, because floatingBody sets bodyContactNode to 0.
        here->tempNode = here->bodyContactNode;
        return floatingBody();
    }
    // With six terminals the fifth is the contact and the sixth the temperature. The copy comes
    // before contactBody, which overwrites bodyNode.
    if (here->tempNode == -1) {
        here->tempNode = here->bodyNode;
        return contactBody();
    }
    // All seven terminals were given, so each is already in its own field.
    bothGiven();
    return ERR_OK;
}

// Step 7.
ErrorCode B4SOIthermalNode(CircuitRecord* circuit, const M* m, I* here)
{
    // Stored for the choice of matrix elements. Without self-heating the temperature node is
    // ground, even if the card named one.
    here->selfHeat = m->shmod == 1 && here->rth0 != 0.0;
    if (!here->selfHeat) {
        here->tempNode = 0;
        return ERR_OK;
    }
    // A node named on the card is used as it is, which lets devices share a thermal network; -1
    // means none was named.
    if (here->tempNode != -1)
        return ERR_OK;
    return B4SOIownNode(circuit, here, &here->tempNodeMade, "Temp", &here->tempNode);
}

// Step 8: the gate resistance topology.
ErrorCode B4SOIgateTopology(CircuitRecord* circuit, const M* m, I* here)
{
    // An ungiven or out-of-range value takes the model's, so the tests below see 0 to 3.
    if (!B4SOIgiven<&I::rgatemod>(here)) {
        here->rgatemod = m->rgatemod;
    } else if (here->rgatemod < 0 || here->rgatemod > 3) {
        here->rgatemod = m->rgatemod;
        std::printf("Warning: rgateMod has been set to its global value %d.\n", m->rgatemod);
    }
    // Both inner gate nodes start as the outer gate, so topology 0 has a single gate node and the
    // same fields still hold valid node numbers.
    here->gateInternalNode = here->gateNode;
    here->gateMidNode = here->gateNode;
    if (here->rgatemod > 0) {
        if (ErrorCode error = B4SOIownNode(circuit, here, &here->gateNodeMade, "gate", &here->gateInternalNode))
            return error;
        // The messages here only report: the chosen topology and its nodes stay as they are.
        if (here->rgatemod == 1 && !(m->rshg > 0.0))
            std::printf("Warning: rshg should be positive for rgateMod = 1.\n");
        if (here->rgatemod == 2) {
            if (!(m->rshg > 0.0))
                std::printf("Warning: rshg <= 0.0 for rgateMod = 2!!!\n");
            else if (!(m->xrcrg1 > 0.0))
                std::printf("Warning: xrcrg1 <= 0.0 for rgateMod = 2!!!\n");
        }
    }
    // Topology 3 adds a second node, so the gate runs from the terminal through gateMidNode to
    // gateInternalNode, which the block above has already made.
    if (here->rgatemod == 3) {
        if (ErrorCode error = B4SOIownNode(circuit, here, &here->midgateNodeMade, "midgate", &here->gateMidNode))
            return error;
        if (!(m->rshg > 0.0))
            std::printf("Warning: rshg should be positive for rgateMod = 3.\n");
        else if (!(m->xrcrg1 > 0.0))
            std::printf("Warning: xrcrg1 should be positive for rgateMod = 3. \n");
    }
    return ERR_OK;
}

// Step 9: the body resistance network.
ErrorCode B4SOIbodyNetwork(CircuitRecord* circuit, const M* m, I* here)
{
    if (!B4SOIgiven<&I::rbodymod>(here)) {
        here->rbodymod = m->rbodymod;
    } else if (here->rbodymod != 0 && here->rbodymod != 1) {
        here->rbodymod = m->rbodymod;
        std::printf("Warning: rbodyMod has been set to its global value %d.  \n", m->rbodymod);
    }
    // There is no body to attach the network to when soimod is 2. The test needs the resolved
    // soimod, and the cleared rbodymod also keeps the noise from adding the two network sources.
    if (here->rbodymod == 1 && here->soimod == 2)
        here->rbodymod = 0;
    // Without the network both junction bodies are the body itself, so this has to run after
    // B4SOIbodyTopology has settled bodyNode.
    if (here->rbodymod != 1) {
        here->drainBodyNode = here->bodyNode;
        here->sourceBodyNode = here->bodyNode;
        return ERR_OK;
    }
    if (ErrorCode error = B4SOIownNode(circuit, here, &here->dbodyNodeMade, "dbody", &here->drainBodyNode))
        return error;
    return B4SOIownNode(circuit, here, &here->sbodyNodeMade, "sbody", &here->sourceBodyNode);
}

// Step 11: made once, reused by later prepares.
ErrorCode B4SOIdebugNodes(CircuitRecord* circuit, I* here)
{
    for (int k = 0; k < B4SOI_DEBUG_NODES; k++) {
        if (ErrorCode error = DEVinternalNode(
                circuit, &here->debugNodes[k], here->head.header.instanceName, B4SOIdebugSuffixes[k], 0, false))
            return error;
    }
    return ERR_OK;
}

// Step 12: whether element k is taken.
bool B4SOIelementWanted(int k, const M* m, const I* here)
{
    // The tests form a chain over the order of B4SOIelement: each range test relies on the earlier
    // ones having returned. Moving an enumerator, or a test, silently changes which group an
    // element belongs to.
    const bool notFd = here->soimod != 2;
    // The thermal elements come first; P_T and T_E follow them and carry an extra condition each,
    // so they are matched singly before the next range.
    if (k <= B4SOI_B_T)
        return here->selfHeat;
    if (k == B4SOI_P_T)
        return here->selfHeat && here->bodyMod == B4SOI_BODY_RESISTOR;
    if (k == B4SOI_T_E)
        return here->selfHeat && here->soimod != 0;
    if (k <= B4SOI_G_P)
        return here->bodyMod == B4SOI_BODY_RESISTOR;
    // The gate resistance group. Its two elements in the body column also need a body, which
    // soimod 2 lacks.
    if (k <= B4SOI_E_GM)
        return here->rgatemod != 0 && ((k != B4SOI_GE_B && k != B4SOI_GM_B) || notFd);
    if (k <= B4SOI_B_B)
        return notFd;
    // The intrinsic device and its series connections, needed in every topology.
    if (k <= B4SOI_S_SP)
        return true;
    if (k <= B4SOI_B_SB)
        return here->rbodymod == 1;
    // What remains are the couplings for bias-dependent series resistance, used when rdsmod is not
    // 0; the two in the body column again need a body.
    return m->rdsmod != 0 && ((k != B4SOI_D_B && k != B4SOI_S_B) || notFd);
}

// Fetches the matrix elements for the nodes settled so far and leaves null where the topology has
// no use for one. Row k of the table must match enumerator k, since the same k is used to decide,
// to look up and to store.
ErrorCode B4SOIgetElements(SparseMatrix* matrix, const M* m, I* here)
{
    const int d = here->drainNode, ge = here->gateNode, s = here->sourceNode, e = here->backgateNode;
    const int p = here->bodyContactNode, b = here->bodyNode, t = here->tempNode;
    const int dp = here->head.drainPrimeNode, sp = here->head.sourcePrimeNode;
    const int g = here->gateInternalNode, gm = here->gateMidNode;
    const int db = here->drainBodyNode, sb = here->sourceBodyNode;
    // Row node, column node, in B4SOIelement order.
    const int positions[B4SOI_DEBUG_FIRST][2] = {
        { t, t }, { t, dp }, { t, sp }, { t, g }, { t, b }, { g, t }, { dp, t }, { sp, t }, { e, t }, { b, t },
        { p, t }, { t, e },
        { b, p }, { p, b }, { p, p }, { p, g }, { g, p },
        { ge, ge }, { ge, g }, { g, ge }, { ge, dp }, { ge, sp }, { ge, b }, { gm, dp }, { gm, g }, { gm, gm },
        { gm, ge }, { gm, sp }, { gm, b }, { gm, e }, { dp, gm }, { g, gm }, { ge, gm }, { sp, gm }, { e, gm },
        { e, b }, { g, b }, { dp, b }, { sp, b }, { b, e }, { b, g }, { b, dp }, { b, sp }, { b, b },
        { e, g }, { e, dp }, { e, sp }, { g, e }, { dp, e }, { sp, e }, { e, b }, { e, e }, { g, g }, { g, dp },
        { g, sp }, { dp, g }, { dp, dp }, { dp, sp }, { dp, d }, { sp, g }, { sp, dp }, { sp, sp }, { sp, s },
        { d, d }, { d, dp }, { s, s }, { s, sp },
        { dp, db }, { sp, sb }, { db, dp }, { db, db }, { db, b }, { sb, sp }, { sb, sb }, { sb, b }, { b, db },
        { b, sb },
        { d, g }, { d, sp }, { s, dp }, { s, g }, { d, b }, { s, b },
    };
    auto take = [&](int k, int row, int column) {
        here->elements[k] = sparse_element_at(matrix, row, column);
        return here->elements[k] != nullptr;
    };
    // Cleared at each prepare, since a changed topology may want fewer elements than before and
    // would otherwise keep pointers from the last one.
    for (SparseElement*& element : here->elements)
        element = nullptr;
    for (int k = 0; k < B4SOI_DEBUG_FIRST; k++) {
        if (B4SOIelementWanted(k, m, here) && !take(k, positions[k][0], positions[k][1]))
            return ERR_NO_MEMORY;
    }
    // Each debug node gets only its diagonal element, stored after the regular ones.
    if (here->debug != 0) {
        for (int k = 0; k < B4SOI_DEBUG_NODES; k++) {
            const int node = here->debugNodes[k];
            if (!take(B4SOI_DEBUG_FIRST + k, node, node))
                return ERR_NO_MEMORY;
        }
    }
    // Done last, when the element pointers have their final values.
    B4SOIstampPrepare(here, m->rdsmod, &matrix->TrashElement);
    return ERR_OK;
}

// The order of the steps matters: defaults come before the nodes that depend on them, soimod
// before the body, the body before its network, and the elements after every node is fixed. The
// first failure ends the preparation of the instance.
ErrorCode B4SOIprepareInstance(SparseMatrix* matrix, M* m, I* here, CircuitRecord* circuit, int* stateCount)
{
    // Each instance owns a consecutive run of the state vector: a count of 100 on entry becomes
    // this base and leaves 138 for the next instance. B4SOIask and the noise add their slot
    // numbers to it.
    here->head.header.stateBase = *stateCount;
    *stateCount += B4SOI_STATE_COUNT;
    // Must precede the series nodes: nrd and nrs default to 1.0, so with a positive rsh an
    // instance that gives neither still gets both internal nodes.
    B4SOIinstanceDefaults(m, here);
    const int* t = here->head.header.terminalNodes;
    here->drainNode = t[MOS_DRAIN_TERMINAL];
    here->gateNode = t[MOS_GATE_TERMINAL];
    here->sourceNode = t[MOS_SOURCE_TERMINAL];
    here->backgateNode = t[B4SOI_BACKGATE_TERMINAL];
    if (ErrorCode error
        = B4SOIseriesNode(circuit, here, &here->head.drainPrimeNode, here->drainNode, here->nrd, m->rsh, "drain"))
        return error;
    if (ErrorCode error
        = B4SOIseriesNode(circuit, here, &here->head.sourcePrimeNode, here->sourceNode, here->nrs, m->rsh, "source"))
        return error;
    B4SOIeffectiveSoimod(m, here);
    if (ErrorCode error = B4SOIbodyTopology(circuit, m, here))
        return error;
    if (ErrorCode error = B4SOIthermalNode(circuit, m, here))
        return error;
    if (ErrorCode error = B4SOIgateTopology(circuit, m, here))
        return error;
    if (ErrorCode error = B4SOIbodyNetwork(circuit, m, here))
        return error;
    B4SOIlateDefaults(m, here);
    if (here->debug != 0) {
        if (ErrorCode error = B4SOIdebugNodes(circuit, here))
            return error;
    }
    return B4SOIgetElements(matrix, m, here);
}

} // namespace

// Entry k names the node kept in debugNodes[k], so the order is fixed by whatever fills those
// nodes.
const char* const B4SOIdebugSuffixes[B4SOI_DEBUG_NODES] = {
    "Vbs", "Ids", "Ic", "Ibs", "Ibd", "Iii", "Ig", "Gigg", "Gigd", "Gigb",
    "Igidl", "Itun", "Ibp", "Cbb", "Cbd", "Cbg", "Qbf", "Qjs", "Qjd",
};

namespace {

// One block of the small-signal stores of every instance and the stamp
// store, each in the order of the instance array (the loads' order), each
// small-signal store marked not fresh; the blocks of an earlier prepare
// released.
void B4SOIbuildStores(ModelHeader* head)
{
    // Every model prepared before holds the same pointers to the shared blocks, while one added
    // since may hold none. The first non-null pointer is therefore taken, and each block is
    // released once, not once per model.
    B4SOIsmallSignalEntry* previous = nullptr;
    B4SOIstampStore previousStamps {};
    B4SOIinstance* const* array = nullptr;
    int count = 0;
    DEVvisitModels<M>(head, [&](M* model) {
        if (!previous)
            previous = model->smallSignalStore;
        // runs tells whether a stamp store exists, since it is allocated whenever there is at
        // least one instance, even if the other two blocks are empty.
        if (!previousStamps.runs)
            previousStamps = model->stampStore;
        array = model->instanceArray;
        count = model->instanceCount;
    });
    // From here until the loop below the instances still point into released blocks, so nothing
    // may read their stores in between.
    mem_release(previous);
    B4SOIreleaseStampStore(&previousStamps);
    std::size_t entries = 0, rhsSlots = 0, slots = 0;
    for (int i = 0; i < count; i++) {
        // The small-signal store holds no right-hand side entries: 40 stamp entries of which 6 are
        // right-hand side leave 34.
        array[i]->smallSignalCount = array[i]->stampEntryCount - array[i]->stampRhsCount;
        entries += static_cast<std::size_t>(array[i]->smallSignalCount);
        rhsSlots += static_cast<std::size_t>(array[i]->stampRhsCount);
        slots += static_cast<std::size_t>(array[i]->stampSlotCount);
    }
    // A block without entries stays null; its offset then stays 0 for every instance.
    B4SOIsmallSignalEntry* store = entries ? mem_alloc_array<B4SOIsmallSignalEntry>(entries) : nullptr;
    B4SOIstampStore stamps {};
    if (count > 0)
        stamps.runs = mem_alloc_array<B4SOIstampRun>(static_cast<std::size_t>(count));
    if (rhsSlots > 0)
        stamps.rhs = mem_alloc_array<B4SOIrhsSlot>(rhsSlots);
    if (slots > 0)
        stamps.slots = mem_alloc_array<B4SOIstampSlot>(slots);
    // Running offsets give each instance its own window in the common blocks: counts of 34 and 30
    // start at 0 and 34. This loop must add up the same counts as the one that sized the blocks,
    // or the windows would overrun them.
    std::size_t at = 0, rhsAt = 0, slotAt = 0;
    for (int i = 0; i < count; i++) {
        array[i]->smallSignal = store + at;
        array[i]->smallSignalFresh = 0;
        at += static_cast<std::size_t>(array[i]->smallSignalCount);
        B4SOIplaceStamp(array[i], stamps.runs + i, stamps.rhs + rhsAt, stamps.slots + slotAt);
        rhsAt += static_cast<std::size_t>(array[i]->stampRhsCount);
        slotAt += static_cast<std::size_t>(array[i]->stampSlotCount);
    }
    // All models receive the same pointers, so the next prepare can find the blocks through
    // whichever model it meets first.
    DEVvisitModels<M>(head, [store, stamps](M* model) {
        model->smallSignalStore = store;
        model->stampStore = stamps;
    });
}

} // namespace

// The model pass runs before the instances of its model, whose defaults and topology read the
// finished model values. The state count runs on across all models, so no two instances share
// slots.
ErrorCode B4SOIprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    ErrorCode error = DEVvisitModels<M>(head, [&](M* model) -> ErrorCode {
        B4SOImodelPass(model, circuit);
        for (InstanceHeader* instance = model->header.instances; instance; instance = instance->nextInstance) {
            auto* here = reinterpret_cast<I*>(instance);
            if (ErrorCode e = B4SOIprepareInstance(matrix, model, here, circuit, stateCount))
                return e;
        }
        return ERR_OK;
    });
    // After an error the stores are not rebuilt, and the blocks of an earlier prepare are not
    // released.
    if (error)
        return error;
    DEVparallelThreadCount("B4SOI");
    // The array must exist before the stores, which are laid out in its order and take their count
    // from it.
    DEVbuildInstanceArray<M, I>(head);
    B4SOIbuildStores(head);
    return ERR_OK;
}
