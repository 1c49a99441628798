// BSIM1's parameter tables, as rows of the device kit.
#include "devices/mos/bsim1/bsim1_defs.h"

#include <iterator>

namespace {

using InstanceRow = DevParamRow<Bsim1Instance>;
using ModelRow = DevParamRow<Bsim1Model>;
using I = Bsim1Instance;
using M = Bsim1Model;

// The type word holds two things joined by bits: the direction and the value's type. PARM_INOUT
// lets a row be both set and asked. Each real row of the two tables uses this word, so a new real
// parameter normally takes it too, with a field of type double behind it.
constexpr int RW = PARM_INOUT | PARM_REAL;
// This is for the integer rows, off and xpart, which are given as flags yet can be asked back. The
// two differ in what follows. The xpart row has a given bit and a default for B1prepare to apply,
// while off has neither, so the defaults pass has nothing to store for it.
constexpr int FLAG_RW = PARM_INOUT | PARM_FLAG;
// Input only: nmos and pmos have no field of their own to read back, and their rows carry neither
// a given bit nor a default. Their effect comes by id through B1modelBits, which also names
// B1_TYPE_GIVEN. B1prepare tests that bit and sets channelType to 1 when it is clear, so a model
// that names neither type is n-channel.
constexpr int FLAG_IN = PARM_IN | PARM_FLAG;

// Columns: form (place), keyword, id, type word, description, field, given
// bit; then the default prepare applies and the attributes. The widths,
// areas, perimeters and squares are asked times m.
constexpr InstanceRow B1instanceRows[] = {
    InstanceRow::real("l", B1_L, RW, "Length", &I::l, B1_L_GIVEN).byDefault(5e-6),
    InstanceRow::real("w", B1_W, RW, "Width", &I::w, B1_W_GIVEN).byDefault(5e-6).timesM(),
    InstanceRow::real("m", B1_M, RW, "Parallel Multiplier", &I::m, B1_M_GIVEN).byDefault(1.0),
    InstanceRow::real("ad", B1_AD, RW, "Drain area", &I::ad, B1_AD_GIVEN).byDefault(0.0).timesM(),
    InstanceRow::real("as", B1_AS, RW, "Source area", &I::as, B1_AS_GIVEN).byDefault(0.0).timesM(),
    InstanceRow::real("pd", B1_PD, RW, "Drain perimeter", &I::pd, B1_PD_GIVEN).byDefault(0.0).timesM(),
    InstanceRow::real("ps", B1_PS, RW, "Source perimeter", &I::ps, B1_PS_GIVEN).byDefault(0.0).timesM(),
    InstanceRow::real("nrd", B1_NRD, RW, "Number of squares in drain", &I::nrd, B1_NRD_GIVEN).byDefault(1.0).timesM(),
    InstanceRow::real("nrs", B1_NRS, RW, "Number of squares in source", &I::nrs, B1_NRS_GIVEN).byDefault(1.0).timesM(),
    InstanceRow::integer("off", B1_OFF, FLAG_RW, "Device is initially off", &I::off),
    InstanceRow::real("vds", B1_IC_VDS, RW, "Initial D-S voltage", &I::icVds, B1_ICVDS_GIVEN).byDefault(0.0),
    InstanceRow::real("vgs", B1_IC_VGS, RW, "Initial G-S voltage", &I::icVgs, B1_ICVGS_GIVEN).byDefault(0.0),
    InstanceRow::real("vbs", B1_IC_VBS, RW, "Initial B-S voltage", &I::icVbs, B1_ICVBS_GIVEN).byDefault(0.0),
    // One to three values: vds, then vgs, then vbs.
    InstanceRow::kind("ic", B1_IC, PARM_VECTOR | PARM_IN, "Vector of DS,GS,BS initial voltages"),
};
// The count is an enumerator kept apart from the rows, and both the table and B1params below are
// sized by it. A row added or removed without changing the enumerator stops the build here. The 14
// rows are nine sizes and multipliers (l to nrs), off, the three single initial voltages and ic.
static_assert(std::size(B1instanceRows) == B1_INSTANCE_PARAM_COUNT);
// Both checks run at compile time and answer with a negative number when they find nothing. They
// see one table at a time, so a keyword is compared only with others of the instance. They do not
// look at the given bits: two rows that shared a bit would still compile, and setting one would
// then keep the default from the other.
static_assert(DEVfirstBadId(B1instanceRows) < 0 && DEVfirstRepeatedKeyword(B1instanceRows) < 0);

// Every default is 0 but af's; the given bit of ids 101 to 177 is id - 101.
constexpr ModelRow B1modelRows[] = {
    ModelRow::real("vfb", 101, RW, "Flat band voltage", &M::vfb, 0).byDefault(0.0),
    ModelRow::real("lvfb", 102, RW, "Length dependence of vfb", &M::lvfb, 1).byDefault(0.0),
    ModelRow::real("wvfb", 103, RW, "Width dependence of vfb", &M::wvfb, 2).byDefault(0.0),
    ModelRow::real("phi", 104, RW, "Strong inversion surface potential ", &M::phi, 3).byDefault(0.0),
    ModelRow::real("lphi", 105, RW, "Length dependence of phi", &M::lphi, 4).byDefault(0.0),
    ModelRow::real("wphi", 106, RW, "Width dependence of phi", &M::wphi, 5).byDefault(0.0),
    ModelRow::real("k1", 107, RW, "Bulk effect coefficient 1", &M::k1, 6).byDefault(0.0),
    ModelRow::real("lk1", 108, RW, "Length dependence of k1", &M::lk1, 7).byDefault(0.0),
    ModelRow::real("wk1", 109, RW, "Width dependence of k1", &M::wk1, 8).byDefault(0.0),
    ModelRow::real("k2", 110, RW, "Bulk effect coefficient 2", &M::k2, 9).byDefault(0.0),
    ModelRow::real("lk2", 111, RW, "Length dependence of k2", &M::lk2, 10).byDefault(0.0),
    ModelRow::real("wk2", 112, RW, "Width dependence of k2", &M::wk2, 11).byDefault(0.0),
    ModelRow::real("eta", 113, RW, "VDS dependence of threshold voltage", &M::eta, 12).byDefault(0.0),
    ModelRow::real("leta", 114, RW, "Length dependence of eta", &M::leta, 13).byDefault(0.0),
    ModelRow::real("weta", 115, RW, "Width dependence of eta", &M::weta, 14).byDefault(0.0),
    ModelRow::real("x2e", 116, RW, "VBS dependence of eta", &M::x2e, 15).byDefault(0.0),
    ModelRow::real("lx2e", 117, RW, "Length dependence of x2e", &M::lx2e, 16).byDefault(0.0),
    ModelRow::real("wx2e", 118, RW, "Width dependence of x2e", &M::wx2e, 17).byDefault(0.0),
    ModelRow::real("x3e", 119, RW, "VDS dependence of eta", &M::x3e, 18).byDefault(0.0),
    ModelRow::real("lx3e", 120, RW, "Length dependence of x3e", &M::lx3e, 19).byDefault(0.0),
    ModelRow::real("wx3e", 121, RW, "Width dependence of x3e", &M::wx3e, 20).byDefault(0.0),
    ModelRow::real("dl", 122, RW, "Channel length reduction in um", &M::dl, 21).byDefault(0.0),
    ModelRow::real("dw", 123, RW, "Channel width reduction in um", &M::dw, 22).byDefault(0.0),
    ModelRow::real("muz", 124, RW, "Zero field mobility at VDS=0 VGS=VTH", &M::muz, 23).byDefault(0.0),
    ModelRow::real("x2mz", 125, RW, "VBS dependence of muz", &M::x2mz, 24).byDefault(0.0),
    ModelRow::real("lx2mz", 126, RW, "Length dependence of x2mz", &M::lx2mz, 25).byDefault(0.0),
    ModelRow::real("wx2mz", 127, RW, "Width dependence of x2mz", &M::wx2mz, 26).byDefault(0.0),
    ModelRow::real("mus", 128, RW, "Mobility at VDS=VDD VGS=VTH, channel length modulation", &M::mus, 27).byDefault(0.0),
    ModelRow::real("lmus", 129, RW, "Length dependence of mus", &M::lmus, 28).byDefault(0.0),
    ModelRow::real("wmus", 130, RW, "Width dependence of mus", &M::wmus, 29).byDefault(0.0),
    ModelRow::real("x2ms", 131, RW, "VBS dependence of mus", &M::x2ms, 30).byDefault(0.0),
    ModelRow::real("lx2ms", 132, RW, "Length dependence of x2ms", &M::lx2ms, 31).byDefault(0.0),
    ModelRow::real("wx2ms", 133, RW, "Width dependence of x2ms", &M::wx2ms, 32).byDefault(0.0),
    ModelRow::real("x3ms", 134, RW, "VDS dependence of mus", &M::x3ms, 33).byDefault(0.0),
    ModelRow::real("lx3ms", 135, RW, "Length dependence of x3ms", &M::lx3ms, 34).byDefault(0.0),
    ModelRow::real("wx3ms", 136, RW, "Width dependence of x3ms", &M::wx3ms, 35).byDefault(0.0),
    ModelRow::real("u0", 137, RW, "VGS dependence of mobility", &M::u0, 36).byDefault(0.0),
    ModelRow::real("lu0", 138, RW, "Length dependence of u0", &M::lu0, 37).byDefault(0.0),
    ModelRow::real("wu0", 139, RW, "Width dependence of u0", &M::wu0, 38).byDefault(0.0),
    ModelRow::real("x2u0", 140, RW, "VBS dependence of u0", &M::x2u0, 39).byDefault(0.0),
    ModelRow::real("lx2u0", 141, RW, "Length dependence of x2u0", &M::lx2u0, 40).byDefault(0.0),
    ModelRow::real("wx2u0", 142, RW, "Width dependence of x2u0", &M::wx2u0, 41).byDefault(0.0),
    ModelRow::real("u1", 143, RW, "VDS depence of mobility, velocity saturation", &M::u1, 42).byDefault(0.0),
    ModelRow::real("lu1", 144, RW, "Length dependence of u1", &M::lu1, 43).byDefault(0.0),
    ModelRow::real("wu1", 145, RW, "Width dependence of u1", &M::wu1, 44).byDefault(0.0),
    ModelRow::real("x2u1", 146, RW, "VBS depence of u1", &M::x2u1, 45).byDefault(0.0),
    ModelRow::real("lx2u1", 147, RW, "Length depence of x2u1", &M::lx2u1, 46).byDefault(0.0),
    ModelRow::real("wx2u1", 148, RW, "Width depence of x2u1", &M::wx2u1, 47).byDefault(0.0),
    ModelRow::real("x3u1", 149, RW, "VDS depence of u1", &M::x3u1, 48).byDefault(0.0),
    ModelRow::real("lx3u1", 150, RW, "Length dependence of x3u1", &M::lx3u1, 49).byDefault(0.0),
    ModelRow::real("wx3u1", 151, RW, "Width depence of x3u1", &M::wx3u1, 50).byDefault(0.0),
    ModelRow::real("n0", 152, RW, "Subthreshold slope", &M::n0, 51).byDefault(0.0),
    ModelRow::real("ln0", 153, RW, "Length dependence of n0", &M::ln0, 52).byDefault(0.0),
    ModelRow::real("wn0", 154, RW, "Width dependence of n0", &M::wn0, 53).byDefault(0.0),
    ModelRow::real("nb", 155, RW, "VBS dependence of subthreshold slope", &M::nb, 54).byDefault(0.0),
    ModelRow::real("lnb", 156, RW, "Length dependence of nb", &M::lnb, 55).byDefault(0.0),
    ModelRow::real("wnb", 157, RW, "Width dependence of nb", &M::wnb, 56).byDefault(0.0),
    ModelRow::real("nd", 158, RW, "VDS dependence of subthreshold slope", &M::nd, 57).byDefault(0.0),
    ModelRow::real("lnd", 159, RW, "Length dependence of nd", &M::lnd, 58).byDefault(0.0),
    ModelRow::real("wnd", 160, RW, "Width dependence of nd", &M::wnd, 59).byDefault(0.0),
    ModelRow::real("tox", 161, RW, "Gate oxide thickness in um", &M::tox, 60).byDefault(0.0),
    ModelRow::real("temp", 162, RW, "Temperature in degree Celcius", &M::temp, 61).byDefault(0.0),
    ModelRow::real("vdd", 163, RW, "Supply voltage to specify mus", &M::vdd, 62).byDefault(0.0),
    ModelRow::real("cgso", 164, RW, "Gate source overlap capacitance per unit channel width(m)", &M::cgso, 63)
        .byDefault(0.0),
    ModelRow::real("cgdo", 165, RW, "Gate drain overlap capacitance per unit channel width(m)", &M::cgdo, 64)
        .byDefault(0.0),
    ModelRow::real("cgbo", 166, RW, "Gate bulk overlap capacitance per unit channel length(m)", &M::cgbo, 65)
        .byDefault(0.0),
    // Stored as 0 or 1.
    ModelRow::integer("xpart", B1_MOD_XPART, FLAG_RW, "Flag for channel charge partitioning", &M::xpart, 66)
        .kindSets()
        .byDefault(0.0),
    ModelRow::real("rsh", 168, RW, "Source drain diffusion sheet resistance in ohm per square", &M::rsh, 67)
        .byDefault(0.0),
    ModelRow::real("js", 169, RW, "Source drain junction saturation current per unit area", &M::js, 68)
        .byDefault(0.0),
    ModelRow::real("pb", 170, RW, "Source drain junction built in potential", &M::pb, 69).byDefault(0.0),
    ModelRow::real("mj", 171, RW, "Source drain bottom junction capacitance grading coefficient", &M::mj, 70)
        .byDefault(0.0),
    ModelRow::real("pbsw", 172, RW, "Source drain side junction capacitance built in potential", &M::pbsw, 71)
        .byDefault(0.0),
    ModelRow::real("mjsw", 173, RW, "Source drain side junction capacitance grading coefficient", &M::mjsw, 72)
        .byDefault(0.0),
    ModelRow::real("cj", 174, RW, "Source drain bottom junction capacitance per unit area", &M::cj, 73)
        .byDefault(0.0),
    ModelRow::real("cjsw", 175, RW, "Source drain side junction capacitance per unit area", &M::cjsw, 74)
        .byDefault(0.0),
    ModelRow::real("wdf", 176, RW, "Default width of source drain diffusion in um", &M::wdf, 75).byDefault(0.0),
    ModelRow::real("dell", 177, RW, "Length reduction of source drain diffusion", &M::dell, 76).byDefault(0.0),
    ModelRow::real("kf", 180, RW, "Flicker noise coefficient", &M::kf, B1_KF_GIVEN).byDefault(0.0),
    ModelRow::real("af", 181, RW, "Flicker noise exponent", &M::af, B1_AF_GIVEN).byDefault(1.0),
    ModelRow::kind("nmos", B1_MOD_NMOS, FLAG_IN, "Flag to indicate NMOS"),
    ModelRow::kind("pmos", B1_MOD_PMOS, FLAG_IN, "Flag to indicate PMOS"),
};
// The 81 rows are the 77 of ids 101 to 177 and then kf, af, nmos and pmos. Ids 178 and 179 have no
// row, so the rule of id - 101 stops at 177: kf at id 180 takes its bit from B1_KF_GIVEN, not from
// 180 - 101 = 79.
static_assert(std::size(B1modelRows) == B1_MODEL_PARAM_COUNT);
// The bit numbers are written by hand and these checks do not compare them with the ids. For xpart
// the bit is stated twice, as 66 in its row and as B1_MOD_XPART - 101 in B1modelBits, so a new id
// for it means changing the row as well.
static_assert(DEVfirstBadId(B1modelRows) < 0 && DEVfirstRepeatedKeyword(B1modelRows) < 0);

} // namespace

