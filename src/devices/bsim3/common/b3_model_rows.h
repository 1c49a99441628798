// The BSIM3 family's model parameters, each written once: the rows of the
// four versions' model tables (the 3.0, 3.1, 3.2 and 3.3 kinds) in the
// order of the 3.2 table, and the one binned list. A version's table is
// this list filtered to its version (b3_tables.h), with its own ids and
// texts where it spells them otherwise.
//
// Row columns: form (place), keyword, the id the card tools fix (the 3.2
// kind's, the 3.3 kind's for its own rows), type word, description,
// field; then the default the setup applies when it is not given, and the
// versions the row exists in (none: all) or that default it (where only
// some do). A row whose default or form differs by version is written once
// per version set. The defaults that follow another parameter or the
// channel type (toxm, dsub, vth0, uc, uc1, u0, tnom, the overlap
// capacitances, cf, the junction side walls, dwc, dlc, the C-V offsets,
// noia, noib, noic, version) are the setup's; k1, k2, gamma1, gamma2, vbx
// and vfb the temperature pass derives. nch, ngate (and u0 in 3.0) and
// their binned forms scale their units after storing; tnom is given in
// degrees Celsius and kept (and asked) in kelvin; version keeps its own
// copy (the setter's).
//
// The binned list: keyword, base field, per-size field, the versions that
// bin it; vtho is vth0's synonym. The forms of vth0 and vtho say "vto";
// those of rdsw, prwg, prwb and prt end in a blank, except wprt (3.0
// spells them without: its overrides). The coefficients of a value sit at
// its place in this list in every version (B3bin).
#pragma once

#include "devices/bsim3/common/b3_records.h"
#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"

#include <iterator>

// The versions, one bit each, as the rows' version masks name them.
enum : unsigned {
    // Each version owns a single bit, so a row's mask can name a set of them and be tested with a
    // bitwise and. A further version would take the next free bit, 16. Rows without a mask would
    // then apply to it at once, while rows with a mask would leave it out until the combined masks
    // below were widened. With this bit alone, capmod defaults to 1 and vbm to -5.
    B3_V30 = 1, // BSIM3v0
    // Two keywords have a row of their own form for this bit. version is a real number defaulting
    // to 3.1, where the later versions store a text. hdif stands in the trailing rows with id 198,
    // the id that ijth has from 3.2 on. The two never meet because their masks, 2 and 12, share no
    // bit.
    B3_V31 = 2, // BSIM3v1
    // The rows for this bit alone are acm, xl, xw and the seven ACM lengths and resistances from
    // hdif to rsc. They fill the ids 703 to 712 without a gap, so a new row for this version has
    // to stay clear of that range.
    B3_V32 = 4, // BSIM3v32
    // Two rows carry this bit alone: acnqsmod with id 210 and lintnoi with id 209. Everything else
    // this version has comes from rows without a mask or from the two combined masks that include
    // 8.
    B3_V33 = 8, // BSIM3
    // Equals 1 | 2 = 3. In these rows it limits the nqsmod model selector to the two older
    // versions; 3.2 and 3.3 get no model row of that name.
    B3_BEFORE32 = B3_V30 | B3_V31,
    // Equals 2 | 4 | 8 = 14, which is all but 3.0. It is used in two ways that must not be mixed
    // up: in() removes the row from 3.0, as for paramchk or jsw, while the second argument of
    // byDefault() keeps the row in 3.0 and only withholds the default, as for ngate. cgbo is the
    // reverse case, since its default of 0 is limited to 3.0.
    B3_SINCE31 = B3_V31 | B3_V32 | B3_V33,
    // Equals 4 | 8 = 12. Testing it against 3.1 gives 2 & 12 = 0, so such a row is dropped there.
    // Besides the rows, six binned values carry this mask (alpha1, vfb, acde, moin, noff and
    // voffcv), and both places have to agree: a value binned in a version also needs its base row
    // there.
    B3_SINCE32 = B3_V32 | B3_V33,
};

