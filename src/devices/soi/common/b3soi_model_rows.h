// The B3SOI family's model parameters, each written once: the rows of the
// kinds' model tables and the one binned list. A kind's table is this list
// filtered to its bit (B3SOI_PD, B3SOI_FD, B3SOI_DD) at compile time, its
// binned groups made from the binned list, then the given bits derived
// (b3soipd_param.cpp shows the recipe).
//
// B3SOIFD and B3SOIDD join by adding their bit to the rows they share with
// B3SOIPD (`.in(PD | FD | DD)`), rows of their own for the parameters
// B3SOIPD lacks (and their fields in b3soi_records.h), their entries or
// bits in the binned list, and their ids where they differ as overrides
// (DEVoverride) in their own table.
//
// Row columns: form (place), keyword, id, type word, description, field;
// then the default the prepare applies when the row is not given, and the
// kinds the row exists in. The defaults that follow the channel type,
// mobmod or another parameter (type, dsub, vth0, uc, uc1, u0, xj, xdif,
// tnom, dwc, dlc, toxqm, cf, cgdo, cgso, noia, noib, noic) are the
// prepare's; k1, k2, gamma1, gamma2, vbx, vth0 and csdmin the temperature
// pass derives where not given. nch and ngate (not their binned forms)
// scale their units after storing, tnom is given in degrees Celsius and
// kept (and asked) in kelvin, xj is settable only, and ddmod is listed but
// refused both ways (B3SOIPD has no dynamic depletion).
#pragma once

#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "devices/soi/common/b3soi_records.h"

#include <iterator>

// Ties each model keyword to the B3SOImodel field it sets, at compile time, with nothing here run
// or instantiated. The row lists keep their place around the binned groups: leading goes before
// them, trailing after. The base fields in binned also have plain rows in leading, so a keyword
// such as vsat names one model field from both lists, while the binned entry adds the
// B3SOIsizeParam field for its per-size value. Kind bits are written separately in the two lists,
// so a change of kinds for a binned parameter has to be made in both. Ids are explicit and do not
// follow row order (xj is 112 but stands after tsi, 173), so moving a row leaves its id alone, and
// an alias repeats its partner's id, as vtho does with 146.
struct B3SOImodelRows {
    using R = DevParamRow<B3SOImodel>;
    using M = B3SOImodel;
    using S = B3SOIsizeParam;
    // The type word of the real rows, combining both directions with the value type, so it belongs
    // with R::real and a double field. The vtho alias ors PARM_ALIAS onto it instead of having a
    // word of its own. The word alone does not tell how a kind handles the row: nch, ngate and
    // tnom carry kindSets and xj carries kindAsks on top of the same word, so check a row's
    // suffixes before relying on plain storing or asking.
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    // The integer counterpart, for the selectors stored in integer fields. It has to change
    // together with the row's form: a selector turned into a real parameter needs R::real, RW and
    // a double field at once. ddmod uses this word too, but through R::kind with no field, so the
    // table has no place to store it and the kind's own code has to deal with it. The nmos and
    // pmos rows spell out their word instead, because they are flags that can be set but not
    // asked.
    static constexpr int IW = PARM_INOUT | PARM_INT;
    // A short name for the kind's bit, used as the argument of in() in the row lists and as the
    // last member of each binned entry. It is a mask and not a sequence number: kinds are joined
    // with a bitwise or, so each kind needs a bit that no other kind uses, and a row shared by two
    // kinds holds both bits while its keyword, field and default are still written once. Being
    // unsigned, it can be combined and tested without sign effects.
    static constexpr unsigned PD = B3SOI_PD;

