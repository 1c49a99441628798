// BSIM2's parameter tables, as rows of the device kit.
#include "devices/mos/bsim2/bsim2_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<Bsim2Instance>;
using ModelRow = DevParamRow<Bsim2Model>;
using I = Bsim2Instance;
using M = Bsim2Model;

// The type word a row hands on: a direction part and a value-kind part joined by OR, so each row
// carries both in one integer. Every row built with real() uses this one, which makes all those
// parameters both settable and readable back. A new real row with another direction needs its own
// word, not a change here, since a change would reach all the real rows of both tables.
constexpr int RW = PARM_INOUT | PARM_REAL;
// For the two on/off parameters that have storage, off and xpart. Both rows are built with
// integer(), so the field behind them is a number while the type word presents the parameter as a
// flag.
constexpr int FLAG_RW = PARM_INOUT | PARM_FLAG;
// Input only, with no reading back: nmos and pmos use it. Their rows are built with kind() and
// name no field, so there is nothing for a generic store to write to; B2setModelParam passes their
// ids on in B2modelBits, together with the type's given bit, and the shared setter acts on them by
// id. The ic row of the instance table is of the same sort, but spells out its word because it
// takes a vector.
constexpr int FLAG_IN = PARM_IN | PARM_FLAG;

// Columns: form (place), keyword, id, type word, description, field, given
// bit; then the default prepare applies and the attributes. The rows are
// BSIM1's; the widths, areas, perimeters and squares are asked times m.
constexpr InstanceRow B2instanceRows[] = {
    InstanceRow::real("l", 2, RW, "Length", &I::l, B2_L_GIVEN).byDefault(5e-6),
    InstanceRow::real("w", 1, RW, "Width", &I::w, B2_W_GIVEN).byDefault(5e-6).timesM(),
    InstanceRow::real("m", 14, RW, "Parallel Multiplier", &I::m, B2_M_GIVEN).byDefault(1.0),
    InstanceRow::real("ad", 4, RW, "Drain area", &I::ad, B2_AD_GIVEN).byDefault(0.0).timesM(),
    InstanceRow::real("as", 3, RW, "Source area", &I::as, B2_AS_GIVEN).byDefault(0.0).timesM(),
    InstanceRow::real("pd", 6, RW, "Drain perimeter", &I::pd, B2_PD_GIVEN).byDefault(0.0).timesM(),
    InstanceRow::real("ps", 5, RW, "Source perimeter", &I::ps, B2_PS_GIVEN).byDefault(0.0).timesM(),
    InstanceRow::real("nrd", 8, RW, "Number of squares in drain", &I::nrd, B2_NRD_GIVEN).byDefault(1.0).timesM(),
    InstanceRow::real("nrs", 7, RW, "Number of squares in source", &I::nrs, B2_NRS_GIVEN).byDefault(1.0).timesM(),
    InstanceRow::integer("off", 9, FLAG_RW, "Device is initially off", &I::off),
    InstanceRow::real("vds", 11, RW, "Initial D-S voltage", &I::icVds, B2_ICVDS_GIVEN).byDefault(0.0),
    InstanceRow::real("vgs", 12, RW, "Initial G-S voltage", &I::icVgs, B2_ICVGS_GIVEN).byDefault(0.0),
    InstanceRow::real("vbs", 10, RW, "Initial B-S voltage", &I::icVbs, B2_ICVBS_GIVEN).byDefault(0.0),
    // One to three values: vds, then vgs, then vbs.
    InstanceRow::kind("ic", 13, PARM_VECTOR | PARM_IN, "Vector of DS,GS,BS initial voltages"),
};
// The array takes its length from its initialisers, while B2_INSTANCE_PARAM_COUNT is a separate
// constant that also sizes B2instanceTable and B2params. This ties the two together: a row added
// or dropped without changing the constant stops the build. The rows now number 14, with ids 1 to
// 14 each used once.
static_assert(std::size(B2instanceRows) == B2_INSTANCE_PARAM_COUNT);
// Both searches run at compile time, and a negative result means that nothing was found. Ids are
// written by hand and do not follow the row order: l stands first with id 2 and w second with id
// 1. A row's position therefore can't stand in for its id, and moving a row does not renumber it.
static_assert(DEVfirstBadId(B2instanceRows) < 0 && DEVfirstRepeatedKeyword(B2instanceRows) < 0);