// Holds the tables as compile-time data in three parts, which a version's table takes in the order
// leading, binned groups, trailing. A keyword may have several rows only if their masks are
// disjoint, or one version would get it twice. capmod shows the pattern: masks 12, 2 and 1 give
// the defaults 3, 2 and 1, and each version matches exactly one of them. vbm, version and hdif are
// split the same way. When adding a variant, check that its mask overlaps no other row of that
// keyword.
struct B3modelRows {
    using R = DevParamRow<B3model>;
    using M = B3model;
    using S = B3sizeParams;
    // Shared by the real-valued rows, so a change here changes the access of them all, including
    // the vtho synonym, which adds PARM_ALIAS to it. The text form of version, and the nmos and
    // pmos flags, which are input only, spell out their own flags instead.
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    // The integer counterpart, used by the model selectors such as capmod, mobmod and binunit.
    // Their fields are integers, so these rows are built with R::integer; the type word and the
    // builder have to be changed together.
    static constexpr int IW = PARM_INOUT | PARM_INT;

    // The selectors and base rows, before the binned groups.
    static constexpr R leading[] = {
        R::integer("capmod", 101, IW, "Capacitance model selector", &M::capMod).byDefault(3).in(B3_SINCE32),
        R::integer("capmod", 101, IW, "Capacitance model selector", &M::capMod).byDefault(2).in(B3_V31),
        R::integer("capmod", 101, IW, "Capacitance model selector", &M::capMod).byDefault(1).in(B3_V30),
        R::integer("nqsmod", 102, IW, "Non-quasi-static model selector", &M::nqsMod).byDefault(0).in(B3_BEFORE32),
        R::integer("mobmod", 103, IW, "Mobility model selector", &M::mobMod).byDefault(1),
        R::integer("noimod", 104, IW, "Noise model selector", &M::noiMod).byDefault(1),
        R::integer("acm", 703, IW, "Area calculation method selector", &M::acm).byDefault(0).in(B3_V32),
        R::integer("acnqsmod", 210, IW, "AC NQS model selector", &M::acnqsMod).byDefault(0).in(B3_V33),
        R::integer("paramchk", 192, IW, "Model parameter checking selector", &M::paramChk).byDefault(0).in(B3_SINCE31),
        R::integer("binunit", 124, IW, "Bin  unit  selector", &M::binUnit).byDefault(1),
        R::text("version", 193, PARM_INOUT | PARM_STRING, " parameter for model version", &M::version)
            .kindSets()
            .in(B3_SINCE32),
        R::real("version", 193, RW, " parameter for model version", &M::versionNumber).byDefault(3.1).in(B3_V31),
        R::real("tox", 105, RW, "Gate oxide thickness in meters", &M::tox).byDefault(1.5e-8),
        R::real("toxm", 201, RW, "Gate oxide thickness used in extraction", &M::toxm).in(B3_SINCE32),
        R::real("cdsc", 106, RW, "Drain/Source and channel coupling capacitance", &M::cdsc).byDefault(2.4e-4),
        R::real("cdscb", 107, RW, "Body-bias dependence of cdsc", &M::cdscb).byDefault(0),
        R::real("cdscd", 181, RW, "Drain-bias dependence of cdsc", &M::cdscd).byDefault(0),
        R::real("cit", 108, RW, "Interface state capacitance", &M::cit).byDefault(0),
        R::real("nfactor", 109, RW, "Subthreshold swing Coefficient", &M::nfactor).byDefault(1),
        R::real("xj", 110, RW, "Junction depth in meters", &M::xj).byDefault(1.5e-7),
        R::real("vsat", 111, RW, "Saturation velocity at tnom", &M::vsat).byDefault(8.0e4),
        R::real("at", 112, RW, "Temperature coefficient of vsat", &M::at).byDefault(3.3e4),
        R::real("a0", 113, RW, "Non-uniform depletion width effect coefficient.", &M::a0).byDefault(1),
        R::real("ags", 182, RW, "Gate bias  coefficient of Abulk.", &M::ags).byDefault(0),
        R::real("a1", 114, RW, "Non-saturation effect coefficient", &M::a1).byDefault(0),
        R::real("a2", 115, RW, "Non-saturation effect coefficient", &M::a2).byDefault(1),
        R::real("keta", 116, RW, "Body-bias coefficient of non-uniform depletion width effect.", &M::keta)
            .byDefault(-0.047),
        R::real("nsub", 117, RW, "Substrate doping concentration", &M::nsub).byDefault(6.0e16),
        R::real("nch", 118, RW, "Channel doping concentration", &M::nch).byDefault(1.7e17),
        R::real("ngate", 120, RW, "Poly-gate doping concentration", &M::ngate).byDefault(0, B3_SINCE31),
        R::real("gamma1", 121, RW, "Vth body coefficient", &M::gamma1),
        R::real("gamma2", 122, RW, "Vth body coefficient", &M::gamma2),
        R::real("vbx", 123, RW, "Vth transition body Voltage", &M::vbx),
        R::real("vbm", 125, RW, "Maximum body voltage", &M::vbm).byDefault(-3).in(B3_SINCE31),
        R::real("vbm", 125, RW, "Maximum body voltage", &M::vbm).byDefault(-5).in(B3_V30),
        R::real("xt", 126, RW, "Doping depth", &M::xt).byDefault(1.55e-7),
        R::real("k1", 129, RW, "Bulk effect coefficient 1", &M::k1),
        R::real("kt1", 130, RW, "Temperature coefficient of Vth", &M::kt1).byDefault(-0.11),
        R::real("kt1l", 131, RW, "Temperature coefficient of Vth", &M::kt1l).byDefault(0),
        R::real("kt2", 133, RW, "Body-coefficient of kt1", &M::kt2).byDefault(0.022),
        R::real("k2", 132, RW, "Bulk effect coefficient 2", &M::k2),
        R::real("k3", 134, RW, "Narrow width effect coefficient", &M::k3).byDefault(80),
        R::real("k3b", 135, RW, "Body effect coefficient of k3", &M::k3b).byDefault(0),
        R::real("w0", 136, RW, "Narrow width effect parameter", &M::w0).byDefault(2.5e-6),
        R::real("nlx", 137, RW, "Lateral non-uniform doping effect", &M::nlx).byDefault(1.74e-7),
        R::real("dvt0", 138, RW, "Short channel effect coeff. 0", &M::dvt0).byDefault(2.2),
        R::real("dvt1", 139, RW, "Short channel effect coeff. 1", &M::dvt1).byDefault(0.53),
        R::real("dvt2", 140, RW, "Short channel effect coeff. 2", &M::dvt2).byDefault(-0.032),
        R::real("dvt0w", 141, RW, "Narrow Width coeff. 0", &M::dvt0w).byDefault(0),
        R::real("dvt1w", 142, RW, "Narrow Width effect coeff. 1", &M::dvt1w).byDefault(5.3e6),
        R::real("dvt2w", 143, RW, "Narrow Width effect coeff. 2", &M::dvt2w).byDefault(-0.032),
        R::real("drout", 144, RW, "DIBL coefficient of output resistance", &M::drout).byDefault(0.56),
        R::real("dsub", 145, RW, "DIBL coefficient in the subthreshold region", &M::dsub),
        R::real("vth0", 146, RW, "Threshold voltage", &M::vth0),
        R::alias("vtho", 146, RW | PARM_ALIAS, "Threshold voltage"),
        R::real("ua", 147, RW, "Linear gate dependence of mobility", &M::ua).byDefault(2.25e-9),
        R::real("ua1", 148, RW, "Temperature coefficient of ua", &M::ua1).byDefault(4.31e-9),
        R::real("ub", 149, RW, "Quadratic gate dependence of mobility", &M::ub).byDefault(5.87e-19),
        R::real("ub1", 150, RW, "Temperature coefficient of ub", &M::ub1).byDefault(-7.61e-18),
        R::real("uc", 151, RW, "Body-bias dependence of mobility", &M::uc),
        R::real("uc1", 152, RW, "Temperature coefficient of uc", &M::uc1),
        R::real("u0", 153, RW, "Low-field mobility at Tnom", &M::u0),
        R::real("ute", 154, RW, "Temperature coefficient of mobility", &M::ute).byDefault(-1.5),
        R::real("voff", 155, RW, "Threshold voltage offset", &M::voff).byDefault(-0.08),
        R::real("tnom", 651, RW, "Parameter measurement temperature", &M::tnom).kindSets(),
        R::real("cgso", 652, RW, "Gate-source overlap capacitance per width", &M::cgso),
        R::real("cgdo", 653, RW, "Gate-drain overlap capacitance per width", &M::cgdo),
        R::real("cgbo", 654, RW, "Gate-bulk overlap capacitance per length", &M::cgbo).byDefault(0, B3_V30),
        R::real("xpart", 655, RW, "Channel charge partitioning", &M::xpart).byDefault(0),
        R::real("elm", 185, RW, "Non-quasi-static Elmore Constant Parameter", &M::elm).byDefault(5),
        R::real("delta", 156, RW, "Effective Vds parameter", &M::delta).byDefault(0.01),
        R::real("rsh", 656, RW, "Source-drain sheet resistance", &M::rsh).byDefault(0),
        R::real("rdsw", 157, RW, "Source-drain resistance per width", &M::rdsw).byDefault(0),
        R::real("prwg", 179, RW, "Gate-bias effect on parasitic resistance ", &M::prwg).byDefault(0),
        R::real("prwb", 180, RW, "Body-effect on parasitic resistance ", &M::prwb).byDefault(0),
        R::real("prt", 158, RW, "Temperature coefficient of parasitic resistance ", &M::prt).byDefault(0),
        R::real("eta0", 161, RW, "Subthreshold region DIBL coefficient", &M::eta0).byDefault(0.08),
        R::real("etab", 162, RW, "Subthreshold region DIBL coefficient", &M::etab).byDefault(-0.07),
        R::real("pclm", 163, RW, "Channel length modulation Coefficient", &M::pclm).byDefault(1.3),
        R::real("pdiblc1", 164, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc1).byDefault(0.39),
        R::real("pdiblc2", 165, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc2).byDefault(0.0086),
        R::real("pdiblcb", 178, RW, "Body-effect on drain-induced barrier lowering", &M::pdiblcb).byDefault(0),
        R::real("pscbe1", 166, RW, "Substrate current body-effect coefficient", &M::pscbe1).byDefault(4.24e8),
        R::real("pscbe2", 167, RW, "Substrate current body-effect coefficient", &M::pscbe2).byDefault(1.0e-5),
        R::real("pvag", 168, RW, "Gate dependence of output resistance parameter", &M::pvag).byDefault(0),
        R::real("js", 657, RW, "Source/drain junction reverse saturation current density", &M::js).byDefault(1.0e-4),
        R::real("jsw", 696, RW, "Sidewall junction reverse saturation current density", &M::jsw)
            .byDefault(0)
            .in(B3_SINCE31),
        R::real("pb", 658, RW, "Source/drain junction built-in potential", &M::pb).byDefault(1.0),
        R::real("nj", 691, RW, "Source/drain junction emission coefficient", &M::nj).byDefault(1).in(B3_SINCE31),
        R::real("xti", 692, RW, "Junction current temperature exponent", &M::xti).byDefault(3).in(B3_SINCE31),
        R::real("mj", 659, RW, "Source/drain bottom junction capacitance grading coefficient", &M::mj).byDefault(0.5),
        R::real("pbsw", 660, RW, "Source/drain sidewall junction capacitance built in potential", &M::pbsw)
            .byDefault(1.0),
        R::real("mjsw", 661, RW, "Source/drain sidewall junction capacitance grading coefficient", &M::mjsw)
            .byDefault(0.33),
        R::real(
            "pbswg", 693, RW, "Source/drain (gate side) sidewall junction capacitance built in potential", &M::pbswg)
            .in(B3_SINCE31),
        R::real(
            "mjswg", 694, RW, "Source/drain (gate side) sidewall junction capacitance grading coefficient", &M::mjswg)
            .in(B3_SINCE31),
        R::real("cj", 662, RW, "Source/drain bottom junction capacitance per unit area", &M::cj).byDefault(5.0e-4),
        R::real("vfbcv", 194, RW, "Flat Band Voltage parameter for capmod=0 only", &M::vfbcv)
            .byDefault(-1)
            .in(B3_SINCE31),
        R::real("vfb", 200, RW, "Flat Band Voltage", &M::vfb).in(B3_SINCE32),
        R::real("cjsw", 663, RW, "Source/drain sidewall junction capacitance per unit periphery", &M::cjsw)
            .byDefault(5.0e-10),
        R::real("cjswg", 695, RW, "Source/drain (gate side) sidewall junction capacitance per unit width", &M::cjswg)
            .in(B3_SINCE31),
        R::real("tpb", 205, RW, "Temperature coefficient of pb", &M::tpb).byDefault(0).in(B3_SINCE32),
        R::real("tcj", 202, RW, "Temperature coefficient of cj", &M::tcj).byDefault(0).in(B3_SINCE32),
        R::real("tpbsw", 206, RW, "Temperature coefficient of pbsw", &M::tpbsw).byDefault(0).in(B3_SINCE32),
        R::real("tcjsw", 203, RW, "Temperature coefficient of cjsw", &M::tcjsw).byDefault(0).in(B3_SINCE32),
        R::real("tpbswg", 207, RW, "Temperature coefficient of pbswg", &M::tpbswg).byDefault(0).in(B3_SINCE32),
        R::real("tcjswg", 204, RW, "Temperature coefficient of cjswg", &M::tcjswg).byDefault(0).in(B3_SINCE32),
        R::real("acde", 195, RW, "Exponential coefficient for finite charge thickness", &M::acde)
            .byDefault(1)
            .in(B3_SINCE32),
        R::real("moin", 196, RW, "Coefficient for gate-bias dependent surface potential", &M::moin)
            .byDefault(15)
            .in(B3_SINCE32),
        R::real("noff", 197, RW, "C-V turn-on/off parameter", &M::noff).byDefault(1).in(B3_SINCE32),
        R::real("voffcv", 208, RW, "C-V lateral-shift parameter", &M::voffcv).byDefault(0).in(B3_SINCE32),
        R::real("lintnoi", 209, RW, "lint offset for noise calculation", &M::lintnoi).byDefault(0).in(B3_V33),
        R::real("lint", 669, RW, "Length reduction parameter", &M::lint).byDefault(0),
        R::real("ll", 670, RW, "Length reduction parameter", &M::ll).byDefault(0),
        R::real("llc", 697, RW, "Length reduction parameter for CV", &M::llc).in(B3_SINCE32),
        R::real("lln", 671, RW, "Length reduction parameter", &M::lln).byDefault(1),
        R::real("lw", 672, RW, "Length reduction parameter", &M::lw).byDefault(0),
        R::real("lwc", 698, RW, "Length reduction parameter for CV", &M::lwc).in(B3_SINCE32),
        R::real("lwn", 673, RW, "Length reduction parameter", &M::lwn).byDefault(1),
        R::real("lwl", 674, RW, "Length reduction parameter", &M::lwl).byDefault(0),
        R::real("lwlc", 699, RW, "Length reduction parameter for CV", &M::lwlc).in(B3_SINCE32),
        R::real("lmin", 675, RW, "Minimum length for the model", &M::lmin).byDefault(0),
        R::real("lmax", 676, RW, "Maximum length for the model", &M::lmax).byDefault(1),
        R::real("xl", 704, RW, "Length correction parameter", &M::xl).byDefault(0).in(B3_V32),
        R::real("xw", 705, RW, "Width correction parameter", &M::xw).byDefault(0).in(B3_V32),
        R::real("wr", 169, RW, "Width dependence of rds", &M::wr).byDefault(1),
        R::real("wint", 677, RW, "Width reduction parameter", &M::wint).byDefault(0),
        R::real("dwg", 170, RW, "Width reduction parameter", &M::dwg).byDefault(0),
        R::real("dwb", 171, RW, "Width reduction parameter", &M::dwb).byDefault(0),
        R::real("wl", 678, RW, "Width reduction parameter", &M::wl).byDefault(0),
        R::real("wlc", 700, RW, "Width reduction parameter for CV", &M::wlc).in(B3_SINCE32),
        R::real("wln", 679, RW, "Width reduction parameter", &M::wln).byDefault(1),
        R::real("ww", 680, RW, "Width reduction parameter", &M::ww).byDefault(0),
        R::real("wwc", 701, RW, "Width reduction parameter for CV", &M::wwc).in(B3_SINCE32),
        R::real("wwn", 681, RW, "Width reduction parameter", &M::wwn).byDefault(1),
        R::real("wwl", 682, RW, "Width reduction parameter", &M::wwl).byDefault(0),
        R::real("wwlc", 702, RW, "Width reduction parameter for CV", &M::wwlc).in(B3_SINCE32),
        R::real("wmin", 683, RW, "Minimum width for the model", &M::wmin).byDefault(0),
        R::real("wmax", 684, RW, "Maximum width for the model", &M::wmax).byDefault(1),
        R::real("b0", 172, RW, "Abulk narrow width parameter", &M::b0).byDefault(0),
        R::real("b1", 173, RW, "Abulk narrow width parameter", &M::b1).byDefault(0),
        R::real("cgsl", 186, RW, "New C-V model parameter", &M::cgsl).byDefault(0),
        R::real("cgdl", 187, RW, "New C-V model parameter", &M::cgdl).byDefault(0),
        R::real("ckappa", 188, RW, "New C-V model parameter", &M::ckappa).byDefault(0.6),
        R::real("cf", 189, RW, "Fringe capacitance parameter", &M::cf),
        R::real("clc", 190, RW, "Vdsat parameter for C-V model", &M::clc).byDefault(1.0e-7),
        R::real("cle", 191, RW, "Vdsat parameter for C-V model", &M::cle).byDefault(0.6),
        R::real("dwc", 685, RW, "Delta W for C-V model", &M::dwc),
        R::real("dlc", 686, RW, "Delta L for C-V model", &M::dlc),
        R::real("hdif", 706, RW, "ACM Parameter: Distance Gate - contact", &M::hdif).byDefault(0).in(B3_V32),
        R::real("ldif", 707, RW, "ACM Parameter: Length of LDD Gate-Source/Drain", &M::ldif).byDefault(0).in(B3_V32),
        R::real("ld", 708, RW, "ACM Parameter: Length of LDD under Gate", &M::ld).byDefault(0).in(B3_V32),
        R::real("rd", 709, RW, "ACM Parameter: Resistance of LDD drain side", &M::rd).byDefault(0).in(B3_V32),
        R::real("rs", 710, RW, "ACM Parameter: Resistance of LDD source side", &M::rs).byDefault(0).in(B3_V32),
        R::real("rdc", 711, RW, "ACM Parameter: Resistance contact drain side", &M::rdc).byDefault(0).in(B3_V32),
        R::real("rsc", 712, RW, "ACM Parameter: Resistance contact source side", &M::rsc).byDefault(0).in(B3_V32),
        R::real("alpha0", 174, RW, "substrate current model parameter", &M::alpha0).byDefault(0),
        R::real("alpha1", 199, RW, "substrate current model parameter", &M::alpha1).byDefault(0).in(B3_SINCE32),
        R::real("beta0", 175, RW, "substrate current model parameter", &M::beta0).byDefault(30),
        R::real("ijth", 198, RW, "Diode limiting current", &M::ijth).byDefault(0.1).in(B3_SINCE32),
    };

