// The VBIC transistor's small-signal and pole-zero loads: the conductances
// of the last operating-point load and the capacitances its small-signal
// initialisation stored, through the branch stamp of the large-signal
// load. The overlap capacitances cbeo and cbco are stamped too, so that
// the small-signal response is that of the model the transient runs.
#include "devices/bipolar/vbic/vbic_stamp.h"

#include "devices/common/dev_visit.h"

#include <iterator>

namespace {

// Columns: branch, the state slot of its first coefficient.
constexpr struct {
    int branch;
    int slot;
} VBICconductanceRows[] = {
    { VB_IBE, VBIC_IBE_VBEI },
    { VB_IBEX, VBIC_IBEX_VBEX },
    { VB_ITZF, VBIC_ITZF_VBEI },
    { VB_ITZR, VBIC_ITZR_VBCI },
    { VB_IBC, VBIC_IBC_VBCI },
    { VB_IBEP, VBIC_IBEP_VBEP },
    { VB_RCX, VBIC_IRCX_VRCX },
    { VB_IRCI, VBIC_IRCI_VRCI },
    { VB_RBX, VBIC_IRBX_VRBX },
    { VB_IRBI, VBIC_IRBI_VRBI },
    { VB_RE, VBIC_IRE_VRE },
    { VB_IRBP, VBIC_IRBP_VRBP },
    { VB_IBCP, VBIC_IBCP_VBCP },
    { VB_ICCP, VBIC_ICCP_VBEP },
    { VB_RS, VBIC_IRS_VRS },
}, VBICcapacitanceRows[] = {
    { VB_CQBE, VBIC_CQBE },
    { VB_CQBEX, VBIC_CQBEX },
    { VB_CQBC, VBIC_CQBC },
    { VB_CQBCX, VBIC_CQBCX },
    { VB_CQBEP, VBIC_CQBEP },
    { VB_CQBCP, VBIC_CQBCP },
    { VB_QBEO, VBIC_CQBEO },
    { VB_QBCO, VBIC_CQBCO },
};
static_assert(std::size(VBICconductanceRows) == 15 && std::size(VBICcapacitanceRows) == 8);

// The admittance g + c s of an instance at s = sr + j si.
void VBICstampAdmittance(VbicInstance* here, const double* s0, double sr, double si)
{
    double g[VBIC_ELEMENT_COUNT] = {};
    double c[VBIC_ELEMENT_COUNT] = {};
    for (const auto& row : VBICconductanceRows)
        VBICstampMatrix(row.branch, s0 + row.slot, [&g](int e, double y) { g[e] += y; });
    for (const auto& row : VBICcapacitanceRows)
        VBICstampMatrix(row.branch, s0 + row.slot, [&c](int e, double y) { c[e] += y; });
    for (int e = 0; e < VBIC_ELEMENT_COUNT; e++) {
        here->elements[e]->Re += g[e] + c[e] * sr;
        here->elements[e]->Im += c[e] * si;
    }
}

} // namespace

ErrorCode VBICloadAc(ModelHeader* head, CircuitRecord* circuit)
{
    return DEVvisitOwned<const VbicModel, VbicInstance>(head, [&](const VbicModel*, VbicInstance* here) {
        VBICstampAdmittance(here, circuit->stateVectors[0] + here->header.stateBase, 0.0, circuit->omega);
    });
}

ErrorCode VBICloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<const VbicModel, VbicInstance>(head, [&](const VbicModel*, VbicInstance* here) {
        VBICstampAdmittance(here, circuit->stateVectors[0] + here->header.stateBase, s->real, s->imag);
    });
}
