#include "devices/registry/registry.h"

#include "circuit/device.h"
#include "devices/bipolar/bjt/bjt_defs.h"
#include "devices/bipolar/hfet1/hfet1_defs.h"
#include "devices/bipolar/hfet2/hfet2_defs.h"
#include "devices/bipolar/jfet/jfet_defs.h"
#include "devices/bipolar/jfet2/jfet2_defs.h"
#include "devices/bipolar/mes/mes_defs.h"
#include "devices/bipolar/mesa/mesa_defs.h"
#include "devices/bipolar/vbic/vbic_defs.h"
#include "devices/bsim3/bsim3/bsim3_defs.h"
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"
#include "devices/bsim4/bsim4/bsim4_defs.h"
#include "devices/bsim4/bsim4v4/bsim4v4_defs.h"
#include "devices/bsim4/bsim4v5/bsim4v5_defs.h"
#include "devices/bsim4/bsim4v6/bsim4v6_defs.h"
#include "devices/elementary/asrc/asrc.h"
#include "devices/elementary/cap/cap_defs.h"
#include "devices/elementary/cccs/cccs_defs.h"
#include "devices/elementary/cpl/cpl_defs.h"
#include "devices/elementary/ccvs/ccvs_defs.h"
#include "devices/elementary/csw/csw_defs.h"
#include "devices/elementary/dio/dio_defs.h"
#include "grelt/devices/nbjt/nbjt_defs.h"
#include "grelt/devices/numd/numd_defs.h"
#include "grelt/devices/numd2/numd2_defs.h"
#include "grelt/devices/nbjt2/nbjt2_defs.h"
#include "grelt/devices/numos/numos_defs.h"
#include "devices/elementary/ind/ind_defs.h"
#include "devices/elementary/isrc/isrc.h"
#include "devices/elementary/ltra/ltra_defs.h"
#include "devices/elementary/res/res_defs.h"
#include "devices/elementary/sw/sw_defs.h"
#include "devices/elementary/tra/tra_defs.h"
#include "devices/elementary/txl/txl_defs.h"
#include "devices/elementary/urc/urc_defs.h"
#include "devices/elementary/vccs/vccs_defs.h"
#include "devices/elementary/vcvs/vcvs_defs.h"
#include "devices/elementary/vsrc/vsrc.h"
#include "devices/hisim/hisim2/hsm2_defs.h"
#include "devices/hisim/hisimhv/hsmhv_defs.h"
#include "devices/mos/bsim1/bsim1_defs.h"
#include "devices/mos/bsim2/bsim2_defs.h"
#include "devices/mos/mos1/mos1_defs.h"
#include "devices/mos/mos2/mos2_defs.h"
#include "devices/mos/common/mos3_defs.h"
#include "devices/mos/mos6/mos6_defs.h"
#include "devices/mos/mos9/mos9_defs.h"
#include "devices/soi/common/b3soifd_defs.h"
#include "devices/soi/b3soipd/b3soipd_defs.h"
#include "devices/soi/b4soi/b4soi_defs.h"
#include "devices/soi/soi3/soi3_defs.h"