    // After the two fields come the version mask (0 for all versions), the synonym flag, and the
    // endings of the length, width and cross-term descriptions where these differ from the
    // keyword. vtho has null fields and the flag set because it brings no storage of its own: its
    // forms belong to vth0. The order is part of the data, since coefficient places and the 3.1 id
    // list both depend on it. Swapping two entries still compiles but pairs 3.1 ids with the wrong
    // values, so move an entry only together with its id there.
    static constexpr DevBinnedValue<M, S> binned[] = {
        { "cdsc", &M::cdsc, &S::cdsc },
        { "cdscb", &M::cdscb, &S::cdscb },
        { "cdscd", &M::cdscd, &S::cdscd },
        { "cit", &M::cit, &S::cit },
        { "nfactor", &M::nfactor, &S::nfactor },
        { "xj", &M::xj, &S::xj },
        { "vsat", &M::vsat, &S::vsat },
        { "at", &M::at, &S::at },
        { "a0", &M::a0, &S::a0 },
        { "ags", &M::ags, &S::ags },
        { "a1", &M::a1, &S::a1 },
        { "a2", &M::a2, &S::a2 },
        { "keta", &M::keta, &S::keta },
        { "nsub", &M::nsub, &S::nsub },
        { "nch", &M::nch, &S::nch },
        { "ngate", &M::ngate, &S::ngate },
        { "gamma1", &M::gamma1, &S::gamma1 },
        { "gamma2", &M::gamma2, &S::gamma2 },
        { "vbx", &M::vbx, &S::vbx },
        { "vbm", &M::vbm, &S::vbm },
        { "xt", &M::xt, &S::xt },
        { "k1", &M::k1, &S::k1 },
        { "kt1", &M::kt1, &S::kt1 },
        { "kt1l", &M::kt1l, &S::kt1l },
        { "kt2", &M::kt2, &S::kt2 },
        { "k2", &M::k2, &S::k2 },
        { "k3", &M::k3, &S::k3 },
        { "k3b", &M::k3b, &S::k3b },
        { "w0", &M::w0, &S::w0 },
        { "nlx", &M::nlx, &S::nlx },
        { "dvt0", &M::dvt0, &S::dvt0 },
        { "dvt1", &M::dvt1, &S::dvt1 },
        { "dvt2", &M::dvt2, &S::dvt2 },
        { "dvt0w", &M::dvt0w, &S::dvt0w },
        { "dvt1w", &M::dvt1w, &S::dvt1w },
        { "dvt2w", &M::dvt2w, &S::dvt2w },
        { "drout", &M::drout, &S::drout },
        { "dsub", &M::dsub, &S::dsub },
        { "vth0", &M::vth0, &S::vth0, 0, false, { "vto", "vto", "vto" } },
        { "vtho", nullptr, nullptr, 0, true, { "vto", "vto", "vto" } },
        { "ua", &M::ua, &S::ua },
        { "ua1", &M::ua1, &S::ua1 },
        { "ub", &M::ub, &S::ub },
        { "ub1", &M::ub1, &S::ub1 },
        { "uc", &M::uc, &S::uc },
        { "uc1", &M::uc1, &S::uc1 },
        { "u0", &M::u0, &S::u0 },
        { "ute", &M::ute, &S::ute },
        { "voff", &M::voff, &S::voff },
        { "elm", &M::elm, &S::elm },
        { "delta", &M::delta, &S::delta },
        { "rdsw", &M::rdsw, &S::rdsw, 0, false, { "rdsw ", "rdsw ", "rdsw " } },
        { "prwg", &M::prwg, &S::prwg, 0, false, { "prwg ", "prwg ", "prwg " } },
        { "prwb", &M::prwb, &S::prwb, 0, false, { "prwb ", "prwb ", "prwb " } },
        { "prt", &M::prt, &S::prt, 0, false, { "prt ", "prt", "prt " } },
        { "eta0", &M::eta0, &S::eta0 },
        { "etab", &M::etab, &S::etab },
        { "pclm", &M::pclm, &S::pclm },
        { "pdiblc1", &M::pdiblc1, &S::pdiblc1 },
        { "pdiblc2", &M::pdiblc2, &S::pdiblc2 },
        { "pdiblcb", &M::pdiblcb, &S::pdiblcb },
        { "pscbe1", &M::pscbe1, &S::pscbe1 },
        { "pscbe2", &M::pscbe2, &S::pscbe2 },
        { "pvag", &M::pvag, &S::pvag },
        { "wr", &M::wr, &S::wr },
        { "dwg", &M::dwg, &S::dwg },
        { "dwb", &M::dwb, &S::dwb },
        { "b0", &M::b0, &S::b0 },
        { "b1", &M::b1, &S::b1 },
        { "cgsl", &M::cgsl, &S::cgsl },
        { "cgdl", &M::cgdl, &S::cgdl },
        { "ckappa", &M::ckappa, &S::ckappa },
        { "cf", &M::cf, &S::cf },
        { "clc", &M::clc, &S::clc },
        { "cle", &M::cle, &S::cle },
        { "alpha0", &M::alpha0, &S::alpha0 },
        { "alpha1", &M::alpha1, &S::alpha1, B3_SINCE32 },
        { "beta0", &M::beta0, &S::beta0 },
        { "vfbcv", &M::vfbcv, &S::vfbcv, B3_SINCE31 },
        { "vfb", &M::vfb, &S::vfb, B3_SINCE32 },
        { "acde", &M::acde, &S::acde, B3_SINCE32 },
        { "moin", &M::moin, &S::moin, B3_SINCE32 },
        { "noff", &M::noff, &S::noff, B3_SINCE32 },
        { "voffcv", &M::voffcv, &S::voffcv, B3_SINCE32 },
    };