    // The rows before the binned groups.
    static constexpr R leading[] = {
        R::integer("capmod", 101, IW, "Capacitance model selector", &M::capmod).byDefault(2).in(PD),
        R::integer("mobmod", 103, IW, "Mobility model selector", &M::mobmod).byDefault(1).in(PD),
        R::integer("noimod", 104, IW, "Noise model selector", &M::noimod).byDefault(1).in(PD),
        R::integer("paramchk", 192, IW, "Model parameter checking selector", &M::paramchk).byDefault(0).in(PD),
        R::integer("binunit", 125, IW, "Bin  unit  selector", &M::binunit).byDefault(1).in(PD),
        R::real("version", 193, RW, " parameter for model version", &M::version).byDefault(2.0).in(PD),
        R::real("tox", 107, RW, "Gate oxide thickness in meters", &M::tox).byDefault(1e-08).in(PD),
        R::real("dtoxcv", 853, RW, "Delta oxide thickness in meters in CapMod3", &M::dtoxcv).in(PD),
        R::real("cdsc", 102, RW, "Drain/Source and channel coupling capacitance", &M::cdsc).byDefault(0.00024).in(PD),
        R::real("cdscb", 108, RW, "Body-bias dependence of cdsc", &M::cdscb).in(PD),
        R::real("cdscd", 109, RW, "Drain-bias dependence of cdsc", &M::cdscd).in(PD),
        R::real("cit", 110, RW, "Interface state capacitance", &M::cit).in(PD),
        R::real("nfactor", 111, RW, "Subthreshold swing Coefficient", &M::nfactor).byDefault(1).in(PD),
        R::real("vsat", 113, RW, "Saturation velocity at tnom", &M::vsat).byDefault(80000.0).in(PD),
        R::real("at", 114, RW, "Temperature coefficient of vsat", &M::at).byDefault(33000.0).in(PD),
        R::real("a0", 115, RW, "Non-uniform depletion width effect coefficient.", &M::a0).byDefault(1).in(PD),
        R::real("ags", 116, RW, "Gate bias  coefficient of Abulk.", &M::ags).in(PD),
        R::real("a1", 117, RW, "Non-saturation effect coefficient", &M::a1).in(PD),
        R::real("a2", 118, RW, "Non-saturation effect coefficient", &M::a2).byDefault(1).in(PD),
        R::real("keta", 119, RW, "Body-bias coefficient of non-uniform depletion width effect.", &M::keta).byDefault(-0.6).in(PD),
        R::real("nsub", 122, RW, "Substrate doping concentration", &M::nsub).byDefault(6e+16).in(PD),
        R::real("nch", 120, RW, "Channel doping concentration", &M::nch).byDefault(1.7e+17).kindSets().in(PD),
        R::real("ngate", 121, RW, "Poly-gate doping concentration", &M::ngate).kindSets().in(PD),
        R::real("gamma1", 123, RW, "Vth body coefficient", &M::gamma1).in(PD),
        R::real("gamma2", 124, RW, "Vth body coefficient", &M::gamma2).in(PD),
        R::real("vbx", 126, RW, "Vth transition body Voltage", &M::vbx).in(PD),
        R::real("vbm", 127, RW, "Maximum body voltage", &M::vbm).byDefault(-3.0).in(PD),
        R::real("xt", 128, RW, "Doping depth", &M::xt).byDefault(1.55e-07).in(PD),
        R::real("k1", 129, RW, "Bulk effect coefficient 1", &M::k1).in(PD),
        R::real("kt1", 130, RW, "Temperature coefficient of Vth", &M::kt1).byDefault(-0.11).in(PD),
        R::real("kt1l", 131, RW, "Temperature coefficient of Vth", &M::kt1l).in(PD),
        R::real("kt2", 132, RW, "Body-coefficient of kt1", &M::kt2).byDefault(0.022).in(PD),
        R::real("k2", 133, RW, "Bulk effect coefficient 2", &M::k2).in(PD),
        R::real("k3", 134, RW, "Narrow width effect coefficient", &M::k3).in(PD),
        R::real("k3b", 135, RW, "Body effect coefficient of k3", &M::k3b).in(PD),
        R::real("w0", 136, RW, "Narrow width effect parameter", &M::w0).byDefault(2.5e-06).in(PD),
        R::real("nlx", 137, RW, "Lateral non-uniform doping effect", &M::nlx).byDefault(1.74e-07).in(PD),
        R::real("dvt0", 138, RW, "Short channel effect coeff. 0", &M::dvt0).byDefault(2.2).in(PD),
        R::real("dvt1", 139, RW, "Short channel effect coeff. 1", &M::dvt1).byDefault(0.53).in(PD),
        R::real("dvt2", 140, RW, "Short channel effect coeff. 2", &M::dvt2).byDefault(-0.032).in(PD),
        R::real("dvt0w", 141, RW, "Narrow Width coeff. 0", &M::dvt0w).in(PD),
        R::real("dvt1w", 142, RW, "Narrow Width effect coeff. 1", &M::dvt1w).byDefault(5300000.0).in(PD),
        R::real("dvt2w", 143, RW, "Narrow Width effect coeff. 2", &M::dvt2w).byDefault(-0.032).in(PD),
        R::real("drout", 144, RW, "DIBL coefficient of output resistance", &M::drout).byDefault(0.56).in(PD),
        R::real("dsub", 145, RW, "DIBL coefficient in the subthreshold region", &M::dsub).in(PD),
        R::real("vth0", 146, RW, "Threshold voltage", &M::vth0).in(PD),
        R::alias("vtho", 146, RW | PARM_ALIAS, "Threshold voltage").in(PD),
        R::real("ua", 147, RW, "Linear gate dependence of mobility", &M::ua).byDefault(2.25e-09).in(PD),
        R::real("ua1", 148, RW, "Temperature coefficient of ua", &M::ua1).byDefault(4.31e-09).in(PD),
        R::real("ub", 149, RW, "Quadratic gate dependence of mobility", &M::ub).byDefault(5.87e-19).in(PD),
        R::real("ub1", 150, RW, "Temperature coefficient of ub", &M::ub1).byDefault(-7.61e-18).in(PD),
        R::real("uc", 151, RW, "Body-bias dependence of mobility", &M::uc).in(PD),
        R::real("uc1", 152, RW, "Temperature coefficient of uc", &M::uc1).in(PD),
        R::real("u0", 153, RW, "Low-field mobility at Tnom", &M::u0).in(PD),
        R::real("ute", 154, RW, "Temperature coefficient of mobility", &M::ute).byDefault(-1.5).in(PD),
        R::real("voff", 155, RW, "Threshold voltage offset", &M::voff).byDefault(-0.08).in(PD),
        R::real("tnom", 701, RW, "Parameter measurement temperature", &M::tnom).kindSets().in(PD),
        R::real("cgso", 156, RW, "Gate-source overlap capacitance per width", &M::cgso).in(PD),
        R::real("cgdo", 157, RW, "Gate-drain overlap capacitance per width", &M::cgdo).in(PD),
        R::real("xpart", 158, RW, "Channel charge partitioning", &M::xpart).in(PD),
        R::real("delta", 159, RW, "Effective Vds parameter", &M::delta).byDefault(0.01).in(PD),
        R::real("rsh", 160, RW, "Source-drain sheet resistance", &M::rsh).in(PD),
        R::real("rdsw", 161, RW, "Source-drain resistance per width", &M::rdsw).byDefault(100).in(PD),
        R::real("prwg", 162, RW, "Gate-bias effect on parasitic resistance ", &M::prwg).in(PD),
        R::real("prwb", 163, RW, "Body-effect on parasitic resistance ", &M::prwb).in(PD),
        R::real("prt", 164, RW, "Temperature coefficient of parasitic resistance ", &M::prt).in(PD),
        R::real("eta0", 165, RW, "Subthreshold region DIBL coefficient", &M::eta0).byDefault(0.08).in(PD),
        R::real("etab", 166, RW, "Subthreshold region DIBL coefficient", &M::etab).byDefault(-0.07).in(PD),
        R::real("pclm", 167, RW, "Channel length modulation Coefficient", &M::pclm).byDefault(1.3).in(PD),
        R::real("pdiblc1", 168, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc1).byDefault(0.39).in(PD),
        R::real("pdiblc2", 169, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc2).byDefault(0.0086).in(PD),
        R::real("pdiblcb", 170, RW, "Body-effect on drain-induced barrier lowering", &M::pdiblcb).in(PD),
        R::real("pvag", 171, RW, "Gate dependence of output resistance parameter", &M::pvag).in(PD),
        R::integer("shmod", 105, IW, "Self heating mode selector", &M::shmod).byDefault(0).in(PD),
        R::kind("ddmod", 106, IW, "Dynamic depletion mode selector").in(PD),
        R::real("tbox", 172, RW, "Buried oxide thickness in meters", &M::tbox).byDefault(3e-07).in(PD),
        R::real("tsi", 173, RW, "Silicon film thickness in meters", &M::tsi).byDefault(1e-07).in(PD),
        R::real("xj", 112, RW, "Junction Depth", &M::xj).kindAsks().in(PD),
        R::real("rth0", 174, RW, "Thermal resistance per unit width", &M::rth0).in(PD),
        R::real("cth0", 175, RW, "Thermal capacitance per unit width", &M::cth0).in(PD),
        R::real("ngidl", 176, RW, "GIDL voltage offset", &M::ngidl).byDefault(1.2).in(PD),
        R::real("agidl", 177, RW, "Pre-exponential constant for GIDL", &M::agidl).in(PD),
        R::real("bgidl", 178, RW, "Exponential constant for GIDL", &M::bgidl).in(PD),
        R::real("ndiode", 179, RW, "Ideality factor of the body diodes", &M::ndiode).byDefault(1).in(PD),
        R::real("xbjt", 180, RW, "Temperature exponent of isbjt", &M::xbjt).byDefault(1).in(PD),
        R::real("xdif", 181, RW, "Temperature exponent of isdif", &M::xdif).in(PD),
        R::real("xrec", 182, RW, "Temperature exponent of isrec", &M::xrec).byDefault(1).in(PD),
        R::real("xtun", 183, RW, "Temperature exponent of istun", &M::xtun).in(PD),
        R::real("pbswg", 184, RW, "Source/drain (gate side) sidewall junction capacitance built in potential", &M::pbswg).byDefault(0.7).in(PD),
        R::real("mjswg", 185, RW, "Source/drain (gate side) sidewall junction capacitance grading coefficient", &M::mjswg).byDefault(0.5).in(PD),
        R::real("cjswg", 186, RW, "Source/drain (gate side) sidewall junction capacitance per unit width", &M::cjswg).byDefault(1e-10).in(PD),
        R::real("lint", 187, RW, "Length reduction parameter", &M::lint).in(PD),
        R::real("ll", 188, RW, "Length reduction parameter", &M::ll).in(PD),
        R::real("llc", 189, RW, "Length reduction parameter for CV", &M::llc).in(PD),
        R::real("lln", 190, RW, "Length reduction parameter", &M::lln).byDefault(1).in(PD),
        R::real("lw", 191, RW, "Length reduction parameter", &M::lw).in(PD),
        R::real("lwc", 194, RW, "Length reduction parameter for CV", &M::lwc).in(PD),
        R::real("lwn", 195, RW, "Length reduction parameter", &M::lwn).byDefault(1).in(PD),
        R::real("lwl", 196, RW, "Length reduction parameter", &M::lwl).in(PD),
        R::real("lwlc", 197, RW, "Length reduction parameter for CV", &M::lwlc).in(PD),
        R::real("wr", 198, RW, "Width dependence of rds", &M::wr).byDefault(1).in(PD),
        R::real("wint", 199, RW, "Width reduction parameter", &M::wint).in(PD),
        R::real("dwg", 200, RW, "Width reduction parameter", &M::dwg).in(PD),
        R::real("dwb", 201, RW, "Width reduction parameter", &M::dwb).in(PD),
        R::real("wl", 202, RW, "Width reduction parameter", &M::wl).in(PD),
        R::real("wlc", 203, RW, "Width reduction parameter for CV", &M::wlc).in(PD),
        R::real("wln", 204, RW, "Width reduction parameter", &M::wln).byDefault(1).in(PD),
        R::real("ww", 205, RW, "Width reduction parameter", &M::ww).in(PD),
        R::real("wwc", 206, RW, "Width reduction parameter for CV", &M::wwc).in(PD),
        R::real("wwn", 207, RW, "Width reduction parameter", &M::wwn).byDefault(1).in(PD),
        R::real("wwl", 208, RW, "Width reduction parameter", &M::wwl).in(PD),
        R::real("wwlc", 209, RW, "Width reduction parameter for CV", &M::wwlc).in(PD),
        R::real("b0", 210, RW, "Abulk narrow width parameter", &M::b0).in(PD),
        R::real("b1", 211, RW, "Abulk narrow width parameter", &M::b1).in(PD),
        R::real("cgsl", 212, RW, "New C-V model parameter", &M::cgsl).in(PD),
        R::real("cgdl", 213, RW, "New C-V model parameter", &M::cgdl).in(PD),
        R::real("ckappa", 214, RW, "New C-V model parameter", &M::ckappa).byDefault(0.6).in(PD),
        R::real("cf", 215, RW, "Fringe capacitance parameter", &M::cf).in(PD),
        R::real("clc", 216, RW, "Vdsat parameter for C-V model", &M::clc).byDefault(1e-08).in(PD),
        R::real("cle", 217, RW, "Vdsat parameter for C-V model", &M::cle).in(PD),
        R::real("dwc", 218, RW, "Delta W for C-V model", &M::dwc).in(PD),
        R::real("dlc", 219, RW, "Delta L for C-V model", &M::dlc).in(PD),
        R::real("alpha0", 220, RW, "substrate current model parameter", &M::alpha0).in(PD),
        R::real("noia", 816, RW, "Flicker noise parameter", &M::noia).in(PD),
        R::real("noib", 817, RW, "Flicker noise parameter", &M::noib).in(PD),
        R::real("noic", 818, RW, "Flicker noise parameter", &M::noic).in(PD),
        R::real("em", 819, RW, "Flicker noise parameter", &M::em).byDefault(41000000.0).in(PD),
        R::real("ef", 820, RW, "Flicker noise frequency exponent", &M::ef).byDefault(1).in(PD),
        R::real("af", 821, RW, "Flicker noise exponent", &M::af).byDefault(1).in(PD),
        R::real("kf", 822, RW, "Flicker noise coefficient", &M::kf).in(PD),
        R::real("noif", 823, RW, "Ideality factor of the floating-body noise", &M::noif).byDefault(1).in(PD),
        R::real("k1w1", 221, RW, "Width dependence of k1, first coefficient", &M::k1w1).in(PD),
        R::real("k1w2", 222, RW, "Width dependence of k1, second coefficient", &M::k1w2).in(PD),
        R::real("ketas", 223, RW, "Surface potential offset of the bulk-charge body bias", &M::ketas).in(PD),
        R::real("dwbc", 224, RW, "Width offset at a body-contact isolation edge", &M::dwbc).in(PD),
        R::real("beta0", 225, RW, "substrate current model parameter", &M::beta0).in(PD),
        R::real("beta1", 226, RW, "Linear Vds coefficient of impact ionization", &M::beta1).in(PD),
        R::real("beta2", 227, RW, "Constant Vds coefficient of impact ionization", &M::beta2).byDefault(0.1).in(PD),
        R::real("vdsatii0", 228, RW, "Saturation voltage of impact ionization at threshold", &M::vdsatii0).byDefault(0.9).in(PD),
        R::real("tii", 229, RW, "Temperature coefficient of impact ionization", &M::tii).in(PD),
        R::real("lii", 230, RW, "Length dependence of the impact ionization saturation voltage", &M::lii).in(PD),
        R::real("sii0", 231, RW, "Gate bias coefficient of impact ionization, first", &M::sii0).byDefault(0.5).in(PD),
        R::real("sii1", 232, RW, "Gate bias coefficient of impact ionization, second", &M::sii1).byDefault(0.1).in(PD),
        R::real("sii2", 233, RW, "Gate bias coefficient of impact ionization, third", &M::sii2).in(PD),
        R::real("siid", 234, RW, "Drain bias coefficient of the impact ionization saturation voltage", &M::siid).in(PD),
        R::real("fbjtii", 235, RW, "Share of the bipolar current in impact ionization", &M::fbjtii).in(PD),
        R::real("esatii", 236, RW, "Critical field of impact ionization", &M::esatii).byDefault(10000000.0).in(PD),
        R::real("ntun", 237, RW, "Ideality factor of reverse tunneling", &M::ntun).byDefault(10).in(PD),
        R::real("nrecf0", 238, RW, "Ideality factor of recombination, forward bias", &M::nrecf0).byDefault(2).in(PD),
        R::real("nrecr0", 239, RW, "Ideality factor of recombination, reverse bias", &M::nrecr0).byDefault(10).in(PD),
        R::real("isbjt", 240, RW, "Saturation current of bipolar injection", &M::isbjt).byDefault(1e-06).in(PD),
        R::real("isdif", 241, RW, "Saturation current of body to source/drain diffusion", &M::isdif).in(PD),
        R::real("isrec", 242, RW, "Saturation current of depletion recombination", &M::isrec).byDefault(1e-05).in(PD),
        R::real("istun", 243, RW, "Saturation current of reverse tunneling", &M::istun).in(PD),
        R::real("ln", 244, RW, "Minority carrier diffusion length", &M::ln).byDefault(2e-06).in(PD),
        R::real("vrec0", 245, RW, "Voltage coefficient of recombination current", &M::vrec0).in(PD),
        R::real("vtun0", 246, RW, "Voltage coefficient of tunneling current", &M::vtun0).in(PD),
        R::real("nbjt", 247, RW, "Length exponent of the bipolar current", &M::nbjt).byDefault(1).in(PD),
        R::real("lbjt0", 248, RW, "Reference length of the bipolar current", &M::lbjt0).byDefault(2e-07).in(PD),
        R::real("ldif0", 249, RW, "Length coefficient of the diffusion charge", &M::ldif0).byDefault(1).in(PD),
        R::real("vabjt", 250, RW, "Early voltage of the bipolar current", &M::vabjt).byDefault(10).in(PD),
        R::real("aely", 251, RW, "Length dependence of the bipolar Early voltage", &M::aely).in(PD),
        R::real("ahli", 252, RW, "High injection coefficient of the bipolar current", &M::ahli).in(PD),
        R::real("rbody", 253, RW, "Intrinsic body sheet resistance", &M::rbody).in(PD),
        R::real("rbsh", 254, RW, "Extrinsic body contact sheet resistance", &M::rbsh).in(PD),
        R::real("cgeo", 255, RW, "Gate to substrate overlap capacitance per length", &M::cgeo).in(PD),
        R::real("tt", 256, RW, "Transit time of the diffusion charge", &M::tt).byDefault(1e-12).in(PD),
        R::real("ndif", 257, RW, "Length exponent of the diffusion charge", &M::ndif).byDefault(-1).in(PD),
        R::real("vsdfb", 258, RW, "Flat-band voltage of the source/drain bottom capacitance", &M::vsdfb).in(PD),
        R::real("vsdth", 259, RW, "Threshold voltage of the source/drain bottom capacitance", &M::vsdth).in(PD),
        R::real("csdmin", 260, RW, "Least source/drain bottom capacitance", &M::csdmin).in(PD),
        R::real("asd", 261, RW, "Smoothing coefficient of the source/drain bottom capacitance", &M::asd).byDefault(0.3).in(PD),
        R::real("csdesw", 262, RW, "Source/drain sidewall fringe capacitance per length", &M::csdesw).in(PD),
        R::real("ntrecf", 263, RW, "Temperature coefficient of nrecf0", &M::ntrecf).in(PD),
        R::real("ntrecr", 264, RW, "Temperature coefficient of nrecr0", &M::ntrecr).in(PD),
        R::real("dlcb", 265, RW, "Length offset of the body charge", &M::dlcb).in(PD),
        R::real("fbody", 266, RW, "Scale of the body charge", &M::fbody).byDefault(1).in(PD),
        R::real("tcjswg", 267, RW, "Temperature coefficient of cjswg", &M::tcjswg).in(PD),
        R::real("tpbswg", 268, RW, "Temperature coefficient of pbswg", &M::tpbswg).in(PD),
        R::real("acde", 269, RW, "Exponential coefficient for finite charge thickness", &M::acde).byDefault(1).in(PD),
        R::real("moin", 270, RW, "Coefficient for gate-bias dependent surface potential", &M::moin).byDefault(15).in(PD),
        R::real("delvt", 271, RW, "Threshold shift of the charge model", &M::delvt).in(PD),
        R::real("kb1", 272, RW, "Scale of the backgate charge", &M::kb1).byDefault(1).in(PD),
        R::real("dlbg", 273, RW, "Length offset of the backgate charge", &M::dlbg).in(PD),
        R::integer("igmod", 291, IW, "gate current model selector", &M::igmod).in(PD),
        R::real("toxqm", 274, RW, "Oxide thickness with quantum effects", &M::toxqm).in(PD),
        R::real("wth0", 275, RW, "Width offset of the thermal resistance", &M::wth0).in(PD),
        R::real("rhalo", 276, RW, "Halo sheet resistance of the body", &M::rhalo).byDefault(1000000000000000.0).in(PD),
        R::real("ntox", 277, RW, "Exponent for Tox ratio", &M::ntox).byDefault(1).in(PD),
        R::real("toxref", 278, RW, "Target tox value", &M::toxref).byDefault(2.5e-09).in(PD),
        R::real("ebg", 279, RW, "Band gap of the gate tunneling current", &M::ebg).byDefault(1.2).in(PD),
        R::real("vevb", 280, RW, "Thermal voltage of valence-band tunneling", &M::vevb).byDefault(0.075).in(PD),
        R::real("alphagb1", 281, RW, "Gate tunneling in inversion, first oxide voltage coefficient", &M::alphagb1).byDefault(0.35).in(PD),
        R::real("betagb1", 282, RW, "Gate tunneling in inversion, second oxide voltage coefficient", &M::betagb1).byDefault(0.03).in(PD),
        R::real("vgb1", 283, RW, "Gate tunneling in inversion, oxide voltage scale", &M::vgb1).byDefault(300).in(PD),
        R::real("vecb", 284, RW, "Thermal voltage of conduction-band tunneling", &M::vecb).byDefault(0.026).in(PD),
        R::real("alphagb2", 285, RW, "Gate tunneling in accumulation, first oxide voltage coefficient", &M::alphagb2).byDefault(0.43).in(PD),
        R::real("betagb2", 286, RW, "Gate tunneling in accumulation, second oxide voltage coefficient", &M::betagb2).byDefault(0.05).in(PD),
        R::real("vgb2", 287, RW, "Gate tunneling in accumulation, oxide voltage scale", &M::vgb2).byDefault(17).in(PD),
        R::real("voxh", 288, RW, "Upper limit of the oxide voltage in gate tunneling", &M::voxh).byDefault(5).in(PD),
        R::real("deltavox", 289, RW, "Smoothing of the oxide voltage limit", &M::deltavox).byDefault(0.005).in(PD),
    };

