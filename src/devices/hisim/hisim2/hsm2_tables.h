// The HiSIM2 parameter tables, as rows of the device kit: the 62 instance
// rows; the 475 model rows, of which 207 are the length, width and
// cross-term coefficients of the 69 binned values, made by the kit from
// one list. Given flags are derived from the rows (DEVderiveGiven): one per
// settable parameter, "nmos" and "pmos" sharing the channel type's, none
// for "off"; the three initial voltages that ids 62 to 64 set without a
// row follow the instance rows' flags. Code asks a flag by field:
//   DEVisGiven<HSM2modelTable, &HSM2model::HSM2_version>(model)
// so the tables are here, whole, for the files that do; hsm2_param.cpp
// checks their ids and keywords and makes the descriptor rows. Each file
// has the tables of its own (internal linkage): the sanitizers' build
// cannot evaluate the checks on the keywords of a table shared between
// files.
#pragma once

#include "devices/hisim/hisim2/hsm2_defs.h"

#include <cstddef>
#include <iterator>

namespace hsm2_tables {

using InstanceRow = DevParamRow<HSM2instance>;
using ModelRow = DevParamRow<HSM2model>;
using I = HSM2instance;
using M = HSM2model;
using B = HSM2binned;

// Type word of a real parameter that can be both set and asked: a direction flag combined with a
// value type. It belongs on rows whose field is a double, since the row form (real) and this word
// have to agree on what the field holds. The binned rows take the same word through
// HSM2binnedLayout, so changing it here changes base and binned reals together.
constexpr int RW = PARM_INOUT | PARM_REAL;
// Type word of a real that can only be asked. HSM2output puts it on each row it makes, and the
// charge rows qb, qg and qd carry it for their state slots. With no input direction such a row is
// not settable and so has no given flag; swapping in RW would turn an evaluation result into
// something a netlist could write, and would add a flag to the derived ones.
constexpr int RO = PARM_OUT | PARM_REAL;
// Type word of an integer that can be both set and asked, for the rows of the integer form, whose
// fields are ints. The instance row "off" does not use it: it spells out PARM_INOUT | PARM_FLAG,
// because it is given as a bare flag and not as a number. A new switch that takes a value, such as
// corbnet with 1 or 0, belongs with RI.
constexpr int RI = PARM_INOUT | PARM_INT;

// An output of the evaluation, asked from the instance's output record.
constexpr InstanceRow HSM2output(const char* keyword, int id, const char* description, std::size_t offset)
{
    // The caller passes an offset inside HSM2outputs and this line adds where the record `out`
    // starts in the instance, so the row holds one offset from the start of the instance. If `out`
    // began at byte 400 and a value lay 16 bytes into it, the row would hold 416. This works
    // because the record lies inside the instance itself. A bare offset carries no type, so the
    // compiler cannot notice a field that is not a double: only real outputs may be passed here.
    return InstanceRow::realAt(keyword, id, RO, description, offsetof(I, out) + offset);
}

// Columns: form (place), keyword, id, type word, description, field or
// state slot; then the default the preparation applies. corbnet, corg, the
// five substrate resistances and mphdfm default to the model's values
// (the preparation's); nsubcdfm acts only when given. "ic" sets one to
// three initial voltages (hsm2_set.cpp).
constexpr InstanceRow HSM2instanceRows[] = {
    InstanceRow::real("l", 51, RW, "Length", &I::HSM2_l).byDefault(5e-6),
    InstanceRow::real("w", 52, RW, "Width", &I::HSM2_w).byDefault(5e-6),
    InstanceRow::real("ad", 53, RW, "Drain area", &I::HSM2_ad).byDefault(0),
    InstanceRow::real("as", 54, RW, "Source area", &I::HSM2_as).byDefault(0),
    InstanceRow::real("pd", 55, RW, "Drain perimeter", &I::HSM2_pd).byDefault(0),
    InstanceRow::real("ps", 56, RW, "Source perimeter", &I::HSM2_ps).byDefault(0),
    InstanceRow::real("nrd", 57, RW, "Number of squares in drain", &I::HSM2_nrd).byDefault(1),
    InstanceRow::real("nrs", 58, RW, "Number of squares in source", &I::HSM2_nrs).byDefault(1),
    InstanceRow::real("temp", 59, RW, "Lattice temperature [K]", &I::HSM2_temp).byDefault(27.0),
    InstanceRow::real("dtemp", 60, RW, nullptr, &I::HSM2_dtemp).byDefault(0),
    InstanceRow::integer("off", 61, PARM_INOUT | PARM_FLAG, "Device is initially off", &I::HSM2_off).noGivenFlag(),
    InstanceRow::kind("ic", HSM2_IC, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of DS,GS,BS initial voltages"),
    InstanceRow::integer("corbnet", 66, RI, "activate body resistance (1) or not (0)", &I::HSM2_corbnet),
    InstanceRow::real("rbpb", 67, RW, nullptr, &I::HSM2_rbpb),
    InstanceRow::real("rbpd", 68, RW, nullptr, &I::HSM2_rbpd),
    InstanceRow::real("rbps", 69, RW, nullptr, &I::HSM2_rbps),
    InstanceRow::real("rbdb", 70, RW, nullptr, &I::HSM2_rbdb),
    InstanceRow::real("rbsb", 71, RW, nullptr, &I::HSM2_rbsb),
    InstanceRow::integer("corg", 72, RI, "activate gate resistance (1) or not (0)", &I::HSM2_corg),
    InstanceRow::real("ngcon", 74, RW, "number of gate contacts", &I::HSM2_ngcon).byDefault(1),
    InstanceRow::real("xgw", 75, RW, "distance from gate contact to channel edge", &I::HSM2_xgw).byDefault(0),
    InstanceRow::real("xgl", 76, RW, "offset of gate length due to variation in patterning", &I::HSM2_xgl).byDefault(0),
    InstanceRow::real("nf", 77, RW, "number of fingers", &I::HSM2_nf).byDefault(1),
    InstanceRow::real("sa", 78, RW, "distance from STI edge to Gate edge [m]", &I::HSM2_sa).byDefault(0),
    InstanceRow::real("sb", 79, RW, "distance from STI edge to Gate edge [m]", &I::HSM2_sb).byDefault(0),
    InstanceRow::real("sd", 80, RW, "distance from Gate edge to Gate edge [m]", &I::HSM2_sd).byDefault(0),
    InstanceRow::real("nsubcdfm", 82, RW, "constant part of Nsub for DFM [1/cm^3]", &I::HSM2_nsubcdfm),
    InstanceRow::real("mphdfm", 84, RW, "NSUBCDFM dependence of phonon scattering for DFM", &I::HSM2_mphdfm),
    InstanceRow::real("m", 83, RW, "Multiplication factor [-]", &I::HSM2_m).byDefault(1),
    HSM2output("ids", 351, "Ids", offsetof(HSM2outputs, HSM2_ids)),
    HSM2output("isub", 410, "Isub", offsetof(HSM2outputs, HSM2_isub)),
    HSM2output("igidl", 411, "Igidl", offsetof(HSM2outputs, HSM2_igidl)),
    HSM2output("igisl", 412, "Igisl", offsetof(HSM2outputs, HSM2_igisl)),
    HSM2output("igd", 413, "Igd", offsetof(HSM2outputs, HSM2_igd)),
    HSM2output("igs", 414, "Igs", offsetof(HSM2outputs, HSM2_igs)),
    HSM2output("igb", 415, "Igb", offsetof(HSM2outputs, HSM2_igb)),
    HSM2output("gm", 354, "Gm", offsetof(HSM2outputs, HSM2_gm)),
    HSM2output("gds", 355, "Gds", offsetof(HSM2outputs, HSM2_gds)),
    HSM2output("gmbs", 356, "Gmbs", offsetof(HSM2outputs, HSM2_gmbs)),
    HSM2output("von", 376, "Von", offsetof(HSM2outputs, HSM2_von)),
    HSM2output("vdsat", 377, "Vdsat", offsetof(HSM2outputs, HSM2_vdsat)),
    InstanceRow::state("qb", 359, RO, "Qb", HSM2_st_qb),
    InstanceRow::state("qg", 361, RO, "Qg", HSM2_st_qg),
    InstanceRow::state("qd", 363, RO, "Qd", HSM2_st_qd),
    HSM2output("cgg", 365, "Cgg", offsetof(HSM2outputs, HSM2_cggb)),
    HSM2output("cgd", 366, "Cgd", offsetof(HSM2outputs, HSM2_cgdb)),
    HSM2output("cgs", 367, "Cgs", offsetof(HSM2outputs, HSM2_cgsb)),
    HSM2output("cbg", 368, "Cbg", offsetof(HSM2outputs, HSM2_cbgb)),
    HSM2output("cbs", 383, "Cbs", offsetof(HSM2outputs, HSM2_cbsb)),
    HSM2output("cbd", 382, "Cbd", offsetof(HSM2outputs, HSM2_cbdb)),
    HSM2output("cdg", 373, "Cdg", offsetof(HSM2outputs, HSM2_cdgb)),
    HSM2output("cdd", 374, "Cdd", offsetof(HSM2outputs, HSM2_cddb)),
    HSM2output("cds", 375, "Cds", offsetof(HSM2outputs, HSM2_cdsb)),
    HSM2output("cgdo", 418, "Cgdo", offsetof(HSM2outputs, HSM2_cgdo)),
    HSM2output("cgso", 416, "Cgso", offsetof(HSM2outputs, HSM2_cgso)),
    HSM2output("cgbo", 417, "Cgbo", offsetof(HSM2outputs, HSM2_cgbo)),
    HSM2output("ibd", 353, "Ibd", offsetof(HSM2outputs, HSM2_ibd)),
    HSM2output("ibs", 352, "Ibs", offsetof(HSM2outputs, HSM2_ibs)),
    HSM2output("gbd", 357, "Gbd", offsetof(HSM2outputs, HSM2_gbd)),
    HSM2output("gbs", 358, "Gbs", offsetof(HSM2outputs, HSM2_gbs)),
    HSM2output("capbd", 369, "Capbd", offsetof(HSM2outputs, HSM2_capbd)),
    HSM2output("capbs", 371, "Capbs", offsetof(HSM2outputs, HSM2_capbs)),
};
// HSM2instanceTable further down is given HSM2_INSTANCE_PARAM_COUNT and not the size of this
// array, so the two must agree or a reader of the table would stop early or run past the last row.
// Here that is 29 rows from "l" to "m" and 33 that read outputs or states, together 62. Adding or
// removing a row means changing the constant in hsm2_defs.h as well. Only the number is compared:
// a duplicate id or keyword does not fail here.
static_assert(std::size(HSM2instanceRows) == HSM2_INSTANCE_PARAM_COUNT);
// The rows as written carry no worked-out flags; this pass produces a second array that does, and
// it is this one that the instance table points to. DEVrowArray first turns the plain array into
// one that can be passed and returned by value. Because flags follow from the rows, inserting a
// settable row may move the flags of others, so code must ask by field and never keep a flag's
// number. The result is a named constant at namespace scope because the table keeps a pointer to
// its data.
constexpr auto HSM2instanceDerived = DEVderiveGiven(DEVrowArray(HSM2instanceRows));

// The model rows before the binned ones. Columns: form (place), keyword,
// id, type word, description, field; then the default the preparation
// applies. The preparation sets noise (always 1) and version (251), and
// the defaults of mueph1, bb and vgsmin, which follow the channel type;
// level and show have none.
constexpr ModelRow HSM2baseRows[] = {
    ModelRow::kind("nmos", HSM2_MOD_NMOS, PARM_IN | PARM_FLAG, nullptr).givenAs(&M::HSM2_type),
    ModelRow::kind("pmos", HSM2_MOD_PMOS, PARM_IN | PARM_FLAG, nullptr).givenAs(&M::HSM2_type),
    // The integer switches.
    ModelRow::integer("level", 3, RI, nullptr, &M::HSM2_level),
    ModelRow::integer("info", 4, RI, "information level (for debug, etc.)", &M::HSM2_info).byDefault(0),
    ModelRow::integer("noise", 5, RI, "noise model selector", &M::HSM2_noise),
    ModelRow::integer("version", 6, RI, "model version 220", &M::HSM2_version),
    ModelRow::integer("show", 7, RI, "show physical values (I-V and C-V tables)", &M::HSM2_show),
    ModelRow::integer("corsrd", 11, RI, "source/drain resistance: 0 none, 1 internal, -1 external nodes", &M::HSM2_corsrd).byDefault(0),
    ModelRow::integer("corg", 32, RI, "gate resistance (1) or not (0)", &M::HSM2_corg).byDefault(0),
    ModelRow::integer("coiprv", 12, RI, "reuse the previous drain current (1) or not (0)", &M::HSM2_coiprv).byDefault(1),
    ModelRow::integer("copprv", 13, RI, "reuse the previous surface potentials (1) or not (0)", &M::HSM2_copprv).byDefault(1),
    ModelRow::integer("coadov", 17, RI, "add the overlap charges to the intrinsic ones (1) or not (0)", &M::HSM2_coadov).byDefault(1),
    ModelRow::integer("coisub", 21, RI, "substrate current (1) or not (0)", &M::HSM2_coisub).byDefault(0),
    ModelRow::integer("coiigs", 22, RI, "gate current (1) or not (0)", &M::HSM2_coiigs).byDefault(0),
    ModelRow::integer("cogidl", 23, RI, "GIDL and GISL currents (1) or not (0)", &M::HSM2_cogidl).byDefault(0),
    ModelRow::integer("coovlp", 24, RI, "overlap capacitance model (1) or not (0)", &M::HSM2_coovlp).byDefault(1),
    ModelRow::integer("coflick", 25, RI, "flicker noise (1) or not (0)", &M::HSM2_coflick).byDefault(0),
    ModelRow::integer("coisti", 26, RI, "STI leakage current (1) or not (0)", &M::HSM2_coisti).byDefault(0),
    ModelRow::integer("conqs", 29, RI, "non-quasi-static charges (1) or not (0)", &M::HSM2_conqs).byDefault(0),
    ModelRow::integer("corbnet", 33, RI, nullptr, &M::HSM2_corbnet),
    ModelRow::integer("cothrml", 30, RI, "thermal noise (1) or not (0)", &M::HSM2_cothrml).byDefault(0),
    ModelRow::integer("coign", 31, RI, "induced gate noise (1) or not (0)", &M::HSM2_coign).byDefault(0),
    ModelRow::integer("codfm", 36, RI, "DFM doping model (1) or not (0)", &M::HSM2_codfm).byDefault(0),
    ModelRow::integer("corecip", 37, RI, "source/drain reciprocity (1) or not (0)", &M::HSM2_corecip).byDefault(1),
    ModelRow::integer("coqy", 38, RI, "lateral-field charge (1) or not (0)", &M::HSM2_coqy).byDefault(0),
    ModelRow::integer("coqovsm", 39, RI, "smoothed overlap charge (1) or not (0)", &M::HSM2_coqovsm).byDefault(1),
    // Process, bias limits, geometry and resistances.
    ModelRow::real("vmax", 100, RW, "saturation velocity [cm/s", &M::HSM2_vmax).byDefault(1e7),
    ModelRow::real("bgtmp1", 101, RW, "first-order temperature coefficient of the band gap [eV/K]", &M::HSM2_bgtmp1).byDefault(9.025e-5),
    ModelRow::real("bgtmp2", 102, RW, "second-order temperature coefficient of the band gap [eV/K^2]", &M::HSM2_bgtmp2).byDefault(1e-7),
    ModelRow::real("eg0", 103, RW, nullptr, &M::HSM2_eg0).byDefault(1.1785),
    ModelRow::real("tox", 104, RW, "oxide thickness [m]", &M::HSM2_tox).byDefault(3e-9),
    ModelRow::real("xld", 105, RW, "gate-overlap length [m]", &M::HSM2_xld).byDefault(0),
    ModelRow::real("lover", 106, RW, "overlap length [m]", &M::HSM2_lover).byDefault(3e-8),
    ModelRow::real("ddltmax", 421, RW, nullptr, &M::HSM2_ddltmax).byDefault(10),
    ModelRow::real("ddltslp", 422, RW, nullptr, &M::HSM2_ddltslp).byDefault(0),
    ModelRow::real("ddltict", 423, RW, nullptr, &M::HSM2_ddltict).byDefault(10),
    ModelRow::real("vfbover", 428, RW, nullptr, &M::HSM2_vfbover).byDefault(0),
    ModelRow::real("nover", 430, RW, nullptr, &M::HSM2_nover).byDefault(1e19),
    ModelRow::real("xwd", 107, RW, "lateral diffusion along the width [m]", &M::HSM2_xwd).byDefault(0),
    ModelRow::real("xl", 112, RW, "gate length offset from patterning [m]", &M::HSM2_xl).byDefault(0),
    ModelRow::real("xw", 117, RW, "gate width offset from patterning [m]", &M::HSM2_xw).byDefault(0),
    ModelRow::real("saref", 433, RW, "reference distance from STI edge to gate edge [m]", &M::HSM2_saref).byDefault(1e-6),
    ModelRow::real("sbref", 434, RW, "reference distance from STI edge to gate edge [m]", &M::HSM2_sbref).byDefault(1e-6),
    ModelRow::real("ll", 108, RW, "gate length reduction coefficient [m]", &M::HSM2_ll).byDefault(0),
    ModelRow::real("lld", 109, RW, "gate length reduction offset [m]", &M::HSM2_lld).byDefault(0),
    ModelRow::real("lln", 110, RW, "gate length reduction exponent [-]", &M::HSM2_lln).byDefault(0),
    ModelRow::real("wl", 111, RW, "gate width reduction coefficient [m]", &M::HSM2_wl).byDefault(0),
    ModelRow::real("wl1", 113, RW, "threshold shift of narrow devices, length [m]", &M::HSM2_wl1).byDefault(0),
    ModelRow::real("wl1p", 114, RW, "threshold shift of narrow devices, exponent [-]", &M::HSM2_wl1p).byDefault(1),
    ModelRow::real("wl2", 407, RW, "threshold shift of small devices [V]", &M::HSM2_wl2).byDefault(0),
    ModelRow::real("wl2p", 408, RW, "threshold shift of small devices, exponent [-]", &M::HSM2_wl2p).byDefault(1),
    ModelRow::real("wld", 115, RW, "gate width reduction offset [m]", &M::HSM2_wld).byDefault(0),
    ModelRow::real("wln", 116, RW, "gate width reduction exponent [-]", &M::HSM2_wln).byDefault(0),
    ModelRow::real("xqy", 178, RW, "distance of the lateral-field charge from the drain [m]", &M::HSM2_xqy).byDefault(1e-8),
    ModelRow::real("xqy1", 118, RW, "lateral-field charge coefficient [F/um^XQY2]", &M::HSM2_xqy1).byDefault(0),
    ModelRow::real("xqy2", 120, RW, "lateral-field charge length exponent [-]", &M::HSM2_xqy2).byDefault(2),
    ModelRow::real("qyrat", 991, RW, nullptr, &M::HSM2_qyrat).byDefault(0.5),
    ModelRow::real("rs", 398, RW, "source resistance [Ohm m]", &M::HSM2_rs).byDefault(0),
    ModelRow::real("rd", 399, RW, "drain resistance [Ohm m]", &M::HSM2_rd).byDefault(0),
    ModelRow::real("rsh", 119, RW, "source/drain sheet resistance [Ohm/square]", &M::HSM2_rsh).byDefault(0),
    ModelRow::real("rshg", 384, RW, "gate sheet resistance [Ohm/square]", &M::HSM2_rshg).byDefault(0),
    // Threshold, short channel, pocket and poly depletion.
    ModelRow::real("vfbc", 121, RW, "flat-band voltage [V]", &M::HSM2_vfbc).byDefault(-1),
    ModelRow::real("vbi", 122, RW, "built-in potential [V]", &M::HSM2_vbi).byDefault(1.1),
    ModelRow::real("nsubc", 123, RW, "substrate doping [cm^-3]", &M::HSM2_nsubc).byDefault(5e17),
    ModelRow::real("parl2", 125, RW, "depletion width of the channel/contact junction [m]", &M::HSM2_parl2).byDefault(1e-8),
    ModelRow::real("lp", 180, RW, "pocket penetration length [m]", &M::HSM2_lp).byDefault(1.5e-8),
    ModelRow::real("nsubp", 181, RW, "maximum pocket doping [cm^-3]", &M::HSM2_nsubp).byDefault(1e18),
    ModelRow::real("nsubpl", 196, RW, "gate length of the pocket doping roll-off [um]", &M::HSM2_nsubpl).byDefault(0.001),
    ModelRow::real("nsubpfac", 197, RW, "pocket doping factor at short gates [-]", &M::HSM2_nsubpfac).byDefault(1),
    ModelRow::real("nsubpw", 182, RW, "width coefficient of the pocket doping [-]", &M::HSM2_nsubpw).byDefault(0),
    ModelRow::real("nsubpwp", 183, RW, "width exponent of the pocket doping [-]", &M::HSM2_nsubpwp).byDefault(1),
    ModelRow::real("scp1", 184, RW, "short-channel coefficient of the pocket [-]", &M::HSM2_scp1).byDefault(1),
    ModelRow::real("scp2", 185, RW, "short-channel coefficient of the pocket [1/V]", &M::HSM2_scp2).byDefault(0),
    ModelRow::real("scp3", 186, RW, "short-channel coefficient of the pocket [m/V]", &M::HSM2_scp3).byDefault(0),
    ModelRow::real("sc1", 126, RW, "short-channel coefficient [-]", &M::HSM2_sc1).byDefault(1),
    ModelRow::real("sc2", 127, RW, "short-channel coefficient [1/V]", &M::HSM2_sc2).byDefault(0),
    ModelRow::real("sc3", 128, RW, "short-channel coefficient [m/V]", &M::HSM2_sc3).byDefault(0),
    ModelRow::real("sc4", 460, RW, "short-channel coefficient [1/V]", &M::HSM2_sc4).byDefault(0),
    ModelRow::real("pgd1", 187, RW, "poly-depletion strength [V]", &M::HSM2_pgd1).byDefault(0),
    ModelRow::real("pgd2", 188, RW, "poly-depletion onset [V]", &M::HSM2_pgd2).byDefault(0.3),
    ModelRow::real("pgd4", 190, RW, "poly-depletion length exponent [-]", &M::HSM2_pgd4).byDefault(0),
    // Mobility.
    ModelRow::real("ndep", 129, RW, "bulk-charge coefficient of the effective field [-]", &M::HSM2_ndep).byDefault(1),
    ModelRow::real("ndepl", 419, RW, "length coefficient of ndep [-]", &M::HSM2_ndepl).byDefault(0),
    ModelRow::real("ndeplp", 420, RW, "length exponent of ndep [-]", &M::HSM2_ndeplp).byDefault(1),
    ModelRow::real("ndepw", 469, RW, "width coefficient of ndep [-]", &M::HSM2_ndepw).byDefault(0),
    ModelRow::real("ndepwp", 470, RW, "width exponent of ndep [-]", &M::HSM2_ndepwp).byDefault(1),
    ModelRow::real("ninv", 130, RW, "inversion-charge coefficient of the effective field [-]", &M::HSM2_ninv).byDefault(0.5),
    ModelRow::real("ninvd", 300, RW, "drain-bias modulation of ninv [1/V]", &M::HSM2_ninvd).byDefault(0),
    ModelRow::real("muecb0", 131, RW, "Coulomb scattering [cm^2/V s]", &M::HSM2_muecb0).byDefault(1000),
    ModelRow::real("muecb1", 132, RW, "Coulomb scattering [cm^2/V s]", &M::HSM2_muecb1).byDefault(100),
    ModelRow::real("mueph0", 134, RW, "phonon scattering field exponent [-]", &M::HSM2_mueph0).byDefault(0.3),
    ModelRow::real("mueph1", 133, RW, nullptr, &M::HSM2_mueph1),
    ModelRow::real("muephw", 135, RW, nullptr, &M::HSM2_muephw).byDefault(0),
    ModelRow::real("muepwp", 136, RW, "width exponent of phonon scattering [-]", &M::HSM2_muepwp).byDefault(1),
    ModelRow::real("muepwd", 333, RW, "width offset of phonon scattering [m]", &M::HSM2_muepwd).byDefault(0),
    ModelRow::real("muephl", 137, RW, "length coefficient of phonon scattering [-]", &M::HSM2_muephl).byDefault(0),
    ModelRow::real("mueplp", 138, RW, "length exponent of phonon scattering [-]", &M::HSM2_mueplp).byDefault(1),
    ModelRow::real("muepld", 150, RW, "length offset of phonon scattering [m]", &M::HSM2_muepld).byDefault(0),
    ModelRow::real("muephs", 139, RW, nullptr, &M::HSM2_muephs).byDefault(0),
    ModelRow::real("muepsp", 140, RW, nullptr, &M::HSM2_muepsp).byDefault(1),
    ModelRow::real("vtmp", 141, RW, nullptr, &M::HSM2_vtmp).byDefault(0),
    ModelRow::real("wvth0", 142, RW, nullptr, &M::HSM2_wvth0).byDefault(0),
    ModelRow::real("muesr0", 144, RW, "surface-roughness field exponent [-]", &M::HSM2_muesr0).byDefault(2),
    ModelRow::real("muesr1", 143, RW, "surface-roughness scattering [-]", &M::HSM2_muesr1).byDefault(1e15),
    ModelRow::real("muesrl", 145, RW, "length coefficient of surface roughness [-]", &M::HSM2_muesrl).byDefault(0),
    ModelRow::real("muesrw", 147, RW, "width coefficient of surface roughness [-]", &M::HSM2_muesrw).byDefault(0),
    ModelRow::real("mueswp", 148, RW, "width exponent of surface roughness [-]", &M::HSM2_mueswp).byDefault(1),
    ModelRow::real("mueslp", 146, RW, "length exponent of surface roughness [-]", &M::HSM2_mueslp).byDefault(1),
    ModelRow::real("muetmp", 195, RW, "temperature exponent of phonon scattering [-]", &M::HSM2_muetmp).byDefault(1.5),
    ModelRow::real("bb", 149, RW, "saturation-velocity exponent of the mobility [-]", &M::HSM2_bb),
    // Substrate current.
    ModelRow::real("sub1", 151, RW, "substrate current coefficient [1/V]", &M::HSM2_sub1).byDefault(10),
    ModelRow::real("sub2", 152, RW, "substrate current exponent [V]", &M::HSM2_sub2).byDefault(25),
    ModelRow::real("svgs", 283, RW, "gate-bias coefficient of the substrate current [-]", &M::HSM2_svgs).byDefault(0.8),
    ModelRow::real("svbs", 284, RW, "bulk-bias coefficient of the substrate current [-]", &M::HSM2_svbs).byDefault(0.5),
    ModelRow::real("svbsl", 285, RW, " ", &M::HSM2_svbsl).byDefault(0),
    ModelRow::real("svds", 286, RW, " ", &M::HSM2_svds).byDefault(0.8),
    ModelRow::real("slg", 287, RW, " ", &M::HSM2_slg).byDefault(3e-8),
    ModelRow::real("sub1l", 290, RW, " ", &M::HSM2_sub1l).byDefault(0.0025),
    ModelRow::real("sub2l", 292, RW, " ", &M::HSM2_sub2l).byDefault(2e-6),
    ModelRow::real("svgsl", 305, RW, " ", &M::HSM2_svgsl).byDefault(0),
    ModelRow::real("svgslp", 306, RW, " ", &M::HSM2_svgslp).byDefault(1),
    ModelRow::real("svgswp", 307, RW, " ", &M::HSM2_svgswp).byDefault(1),
    ModelRow::real("svgsw", 308, RW, " ", &M::HSM2_svgsw).byDefault(0),
    ModelRow::real("svbslp", 309, RW, " ", &M::HSM2_svbslp).byDefault(1),
    ModelRow::real("slgl", 310, RW, " ", &M::HSM2_slgl).byDefault(0),
    ModelRow::real("slglp", 311, RW, " ", &M::HSM2_slglp).byDefault(1),
    ModelRow::real("sub1lp", 312, RW, " ", &M::HSM2_sub1lp).byDefault(1),
    // Shallow-trench isolation and pocket extension.
    ModelRow::real("nsti", 225, RW, "doping at the STI edge [cm^-3]", &M::HSM2_nsti).byDefault(5e17),
    ModelRow::real("wsti", 226, RW, "width of the STI-edge region [m]", &M::HSM2_wsti).byDefault(0),
    ModelRow::real("wstil", 227, RW, "length coefficient of wsti [-]", &M::HSM2_wstil).byDefault(0),
    ModelRow::real("wstilp", 231, RW, "length exponent of wsti [-]", &M::HSM2_wstilp).byDefault(1),
    ModelRow::real("wstiw", 234, RW, "width coefficient of wsti [-]", &M::HSM2_wstiw).byDefault(0),
    ModelRow::real("wstiwp", 228, RW, "width exponent of wsti [-]", &M::HSM2_wstiwp).byDefault(1),
    ModelRow::real("scsti1", 229, RW, "short-channel coefficient of the STI region [-]", &M::HSM2_scsti1).byDefault(0),
    ModelRow::real("scsti2", 230, RW, "short-channel coefficient of the STI region [1/V]", &M::HSM2_scsti2).byDefault(0),
    ModelRow::real("vthsti", 232, RW, "threshold shift of the STI region [V]", &M::HSM2_vthsti).byDefault(0),
    ModelRow::real("vdsti", 233, RW, "drain-bias coefficient of the STI threshold [-]", &M::HSM2_vdsti).byDefault(0),
    ModelRow::real("muesti1", 235, RW, "stress coefficient of the mobility [m]", &M::HSM2_muesti1).byDefault(0),
    ModelRow::real("muesti2", 236, RW, "stress coefficient of the mobility [-]", &M::HSM2_muesti2).byDefault(0),
    ModelRow::real("muesti3", 237, RW, "stress exponent of the mobility [-]", &M::HSM2_muesti3).byDefault(1),
    ModelRow::real("nsubpsti1", 238, RW, "stress coefficient of the pocket doping [m]", &M::HSM2_nsubpsti1).byDefault(0),
    ModelRow::real("nsubpsti2", 239, RW, "stress coefficient of the pocket doping [-]", &M::HSM2_nsubpsti2).byDefault(0),
    ModelRow::real("nsubpsti3", 240, RW, "stress exponent of the pocket doping [-]", &M::HSM2_nsubpsti3).byDefault(1),
    ModelRow::real("lpext", 241, RW, "pocket tail length [m]", &M::HSM2_lpext).byDefault(1e-50),
    ModelRow::real("npext", 242, RW, "pocket tail doping [cm^-3]", &M::HSM2_npext).byDefault(5e17),
    ModelRow::real("npextw", 471, RW, "width coefficient of npext [-]", &M::HSM2_npextw).byDefault(0),
    ModelRow::real("npextwp", 472, RW, "width exponent of npext [-]", &M::HSM2_npextwp).byDefault(1),
    ModelRow::real("scp22", 243, RW, nullptr, &M::HSM2_scp22).byDefault(0),
    ModelRow::real("scp21", 244, RW, nullptr, &M::HSM2_scp21).byDefault(0),
    ModelRow::real("bs1", 245, RW, nullptr, &M::HSM2_bs1).byDefault(0),
    ModelRow::real("bs2", 246, RW, nullptr, &M::HSM2_bs2).byDefault(0.9),
    // Overlap capacitance and gate poly.
    ModelRow::real("cgso", 154, RW, "gate-source overlap capacitance [F/m]", &M::HSM2_cgso).byDefault(0),
    ModelRow::real("cgdo", 155, RW, "gate-drain overlap capacitance [F/m]", &M::HSM2_cgdo).byDefault(0),
    ModelRow::real("cgbo", 156, RW, "gate-bulk overlap capacitance [F/m]", &M::HSM2_cgbo).byDefault(0),
    ModelRow::real("tpoly", 179, RW, "gate poly thickness [m]", &M::HSM2_tpoly).byDefault(2e-7),
    // Junction diode.
    ModelRow::real("js0", 157, RW, "junction saturation current density [A/m^2]", &M::HSM2_js0).byDefault(5e-7),
    ModelRow::real("js0sw", 158, RW, "sidewall saturation current density [A/m]", &M::HSM2_js0sw).byDefault(0),
    ModelRow::real("nj", 159, RW, "junction emission coefficient [-]", &M::HSM2_nj).byDefault(1),
    ModelRow::real("njsw", 160, RW, "sidewall emission coefficient [-]", &M::HSM2_njsw).byDefault(1),
    ModelRow::real("xti", 161, RW, "temperature exponent of the saturation current [-]", &M::HSM2_xti).byDefault(2),
    ModelRow::real("cj", 162, RW, "bottom junction capacitance [F/m^2]", &M::HSM2_cj).byDefault(0.0005),
    ModelRow::real("cjsw", 163, RW, "sidewall junction capacitance [F/m]", &M::HSM2_cjsw).byDefault(5e-10),
    ModelRow::real("cjswg", 164, RW, "gate-edge sidewall junction capacitance [F/m]", &M::HSM2_cjswg).byDefault(5e-10),
    ModelRow::real("mj", 165, RW, "bottom junction grading coefficient [-]", &M::HSM2_mj).byDefault(0.5),
    ModelRow::real("mjsw", 166, RW, "sidewall grading coefficient [-]", &M::HSM2_mjsw).byDefault(0.33),
    ModelRow::real("mjswg", 167, RW, "gate-edge sidewall grading coefficient [-]", &M::HSM2_mjswg).byDefault(0.33),
    ModelRow::real("pb", 175, RW, "bottom junction built-in potential [V]", &M::HSM2_pb).byDefault(1),
    ModelRow::real("pbsw", 176, RW, "sidewall built-in potential [V]", &M::HSM2_pbsw).byDefault(1),
    ModelRow::real("pbswg", 177, RW, "gate-edge sidewall built-in potential [V]", &M::HSM2_pbswg).byDefault(1),
    ModelRow::real("tcjbd", 92, RW, "temperature coefficient of the drain bottom capacitance [1/K]", &M::HSM2_tcjbd).byDefault(0),
    ModelRow::real("tcjbs", 93, RW, "temperature coefficient of the source bottom capacitance [1/K]", &M::HSM2_tcjbs).byDefault(0),
    ModelRow::real("tcjbdsw", 94, RW, "temperature coefficient of the drain sidewall capacitance [1/K]", &M::HSM2_tcjbdsw).byDefault(0),
    ModelRow::real("tcjbssw", 95, RW, "temperature coefficient of the source sidewall capacitance [1/K]", &M::HSM2_tcjbssw).byDefault(0),
    ModelRow::real("tcjbdswg", 96, RW, "temperature coefficient of the drain gate-edge capacitance [1/K]", &M::HSM2_tcjbdswg).byDefault(0),
    ModelRow::real("tcjbsswg", 97, RW, "temperature coefficient of the source gate-edge capacitance [1/K]", &M::HSM2_tcjbsswg).byDefault(0),
    ModelRow::real("xti2", 168, RW, "temperature exponent of the recombination current [-]", &M::HSM2_xti2).byDefault(0),
    ModelRow::real("cisb", 169, RW, "reverse-bias junction current coefficient [-]", &M::HSM2_cisb).byDefault(0),
    ModelRow::real("cvb", 170, RW, "bias dependence of the reverse junction current [-]", &M::HSM2_cvb).byDefault(0),
    ModelRow::real("ctemp", 171, RW, "temperature coefficient of the reverse junction current [-]", &M::HSM2_ctemp).byDefault(0),
    ModelRow::real("cisbk", 172, RW, "reverse-bias leakage coefficient [A]", &M::HSM2_cisbk).byDefault(0),
    ModelRow::real("cvbk", 173, RW, "bias dependence of the reverse leakage [-]", &M::HSM2_cvbk).byDefault(0),
    ModelRow::real("divx", 174, RW, "reverse-bias leakage exponent [1/V]", &M::HSM2_divx).byDefault(0),
    // Channel-length modulation and velocity overshoot.
    ModelRow::real("clm1", 191, RW, "channel-length modulation [-]", &M::HSM2_clm1).byDefault(0.7),
    ModelRow::real("clm2", 192, RW, "channel-length modulation [-]", &M::HSM2_clm2).byDefault(2),
    ModelRow::real("clm3", 193, RW, "channel-length modulation [-]", &M::HSM2_clm3).byDefault(1),
    ModelRow::real("clm5", 402, RW, "gate-length exponent of channel-length modulation [-]", &M::HSM2_clm5).byDefault(1),
    ModelRow::real("clm6", 403, RW, "gate-length coefficient of channel-length modulation [um^-clm5]", &M::HSM2_clm6).byDefault(0),
    ModelRow::real("vover", 199, RW, "velocity overshoot coefficient [-]", &M::HSM2_vover).byDefault(0.3),
    ModelRow::real("voverp", 200, RW, "gate-length exponent of the velocity overshoot [-]", &M::HSM2_voverp).byDefault(0.3),
    ModelRow::real("vovers", 303, RW, "size coefficient of the velocity overshoot [-]", &M::HSM2_vovers).byDefault(0),
    ModelRow::real("voversp", 304, RW, "size exponent of the velocity overshoot [-]", &M::HSM2_voversp).byDefault(0),
    // Narrow channel and quantum effect.
    ModelRow::real("wfc", 201, RW, "threshold change of narrow channels [F cm^-2 m]", &M::HSM2_wfc).byDefault(0),
    ModelRow::real("nsubcw", 249, RW, "width coefficient of the substrate doping [-]", &M::HSM2_nsubcw).byDefault(0),
    ModelRow::real("nsubcwp", 250, RW, "width exponent of the substrate doping [-]", &M::HSM2_nsubcwp).byDefault(1),
    ModelRow::real("nsubcmax", 248, RW, "upper limit of the substrate doping [cm^-3]", &M::HSM2_nsubcmax).byDefault(5e18),
    ModelRow::real("qme1", 202, RW, "quantum-mechanical correction [V m]", &M::HSM2_qme1).byDefault(0),
    ModelRow::real("qme2", 203, RW, "quantum-mechanical correction [V]", &M::HSM2_qme2).byDefault(0),
    ModelRow::real("qme3", 204, RW, "quantum-mechanical correction [m]", &M::HSM2_qme3).byDefault(0),
    // Gate-induced drain leakage and gate leakage.
    ModelRow::real("gidl1", 205, RW, "GIDL magnitude [A m^-1 V^-3/2]", &M::HSM2_gidl1).byDefault(2),
    ModelRow::real("gidl2", 206, RW, "GIDL field dependence [V/cm]", &M::HSM2_gidl2).byDefault(3e7),
    ModelRow::real("gidl3", 207, RW, "drain-bias coefficient of GIDL [-]", &M::HSM2_gidl3).byDefault(0.9),
    ModelRow::real("gidl4", 281, RW, "GIDL threshold [V]", &M::HSM2_gidl4).byDefault(0),
    ModelRow::real("gidl5", 282, RW, "GIDL bulk-bias coefficient [-]", &M::HSM2_gidl5).byDefault(0.2),
    ModelRow::real("gleak1", 208, RW, "gate-channel current magnitude [A/V^3/2/C]", &M::HSM2_gleak1).byDefault(50),
    ModelRow::real("gleak2", 209, RW, "gate-channel current field dependence [V^-1/2/m]", &M::HSM2_gleak2).byDefault(1e7),
    ModelRow::real("gleak3", 210, RW, "gate-channel current drain-bias coefficient [-]", &M::HSM2_gleak3).byDefault(0.06),
    ModelRow::real("gleak4", 211, RW, "gate-channel current, second coefficient [1/m]", &M::HSM2_gleak4).byDefault(4),
    ModelRow::real("gleak5", 212, RW, "gate-channel current drain-field coefficient [V/m]", &M::HSM2_gleak5).byDefault(7500),
    ModelRow::real("gleak6", 213, RW, "gate-channel current drain-bias limit [V]", &M::HSM2_gleak6).byDefault(0.25),
    ModelRow::real("gleak7", 214, RW, "gate-channel current gate-size coefficient [m^2]", &M::HSM2_gleak7).byDefault(1e-6),
    ModelRow::real("glksd1", 215, RW, "gate-source/drain current magnitude [A m/V^2]", &M::HSM2_glksd1).byDefault(1e-15),
    ModelRow::real("glksd2", 216, RW, "gate-source/drain current field dependence [1/m V]", &M::HSM2_glksd2).byDefault(5e6),
    ModelRow::real("glksd3", 217, RW, "gate-source/drain current field offset [1/m]", &M::HSM2_glksd3).byDefault(-5e6),
    ModelRow::real("glkb1", 218, RW, "gate-bulk current magnitude [A/V^2]", &M::HSM2_glkb1).byDefault(5e-16),
    ModelRow::real("glkb2", 219, RW, "gate-bulk current field dependence [m^-1 V^-1]", &M::HSM2_glkb2).byDefault(1),
    ModelRow::real("glkb3", 429, RW, "gate-bulk current flat-band shift [V]", &M::HSM2_glkb3).byDefault(0),
    ModelRow::real("egig", 220, RW, "band gap offset of the gate current [eV]", &M::HSM2_egig).byDefault(0),
    ModelRow::real("igtemp2", 221, RW, "temperature coefficient of the gate current [K]", &M::HSM2_igtemp2).byDefault(0),
    ModelRow::real("igtemp3", 222, RW, "temperature coefficient of the gate current [K^2]", &M::HSM2_igtemp3).byDefault(0),
    // Symmetry offsets.
    ModelRow::real("vzadd0", 223, RW, "symmetry offset of the drain bias [V]", &M::HSM2_vzadd0).byDefault(0.02),
    ModelRow::real("pzadd0", 224, RW, "symmetry offset of the surface potential [V]", &M::HSM2_pzadd0).byDefault(0.02),
    // Flicker noise.
    ModelRow::real("nftrp", 258, RW, nullptr, &M::HSM2_nftrp).byDefault(1e10),
    ModelRow::real("nfalp", 259, RW, nullptr, &M::HSM2_nfalp).byDefault(1e-19),
    ModelRow::real("falph", 263, RW, "frequency exponent of the flicker noise [-]", &M::HSM2_falph).byDefault(1),
    ModelRow::real("cit", 260, RW, nullptr, &M::HSM2_cit).byDefault(0),
    // Further physical and control parameters.
    ModelRow::real("kappa", 251, RW, "dielectric constant of the gate oxide [-]", &M::HSM2_kappa).byDefault(3.9),
    ModelRow::real("vdiffj", 254, RW, "onset of the junction diode current [V]", &M::HSM2_vdiffj).byDefault(0.0006),
    ModelRow::real("dly1", 255, RW, "time constant of the inversion charge [s]", &M::HSM2_dly1).byDefault(1e-10),
    ModelRow::real("dly2", 256, RW, "time constant of the inversion charge, drift part [-]", &M::HSM2_dly2).byDefault(0.7),
    ModelRow::real("dly3", 257, RW, "time constant of the bulk charge [s/F]", &M::HSM2_dly3).byDefault(8e-7),
    ModelRow::real("tnom", 124, RW, "nominal temperature [K]", &M::HSM2_tnom).byDefault(27),
    ModelRow::real("ovslp", 261, RW, nullptr, &M::HSM2_ovslp).byDefault(2.1e-7),
    ModelRow::real("ovmag", 262, RW, nullptr, &M::HSM2_ovmag).byDefault(0.6),
    ModelRow::real("gbmin", 394, RW, nullptr, &M::HSM2_gbmin).byDefault(1e-12),
    ModelRow::real("rbpb", 389, RW, nullptr, &M::HSM2_rbpb).byDefault(50),
    ModelRow::real("rbpd", 390, RW, nullptr, &M::HSM2_rbpd).byDefault(50),
    ModelRow::real("rbps", 391, RW, nullptr, &M::HSM2_rbps).byDefault(50),
    ModelRow::real("rbdb", 392, RW, nullptr, &M::HSM2_rbdb).byDefault(50),
    ModelRow::real("rbsb", 393, RW, nullptr, &M::HSM2_rbsb).byDefault(50),
    ModelRow::real("ibpc1", 404, RW, "drain-current increase of the punch-through [Ohm]", &M::HSM2_ibpc1).byDefault(0),
    ModelRow::real("ibpc2", 405, RW, "bulk-bias coefficient of ibpc1 [1/V]", &M::HSM2_ibpc2).byDefault(0),
    ModelRow::real("mphdfm", 409, RW, "NSUBCDFM dependence of phonon scattering for DFM", &M::HSM2_mphdfm).byDefault(-0.3),
    ModelRow::real("ptl", 450, RW, nullptr, &M::HSM2_ptl).byDefault(0),
    ModelRow::real("ptp", 451, RW, nullptr, &M::HSM2_ptp).byDefault(3.5),
    ModelRow::real("pt2", 452, RW, nullptr, &M::HSM2_pt2).byDefault(0),
    ModelRow::real("ptlp", 455, RW, nullptr, &M::HSM2_ptlp).byDefault(1),
    ModelRow::real("gdl", 453, RW, nullptr, &M::HSM2_gdl).byDefault(0),
    ModelRow::real("gdlp", 454, RW, nullptr, &M::HSM2_gdlp).byDefault(0),
    ModelRow::real("gdld", 456, RW, nullptr, &M::HSM2_gdld).byDefault(0),
    ModelRow::real("pt4", 457, RW, nullptr, &M::HSM2_pt4).byDefault(0),
    ModelRow::real("pt4p", 465, RW, nullptr, &M::HSM2_pt4p).byDefault(1),
    ModelRow::real("muephl2", 458, RW, nullptr, &M::HSM2_muephl2).byDefault(0),
    ModelRow::real("mueplp2", 459, RW, nullptr, &M::HSM2_mueplp2).byDefault(1),
    ModelRow::real("nsubcw2", 461, RW, nullptr, &M::HSM2_nsubcw2).byDefault(0),
    ModelRow::real("nsubcwp2", 462, RW, nullptr, &M::HSM2_nsubcwp2).byDefault(1),
    ModelRow::real("muephw2", 463, RW, nullptr, &M::HSM2_muephw2).byDefault(0),
    ModelRow::real("muepwp2", 464, RW, nullptr, &M::HSM2_muepwp2).byDefault(1),
    ModelRow::real("vgsmin", 466, RW, "minimal/maximal expected Vgs (NMOS/PMOS) [V]", &M::HSM2_vgsmin),
    ModelRow::real("sc3vbs", 467, RW, "bulk bias of the sc3 limit [V]", &M::HSM2_sc3vbs).byDefault(0),
    ModelRow::real("byptol", 468, RW, "BYP_TOL_FACTOR for bypass control", &M::HSM2_byptol).byDefault(0),
    ModelRow::real("muecb0lp", 473, RW, "length exponent of muecb0 [-]", &M::HSM2_muecb0lp).byDefault(0),
    ModelRow::real("muecb1lp", 474, RW, "length exponent of muecb1 [-]", &M::HSM2_muecb1lp).byDefault(0),
    // Binning range and modulation.
    ModelRow::real("lmin", 1000, RW, "Minimum length for the model", &M::HSM2_lmin).byDefault(0),
    ModelRow::real("lmax", 1001, RW, "Maximum length for the model", &M::HSM2_lmax).byDefault(1),
    ModelRow::real("wmin", 1002, RW, "Minimum width for the model", &M::HSM2_wmin).byDefault(0),
    ModelRow::real("wmax", 1003, RW, "Maximum width for the model", &M::HSM2_wmax).byDefault(1),
    ModelRow::real("lbinn", 1004, RW, "length exponent of the binning [-]", &M::HSM2_lbinn).byDefault(1),
    ModelRow::real("wbinn", 1005, RW, "width exponent of the binning [-]", &M::HSM2_wbinn).byDefault(1),
};
// The sum is written in the parts of the table: 2 channel-type rows, 24 integer switches and 242
// reals, 268 in all. Keeping the parts apart tells a maintainer which figure to raise when a row
// is added: a new switch makes it 25, a new real 243. HSM2_MODEL_PARAM_COUNT has to move with it,
// since the full model table is these 268 rows plus the binned ones.
static_assert(std::size(HSM2baseRows) == 2 + 24 + 242);

// The binned values, in binning order: the model's base field and the
// instance's binned field of each.
constexpr DevBinnedValue<M, B> HSM2binnedValues[] = {
    { "vmax", &M::HSM2_vmax, &B::vmax },
    { "bgtmp1", &M::HSM2_bgtmp1, &B::bgtmp1 },
    { "bgtmp2", &M::HSM2_bgtmp2, &B::bgtmp2 },
    { "eg0", &M::HSM2_eg0, &B::eg0 },
    { "lover", &M::HSM2_lover, &B::lover },
    { "vfbover", &M::HSM2_vfbover, &B::vfbover },
    { "nover", &M::HSM2_nover, &B::nover },
    { "wl2", &M::HSM2_wl2, &B::wl2 },
    { "vfbc", &M::HSM2_vfbc, &B::vfbc },
    { "nsubc", &M::HSM2_nsubc, &B::nsubc },
    { "nsubp", &M::HSM2_nsubp, &B::nsubp },
    { "scp1", &M::HSM2_scp1, &B::scp1 },
    { "scp2", &M::HSM2_scp2, &B::scp2 },
    { "scp3", &M::HSM2_scp3, &B::scp3 },
    { "sc1", &M::HSM2_sc1, &B::sc1 },
    { "sc2", &M::HSM2_sc2, &B::sc2 },
    { "sc3", &M::HSM2_sc3, &B::sc3 },
    { "sc4", &M::HSM2_sc4, &B::sc4 },
    { "pgd1", &M::HSM2_pgd1, &B::pgd1 },
    { "ndep", &M::HSM2_ndep, &B::ndep },
    { "ninv", &M::HSM2_ninv, &B::ninv },
    { "muecb0", &M::HSM2_muecb0, &B::muecb0 },
    { "muecb1", &M::HSM2_muecb1, &B::muecb1 },
    { "mueph1", &M::HSM2_mueph1, &B::mueph1 },
    { "vtmp", &M::HSM2_vtmp, &B::vtmp },
    { "wvth0", &M::HSM2_wvth0, &B::wvth0 },
    { "muesr1", &M::HSM2_muesr1, &B::muesr1 },
    { "muetmp", &M::HSM2_muetmp, &B::muetmp },
    { "sub1", &M::HSM2_sub1, &B::sub1 },
    { "sub2", &M::HSM2_sub2, &B::sub2 },
    { "svds", &M::HSM2_svds, &B::svds },
    { "svbs", &M::HSM2_svbs, &B::svbs },
    { "svgs", &M::HSM2_svgs, &B::svgs },
    { "nsti", &M::HSM2_nsti, &B::nsti },
    { "wsti", &M::HSM2_wsti, &B::wsti },
    { "scsti1", &M::HSM2_scsti1, &B::scsti1 },
    { "scsti2", &M::HSM2_scsti2, &B::scsti2 },
    { "vthsti", &M::HSM2_vthsti, &B::vthsti },
    { "muesti1", &M::HSM2_muesti1, &B::muesti1 },
    { "muesti2", &M::HSM2_muesti2, &B::muesti2 },
    { "muesti3", &M::HSM2_muesti3, &B::muesti3 },
    { "nsubpsti1", &M::HSM2_nsubpsti1, &B::nsubpsti1 },
    { "nsubpsti2", &M::HSM2_nsubpsti2, &B::nsubpsti2 },
    { "nsubpsti3", &M::HSM2_nsubpsti3, &B::nsubpsti3 },
    { "cgso", &M::HSM2_cgso, &B::cgso },
    { "cgdo", &M::HSM2_cgdo, &B::cgdo },
    { "js0", &M::HSM2_js0, &B::js0 },
    { "js0sw", &M::HSM2_js0sw, &B::js0sw },
    { "nj", &M::HSM2_nj, &B::nj },
    { "cisbk", &M::HSM2_cisbk, &B::cisbk },
    { "clm1", &M::HSM2_clm1, &B::clm1 },
    { "clm2", &M::HSM2_clm2, &B::clm2 },
    { "clm3", &M::HSM2_clm3, &B::clm3 },
    { "wfc", &M::HSM2_wfc, &B::wfc },
    { "gidl1", &M::HSM2_gidl1, &B::gidl1 },
    { "gidl2", &M::HSM2_gidl2, &B::gidl2 },
    { "gleak1", &M::HSM2_gleak1, &B::gleak1 },
    { "gleak2", &M::HSM2_gleak2, &B::gleak2 },
    { "gleak3", &M::HSM2_gleak3, &B::gleak3 },
    { "gleak6", &M::HSM2_gleak6, &B::gleak6 },
    { "glksd1", &M::HSM2_glksd1, &B::glksd1 },
    { "glksd2", &M::HSM2_glksd2, &B::glksd2 },
    { "glkb1", &M::HSM2_glkb1, &B::glkb1 },
    { "glkb2", &M::HSM2_glkb2, &B::glkb2 },
    { "nftrp", &M::HSM2_nftrp, &B::nftrp },
    { "nfalp", &M::HSM2_nfalp, &B::nfalp },
    { "vdiffj", &M::HSM2_vdiffj, &B::vdiffj },
    { "ibpc1", &M::HSM2_ibpc1, &B::ibpc1 },
    { "ibpc2", &M::HSM2_ibpc2, &B::ibpc2 },
};
// HSM2_BINNED_COUNT sizes the keyword texts, is the template argument of the row maker and is the
// divisor that tells HSM2binnedIds which group a row is in. If the list held one entry more or
// less than the constant, rows near the group borders would be numbered in the wrong thousand. The
// constant is 69, which gives 3 x 69 = 207 rows. Binning one more value therefore means an entry
// here, a field in HSM2binned, and a new count.
static_assert(std::size(HSM2binnedValues) == HSM2_BINNED_COUNT);

// Two positions in the list have names of their own, HSM2_BIN_SC2 and HSM2_BIN_SCP2, so that code
// can reach those entries by index. The list order is thus part of the contract: the lookup goes
// by the model field and not by the keyword, and moving sc2 or scp2, or inserting a value ahead of
// them, stops the build until the constants are updated. Only these two entries are pinned in this
// way; swapping two others that leave both in place passes unnoticed here.
static_assert(DEVbinnedIndexOf(HSM2binnedValues, &M::HSM2_sc2) == HSM2_BIN_SC2
    && DEVbinnedIndexOf(HSM2binnedValues, &M::HSM2_scp2) == HSM2_BIN_SCP2);

// The keywords of the binned rows are composed from the list at compile time and need somewhere to
// live. The rows are compile-time constants, and a pointer held by such a constant must refer to
// an object with static storage; a temporary built inside the expression that makes the rows would
// not do. Hence the texts are a named constant at namespace scope, defined ahead of
// HSM2binnedRows, which receives it as an argument.
constexpr DevBinnedTexts<HSM2_BINNED_COUNT> HSM2binnedTexts = DEVbinnedTexts(HSM2binnedValues);

// Describes the three groups of binned rows: the first id of each, then where each group's
// coefficients start in the model. Both lists run length, width, cross-term, and the position in
// one must mean the same group in the other, or a width keyword would write a length coefficient.
// HSM2binnedIds reads firstId again for the final numbers. The groups are 1000 apart and the
// binned base ids run from 100 (vmax) to 460 (sc4), so no group reaches into the next, nor touches
// the binning range rows at 1000 to 1005.
constexpr DevBinnedLayout HSM2binnedLayout {
    { 1000, 2000, 3000 },
    { offsetof(M, HSM2_lbin), offsetof(M, HSM2_wbin), offsetof(M, HSM2_pbin) },
    0,
    RW,
};

// Whether a binned row's keyword is the base keyword after its group's
// prefix letter.
constexpr bool HSM2binnedKeywordOf(const char* binned, const char* base)
{
    // Declared outside the loop because the return statement needs the place where the comparison
    // stopped. It counts characters of the base keyword; the matching character of the binned
    // keyword is always one further on, past the prefix letter. That letter itself is skipped
    // without being looked at, so the function says nothing about which group a keyword belongs
    // to.
    int i = 0;
    // Stops at the end of the base keyword or at the first difference. No read goes past a
    // terminator: the index advances only after binned[i + 1] equalled a character that is not the
    // terminator, so the next one still exists. The binned keyword must hold at least its prefix
    // letter, since binned[1] is read even when nothing matches; an empty one would be read beyond
    // its end. Both pointers must be non-null.
    for (; base[i] && binned[i + 1] == base[i]; i++) { }
    // Both strings must end together, because many keywords are the beginning of others. Against
    // base "sub1l", a binned keyword for sub1 stops with 'l' left over in the base, so the first
    // test fails. Against base "nsubp", the keyword for nsubpsti1 uses up the base but still has
    // "sti1" to go, so the second test fails. Without that second test nsubpsti1 would take id 181
    // from nsubp, whose row comes earlier in the base table, in place of its own 238.
    return base[i] == '\0' && binned[i + 1] == '\0';
}

// The kit numbers a group's values one after another; a binned row's id is
// its group's 1000, 2000 or 3000 plus the id of its base row, except for
// sc4, whose rows keep the offset 270 (1270, 2270, 3270). A keyword
// without a base row gets -1, which the id check refuses.
template <std::size_t N, std::size_t Base>
constexpr std::array<ModelRow, N> HSM2binnedIds(std::array<ModelRow, N> rows, const ModelRow (&base)[Base])
{
    // The array arrived by value, so the rows are renumbered in place on a copy, one at a time and
    // independently of each other. Only the id of a row is changed: its keyword, its target in the
    // model and its position stay as the kit made them. With three groups of 69 the index runs
    // from 0 to 206, and that index is later what tells the groups apart.
    for (std::size_t r = 0; r < N; r++) {
        // The offset starts at -1, meaning not found yet, which works as a marker because the ids
        // of the base rows are positive. For sc4 it starts at 270 instead, so the search below
        // does not run at all. Without this case the search would find the base row sc4 with id
        // 460 and number the rows 1460, 2460 and 3460. No base row has id 270, so 1270, 2270 and
        // 3270 do not meet the number of another binned value.
        int offset = HSM2binnedKeywordOf(rows[r].keyword, "sc4") ? 270 : -1;
        // The second condition does two jobs: it skips the search when sc4 has already fixed the
        // offset, and it ends the search at the first match. Should two base rows share a keyword,
        // the earlier would decide. Ending early also matters for the build, as this runs during
        // compilation, where compilers limit the number of evaluation steps: there are 207 rows
        // and 268 base rows to compare, character by character.
        for (std::size_t b = 0; b < Base && offset < 0; b++) {
            // Rows are paired by keyword text, not by the model field named in HSM2binnedValues.
            // The keyword in that list must therefore be spelled exactly as in HSM2baseRows; if
            // one of them is renamed alone, no base row matches and the offset stays at -1. For a
            // binned vmax row the match is the base row with id 100, and for ibpc2 the one with id
            // 405.
            if (HSM2binnedKeywordOf(rows[r].keyword, base[b].keyword))
                offset = base[b].id;
        }
        // The rows come group after group, so whole-number division by the number of values gives
        // the group: rows 0 to 68 are group 0, 69 to 137 group 1, and 138 to 206 group 2. Row 79,
        // for example, is in group 1. This relies on the kit laying out all values of one group
        // before the next; an order by value, with its three rows side by side, would need the
        // remainder instead. A fourth group would index past the three first ids.
        const int group = static_cast<int>(r / HSM2_BINNED_COUNT);
        // Replaces the kit's running number. For nsubp, whose base id is 181, the three rows
        // become 1181, 2181 and 3181; for sc4 they become 1270, 2270 and 3270. The missing case is
        // kept apart on purpose: adding -1 to the first id would give 999, 1999 or 2999, which
        // look like ordinary ids and could get through the id check, whereas a plain -1 cannot be
        // taken for one.
        rows[r].id = offset < 0 ? -1 : HSM2binnedLayout.firstId[group] + offset;
    }
    // Handing back the whole array by value keeps the function usable in a constant expression:
    // the result can initialise a constexpr variable, and nothing outside the function has been
    // altered.
    return rows;
}

// Two steps in one expression: the kit builds the rows from the value list, the keyword texts and
// the layout, and HSM2binnedIds then overwrites every id. The numbering the kit is asked for is
// therefore only provisional and no table sees it. HSM2baseRows is passed as the plain array,
// because the function takes its length from the array type. Everything named here must be defined
// above, since the whole is evaluated while compiling.
constexpr auto HSM2binnedRows = HSM2binnedIds(DEVbinnedRowsIn<HSM2_BINNED_COUNT, M>(HSM2binnedValues,
                                                  HSM2binnedTexts, HSM2binnedLayout, 1, DevBinnedNumbering { 1 }),
    HSM2baseRows);
// Base rows first, binned rows after them, so the joined table holds the base rows at 0 to 267 and
// the binned ones from 268 on. The join comes before the flags are derived so that one pass sees
// all the model's rows and base and binned parameters get their flags from the same derivation.
// Deriving the two parts separately would leave each pass unaware of the flags the other had
// handed out.
constexpr auto HSM2modelRows = DEVderiveGiven(DEVjoinRows(DEVrowArray(HSM2baseRows), HSM2binnedRows));
// 268 base rows and 207 binned ones make 475. The check guards the count passed to HSM2modelTable,
// which is the constant and not the size of this array. Binning a parameter that already has a
// base row adds three rows, one per group, so the constant would go to 478 while HSM2_BINNED_COUNT
// goes to 70; an unbinned parameter adds just one.
static_assert(HSM2modelRows.size() == HSM2_MODEL_PARAM_COUNT);

// The initial voltages set by ids without a row.
constexpr double I::*HSM2instanceGivenOnly[] = { &I::HSM2_icVBS, &I::HSM2_icVDS, &I::HSM2_icVGS };

} // namespace hsm2_tables

// The table points to the derived rows and does not own them, which is sound as they are constants
// that last as long as the program. The last two entries are the fields that have a given flag but
// no row, and how many there are: the 3 is written by hand and has to follow HSM2instanceGivenOnly
// if that list changes. The order of that list counts too, because it is the order in which those
// flags are appended. The tables sit outside the namespace so that users need not name
// hsm2_tables.
constexpr DevParamTable<HSM2instance> HSM2instanceTable { hsm2_tables::HSM2instanceDerived.data(),
    HSM2_INSTANCE_PARAM_COUNT, "HSM2ask", DEV_AC_ASK_TEXT, nullptr, hsm2_tables::HSM2instanceGivenOnly, 3 };
// The model needs only its rows and their number; the entries left out keep their defaults. In
// particular no list of fields without a row is passed, so a model field can have a given flag
// only through a row, either its own or, for the channel type, the two rows "nmos" and "pmos". A
// new model field that code wants to ask about with DEVisGiven thus needs a settable row first.
constexpr DevParamTable<HSM2model> HSM2modelTable { hsm2_tables::HSM2modelRows.data(), HSM2_MODEL_PARAM_COUNT };