    // The noise rows and the channel-type flags, after the binned groups;
    // 3.1 closes with its junction extension.
    static constexpr R trailing[] = {
        R::real("noia", 666, RW, "Flicker noise parameter", &M::noia),
        R::real("noib", 667, RW, "Flicker noise parameter", &M::noib),
        R::real("noic", 668, RW, "Flicker noise parameter", &M::noic),
        R::real("em", 687, RW, "Flicker noise parameter", &M::em).byDefault(4.1e7),
        R::real("ef", 688, RW, "Flicker noise frequency exponent", &M::ef).byDefault(1),
        R::real("af", 689, RW, "Flicker noise exponent", &M::af).byDefault(1),
        R::real("kf", 690, RW, "Flicker noise coefficient", &M::kf).byDefault(0),
        R::kind("nmos", 664, PARM_IN | PARM_FLAG, "Flag to indicate NMOS").givenAs(&M::type),
        R::kind("pmos", 665, PARM_IN | PARM_FLAG, "Flag to indicate PMOS").givenAs(&M::type),
        R::real("hdif", 198, RW, "S/D junction extension", &M::hdif).in(B3_V31),
    };
};

// Pins the list to the size the rest of the family is built for. The 84 counts entries, vtho
// included; the other half compares the distinct values with B3_BINNED_COUNT. Adding a value
// therefore means changing both numbers on purpose, and a value added or lost by accident stops
// the build instead of shifting coefficients unnoticed.
static_assert(std::size(B3modelRows::binned) == 84 && DEVbinnedDistinct(B3modelRows::binned) == B3_BINNED_COUNT);