// The given bit of ids 101 to 233 is id - 101. vbb defaults to -5, the
// lower bound of vbs it sets (2 vbb): +5 would raise every vbs to +10 V.
constexpr ModelRow B2modelRows[] = {
    ModelRow::real("vfb", 101, RW, "Flat band voltage", &M::vfb, 0).byDefault(-1.0),
    ModelRow::real("lvfb", 102, RW, "Length dependence of vfb", &M::lvfb, 1).byDefault(0.0),
    ModelRow::real("wvfb", 103, RW, "Width dependence of vfb", &M::wvfb, 2).byDefault(0.0),
    ModelRow::real("phi", 104, RW, "Strong inversion surface potential ", &M::phi, 3).byDefault(0.75),
    ModelRow::real("lphi", 105, RW, "Length dependence of phi", &M::lphi, 4).byDefault(0.0),
    ModelRow::real("wphi", 106, RW, "Width dependence of phi", &M::wphi, 5).byDefault(0.0),
    ModelRow::real("k1", 107, RW, "Bulk effect coefficient 1", &M::k1, 6).byDefault(0.8),
    ModelRow::real("lk1", 108, RW, "Length dependence of k1", &M::lk1, 7).byDefault(0.0),
    ModelRow::real("wk1", 109, RW, "Width dependence of k1", &M::wk1, 8).byDefault(0.0),
    ModelRow::real("k2", 110, RW, "Bulk effect coefficient 2", &M::k2, 9).byDefault(0.0),
    ModelRow::real("lk2", 111, RW, "Length dependence of k2", &M::lk2, 10).byDefault(0.0),
    ModelRow::real("wk2", 112, RW, "Width dependence of k2", &M::wk2, 11).byDefault(0.0),
    ModelRow::real("eta0", 113, RW, "VDS dependence of threshold voltage at VDD=0", &M::eta0, 12).byDefault(0.0),
    ModelRow::real("leta0", 114, RW, "Length dependence of eta0", &M::leta0, 13).byDefault(0.0),
    ModelRow::real("weta0", 115, RW, "Width dependence of eta0", &M::weta0, 14).byDefault(0.0),
    ModelRow::real("etab", 116, RW, "VBS dependence of eta", &M::etab, 15).byDefault(0.0),
    ModelRow::real("letab", 117, RW, "Length dependence of etab", &M::letab, 16).byDefault(0.0),
    ModelRow::real("wetab", 118, RW, "Width dependence of etab", &M::wetab, 17).byDefault(0.0),
    ModelRow::real("dl", 119, RW, "Channel length reduction in um", &M::dl, 18).byDefault(0.0),
    ModelRow::real("dw", 120, RW, "Channel width reduction in um", &M::dw, 19).byDefault(0.0),
    ModelRow::real("mu0", 121, RW, "Low-field mobility, at VDS=0 VGS=VTH", &M::mu0, 20).byDefault(400.0),
    ModelRow::real("mu0b", 122, RW, "VBS dependence of low-field mobility", &M::mu0b, 21).byDefault(0.0),
    ModelRow::real("lmu0b", 123, RW, "Length dependence of mu0b", &M::lmu0b, 22).byDefault(0.0),
    ModelRow::real("wmu0b", 124, RW, "Width dependence of mu0b", &M::wmu0b, 23).byDefault(0.0),
    ModelRow::real("mus0", 125, RW, "Mobility at VDS=VDD VGS=VTH", &M::mus0, 24).byDefault(500.0),
    ModelRow::real("lmus0", 126, RW, "Length dependence of mus0", &M::lmus0, 25).byDefault(0.0),
    ModelRow::real("wmus0", 127, RW, "Width dependence of mus", &M::wmus0, 26).byDefault(0.0),
    ModelRow::real("musb", 128, RW, "VBS dependence of mus", &M::musb, 27).byDefault(0.0),
    ModelRow::real("lmusb", 129, RW, "Length dependence of musb", &M::lmusb, 28).byDefault(0.0),
    ModelRow::real("wmusb", 130, RW, "Width dependence of musb", &M::wmusb, 29).byDefault(0.0),
    ModelRow::real("mu20", 131, RW, "VDS dependence of mu in tanh term", &M::mu20, 30).byDefault(1.5),
    ModelRow::real("lmu20", 132, RW, "Length dependence of mu20", &M::lmu20, 31).byDefault(0.0),
    ModelRow::real("wmu20", 133, RW, "Width dependence of mu20", &M::wmu20, 32).byDefault(0.0),
    ModelRow::real("mu2b", 134, RW, "VBS dependence of mu2", &M::mu2b, 33).byDefault(0.0),
    ModelRow::real("lmu2b", 135, RW, "Length dependence of mu2b", &M::lmu2b, 34).byDefault(0.0),
    ModelRow::real("wmu2b", 136, RW, "Width dependence of mu2b", &M::wmu2b, 35).byDefault(0.0),
    ModelRow::real("mu2g", 137, RW, "VGS dependence of mu2", &M::mu2g, 36).byDefault(0.0),
    ModelRow::real("lmu2g", 138, RW, "Length dependence of mu2g", &M::lmu2g, 37).byDefault(0.0),
    ModelRow::real("wmu2g", 139, RW, "Width dependence of mu2g", &M::wmu2g, 38).byDefault(0.0),
    ModelRow::real("mu30", 140, RW, "VDS dependence of mu in linear term", &M::mu30, 39).byDefault(10.0),
    ModelRow::real("lmu30", 141, RW, "Length dependence of mu30", &M::lmu30, 40).byDefault(0.0),
    ModelRow::real("wmu30", 142, RW, "Width dependence of mu30", &M::wmu30, 41).byDefault(0.0),
    ModelRow::real("mu3b", 143, RW, "VBS dependence of mu3", &M::mu3b, 42).byDefault(0.0),
    ModelRow::real("lmu3b", 144, RW, "Length dependence of mu3b", &M::lmu3b, 43).byDefault(0.0),
    ModelRow::real("wmu3b", 145, RW, "Width dependence of mu3b", &M::wmu3b, 44).byDefault(0.0),
    ModelRow::real("mu3g", 146, RW, "VGS dependence of mu3", &M::mu3g, 45).byDefault(0.0),
    ModelRow::real("lmu3g", 147, RW, "Length dependence of mu3g", &M::lmu3g, 46).byDefault(0.0),
    ModelRow::real("wmu3g", 148, RW, "Width dependence of mu3g", &M::wmu3g, 47).byDefault(0.0),
    ModelRow::real("mu40", 149, RW, "VDS dependence of mu in linear term", &M::mu40, 48).byDefault(0.0),
    ModelRow::real("lmu40", 150, RW, "Length dependence of mu40", &M::lmu40, 49).byDefault(0.0),
    ModelRow::real("wmu40", 151, RW, "Width dependence of mu40", &M::wmu40, 50).byDefault(0.0),
    ModelRow::real("mu4b", 152, RW, "VBS dependence of mu4", &M::mu4b, 51).byDefault(0.0),
    ModelRow::real("lmu4b", 153, RW, "Length dependence of mu4b", &M::lmu4b, 52).byDefault(0.0),
    ModelRow::real("wmu4b", 154, RW, "Width dependence of mu4b", &M::wmu4b, 53).byDefault(0.0),
    ModelRow::real("mu4g", 155, RW, "VGS dependence of mu4", &M::mu4g, 54).byDefault(0.0),
    ModelRow::real("lmu4g", 156, RW, "Length dependence of mu4g", &M::lmu4g, 55).byDefault(0.0),
    ModelRow::real("wmu4g", 157, RW, "Width dependence of mu4g", &M::wmu4g, 56).byDefault(0.0),
    ModelRow::real("ua0", 158, RW, "Linear VGS dependence of mobility", &M::ua0, 57).byDefault(0.2),
    ModelRow::real("lua0", 159, RW, "Length dependence of ua0", &M::lua0, 58).byDefault(0.0),
    ModelRow::real("wua0", 160, RW, "Width dependence of ua0", &M::wua0, 59).byDefault(0.0),
    ModelRow::real("uab", 161, RW, "VBS dependence of ua", &M::uab, 60).byDefault(0.0),
    ModelRow::real("luab", 162, RW, "Length dependence of uab", &M::luab, 61).byDefault(0.0),
    ModelRow::real("wuab", 163, RW, "Width dependence of uab", &M::wuab, 62).byDefault(0.0),
    ModelRow::real("ub0", 164, RW, "Quadratic VGS dependence of mobility", &M::ub0, 63).byDefault(0.0),
    ModelRow::real("lub0", 165, RW, "Length dependence of ub0", &M::lub0, 64).byDefault(0.0),
    ModelRow::real("wub0", 166, RW, "Width dependence of ub0", &M::wub0, 65).byDefault(0.0),
    ModelRow::real("ubb", 167, RW, "VBS dependence of ub", &M::ubb, 66).byDefault(0.0),
    ModelRow::real("lubb", 168, RW, "Length dependence of ubb", &M::lubb, 67).byDefault(0.0),
    ModelRow::real("wubb", 169, RW, "Width dependence of ubb", &M::wubb, 68).byDefault(0.0),
    ModelRow::real("u10", 170, RW, "VDS depence of mobility", &M::u10, 69).byDefault(0.1),
    ModelRow::real("lu10", 171, RW, "Length dependence of u10", &M::lu10, 70).byDefault(0.0),
    ModelRow::real("wu10", 172, RW, "Width dependence of u10", &M::wu10, 71).byDefault(0.0),
    ModelRow::real("u1b", 173, RW, "VBS depence of u1", &M::u1b, 72).byDefault(0.0),
    ModelRow::real("lu1b", 174, RW, "Length depence of u1b", &M::lu1b, 73).byDefault(0.0),
    ModelRow::real("wu1b", 175, RW, "Width depence of u1b", &M::wu1b, 74).byDefault(0.0),
    ModelRow::real("u1d", 176, RW, "VDS depence of u1", &M::u1d, 75).byDefault(0.0),
    ModelRow::real("lu1d", 177, RW, "Length depence of u1d", &M::lu1d, 76).byDefault(0.0),
    ModelRow::real("wu1d", 178, RW, "Width depence of u1d", &M::wu1d, 77).byDefault(0.0),
    ModelRow::real("n0", 179, RW, "Subthreshold slope at VDS=0 VBS=0", &M::n0, 78).byDefault(1.4),
    ModelRow::real("ln0", 180, RW, "Length dependence of n0", &M::ln0, 79).byDefault(0.0),
    ModelRow::real("wn0", 181, RW, "Width dependence of n0", &M::wn0, 80).byDefault(0.0),
    ModelRow::real("nb", 182, RW, "VBS dependence of n", &M::nb, 81).byDefault(0.5),
    ModelRow::real("lnb", 183, RW, "Length dependence of nb", &M::lnb, 82).byDefault(0.0),
    ModelRow::real("wnb", 184, RW, "Width dependence of nb", &M::wnb, 83).byDefault(0.0),
    ModelRow::real("nd", 185, RW, "VDS dependence of n", &M::nd, 84).byDefault(0.0),
    ModelRow::real("lnd", 186, RW, "Length dependence of nd", &M::lnd, 85).byDefault(0.0),
    ModelRow::real("wnd", 187, RW, "Width dependence of nd", &M::wnd, 86).byDefault(0.0),
    ModelRow::real("vof0", 188, RW, "Threshold voltage offset AT VDS=0 VBS=0", &M::vof0, 87).byDefault(1.8),
    ModelRow::real("lvof0", 189, RW, "Length dependence of vof0", &M::lvof0, 88).byDefault(0.0),
    ModelRow::real("wvof0", 190, RW, "Width dependence of vof0", &M::wvof0, 89).byDefault(0.0),
    ModelRow::real("vofb", 191, RW, "VBS dependence of vof", &M::vofb, 90).byDefault(0.0),
    ModelRow::real("lvofb", 192, RW, "Length dependence of vofb", &M::lvofb, 91).byDefault(0.0),
    ModelRow::real("wvofb", 193, RW, "Width dependence of vofb", &M::wvofb, 92).byDefault(0.0),
    ModelRow::real("vofd", 194, RW, "VDS dependence of vof", &M::vofd, 93).byDefault(0.0),
    ModelRow::real("lvofd", 195, RW, "Length dependence of vofd", &M::lvofd, 94).byDefault(0.0),
    ModelRow::real("wvofd", 196, RW, "Width dependence of vofd", &M::wvofd, 95).byDefault(0.0),
    ModelRow::real("ai0", 197, RW, "Pre-factor of hot-electron effect.", &M::ai0, 96).byDefault(0.0),
    ModelRow::real("lai0", 198, RW, "Length dependence of ai0", &M::lai0, 97).byDefault(0.0),
    ModelRow::real("wai0", 199, RW, "Width dependence of ai0", &M::wai0, 98).byDefault(0.0),
    ModelRow::real("aib", 200, RW, "VBS dependence of ai", &M::aib, 99).byDefault(0.0),
    ModelRow::real("laib", 201, RW, "Length dependence of aib", &M::laib, 100).byDefault(0.0),
    ModelRow::real("waib", 202, RW, "Width dependence of aib", &M::waib, 101).byDefault(0.0),
    ModelRow::real("bi0", 203, RW, "Exponential factor of hot-electron effect.", &M::bi0, 102).byDefault(0.0),
    ModelRow::real("lbi0", 204, RW, "Length dependence of bi0", &M::lbi0, 103).byDefault(0.0),
    ModelRow::real("wbi0", 205, RW, "Width dependence of bi0", &M::wbi0, 104).byDefault(0.0),
    ModelRow::real("bib", 206, RW, "VBS dependence of bi", &M::bib, 105).byDefault(0.0),
    ModelRow::real("lbib", 207, RW, "Length dependence of bib", &M::lbib, 106).byDefault(0.0),
    ModelRow::real("wbib", 208, RW, "Width dependence of bib", &M::wbib, 107).byDefault(0.0),
    ModelRow::real("vghigh", 209, RW, "Upper bound of the cubic spline function.", &M::vghigh, 108).byDefault(0.2),
    ModelRow::real("lvghigh", 210, RW, "Length dependence of vghigh", &M::lvghigh, 109).byDefault(0.0),
    ModelRow::real("wvghigh", 211, RW, "Width dependence of vghigh", &M::wvghigh, 110).byDefault(0.0),
    ModelRow::real("vglow", 212, RW, "Lower bound of the cubic spline function.", &M::vglow, 111).byDefault(-0.15),
    ModelRow::real("lvglow", 213, RW, "Length dependence of vglow", &M::lvglow, 112).byDefault(0.0),
    ModelRow::real("wvglow", 214, RW, "Width dependence of vglow", &M::wvglow, 113).byDefault(0.0),
    ModelRow::real("tox", 215, RW, "Gate oxide thickness in um", &M::tox, 114).byDefault(0.03),
    ModelRow::real("temp", 216, RW, "Temperature in degree Celcius", &M::temp, 115).byDefault(27.0),
    ModelRow::real("vdd", 217, RW, "Maximum Vds ", &M::vdd, 116).byDefault(5.0),
    ModelRow::real("vgg", 218, RW, "Maximum Vgs ", &M::vgg, 117).byDefault(5.0),
    ModelRow::real("vbb", 219, RW, "Maximum Vbs ", &M::vbb, 118).byDefault(-5.0),
    ModelRow::real("cgso", 220, RW, "Gate source overlap capacitance per unit channel width(m)", &M::cgso, 119)
        .byDefault(0.0),
    ModelRow::real("cgdo", 221, RW, "Gate drain overlap capacitance per unit channel width(m)", &M::cgdo, 120)
        .byDefault(0.0),
    ModelRow::real("cgbo", 222, RW, "Gate bulk overlap capacitance per unit channel length(m)", &M::cgbo, 121)
        .byDefault(0.0),
    // Stored as 0 or 1.
    ModelRow::integer("xpart", B2_MOD_XPART, FLAG_RW, "Flag for channel charge partitioning", &M::xpart, 122)
        .kindSets()
        .byDefault(0.0),
    ModelRow::real("rsh", 224, RW, "Source drain diffusion sheet resistance in ohm per square", &M::rsh, 123)
        .byDefault(0.0),
    ModelRow::real("js", 225, RW, "Source drain junction saturation current per unit area", &M::js, 124)
        .byDefault(0.0),
    ModelRow::real("pb", 226, RW, "Source drain junction built in potential", &M::pb, 125).byDefault(0.0),
    ModelRow::real("mj", 227, RW, "Source drain bottom junction capacitance grading coefficient", &M::mj, 126)
        .byDefault(0.0),
    ModelRow::real("pbsw", 228, RW, "Source drain side junction capacitance built in potential", &M::pbsw, 127)
        .byDefault(0.0),
    ModelRow::real("mjsw", 229, RW, "Source drain side junction capacitance grading coefficient", &M::mjsw, 128)
        .byDefault(0.0),
    ModelRow::real("cj", 230, RW, "Source drain bottom junction capacitance per unit area", &M::cj, 129)
        .byDefault(0.0),
    ModelRow::real("cjsw", 231, RW, "Source drain side junction capacitance per unit area", &M::cjsw, 130)
        .byDefault(0.0),
    ModelRow::real("wdf", 232, RW, "Default width of source drain diffusion in um", &M::wdf, 131).byDefault(10.0),
    ModelRow::real("dell", 233, RW, "Length reduction of source drain diffusion", &M::dell, 132).byDefault(0.0),
    // Not defaulted: a new model's 0 stands.
    ModelRow::real("kf", 236, RW, "Flicker noise coefficient", &M::kf, B2_KF_GIVEN),
    ModelRow::real("af", 237, RW, "Flicker noise exponent", &M::af, B2_AF_GIVEN),
    ModelRow::kind("nmos", B2_MOD_NMOS, FLAG_IN, "Flag to indicate NMOS"),
    ModelRow::kind("pmos", B2_MOD_PMOS, FLAG_IN, "Flag to indicate PMOS"),
};
// The same tie for the model rows. Ids 101 to 233 give 133 rows, and kf, af, nmos and pmos bring
// the total to 137, which the constant must equal. A new length- and width-dependent parameter
// usually means three rows, as with vfb, lvfb and wvfb, so the constant then grows by three.
static_assert(std::size(B2modelRows) == B2_MODEL_PARAM_COUNT);
// Many keywords here differ by one letter or by their order, such as lub0, lu1b and lubb, and rows
// come in near-identical triples. A copied row whose keyword was left as it was fails here, at
// compile time. The xpart row needs care in two places: its given bit is the literal 122 in the
// row, and bsim2_set.cpp computes the same bit as B2_MOD_XPART - 101, so the id, the literal and
// that expression have to move together.
static_assert(DEVfirstBadId(B2modelRows) < 0 && DEVfirstRepeatedKeyword(B2modelRows) < 0);

} // namespace