// B1setParam and B1prepare use this table from other source files, so it stands outside the
// unnamed namespace and relies on an earlier extern declaration, since a namespace-scope constexpr
// is otherwise internal. The last member points at m, the factor for the rows marked timesM: a w
// of 5e-6 with m = 2 is asked as 1e-5.
constexpr DevParamTable<Bsim1Instance> B1instanceTable { B1instanceRows, B1_INSTANCE_PARAM_COUNT, "B1ask.c",
    DEV_AC_ASK_TEXT, &Bsim1Instance::m };
// No row here is marked timesM, so the table names no multiplier. Its zero defaults are not all
// usable values, and later steps deal with them. B1temp raises pb and pbsw to 0.1 but refuses a
// tox of 0 with ERR_NO_PARAM, so a model must give tox. With vdd = 0 the mobility interpolation is
// skipped, and n0 = 0, being below 200, leaves the subthreshold current on with its slope factor
// held at 0.5 or more.
constexpr DevParamTable<Bsim1Model> B1modelTable { B1modelRows, B1_MODEL_PARAM_COUNT };
// The tables are passed as template arguments, so they must be constant objects defined above this
// line. Both views have the same type although the tables differ in theirs, which lets code that
// knows neither Bsim1Instance nor Bsim1Model handle the two alike.
constexpr DevTableView B1instanceView = DEVtableView<B1instanceTable>(),
                       B1modelView = DEVtableView<B1modelTable>();

// The descriptors are derived from the same rows as the tables, so a keyword, id or description is
// edited in one place. The work is done at compile time, which leaves no dependence on the
// start-up order of other source files. A new parameter needs its field, its row, an unused given
// bit if it has a default, and a higher count.
constexpr MosParamLists<B1_INSTANCE_PARAM_COUNT, B1_MODEL_PARAM_COUNT> B1params {
    DEVdescriptors(B1instanceRows), DEVdescriptors(B1modelRows)
};