// The place of a binned value in the coefficient arrays, by its base
// field; a field the list does not bin does not compile.
consteval int B3bin(double B3model::*base)
{
    // The search compares member pointers, not keywords, so a misspelt field is already an error
    // at the call. Places count from 0: cdsc gives 0, cdscb 1 and vth0 38. The result stays an int
    // because a negative value is needed to report a field that is not found.
    const int index = DEVbinnedIndexOf(B3modelRows::binned, base);
    // The test has to be for less than zero, since 0 is the valid place of cdsc. Fields such as
    // tox or tnom have rows but no entry in the binned list, and asking for them ends here. As the
    // function is consteval, this branch is decided during compilation and costs nothing at run
    // time.
    if (index < 0)
        dev_param_detail::DEVtableFault("not a binned value of the family");
    // No version mask is looked at on the way, so the place is the same for all four versions.
    // alpha1, for example, keeps its place even for 3.0 and 3.1, which do not bin it. Code shared
    // between versions can thus use one constant index, at the price of unused places in the older
    // ones.
    return index;
}

// 3.0 ends the binned descriptions of rdsw, prwg, prwb and prt without the
// blank of the later versions (wprt has none in any): by value, the texts
// of its three groups (null: the list's).
struct B3binnedText30 {
    // The base keyword as the binned list spells it, without the l, w or p of a binned form: one
    // entry covers all three forms of its value. A keyword that is renamed in the list has to be
    // renamed here too, as nothing in this header checks that the two agree.
    const char* keyword;
    // Indexed by group in the order length, width, cross term, the same order as the endings in
    // the binned list. Each text is the whole description, whereas the list gives only its last
    // word. A null leaves that group's text as the list produces it.
    const char* description[DEV_BIN_GROUPS];
};
// Only the four values whose texts differ are listed; values without an entry need no override.
// For prt the width text is null because the list already ends that one without a blank ("prt "
// for length, "prt" for width, "prt " for cross term), so just two of its three groups need
// replacing. The blanks are part of the strings, so tidying them in either table changes the
// descriptions.
inline constexpr B3binnedText30 B3binnedTexts30[] = {
    { "rdsw", { "Length dependence of rdsw", "Width dependence of rdsw", "Cross-term dependence of rdsw" } },
    { "prwg", { "Length dependence of prwg", "Width dependence of prwg", "Cross-term dependence of prwg" } },
    { "prwb", { "Length dependence of prwb", "Width dependence of prwb", "Cross-term dependence of prwb" } },
    { "prt", { "Length dependence of prt", nullptr, "Cross-term dependence of prt" } },
};

