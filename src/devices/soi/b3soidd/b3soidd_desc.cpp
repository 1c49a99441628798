// The B3SOIDD kind: its descriptor and what it does otherwise than
// B3SOIFD (its variant: the texts, the check's log, the "Body" node of a
// four-node card and the body-row elements). Everything else is the
// pair's shared code in src/devices/soi/common/b3soifd_*; the loads are in
// b3soidd_load.cpp.
#include "devices/soi/common/b3soifd_descriptor.h"

#include "devices/common/dev_visit.h"

#include <cstdio>
#include <iterator>

namespace {

// The elements the NaN check tests before the temperature row: the body
// row and column first.
constexpr B3SOIFDnanElement B3SOIDDnanList[] = {
    { "GbPtr", B3SOIFD_G_B }, { "EbPtr", B3SOIFD_E_B }, { "DPbPtr", B3SOIFD_DP_B }, { "SPbPtr", B3SOIFD_SP_B },
    { "BbPtr", B3SOIFD_B_B }, { "BgPtr", B3SOIFD_B_G }, { "BePtr", B3SOIFD_B_E }, { "BdpPtr", B3SOIFD_B_DP },
    { "BspPtr", B3SOIFD_B_SP }, { "GgPtr", B3SOIFD_G_G }, { "GdpPtr", B3SOIFD_G_DP }, { "GspPtr", B3SOIFD_G_SP },
    { "DPgPtr", B3SOIFD_DP_G }, { "DPdpPtr", B3SOIFD_DP_DP }, { "DPspPtr", B3SOIFD_DP_SP }, { "SPgPtr", B3SOIFD_SP_G },
    { "SPdpPtr", B3SOIFD_SP_DP }, { "SPspPtr", B3SOIFD_SP_SP }, { "EePtr", B3SOIFD_E_E }, { "EgPtr", B3SOIFD_E_G },
    { "EdpPtr", B3SOIFD_E_DP }, { "EspPtr", B3SOIFD_E_SP }, { "GePtr", B3SOIFD_G_E }, { "DPePtr", B3SOIFD_DP_E },
    { "SPePtr", B3SOIFD_SP_E },
};

} // namespace

const B3SOIFDvariant B3SOIDDkind = {
    .name = "B3SOIDD",
    .checkName = "B3SOIDDV3",
    .checkLog = "b3soiddv2check.log",
    .checkHeader = "B3SOI(DD)V2.1 Parameter Check\n",
    .checkSizeLine = "W = %g, L = %g\n, M = %g\n",
    .bodyNode = true,
    .bodyRow = true,
    .filmTerm = false,
    .nanElements = B3SOIDDnanList,
    .nanElementCount = static_cast<int>(std::size(B3SOIDDnanList)),
};

ErrorCode B3SOIDDprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount)
{
    return B3SOIFDprepareKind(matrix, head, circuit, stateCount, B3SOIDDkind);
}

ErrorCode B3SOIDDtemp(ModelHeader* head, CircuitRecord* circuit)
{
    return B3SOIFDtempKind(head, circuit, B3SOIDDkind);
}

int B3SOIDDcheckModel(B3SOIDDmodel* model, B3SOIDDinstance* here)
{
    return B3SOIFDcheckKind(model, here, B3SOIDDkind);
}

// The same answers as B3SOIFD's.
ErrorCode B3SOIDDask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select)
{
    return B3SOIFDask(circuit, instance, id, value, select);
}

DeviceDescriptor B3SOIDDdescriptor = B3SOIFDpairDescriptor("B3SOIDD", "Velstrand SOI MOSFET (DD) model version 2.1",
    B3SOIDDload, B3SOIDDprepare, B3SOIDDtemp, B3SOIDDloadAc, B3SOIDDask, B3SOIDDloadPz, B3SOIDDnoiseEval);