namespace {

// Columns: the descriptor of each type number, in type order. A kind's
// entry holds its descriptor once the kind is built; until then it is
// empty, and the core treats the kind as not available.
DeviceDescriptor* const builtinKinds[DEV_REGISTRY_SLOTS] = {
    &URCdescriptor, // 0 URC
    &ASRCdescriptor, // 1 ASRC
    &BJTdescriptor, // 2 BJT
    &BSIM1descriptor, // 3 BSIM1
    &BSIM2descriptor, // 4 BSIM2
    &BSIM3descriptor, // 5 BSIM3
    &BSIM3v0descriptor, // 6 BSIM3v0
    &BSIM3v1descriptor, // 7 BSIM3v1
    &BSIM3v32descriptor, // 8 BSIM3v32
    &B4SOIdescriptor, // 9 B4SOI
    &BSIM4descriptor, // 10 BSIM4
    &BSIM4v4descriptor, // 11 BSIM4v4
    &BSIM4v5descriptor, // 12 BSIM4v5
    &BSIM4v6descriptor, // 13 BSIM4v6
    &B3SOIPDdescriptor, // 14 B3SOIPD
    &B3SOIFDdescriptor, // 15 B3SOIFD
    &B3SOIDDdescriptor, // 16 B3SOIDD
    &CAPdescriptor, // 17 Capacitor
    &CCCSdescriptor, // 18 CCCS
    &CCVSdescriptor, // 19 CCVS
    &CPLdescriptor, // 20 CplLines
    &CSWdescriptor, // 21 CSwitch
    &DIOdescriptor, // 22 Diode
    &HFETAdescriptor, // 23 HFET1
    &HFET2descriptor, // 24 HFET2
    &HSM2descriptor, // 25 HiSIM2
    &HSMHVdescriptor, // 26 HiSIMHV
    &INDdescriptor, // 27 Inductor
    &MUTdescriptor, // 28 mutual
    &ISRCdescriptor, // 29 Isource
    &JFETdescriptor, // 30 JFET
    &JFET2descriptor, // 31 JFET2
    &LTRAdescriptor, // 32 LTRA
    &MESdescriptor, // 33 MES
    &MESAdescriptor, // 34 MESA
    &MOS1descriptor, // 35 Mos1
    &MOS2descriptor, // 36 Mos2
    &MOS3descriptor, // 37 Mos3
    &MOS6descriptor, // 38 Mos6
    &MOS9descriptor, // 39 Mos9
    &RESdescriptor, // 40 Resistor
    &SOI3descriptor, // 41 SOI3
    &SWdescriptor, // 42 Switch
    &TRANLINEdescriptor, // 43 Tranline
    &TXLdescriptor, // 44 TransLine
    &VBICdescriptor, // 45 VBIC
    &VCCSdescriptor, // 46 VCCS
    &VCVSdescriptor, // 47 VCVS
    &VSRCdescriptor, // 48 Vsource
    &NBJTdescriptor, // 49 NBJT
    &NBJT2descriptor, // 50 NBJT2
    &NUMDdescriptor, // 51 NUMD
    &NUMD2descriptor, // 52 NUMD2
    &NUMOSdescriptor, // 53 NUMOS
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, // 54 to 62: empty
};
static_assert(sizeof(builtinKinds) / sizeof(builtinKinds[0]) == 63);

// The names of the built-in kinds by type number.
const char* const builtinKindNames[DEV_BUILTIN_KINDS] = {
    "URC", "ASRC", "BJT", "BSIM1", "BSIM2", "BSIM3", "BSIM3v0", "BSIM3v1", "BSIM3v32", "B4SOI",
    "BSIM4", "BSIM4v4", "BSIM4v5", "BSIM4v6", "B3SOIPD", "B3SOIFD", "B3SOIDD", "Capacitor", "CCCS", "CCVS",
    "CplLines", "CSwitch", "Diode", "HFET1", "HFET2", "HiSIM2", "HiSIMHV", "Inductor", "mutual", "Isource",
    "JFET", "JFET2", "LTRA", "MES", "MESA", "Mos1", "Mos2", "Mos3", "Mos6", "Mos9",
    "Resistor", "SOI3", "Switch", "Tranline", "TransLine", "VBIC", "VCCS", "VCVS", "Vsource", "NBJT",
    "NBJT2", "NUMD", "NUMD2", "NUMOS",
};
static_assert(sizeof(builtinKindNames) / sizeof(builtinKindNames[0]) == 54);

} // namespace

void DEVregistryInit()
{
    DEVlistInstall(builtinKinds, DEV_REGISTRY_SLOTS);
}

const char* DEVbuiltinKindName(int type)
{
    if (type < 0 || type >= DEV_BUILTIN_KINDS)
        return nullptr;
    return builtinKindNames[type];
}