    // The binned list: keyword, base field, per-size field, the kinds that
    // bin it.
    static constexpr DevBinnedValue<M, S> binned[] = {
        { "nch", &M::nch, &S::nch, PD }, { "nsub", &M::nsub, &S::nsub, PD }, { "ngate", &M::ngate, &S::ngate, PD },
        { "vth0", &M::vth0, &S::vth0, PD }, { "k1", &M::k1, &S::k1, PD }, { "k1w1", &M::k1w1, &S::k1w1, PD },
        { "k1w2", &M::k1w2, &S::k1w2, PD }, { "k2", &M::k2, &S::k2, PD }, { "k3", &M::k3, &S::k3, PD },
        { "k3b", &M::k3b, &S::k3b, PD }, { "kb1", &M::kb1, &S::kb1, PD }, { "w0", &M::w0, &S::w0, PD },
        { "nlx", &M::nlx, &S::nlx, PD }, { "dvt0", &M::dvt0, &S::dvt0, PD }, { "dvt1", &M::dvt1, &S::dvt1, PD },
        { "dvt2", &M::dvt2, &S::dvt2, PD }, { "dvt0w", &M::dvt0w, &S::dvt0w, PD }, { "dvt1w", &M::dvt1w, &S::dvt1w, PD },
        { "dvt2w", &M::dvt2w, &S::dvt2w, PD }, { "u0", &M::u0, &S::u0, PD }, { "ua", &M::ua, &S::ua, PD },
        { "ub", &M::ub, &S::ub, PD }, { "uc", &M::uc, &S::uc, PD }, { "vsat", &M::vsat, &S::vsat, PD },
        { "a0", &M::a0, &S::a0, PD }, { "ags", &M::ags, &S::ags, PD }, { "b0", &M::b0, &S::b0, PD },
        { "b1", &M::b1, &S::b1, PD }, { "keta", &M::keta, &S::keta, PD }, { "ketas", &M::ketas, &S::ketas, PD },
        { "a1", &M::a1, &S::a1, PD }, { "a2", &M::a2, &S::a2, PD }, { "rdsw", &M::rdsw, &S::rdsw, PD },
        { "prwb", &M::prwb, &S::prwb, PD }, { "prwg", &M::prwg, &S::prwg, PD }, { "wr", &M::wr, &S::wr, PD },
        { "nfactor", &M::nfactor, &S::nfactor, PD }, { "dwg", &M::dwg, &S::dwg, PD }, { "dwb", &M::dwb, &S::dwb, PD },
        { "voff", &M::voff, &S::voff, PD }, { "eta0", &M::eta0, &S::eta0, PD }, { "etab", &M::etab, &S::etab, PD },
        { "dsub", &M::dsub, &S::dsub, PD }, { "cit", &M::cit, &S::cit, PD }, { "cdsc", &M::cdsc, &S::cdsc, PD },
        { "cdscb", &M::cdscb, &S::cdscb, PD }, { "cdscd", &M::cdscd, &S::cdscd, PD }, { "pclm", &M::pclm, &S::pclm, PD },
        { "pdiblc1", &M::pdiblc1, &S::pdiblc1, PD }, { "pdiblc2", &M::pdiblc2, &S::pdiblc2, PD }, { "pdiblcb", &M::pdiblcb, &S::pdiblcb, PD },
        { "drout", &M::drout, &S::drout, PD }, { "pvag", &M::pvag, &S::pvag, PD }, { "delta", &M::delta, &S::delta, PD },
        { "alpha0", &M::alpha0, &S::alpha0, PD }, { "fbjtii", &M::fbjtii, &S::fbjtii, PD }, { "beta0", &M::beta0, &S::beta0, PD },
        { "beta1", &M::beta1, &S::beta1, PD }, { "beta2", &M::beta2, &S::beta2, PD }, { "vdsatii0", &M::vdsatii0, &S::vdsatii0, PD },
        { "lii", &M::lii, &S::lii, PD }, { "esatii", &M::esatii, &S::esatii, PD }, { "sii0", &M::sii0, &S::sii0, PD },
        { "sii1", &M::sii1, &S::sii1, PD }, { "sii2", &M::sii2, &S::sii2, PD }, { "siid", &M::siid, &S::siid, PD },
        { "agidl", &M::agidl, &S::agidl, PD }, { "bgidl", &M::bgidl, &S::bgidl, PD }, { "ngidl", &M::ngidl, &S::ngidl, PD },
        { "ntun", &M::ntun, &S::ntun, PD }, { "ndiode", &M::ndiode, &S::ndiode, PD }, { "nrecf0", &M::nrecf0, &S::nrecf0, PD },
        { "nrecr0", &M::nrecr0, &S::nrecr0, PD }, { "isbjt", &M::isbjt, &S::isbjt, PD }, { "isdif", &M::isdif, &S::isdif, PD },
        { "isrec", &M::isrec, &S::isrec, PD }, { "istun", &M::istun, &S::istun, PD }, { "vrec0", &M::vrec0, &S::vrec0, PD },
        { "vtun0", &M::vtun0, &S::vtun0, PD }, { "nbjt", &M::nbjt, &S::nbjt, PD }, { "lbjt0", &M::lbjt0, &S::lbjt0, PD },
        { "vabjt", &M::vabjt, &S::vabjt, PD }, { "aely", &M::aely, &S::aely, PD }, { "ahli", &M::ahli, &S::ahli, PD },
        { "vsdfb", &M::vsdfb, &S::vsdfb, PD }, { "vsdth", &M::vsdth, &S::vsdth, PD }, { "delvt", &M::delvt, &S::delvt, PD },
        { "acde", &M::acde, &S::acde, PD }, { "moin", &M::moin, &S::moin, PD },
    };

