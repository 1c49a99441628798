// The VBIC transistor's small-signal and pole-zero loads: the conductances
// of the last operating-point load and the capacitances its small-signal
// initialisation stored, through the branch stamp of the large-signal
// load. The overlap capacitances cbeo and cbco are stamped too, so that
// the small-signal response is that of the model the transient runs.
#include "devices/bipolar/vbic/vbic_stamp.h"

#include "devices/common/dev_visit.h"


namespace {

// The admittance g + c s of an instance at s = sr + j si: the conductance
// rows of the large-signal load (without its charge rows), then the
// capacitances of the small-signal initialisation with the overlap ones.
void VBICstampAdmittance(VbicInstance* here, const double* s0, double sr, double si)
{
    double g[VBIC_ELEMENT_COUNT] = {};
    double c[VBIC_ELEMENT_COUNT] = {};
    auto conductance = [&g](int e, double y) { g[e] += y; };
    auto capacitance = [&c](int e, double y) { c[e] += y; };
    VBICstampMatrix<VB_IBE>(s0 + VBIC_IBE_VBEI, conductance);
    VBICstampMatrix<VB_IBEX>(s0 + VBIC_IBEX_VBEX, conductance);
    VBICstampMatrix<VB_ITZF>(s0 + VBIC_ITZF_VBEI, conductance);
    VBICstampMatrix<VB_ITZR>(s0 + VBIC_ITZR_VBCI, conductance);
    VBICstampMatrix<VB_IBC>(s0 + VBIC_IBC_VBCI, conductance);
    VBICstampMatrix<VB_IBEP>(s0 + VBIC_IBEP_VBEP, conductance);
    VBICstampMatrix<VB_RCX>(s0 + VBIC_IRCX_VRCX, conductance);
    VBICstampMatrix<VB_IRCI>(s0 + VBIC_IRCI_VRCI, conductance);
    VBICstampMatrix<VB_RBX>(s0 + VBIC_IRBX_VRBX, conductance);
    VBICstampMatrix<VB_IRBI>(s0 + VBIC_IRBI_VRBI, conductance);
    VBICstampMatrix<VB_RE>(s0 + VBIC_IRE_VRE, conductance);
    VBICstampMatrix<VB_IRBP>(s0 + VBIC_IRBP_VRBP, conductance);
    VBICstampMatrix<VB_IBCP>(s0 + VBIC_IBCP_VBCP, conductance);
    VBICstampMatrix<VB_ICCP>(s0 + VBIC_ICCP_VBEP, conductance);
    VBICstampMatrix<VB_RS>(s0 + VBIC_IRS_VRS, conductance);
    VBICstampMatrix<VB_CQBE>(s0 + VBIC_CQBE, capacitance);
    VBICstampMatrix<VB_CQBEX>(s0 + VBIC_CQBEX, capacitance);
    VBICstampMatrix<VB_CQBC>(s0 + VBIC_CQBC, capacitance);
    VBICstampMatrix<VB_CQBCX>(s0 + VBIC_CQBCX, capacitance);
    VBICstampMatrix<VB_CQBEP>(s0 + VBIC_CQBEP, capacitance);
    VBICstampMatrix<VB_CQBCP>(s0 + VBIC_CQBCP, capacitance);
    VBICstampMatrix<VB_QBEO>(s0 + VBIC_CQBEO, capacitance);
    VBICstampMatrix<VB_QBCO>(s0 + VBIC_CQBCO, capacitance);
    for (int e = 0; e < VBIC_ELEMENT_COUNT; e++) {
        here->elements[e]->Re += g[e] + c[e] * sr;
        sparse_im(here->elements[e]) += c[e] * si;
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