// The rows sit in an unnamed namespace, so other files reach them only through objects such as
// this one; B2setParam hands it to the shared setter together with the bits of the three initial
// conditions. A constexpr object at namespace scope has internal linkage unless an earlier
// declaration makes it extern, so the declaration that bsim2_set.cpp relies on must be visible
// here too. The last entry tells the table which field is the multiplier for rows marked timesM:
// with w = 5e-6 and m = 2, asking for w gives 1e-5, while l, which is not marked, is given as
// stored.
constexpr DevParamTable<Bsim2Instance> B2instanceTable { B2instanceRows, B2_INSTANCE_PARAM_COUNT, "B2ask.c",
    DEV_AC_ASK_TEXT, &Bsim2Instance::m };
// No model row is marked timesM, so the table names no multiplier, and the entries after the count
// keep their defaults. B2setModelParam pairs it with B2modelBits, which singles out xpart, nmos
// and pmos by id. Two defaults in these rows act as switches as well as values, because the
// equations compare the sized n0 and ai0 with exactly zero: n0 = 0 turns off the subthreshold law
// and the spline, and ai0 = 0 leaves out the hot-electron factor.
constexpr DevParamTable<Bsim2Model> B2modelTable { B2modelRows, B2_MODEL_PARAM_COUNT };
// The tables are typed by the structure their rows point into, so the instance and model tables
// are different types; both views have the one type DevTableView and can be handled by code that
// knows neither structure. Each table is passed as a template argument, which has to be a constant
// expression, so the tables must stay constexpr, at namespace scope and defined above this line.
constexpr DevTableView B2instanceView = DEVtableView<B2instanceTable>(),
                       B2modelView = DEVtableView<B2modelTable>();

// The parameter lists that the device descriptor publishes, made from the same row arrays as the
// tables above. Keyword, id, type word and description are thus written once, and a row can't be
// listed without also being in the table the setters use. BSIM2descriptor takes this object as its
// first argument and is constinit in another file, where the contents defined here can't be read
// at compile time; it can depend on the address of B2params, but not on the values in it.
constexpr MosParamLists<B2_INSTANCE_PARAM_COUNT, B2_MODEL_PARAM_COUNT> B2params {
    DEVdescriptors(B2instanceRows), DEVdescriptors(B2modelRows)
};