    // The channel type.
    static constexpr R trailing[] = {
        R::kind("nmos", 814, PARM_IN | PARM_FLAG, "Flag to indicate NMOS").givenAs(&M::type).in(PD),
        R::kind("pmos", 815, PARM_IN | PARM_FLAG, "Flag to indicate PMOS").givenAs(&M::type).in(PD),
    };
};

// The array takes its length from its initializer, so this check ties the list to the constant
// that also sizes B3SOIbinnedTexts below. The list now holds 89 entries, 29 lines of three and a
// last line of two. Adding a ninetieth without raising B3SOI_BINNED_COUNT stops the build here,
// and so does removing one without lowering it. The check counts entries whatever their kind bits,
// so an entry that only one kind bins still counts towards the shared constant.
static_assert(std::size(B3SOImodelRows::binned) == B3SOI_BINNED_COUNT);
// The size check cannot notice an entry that was copied and left unedited: replacing one entry by
// a second copy of another leaves the length at 89. Here the distinct count has to reach the same
// number, so a repeat that lowers it to 88 fails the build. Neither check looks at the leading
// rows, so whoever adds a binned entry must still see to it that its keyword and base field agree
// with the plain row.
static_assert(DEVbinnedDistinct(B3SOImodelRows::binned) == B3SOI_BINNED_COUNT);

// The keywords and descriptions of the binned groups. Each file has a
// copy of its own (internal linkage), as the tables made from it have: the
// compiler's undefined-behaviour checks cannot take the address of an
// inline variable for non-null while the tables are checked at compile
// time.
constexpr DevBinnedTexts<B3SOI_BINNED_COUNT> B3SOIbinnedTexts = DEVbinnedTexts(B3SOImodelRows::binned);