// 3.1's ids: those from 651 on stand 150 lower, and each binned length
// form has its own id, value by value in the order of 3.1's part of the
// list (vtho's that of vth0); the width forms are 100 above, the
// cross-term forms 200.
enum : int { B3_IDS31_FROM = 651, B3_IDS31_SHIFT = -150 };
// Position decides which value an id belongs to. The first three are cdsc 201, cdscb 202 and cdscd
// 277, so cdscd has 377 as its width form and 477 as its cross-term form. 229 before 228 is
// intended, because kt2 stands before k2 in the list, and 242 appears twice for vth0 and vtho. The
// groups span 201 to 289, 301 to 389 and 401 to 489. They stay clear of the other 3.1 ids: the
// unshifted ones end at 198 (hdif), and the shifted ones start at 651 - 150 = 501 (tnom) and end
// at 696 - 150 = 546 (jsw).
inline constexpr int B3binnedLengthIds31[] = { 201, 202, 277, 203, 204, 205, 206, 207, 208, 278, 209, 210, 211, 212,
    213, 215, 216, 217, 218, 220, 222, 225, 226, 227, 229, 228, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 240,
    241, 242, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 282, 252, 253, 275, 276, 254, 257, 258, 259, 260, 261,
    274, 262, 263, 264, 265, 266, 267, 268, 269, 283, 284, 285, 286, 287, 288, 270, 271, 289 };
// Both sides are 78: the 84 entries less the six that begin with 3.2, with vtho counted as an
// entry of its own. That is why the ids need the second 242. The check catches a missing or
// surplus id, for instance after a value's mask is widened to include 3.1, but not two ids in the
// wrong order; compare the order by hand after any change to the list.
static_assert(std::size(B3binnedLengthIds31) == DEVbinnedCountIn(B3modelRows::binned, B3_V31));
