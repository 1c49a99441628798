// The B4SOI parameter tables as rows of the device kit, visible at compile
// time so that the kind's code asks given flags by field
// (DEVisGiven<B4SOImodelTable, &B4SOImodel::vth0>(model)):
//   - 74 instance rows (nf twice, one id);
//   - 903 model rows: the base rows in their families, the three groups of
//     168 binned rows made from the one base list (the P group lists pnsd
//     before pngate), the alias sets and the type flags; ids numbered in
//     table order (vtho shares vth0's, igbmod igmod's), given bits derived.
// Defaults that follow the channel type, mobmod, another parameter or cox
// are the model pass's (b4soi_setup.cpp); tnom is given in degrees Celsius
// and kept (and asked) in kelvin.
#pragma once

#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "devices/soi/b4soi/b4soi_defs.h"

#include <cstddef>
#include <iterator>

// The parameters and read-outs of an instance, one row each: keyword, id, type word, description
// and the field that holds the value. Ids are written out here, unlike the model's. Settable rows
// use 1 to 47, read-outs 909 to 955 and 3001 to 3010, and 33 is the only id used twice (nf). A new
// settable row inside the present range can take 10 to 14, 20 or 37 to 40. Rows made with kind
// name no field (ic, gmids and the four bias voltages), so the device's own code has to serve
// them.
struct B4SOIinstanceRows {
    using R = DevParamRow<B4SOIinstance>;
    using I = B4SOIinstance;
    // Real values that can be both given and asked. The word also tells how the value is held, so
    // a row that uses it has to point to a double field.
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    // Integer values that can be given and asked: the on/off switches and the model selectors of
    // the instance. They pair with rows made by R::integer, which point to an int field.
    static constexpr int IW = PARM_INOUT | PARM_INT;
    // Results that can be asked but not given. Among these rows timesM marks conductances and
    // currents that are reported for all m parallel devices: a gm of 1e-3 with m 4 is reported as
    // 4e-3. Voltages, charges and capacitances carry no such mark and are returned as stored, so
    // consider the mark for every new read-out.
    static constexpr int RO = PARM_OUT | PARM_REAL;
    // Flags, used by off and tnodeout. The word says flag, but the rows are made with R::integer
    // because the field behind them is an integer.
    static constexpr int FW = PARM_INOUT | PARM_FLAG;

    // Defaults are the prepare's (some follow the model). The states ask
    // 7 before the set-up made the state vectors.
    static constexpr R rows[] = {
        R::real("l", 2, RW, "Length", &I::l),
        R::real("w", 1, RW, "Width", &I::w),
        R::real("m", 47, RW, "Parallel Multiplier", &I::m),
        R::real("nf", 33, RW, "Number of fingers", &I::nf),
        R::real("sa", 41, RW, "distance between  OD edge to poly of one side ", &I::sa),
        R::real("sb", 42, RW, "distance between  OD edge to poly of the other side", &I::sb),
        R::real("sd", 43, RW, "distance between neighbour fingers", &I::sd),
        R::real("ad", 4, RW, "Drain area", &I::ad),
        R::real("as", 3, RW, "Source area", &I::as),
        R::real("pd", 6, RW, "Drain perimeter", &I::pd),
        R::real("ps", 5, RW, "Source perimeter", &I::ps),
        R::real("nrd", 8, RW, "Number of squares in drain", &I::nrd),
        R::real("nrs", 7, RW, "Number of squares in source", &I::nrs),
        R::integer("off", 9, FW, "Device is initially off", &I::off),
        R::kind("ic", 19, PARM_IN | PARM_REAL | PARM_VECTOR, "Vector of DS,GS,BS initial voltages"),
        R::real("gmbs", 918, RO, "Gmb", &I::gmbs).timesM(),
        R::real("gm", 916, RO, "Gm", &I::gm).timesM(),
        R::kind("gmids", 946, RO, "Gm/Ids"),
        R::real("gds", 917, RO, "Gds", &I::gds).timesM(),
        R::real("vdsat", 939, RO, "Vdsat", &I::vdsat),
        R::real("vth", 938, RO, "Vth", &I::vth),
        R::real("ids", 913, RO, "Ids", &I::ids).timesM(),
        R::kind("vbs", 909, RO, "Vbs"),
        R::kind("vgs", 910, RO, "Vgs"),
        R::kind("vds", 912, RO, "Vds"),
        R::kind("ves", 911, RO, "Ves"),
        R::real("ibd", 3003, RO, "Ibd", &I::ibd).timesM(),
        R::real("ibs", 3002, RO, "Ibs", &I::ibs).timesM(),
        R::real("isub", 3004, RO, "Isub", &I::isub).timesM(),
        R::real("igidl", 3005, RO, "Igidl", &I::igidl),
        R::real("igisl", 3001, RO, "Igisl", &I::igisl),
        R::real("igs", 3006, RO, "Igs", &I::igs).timesM(),
        R::real("igd", 3007, RO, "Igd", &I::igd).timesM(),
        R::real("igb", 3008, RO, "Igb", &I::igb).timesM(),
        R::real("igcs", 3009, RO, "Igcs", &I::igcs).timesM(),
        R::real("igcd", 3010, RO, "Igcd", &I::igcd).timesM(),
        R::real("cgg", 927, RO, "Cggb", &I::cgg),
        R::real("cgs", 929, RO, "Cgsb", &I::cgs),
        R::real("cgd", 928, RO, "Cgdb", &I::cgd),
        R::real("cbg", 930, RO, "Cbgb", &I::cbg),
        R::real("cbd", 915, RO, "Cbdb", &I::cbd),
        R::real("cbs", 914, RO, "Cbsb", &I::cbs),
        R::real("cdg", 935, RO, "Cdgb", &I::cdg),
        R::real("cdd", 936, RO, "Cddb", &I::cdd),
        R::real("cds", 937, RO, "Cdsb", &I::cds),
        R::real("capbd", 931, RO, "Capbd", &I::capbd),
        R::real("capbs", 933, RO, "Capbs", &I::capbs),
        R::real("qg", 923, RO, "Qgate", &I::qg),
        R::real("qb", 921, RO, "Qbulk", &I::qb),
        R::real("qd", 925, RO, "Qdrain", &I::qd),
        R::real("qs", 955, RO, "Qsource", &I::qs),
        R::integer("bjtoff", 15, IW, "BJT on/off flag", &I::bjtoff),
        R::integer("debug", 21, IW, "DEBUG on/off flag", &I::debug),
        R::real("rth0", 16, RW, "Instance Thermal Resistance", &I::rth0),
        R::real("cth0", 17, RW, "Instance Thermal Capacitance", &I::cth0),
        R::real("nrb", 18, RW, "Number of squares in body", &I::nrb),
        R::real("frbody", 30, RW, "layout dependent body-resistance coefficient", &I::frbody),
        R::sameId("nf", 33, RW, "Number of fingers"),
        R::real("rbdb", 35, RW, "Body resistance", &I::rbdb),
        R::real("rbsb", 36, RW, "Body resistance", &I::rbsb),
        R::real("delvto", 44, RW, "Zero bias threshold voltage variation", &I::delvto),
        R::integer("soimod", 32, IW, "Instance model selector for PD/FD operation", &I::soimod),
        R::real("nbc", 22, RW, "Number of body contact isolation edge", &I::nbc),
        R::real("nseg", 23, RW, "Number segments for width partitioning", &I::nseg),
        R::real("pdbcp", 24, RW, "Perimeter length for bc parasitics at drain side", &I::pdbcp),
        R::real("psbcp", 25, RW, "Perimeter length for bc parasitics at source side", &I::psbcp),
        R::real("agbcp", 26, RW, "Gate to body overlap area for bc parasitics", &I::agbcp),
        R::real("agbcp2", 46, RW, "Parasitic Gate to body overlap area for bc parasitics", &I::agbcp2),
        R::real("agbcpd", 45, RW, "Gate to body overlap area for bc parasitics in DC", &I::agbcpd),
        R::real("aebcp", 27, RW, "Substrate to body overlap area for bc prasitics", &I::aebcp),
        R::real("vbsusr", 28, RW, "Vbs specified by user", &I::vbsusr),
        R::integer("tnodeout", 29, FW, "Flag indicating external temp node", &I::tnodeout),
        R::integer("rgatemod", 31, IW, "Gate resistance model selector", &I::rgatemod),
        R::integer("rbodymod", 34, IW, "Body R model selector", &I::rbodymod),
    };
    // Counts rows, not distinct parameters: nf stands twice and counts twice. Adding or removing a
    // row without changing the constant in the definitions stops the build here, before anything
    // sized by that constant can disagree with the table.
    static_assert(std::size(rows) == B4SOI_INSTANCE_PARAM_COUNT);

    // Given flags without a row of their own: the initial voltages.
    static constexpr double I::*givenOnly[] = { &I::icVDS, &I::icVGS, &I::icVBS, &I::icVES, &I::icVPS };
};

// The rows as one constant array, with the position of each given bit worked out from the rows
// themselves. No bit is written by hand, so a row may be inserted anywhere without renumbering the
// others' bits. The array is a separate named object because the table below keeps only a pointer
// to its data.
inline constexpr auto B4SOIinstanceRowArray = DEVderiveGiven(DEVrowArray(B4SOIinstanceRows::rows));
// The table that the device kit works from. It points into B4SOIinstanceRowArray and into
// givenOnly and copies neither, so both must have static storage. The pointer to m supplies the
// multiplier for the rows marked timesM. The givenOnly list gives the five initial voltages a
// given flag although none of them has a keyword: the single vector parameter ic stands for them
// in the rows.
inline constexpr DevParamTable<B4SOIinstance> B4SOIinstanceTable { B4SOIinstanceRowArray.data(),
    static_cast<int>(B4SOIinstanceRowArray.size()), "B4SOIask", DEV_AC_ASK_TEXT, &B4SOIinstance::m,
    B4SOIinstanceRows::givenOnly, static_cast<int>(std::size(B4SOIinstanceRows::givenOnly)) };

// The model's parameters in three lists that are joined later: the leading rows, the binned values
// from which three rows each are generated, and the trailing rows. The 0 in each id column is only
// a placeholder, and the ids are numbered after the joining. Inserting a row therefore shifts the
// ids of all the rows after it, so other code must not hold model ids as plain numbers.
struct B4SOImodelRows {
    using R = DevParamRow<B4SOImodel>;
    using M = B4SOImodel;
    using S = B4SOIsizeParams;
    // Used by nearly every model row. A real row with byDefault gets that constant when the
    // parameter is not given. One without it, such as toxp, k1 or egisl, has no constant to fall
    // back on, and code that sets defaults from other values has to fill it before it is read.
    // tnom is marked kindSets because the stored value differs from the given one: 27 degrees
    // Celsius is kept as 300.15 kelvin.
    static constexpr int RW = PARM_INOUT | PARM_REAL;
    // Used by the model's selectors. Their defaults are written as doubles, such as byDefault(2.0)
    // for capmod, since byDefault takes the same kind of argument for real and integer rows; the
    // field itself is an integer. An alias row combines this word or the real one with PARM_ALIAS
    // and names no field, because it stands for the row just before it: igbmod for igmod, vtho for
    // vth0.
    static constexpr int IW = PARM_INOUT | PARM_INT;

    // Columns: form (place), keyword, id (numbered), type word, description,
    // field; then the default the model pass applies when not given.
    static constexpr R leading[] = {
        // Selectors, version and the material and equivalent-oxide set.
        R::integer("mtrlmod", 0, IW, "Material model selector", &M::mtrlmod).byDefault(0.0),
        R::integer("vgstcvmod", 0, IW, "Gate overdrive model selector of the charges", &M::vgstcvmod).byDefault(1.0),
        R::integer("gidlmod", 0, IW, "GIDL and GISL model selector", &M::gidlmod).byDefault(0.0),
        R::integer("iiimod", 0, IW, "Impact ionization model selector", &M::iiimod).byDefault(0.0),
        R::real("eot", 0, RW, "Equivalent gate oxide thickness in meters", &M::eot).byDefault(1e-08),
        R::real("epsrox", 0, RW, "Dielectric constant of the gate oxide relative to vacuum", &M::epsrox).byDefault(3.9),
        R::real("epsrsub", 0, RW, "Dielectric constant of the substrate relative to vacuum", &M::epsrsub).byDefault(11.7),
        R::real("ni0sub", 0, RW, "Intrinsic carrier concentration of the substrate at 300.15K", &M::ni0sub).byDefault(14500000000.0),
        R::real("bg0sub", 0, RW, "Band gap of the substrate at 0K", &M::bg0sub).byDefault(1.16),
        R::real("tbgasub", 0, RW, "First parameter of the band gap change with temperature", &M::tbgasub).byDefault(0.000702),
        R::real("tbgbsub", 0, RW, "Second parameter of the band gap change with temperature", &M::tbgbsub).byDefault(1108.0),
        R::real("phig", 0, RW, "Work function of the gate", &M::phig).byDefault(4.05),
        R::real("easub", 0, RW, "Electron affinity of the substrate", &M::easub).byDefault(4.05),
        R::real("leffeot", 0, RW, "Effective length for the extraction of EOT", &M::leffeot).byDefault(1.0),
        R::real("weffeot", 0, RW, "Effective width for the extraction of EOT", &M::weffeot).byDefault(10.0),
        R::real("vddeot", 0, RW, "Voltage for the extraction of EOT", &M::vddeot),
        R::real("tempeot", 0, RW, "Temperature for the extraction of EOT", &M::tempeot).byDefault(300.15),
        R::real("ados", 0, RW, "Charge centroid parameter", &M::ados).byDefault(1.0),
        R::real("bdos", 0, RW, "Charge centroid parameter", &M::bdos).byDefault(1.0),
        R::real("epsrgate", 0, RW, "Dielectric constant of the gate relative to vacuum", &M::epsrgate).byDefault(11.7),
        R::integer("capmod", 0, IW, "Capacitance model selector", &M::capmod).byDefault(2.0),
        R::integer("mobmod", 0, IW, "Mobility model selector", &M::mobmod).byDefault(1.0),
        R::integer("paramchk", 0, IW, "Model parameter checking selector", &M::paramchk).byDefault(0.0),
        R::integer("binunit", 0, IW, "Bin  unit  selector", &M::binunit).byDefault(1.0),
        R::real("version", 0, RW, " parameter for model version", &M::version).byDefault(4.31),
        // Oxide thickness.
        R::real("tox", 0, RW, "Gate oxide thickness in meters", &M::tox).byDefault(1e-08),
        R::real("toxp", 0, RW, "Physical gate oxide thickness in meters", &M::toxp),
        R::real("toxm", 0, RW, "Gate oxide thickness at which the parameters are extracted", &M::toxm),
        R::real("dtoxcv", 0, RW, "Delta oxide thickness in meters in CapMod3", &M::dtoxcv).byDefault(0.0),
        // Threshold voltage, doping and short-channel effects.
        R::real("cdsc", 0, RW, "Drain/Source and channel coupling capacitance", &M::cdsc).byDefault(0.00024),
        R::real("cdscb", 0, RW, "Body-bias dependence of cdsc", &M::cdscb).byDefault(0.0),
        R::real("cdscd", 0, RW, "Drain-bias dependence of cdsc", &M::cdscd).byDefault(0.0),
        R::real("cit", 0, RW, "Interface state capacitance", &M::cit).byDefault(0.0),
        R::real("nfactor", 0, RW, "Subthreshold swing Coefficient", &M::nfactor).byDefault(1.0),
        R::real("vsat", 0, RW, "Saturation velocity at tnom", &M::vsat).byDefault(80000.0),
        R::real("at", 0, RW, "Temperature coefficient of vsat", &M::at).byDefault(33000.0),
        R::real("a0", 0, RW, "Non-uniform depletion width effect coefficient.", &M::a0).byDefault(1.0),
        R::real("ags", 0, RW, "Gate bias  coefficient of Abulk.", &M::ags).byDefault(0.0),
        R::real("a1", 0, RW, "Non-saturation effect coefficient", &M::a1).byDefault(0.0),
        R::real("a2", 0, RW, "Non-saturation effect coefficient", &M::a2).byDefault(1.0),
        R::real("keta", 0, RW, "Body-bias coefficient of non-uniform depletion width effect.", &M::keta).byDefault(-0.6),
        R::real("nsub", 0, RW, "Substrate doping concentration with polarity", &M::nsub).byDefault(6e+16),
        R::real("nch", 0, RW, "Channel doping concentration", &M::nch).byDefault(1.7e+17),
        R::real("ngate", 0, RW, "Poly-gate doping concentration", &M::ngate).byDefault(0.0),
        R::real("nsd", 0, RW, "Source/drain doping concentration", &M::nsd).byDefault(1e+20),
        R::real("gamma1", 0, RW, "Vth body coefficient", &M::gamma1),
        R::real("gamma2", 0, RW, "Vth body coefficient", &M::gamma2),
        R::real("vbx", 0, RW, "Vth transition body Voltage", &M::vbx),
        R::real("vbm", 0, RW, "Maximum body voltage", &M::vbm).byDefault(-3.0),
        R::real("xt", 0, RW, "Doping depth", &M::xt).byDefault(1.55e-07),
        R::real("k1", 0, RW, "Bulk effect coefficient 1", &M::k1),
        R::real("kt1", 0, RW, "Temperature coefficient of Vth", &M::kt1).byDefault(-0.11),
        R::real("kt1l", 0, RW, "Temperature coefficient of Vth", &M::kt1l).byDefault(0.0),
        R::real("kt2", 0, RW, "Body-coefficient of kt1", &M::kt2).byDefault(0.022),
        R::real("k2", 0, RW, "Bulk effect coefficient 2", &M::k2),
        R::real("k3", 0, RW, "Narrow width effect coefficient", &M::k3).byDefault(0.0),
        R::real("k3b", 0, RW, "Body effect coefficient of k3", &M::k3b).byDefault(0.0),
        R::real("w0", 0, RW, "Narrow width effect parameter", &M::w0).byDefault(2.5e-06),
        R::real("lpe0", 0, RW, "Lateral non-uniform doping effect", &M::lpe0),
        R::real("lpeb", 0, RW, "Lateral non-uniform doping effect for the body effect", &M::lpeb).byDefault(0.0),
        R::real("dvt0", 0, RW, "Short channel effect coeff. 0", &M::dvt0).byDefault(2.2),
        R::real("dvt1", 0, RW, "Short channel effect coeff. 1", &M::dvt1).byDefault(0.53),
        R::real("dvt2", 0, RW, "Short channel effect coeff. 2", &M::dvt2).byDefault(-0.032),
        R::real("dvt0w", 0, RW, "Narrow Width coeff. 0", &M::dvt0w).byDefault(0.0),
        R::real("dvt1w", 0, RW, "Narrow Width effect coeff. 1", &M::dvt1w).byDefault(5300000.0),
        R::real("dvt2w", 0, RW, "Narrow Width effect coeff. 2", &M::dvt2w).byDefault(-0.032),
        R::real("drout", 0, RW, "DIBL coefficient of output resistance", &M::drout).byDefault(0.56),
        R::real("dsub", 0, RW, "DIBL coefficient in the subthreshold region", &M::dsub),
        R::real("vth0", 0, RW, "Threshold voltage", &M::vth0),
        R::alias("vtho", 0, RW | PARM_ALIAS, "voltage"),
        R::real("vfb", 0, RW, "Flat band voltage", &M::vfb).byDefault(-1.0),
        // Mobility.
        R::real("ua", 0, RW, "Linear gate dependence of mobility", &M::ua).byDefault(2.25e-09),
        R::real("ua1", 0, RW, "Temperature coefficient of ua", &M::ua1).byDefault(4.31e-09),
        R::real("ub", 0, RW, "Quadratic gate dependence of mobility", &M::ub).byDefault(5.87e-19),
        R::real("ub1", 0, RW, "Temperature coefficient of ub", &M::ub1).byDefault(-7.61e-18),
        R::real("uc", 0, RW, "Body-bias dependence of mobility", &M::uc),
        R::real("uc1", 0, RW, "Temperature coefficient of uc", &M::uc1),
        R::real("u0", 0, RW, "Low-field mobility at Tnom", &M::u0),
        R::real("eu", 0, RW, "Mobility exponent", &M::eu),
        R::real("ute", 0, RW, "Temperature coefficient of mobility", &M::ute).byDefault(-1.5),
        R::real("ucs", 0, RW, "Coulomb scattering exponent of mobility", &M::ucs),
        R::real("ucste", 0, RW, "Temperature coefficient of ucs", &M::ucste).byDefault(-0.004775),
        R::real("ud", 0, RW, "Coulomb scattering coefficient of mobility", &M::ud).byDefault(0.0),
        R::real("ud1", 0, RW, "Temperature coefficient of ud", &M::ud1).byDefault(0.0),
        R::real("voff", 0, RW, "Threshold voltage offset", &M::voff).byDefault(-0.08),
        // Nominal temperature, overlap capacitance, series resistance, output resistance and DIBL.
        R::real("tnom", 0, RW, "Parameter measurement temperature", &M::tnom).kindSets(),
        R::real("cgso", 0, RW, "Gate-source overlap capacitance per width", &M::cgso),
        R::real("cgdo", 0, RW, "Gate-drain overlap capacitance per width", &M::cgdo),
        R::real("xpart", 0, RW, "Channel charge partitioning", &M::xpart).byDefault(0.0),
        R::real("delta", 0, RW, "Effective Vds parameter", &M::delta).byDefault(0.01),
        R::real("rsh", 0, RW, "Source-drain sheet resistance", &M::rsh).byDefault(0.0),
        R::real("rdsw", 0, RW, "Source-drain resistance per width", &M::rdsw).byDefault(100.0),
        R::real("rsw", 0, RW, "Source resistance per width", &M::rsw).byDefault(50.0),
        R::real("rdw", 0, RW, "Drain resistance per width", &M::rdw).byDefault(50.0),
        R::real("rswmin", 0, RW, "Least source resistance per width", &M::rswmin).byDefault(0.0),
        R::real("rdwmin", 0, RW, "Least drain resistance per width", &M::rdwmin).byDefault(0.0),
        R::real("prwg", 0, RW, "Gate-bias effect on parasitic resistance ", &M::prwg).byDefault(0.0),
        R::real("prwb", 0, RW, "Body-effect on parasitic resistance ", &M::prwb).byDefault(0.0),
        R::real("prt", 0, RW, "Temperature coefficient of parasitic resistance ", &M::prt).byDefault(0.0),
        R::real("eta0", 0, RW, "Subthreshold region DIBL coefficient", &M::eta0).byDefault(0.08),
        R::real("etab", 0, RW, "Subthreshold region DIBL coefficient", &M::etab).byDefault(-0.07),
        R::real("pclm", 0, RW, "Channel length modulation Coefficient", &M::pclm).byDefault(1.3),
        R::real("pdiblc1", 0, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc1).byDefault(0.39),
        R::real("pdiblc2", 0, RW, "Drain-induced barrier lowering coefficient", &M::pdiblc2).byDefault(0.0086),
        R::real("pdiblcb", 0, RW, "Body-effect on drain-induced barrier lowering", &M::pdiblcb).byDefault(0.0),
        R::real("pvag", 0, RW, "Gate dependence of output resistance parameter", &M::pvag).byDefault(0.0),
        // Self-heating and silicon film.
        R::integer("shmod", 0, IW, "Self heating mode selector", &M::shmod).byDefault(0.0),
        R::real("tbox", 0, RW, "Back gate oxide thickness in meters", &M::tbox).byDefault(3e-07),
        R::real("tsi", 0, RW, "Silicon-on-insulator thickness in meters", &M::tsi).byDefault(1e-07),
        R::real("etsi", 0, RW, "Effective silicon-on-insulator thickness in meters", &M::etsi).byDefault(1e-07),
        R::real("xj", 0, RW, "Junction Depth", &M::xj),
        R::real("rth0", 0, RW, "Self-heating thermal resistance", &M::rth0).byDefault(0.0),
        R::real("cth0", 0, RW, "Self-heating thermal capacitance", &M::cth0).byDefault(1e-05),
        // Gate-induced drain and source leakage.
        R::real("egidl", 0, RW, "GIDL first parameter", &M::egidl),
        R::real("agidl", 0, RW, "GIDL second parameter", &M::agidl).byDefault(0.0),
        R::real("bgidl", 0, RW, "GIDL third parameter", &M::bgidl).byDefault(2300000000.0),
        R::real("cgidl", 0, RW, "GIDL body-bias parameter", &M::cgidl).byDefault(0.5),
        R::real("rgidl", 0, RW, "GIDL gate-bias parameter", &M::rgidl).byDefault(1.0),
        R::real("kgidl", 0, RW, "GIDL drain-bias parameter", &M::kgidl).byDefault(0.0),
        R::real("fgidl", 0, RW, "GIDL drain-bias offset", &M::fgidl).byDefault(0.0),
        R::real("egisl", 0, RW, "GISL first parameter", &M::egisl),
        R::real("agisl", 0, RW, "GISL second parameter", &M::agisl),
        R::real("bgisl", 0, RW, "GISL third parameter", &M::bgisl),
        R::real("cgisl", 0, RW, "GISL body-bias parameter", &M::cgisl),
        R::real("rgisl", 0, RW, "GISL gate-bias parameter", &M::rgisl),
        R::real("kgisl", 0, RW, "GISL source-bias parameter", &M::kgisl),
        R::real("fgisl", 0, RW, "GISL source-bias offset", &M::fgisl),
        // Body diodes and gate-side sidewall junctions.
        R::real("ndiode", 0, RW, "Diode non-ideality factor", &M::ndiode).byDefault(1.0),
        R::real("ndioded", 0, RW, "Drain diode non-ideality factor", &M::ndioded),
        R::real("xbjt", 0, RW, "Temperature coefficient for Isbjt", &M::xbjt).byDefault(1.0),
        R::real("xdif", 0, RW, "Temperature coefficient for Isdif", &M::xdif),
        R::real("xrec", 0, RW, "Temperature coefficient for Isrec", &M::xrec).byDefault(1.0),
        R::real("xtun", 0, RW, "Temperature coefficient for Istun", &M::xtun).byDefault(0.0),
        R::real("xdifd", 0, RW, "Temperature coefficient for Iddif", &M::xdifd),
        R::real("xrecd", 0, RW, "Temperature coefficient for Idrec", &M::xrecd),
        R::real("xtund", 0, RW, "Temperature coefficient for Idtun", &M::xtund),
        R::real("pbswg", 0, RW, "Source(gate side) sidewall junction capacitance built in potential", &M::pbswg).byDefault(0.7),
        R::real("pbswgd", 0, RW, "Drain(gate side) sidewall junction capacitance built in potential", &M::pbswgd),
        R::real("mjswg", 0, RW, "Source (gate side) sidewall junction capacitance grading coefficient", &M::mjswg).byDefault(0.5),
        R::real("mjswgd", 0, RW, "Drain (gate side) sidewall junction capacitance grading coefficient", &M::mjswgd),
        R::real("cjswg", 0, RW, "Source(gate side) sidewall junction capacitance per unit width", &M::cjswg).byDefault(1e-10),
        R::real("cjswgd", 0, RW, "Drain(gate side) sidewall junction capacitance per unit width", &M::cjswgd),
        // Length and width offsets.
        R::real("lint", 0, RW, "Length reduction parameter", &M::lint).byDefault(0.0),
        R::real("ll", 0, RW, "Length reduction parameter", &M::ll).byDefault(0.0),
        R::real("llc", 0, RW, "Length reduction parameter for CV", &M::llc).byDefault(0.0),
        R::real("lln", 0, RW, "Length reduction parameter", &M::lln).byDefault(1.0),
        R::real("lw", 0, RW, "Length reduction parameter", &M::lw).byDefault(0.0),
        R::real("lwc", 0, RW, "Length reduction parameter for CV", &M::lwc).byDefault(0.0),
        R::real("lwn", 0, RW, "Length reduction parameter", &M::lwn).byDefault(1.0),
        R::real("lwl", 0, RW, "Length reduction parameter", &M::lwl).byDefault(0.0),
        R::real("lwlc", 0, RW, "Length reduction parameter for CV", &M::lwlc).byDefault(0.0),
        R::real("wr", 0, RW, "Width dependence of rds", &M::wr).byDefault(1.0),
        R::real("wint", 0, RW, "Width reduction parameter", &M::wint).byDefault(0.0),
        R::real("dwg", 0, RW, "Width reduction parameter", &M::dwg).byDefault(0.0),
        R::real("dwb", 0, RW, "Width reduction parameter", &M::dwb).byDefault(0.0),
        R::real("wl", 0, RW, "Width reduction parameter", &M::wl).byDefault(0.0),
        R::real("wlc", 0, RW, "Width reduction parameter for CV", &M::wlc).byDefault(0.0),
        R::real("wln", 0, RW, "Width reduction parameter", &M::wln).byDefault(1.0),
        R::real("ww", 0, RW, "Width reduction parameter", &M::ww).byDefault(0.0),
        R::real("wwc", 0, RW, "Width reduction parameter for CV", &M::wwc).byDefault(0.0),
        R::real("wwn", 0, RW, "Width reduction parameter", &M::wwn).byDefault(1.0),
        R::real("wwl", 0, RW, "Width reduction parameter", &M::wwl).byDefault(0.0),
        R::real("wwlc", 0, RW, "Width reduction parameter for CV", &M::wwlc).byDefault(0.0),
        // Bulk charge and capacitance model.
        R::real("b0", 0, RW, "Abulk narrow width parameter", &M::b0).byDefault(0.0),
        R::real("b1", 0, RW, "Abulk narrow width parameter", &M::b1).byDefault(0.0),
        R::real("cgsl", 0, RW, "New C-V model parameter", &M::cgsl).byDefault(0.0),
        R::real("cgdl", 0, RW, "New C-V model parameter", &M::cgdl).byDefault(0.0),
        R::real("ckappa", 0, RW, "New C-V model parameter", &M::ckappa).byDefault(0.6),
        R::real("cf", 0, RW, "Fringe capacitance parameter", &M::cf),
        R::real("clc", 0, RW, "Vdsat parameter for C-V model", &M::clc).byDefault(1e-08),
        R::real("cle", 0, RW, "Vdsat parameter for C-V model", &M::cle).byDefault(0.0),
        R::real("dwc", 0, RW, "Delta W for C-V model", &M::dwc),
        R::real("dlc", 0, RW, "Delta L for C-V model", &M::dlc),
        R::real("alpha0", 0, RW, "substrate current model parameter", &M::alpha0).byDefault(0.0),
        // Noise selectors and noise coefficients.
        R::real("noia", 0, RW, "Flicker noise parameter", &M::noia),
        R::real("noib", 0, RW, "Flicker noise parameter", &M::noib),
        R::real("noic", 0, RW, "Flicker noise parameter", &M::noic).byDefault(8750000000.0),
        R::integer("fnoimod", 0, IW, "Flicker noise model selector", &M::fnoimod).byDefault(1.0),
        R::integer("tnoimod", 0, IW, "Thermal noise model selector", &M::tnoimod).byDefault(0.0),
        R::real("tnoia", 0, RW, "Thermal noise parameter", &M::tnoia).byDefault(1.5),
        R::real("tnoib", 0, RW, "Thermal noise parameter", &M::tnoib).byDefault(3.5),
        R::real("rnoia", 0, RW, "Thermal noise coefficient", &M::rnoia).byDefault(0.577),
        R::real("rnoib", 0, RW, "Thermal noise coefficient", &M::rnoib).byDefault(0.37),
        R::real("ntnoi", 0, RW, "Thermal noise parameter", &M::ntnoi).byDefault(1.0),
        // Stress (length of diffusion) effect.
        R::real("saref", 0, RW, "Reference distance between OD edge to poly of one side", &M::saref).byDefault(1e-06),
        R::real("sbref", 0, RW, "Reference distance between OD edge to poly of the other side", &M::sbref).byDefault(1e-06),
        R::real("wlod", 0, RW, "Width parameter for stress effect", &M::wlod).byDefault(0.0),
        R::real("ku0", 0, RW, "Mobility degradation/enhancement coefficient for LOD", &M::ku0).byDefault(0.0),
        R::real("kvsat", 0, RW, "Saturation velocity degradation/enhancement parameter for LOD", &M::kvsat).byDefault(0.0),
        R::real("kvth0", 0, RW, "Threshold degradation/enhancement parameter for LOD", &M::kvth0).byDefault(0.0),
        R::real("tku0", 0, RW, "Temperature coefficient of KU0", &M::tku0).byDefault(0.0),
        R::real("llodku0", 0, RW, "Length parameter for u0 LOD effect", &M::llodku0).byDefault(0.0),
        R::real("wlodku0", 0, RW, "Width parameter for u0 LOD effect", &M::wlodku0).byDefault(0.0),
        R::real("llodvth", 0, RW, "Length parameter for vth LOD effect", &M::llodvth).byDefault(0.0),
        R::real("wlodvth", 0, RW, "Width parameter for vth LOD effect", &M::wlodvth).byDefault(0.0),
        R::real("lku0", 0, RW, "Length dependence of ku0", &M::lku0).byDefault(0.0),
        R::real("wku0", 0, RW, "Width dependence of ku0", &M::wku0).byDefault(0.0),
        R::real("pku0", 0, RW, "Cross-term dependence of ku0", &M::pku0).byDefault(0.0),
        R::real("lkvth0", 0, RW, "Length dependence of kvth0", &M::lkvth0).byDefault(0.0),
        R::real("wkvth0", 0, RW, "Width dependence of kvth0", &M::wkvth0).byDefault(0.0),
        R::real("pkvth0", 0, RW, "Cross-term dependence of kvth0", &M::pkvth0).byDefault(0.0),
        R::real("stk2", 0, RW, "K2 shift factor related to stress effect on vth", &M::stk2).byDefault(0.0),
        R::real("lodk2", 0, RW, "K2 shift modification factor for stress effect", &M::lodk2).byDefault(1.0),
        R::real("steta0", 0, RW, "eta0 shift factor related to stress effect on vth", &M::steta0).byDefault(0.0),
        R::real("lodeta0", 0, RW, "eta0 shift modification factor for stress effect", &M::lodeta0).byDefault(1.0),
        // Body resistance network and flicker-noise geometry.
        R::real("gbmin", 0, RW, "Minimum body conductance", &M::gbmin).byDefault(1e-12),
        R::real("rbdb", 0, RW, "Resistance between bNode and dbNode", &M::rbdb).byDefault(50.0),
        R::real("rbsb", 0, RW, "Resistance between bNode and sbNode", &M::rbsb).byDefault(50.0),
        R::real("bf", 0, RW, "Flicker noise length dependence exponent", &M::bf).byDefault(2.0),
        R::real("w0flk", 0, RW, "Flicker noise width dependence", &M::w0flk).byDefault(1e-05),
        R::real("frbody", 0, RW, "Layout dependent rbody multiplier", &M::frbody).byDefault(1.0),
        // Pocket implant and drain-induced threshold shifts.
        R::real("dvtp0", 0, RW, "First parameter for Vth shift due to pocket", &M::dvtp0).byDefault(0.0),
        R::real("ldvtp0", 0, RW, "Length dependence of dvtp0", &M::ldvtp0).byDefault(0.0),
        R::real("wdvtp0", 0, RW, "Width dependence of dvtp0", &M::wdvtp0).byDefault(0.0),
        R::real("pdvtp0", 0, RW, "Cross-term dependence of dvtp0", &M::pdvtp0).byDefault(0.0),
        R::real("dvtp1", 0, RW, "Second parameter for Vth shift due to pocket", &M::dvtp1).byDefault(0.0),
        R::real("ldvtp1", 0, RW, "Length dependence of dvtp1", &M::ldvtp1).byDefault(0.0),
        R::real("wdvtp1", 0, RW, "Width dependence of dvtp1", &M::wdvtp1).byDefault(0.0),
        R::real("pdvtp1", 0, RW, "Cross-term dependence of dvtp1", &M::pdvtp1).byDefault(0.0),
        R::real("dvtp2", 0, RW, "Third parameter for Vth shift due to pocket", &M::dvtp2).byDefault(0.0),
        R::real("ldvtp2", 0, RW, "Length dependence of dvtp2", &M::ldvtp2).byDefault(0.0),
        R::real("wdvtp2", 0, RW, "Width dependence of dvtp2", &M::wdvtp2).byDefault(0.0),
        R::real("pdvtp2", 0, RW, "Cross-term dependence of dvtp2", &M::pdvtp2).byDefault(0.0),
        R::real("dvtp3", 0, RW, "Fourth parameter for Vth shift due to pocket", &M::dvtp3).byDefault(0.0),
        R::real("ldvtp3", 0, RW, "Length dependence of dvtp3", &M::ldvtp3).byDefault(0.0),
        R::real("wdvtp3", 0, RW, "Width dependence of dvtp3", &M::wdvtp3).byDefault(0.0),
        R::real("pdvtp3", 0, RW, "Cross-term dependence of dvtp3", &M::pdvtp3).byDefault(0.0),
        R::real("dvtp4", 0, RW, "Fifth parameter for Vth shift due to pocket", &M::dvtp4).byDefault(0.0),
        R::real("ldvtp4", 0, RW, "Length dependence of dvtp4", &M::ldvtp4).byDefault(0.0),
        R::real("wdvtp4", 0, RW, "Width dependence of dvtp4", &M::wdvtp4).byDefault(0.0),
        R::real("pdvtp4", 0, RW, "Cross-term dependence of dvtp4", &M::pdvtp4).byDefault(0.0),
        R::real("minv", 0, RW, "For moderate invversion in Vgsteff", &M::minv).byDefault(0.0),
        R::real("lminv", 0, RW, "Length dependence of minv", &M::lminv).byDefault(0.0),
        R::real("wminv", 0, RW, "Width dependence of minv", &M::wminv).byDefault(0.0),
        R::real("pminv", 0, RW, "Cross-term dependence of minv", &M::pminv).byDefault(0.0),
        R::real("pdits", 0, RW, "Coefficient for drain-induced Vth shifts", &M::pdits).byDefault(1e-20),
        R::real("pditsl", 0, RW, "Length dependence of drain-induced Vth shifts", &M::pditsl).byDefault(0.0),
        R::real("pditsd", 0, RW, "Vds dependence of drain-induced Vth shifts", &M::pditsd).byDefault(0.0),
        R::real("fprout", 0, RW, "Rout degradation coefficient for pocket devices", &M::fprout).byDefault(0.0),
        R::real("lfprout", 0, RW, "Length dependence of pdiblcb", &M::lfprout).byDefault(0.0),
        R::real("lpdits", 0, RW, "Length dependence of pdits", &M::lpdits).byDefault(0.0),
        R::real("lpditsd", 0, RW, "Length dependence of pditsd", &M::lpditsd).byDefault(0.0),
        R::real("wfprout", 0, RW, "Width dependence of pdiblcb", &M::wfprout).byDefault(0.0),
        R::real("wpdits", 0, RW, "Width dependence of pdits", &M::wpdits).byDefault(0.0),
        R::real("wpditsd", 0, RW, "Width dependence of pditsd", &M::wpditsd).byDefault(0.0),
        R::real("pfprout", 0, RW, "Cross-term dependence of pdiblcb", &M::pfprout).byDefault(0.0),
        R::real("ppdits", 0, RW, "Cross-term dependence of pdits", &M::ppdits).byDefault(0.0),
        R::real("ppditsd", 0, RW, "Cross-term dependence of pditsd", &M::ppditsd).byDefault(0.0),
        // Flicker noise.
        R::real("em", 0, RW, "Flicker noise parameter", &M::em).byDefault(41000000.0),
        R::real("ef", 0, RW, "Flicker noise frequency exponent", &M::ef).byDefault(1.0),
        R::real("af", 0, RW, "Flicker noise exponent", &M::af).byDefault(1.0),
        R::real("kf", 0, RW, "Flicker noise coefficient", &M::kf).byDefault(0.0),
        R::real("noif", 0, RW, "Floating body excess noise ideality factor", &M::noif).byDefault(1.0),
        // Width body effect and impact ionisation.
        R::real("k1w1", 0, RW, "First Body effect width dependent parameter", &M::k1w1).byDefault(0.0),
        R::real("k1w2", 0, RW, "Second Boby effect width dependent parameter", &M::k1w2).byDefault(0.0),
        R::real("ketas", 0, RW, "Surface potential adjustment for bulk charge effect", &M::ketas).byDefault(0.0),
        R::real("dwbc", 0, RW, "Width offset for body contact isolation edge", &M::dwbc).byDefault(0.0),
        R::real("beta0", 0, RW, "First Vds dependent parameter of impact ionizition current", &M::beta0).byDefault(0.0),
        R::real("beta1", 0, RW, "Second Vds dependent parameter of impact ionizition current", &M::beta1).byDefault(0.0),
        R::real("beta2", 0, RW, "Third Vds dependent parameter of impact ionizition current", &M::beta2).byDefault(0.1),
        R::real("vdsatii0", 0, RW, "Nominal drain saturation voltage at threshold for impact ionization current", &M::vdsatii0).byDefault(0.9),
        R::real("tii", 0, RW, "Temperature dependent parameter for impact ionization", &M::tii).byDefault(0.0),
        R::real("lii", 0, RW, "Channel length dependent parameter at threshold for impact ionization current", &M::lii).byDefault(0.0),
        R::real("sii0", 0, RW, "First Vgs dependent parameter for impact ionization current", &M::sii0).byDefault(0.5),
        R::real("sii1", 0, RW, "Second Vgs dependent parameter for impact ionization current", &M::sii1).byDefault(0.1),
        R::real("sii2", 0, RW, "Third Vgs dependent parameter for impact ionization current", &M::sii2).byDefault(0.0),
        R::real("siid", 0, RW, "Vds dependent parameter of drain saturation voltage for impact ionization current", &M::siid).byDefault(0.0),
        R::real("fbjtii", 0, RW, "Fraction of bipolar current affecting the impact ionization", &M::fbjtii).byDefault(0.0),
        R::real("ebjtii", 0, RW, "Impact ionization parameter for BJT part", &M::ebjtii).byDefault(0.0),
        R::real("cbjtii", 0, RW, "Length scaling parameter for II BJT part", &M::cbjtii).byDefault(0.0),
        R::real("vbci", 0, RW, "Internal B-C built-in potential", &M::vbci).byDefault(0.0),
        R::real("abjtii", 0, RW, "Exponent factor for avalanche current", &M::abjtii).byDefault(0.0),
        R::real("mbjtii", 0, RW, "Internal B-C grading coefficient", &M::mbjtii).byDefault(0.4),
        R::real("tvbci", 0, RW, "Temperature coefficient for VBCI", &M::tvbci).byDefault(0.0),
        R::real("esatii", 0, RW, "Saturation electric field for impact ionization", &M::esatii).byDefault(10000000.0),
        // Body diode currents and parasitic bipolar.
        R::real("ntun", 0, RW, "Reverse tunneling non-ideality factor", &M::ntun).byDefault(10.0),
        R::real("ntund", 0, RW, "Reverse tunneling non-ideality factor", &M::ntund),
        R::real("nrecf0", 0, RW, "Recombination non-ideality factor at forward bias", &M::nrecf0).byDefault(2.0),
        R::real("nrecf0d", 0, RW, "Recombination non-ideality factor at forward bias", &M::nrecf0d),
        R::real("nrecr0", 0, RW, "Recombination non-ideality factor at reversed bias", &M::nrecr0).byDefault(10.0),
        R::real("nrecr0d", 0, RW, "Recombination non-ideality factor at reversed bias", &M::nrecr0d),
        R::real("isbjt", 0, RW, "BJT emitter injection constant", &M::isbjt).byDefault(1e-06),
        R::real("idbjt", 0, RW, "BJT emitter injection constant", &M::idbjt),
        R::real("isdif", 0, RW, "Body to S/D injection constant", &M::isdif).byDefault(0.0),
        R::real("iddif", 0, RW, "Body to S/D injection constant", &M::iddif),
        R::real("isrec", 0, RW, "Recombination in depletion constant", &M::isrec).byDefault(1e-05),
        R::real("idrec", 0, RW, "Recombination in depletion constant", &M::idrec),
        R::real("istun", 0, RW, "Tunneling diode saturation current", &M::istun).byDefault(0.0),
        R::real("idtun", 0, RW, "Tunneling diode saturation current", &M::idtun),
        R::real("ln", 0, RW, "Electron/hole diffusion length", &M::ln).byDefault(2e-06),
        R::real("vrec0", 0, RW, "Voltage dependent parameter for recombination current", &M::vrec0).byDefault(0.0),
        R::real("vrec0d", 0, RW, "Voltage dependent parameter for recombination current", &M::vrec0d),
        R::real("vtun0", 0, RW, "Voltage dependent parameter for tunneling current", &M::vtun0).byDefault(0.0),
        R::real("vtun0d", 0, RW, "Voltage dependent parameter for tunneling current", &M::vtun0d),
        R::real("nbjt", 0, RW, "Power coefficient of channel length dependency for bipolar current", &M::nbjt).byDefault(1.0),
        R::real("lbjt0", 0, RW, "Channel length for bipolar cuurent", &M::lbjt0).byDefault(2e-07),
        R::real("ldif0", 0, RW, "Channel-length dependency coefficient of diffusion cap", &M::ldif0).byDefault(1.0),
        R::real("vabjt", 0, RW, "Early voltage for bipolar current", &M::vabjt).byDefault(10.0),
        R::real("aely", 0, RW, "Channel length dependency of early voltage for bipolar cuurent", &M::aely).byDefault(0.0),
        R::real("ahli", 0, RW, "High level injection parameter for bipolar current", &M::ahli).byDefault(0.0),
        R::real("ahlid", 0, RW, "High level injection parameter for bipolar current", &M::ahlid),
        R::real("rbody", 0, RW, "Intrinsic body contact sheet resistance", &M::rbody).byDefault(0.0),
        R::real("rbsh", 0, RW, "Extrinsic body contact sheet resistance", &M::rbsh).byDefault(0.0),
        R::real("cgeo", 0, RW, "Gate substrate overlap capacitance per unit channel length", &M::cgeo).byDefault(0.0),
        R::real("tt", 0, RW, "Diffusion capacitance transit time coefficient", &M::tt).byDefault(1e-12),
        R::real("ndif", 0, RW, "Power coefficient of channel length dependency for diffusion capacitance", &M::ndif).byDefault(-1.0),
        // Diffusion capacitance, body charge and capacitance temperature coefficients.
        R::real("vsdfb", 0, RW, "Vsd flatband voltage", &M::vsdfb),
        R::real("vsdth", 0, RW, "Vsd threshold voltage", &M::vsdth),
        R::real("csdmin", 0, RW, "Vsd minimum capacitance", &M::csdmin),
        R::real("asd", 0, RW, "Vsd smoothing parameter", &M::asd).byDefault(0.3),
        R::real("csdesw", 0, RW, "S/D sidewall fringing capacitance per unit length", &M::csdesw).byDefault(0.0),
        R::real("ntrecf", 0, RW, "Temperature coefficient for Nrecf", &M::ntrecf).byDefault(0.0),
        R::real("ntrecr", 0, RW, "Temperature coefficient for Nrecr", &M::ntrecr).byDefault(0.0),
        R::real("dlcb", 0, RW, "Length offset fitting parameter for body charge", &M::dlcb).byDefault(0.0),
        R::real("fbody", 0, RW, "Scaling factor for body charge", &M::fbody).byDefault(1.0),
        R::real("tcjswg", 0, RW, "Temperature coefficient of Cjswg", &M::tcjswg).byDefault(0.0),
        R::real("tpbswg", 0, RW, "Temperature coefficient of Pbswg", &M::tpbswg).byDefault(0.0),
        R::real("tcjswgd", 0, RW, "Temperature coefficient of Cjswgd", &M::tcjswgd),
        R::real("tpbswgd", 0, RW, "Temperature coefficient of Pbswgd", &M::tpbswgd),
        R::real("acde", 0, RW, "Exponential coefficient for finite charge thickness", &M::acde).byDefault(1.0),
        R::real("moin", 0, RW, "Coefficient for gate-bias dependent surface potential", &M::moin).byDefault(15.0),
        R::real("noff", 0, RW, "C-V turn-on/off parameter", &M::noff).byDefault(1.0),
        R::real("delvt", 0, RW, "Threshold voltage adjust for CV", &M::delvt).byDefault(0.0),
        R::real("kb1", 0, RW, "Scaling factor for backgate charge", &M::kb1).byDefault(1.0),
        R::real("dlbg", 0, RW, "Length offset fitting parameter for backgate charge", &M::dlbg).byDefault(0.0),
        // Gate tunnelling currents.
        R::integer("igmod", 0, IW, "gate current model selector", &M::igmod).byDefault(0.0),
        R::alias("igbmod", 0, IW | PARM_ALIAS, "current model selector"),
        R::integer("igcmod", 0, IW, "Gate-channel tunneling current model selector", &M::igcmod).byDefault(0.0),
        R::real("toxqm", 0, RW, "effective oxide thickness considering quantum effect", &M::toxqm),
        R::real("wth0", 0, RW, "Minimum width for thermal resistance calculation", &M::wth0).byDefault(0.0),
        R::real("rhalo", 0, RW, "body halo sheet resistance", &M::rhalo).byDefault(1000000000000000.0),
        R::real("ntox", 0, RW, "power term of gate current", &M::ntox).byDefault(1.0),
        R::real("toxref", 0, RW, "target oxide thickness", &M::toxref).byDefault(2.5e-09),
        R::real("ebg", 0, RW, "effective bandgap in gate current calcula.", &M::ebg).byDefault(1.2),
        R::real("vevb", 0, RW, "Vaux parameter for valence-band electron tunneling", &M::vevb).byDefault(0.075),
        R::real("alphagb1", 0, RW, "First Vox dependent parameter for gate curent in inversion", &M::alphagb1).byDefault(0.35),
        R::real("betagb1", 0, RW, "Second Vox dependent parameter for gate currnt in inversion", &M::betagb1).byDefault(0.03),
        R::real("vgb1", 0, RW, "Third Vox dependent parameter for gate current in inversion", &M::vgb1).byDefault(300.0),
        R::real("vecb", 0, RW, "Vaux parameter for conduction-band electron tunneling", &M::vecb).byDefault(0.026),
        R::real("alphagb2", 0, RW, "First Vox dependent parameter for gate current in accumulation", &M::alphagb2).byDefault(0.43),
        R::real("betagb2", 0, RW, "Second Vox dependent parameter for gate current in accumulation", &M::betagb2).byDefault(0.05),
        R::real("vgb2", 0, RW, "Third Vox dependent parameter for gate current in accumulation", &M::vgb2).byDefault(17.0),
        R::real("aigbcp2", 0, RW, "Parameter for Igb in accumulation for the parasitic body contact", &M::aigbcp2).byDefault(0.043),
        R::real("bigbcp2", 0, RW, "Parameter for Igb in accumulation for the parasitic body contact", &M::bigbcp2).byDefault(0.0054),
        R::real("cigbcp2", 0, RW, "Parameter for Igb in accumulation for the parasitic body contact", &M::cigbcp2).byDefault(0.0075),
        R::real("voxh", 0, RW, "the limit of Vox in gate current calculation", &M::voxh).byDefault(5.0),
        R::real("deltavox", 0, RW, "the smoothing parameter in the Vox smoothing function", &M::deltavox).byDefault(0.005),
        R::real("aigc", 0, RW, "Parameter for Igc", &M::aigc),
        R::real("bigc", 0, RW, "Parameter for Igc", &M::bigc),
        R::real("cigc", 0, RW, "Parameter for Igc", &M::cigc),
        R::real("aigsd", 0, RW, "Parameter for Igs,d", &M::aigsd),
        R::real("bigsd", 0, RW, "Parameter for Igs,d", &M::bigsd),
        R::real("cigsd", 0, RW, "Parameter for Igs,d", &M::cigsd),
        R::real("nigc", 0, RW, "Parameter for Igc slope", &M::nigc).byDefault(1.0),
        R::real("pigcd", 0, RW, "Parameter for Igc partition", &M::pigcd).byDefault(1.0),
        R::real("poxedge", 0, RW, "Factor for the gate edge Tox", &M::poxedge).byDefault(1.0),
        R::real("dlcig", 0, RW, "Delta L for Ig model", &M::dlcig),
        // Partially and fully depleted operation.
        R::integer("soimod", 0, IW, "model selector for SOI technology", &M::soimod).byDefault(0.0),
        R::real("vbs0pd", 0, RW, "Upper bound of built-in potential lowering for PD operation", &M::vbs0pd).byDefault(0.0),
        R::real("vbs0fd", 0, RW, "Lower bound of built-in potential lowering for FD operation", &M::vbs0fd).byDefault(0.5),
        R::real("vbsa", 0, RW, "Vbs0t offset voltage", &M::vbsa).byDefault(0.0),
        R::real("nofffd", 0, RW, "smoothing parameter in FD module", &M::nofffd).byDefault(1.0),
        R::real("vofffd", 0, RW, "smoothing parameter in FD module", &M::vofffd).byDefault(0.0),
        R::real("k1b", 0, RW, "first backgate body effect parameter", &M::k1b).byDefault(1.0),
        R::real("k2b", 0, RW, "second backgate body effect parameter for short channel effect", &M::k2b).byDefault(0.0),
        R::real("dk2b", 0, RW, "third backgate body effect parameter for short channel effect", &M::dk2b).byDefault(0.0),
        R::real("dvbd0", 0, RW, "first short-channel effect parameter in FD module", &M::dvbd0).byDefault(0.0),
        R::real("dvbd1", 0, RW, "second short-channel effect parameter in FD module", &M::dvbd1).byDefault(0.0),
        R::real("moinfd", 0, RW, "Coefficient for gate-bias dependent surface potential in FD", &M::moinfd).byDefault(1000.0),
        // Gate and body resistance selectors, improved built-in potential.
        R::integer("rgatemod", 0, IW, "Gate resistance model selector", &M::rgatemod).byDefault(0.0),
        R::real("xrcrg1", 0, RW, "First fitting parameter the bias-dependent Rg", &M::xrcrg1).byDefault(12.0),
        R::real("xrcrg2", 0, RW, "Second fitting parameter the bias-dependent Rg", &M::xrcrg2).byDefault(1.0),
        R::real("rshg", 0, RW, "Gate sheet resistance", &M::rshg).byDefault(0.1),
        R::real("ngcon", 0, RW, "Number of gate contacts", &M::ngcon).byDefault(1.0),
        R::real("xgw", 0, RW, "Distance from gate contact center to device edge", &M::xgw).byDefault(0.0),
        R::real("xgl", 0, RW, "Variation in Ldrawn", &M::xgl).byDefault(0.0),
        R::integer("rbodymod", 0, IW, "Body R model selector", &M::rbodymod).byDefault(0.0),
        R::integer("rdsmod", 0, IW, "Bias-dependent S/D resistance model selector", &M::rdsmod).byDefault(0.0),
        R::integer("fdmod", 0, IW, "Improved dVbi model selector", &M::fdmod).byDefault(0.0),
        R::real("vsce", 0, RW, "Substrate capacitance effect on Vbi", &M::vsce).byDefault(0.0),
        R::real("cdsbs", 0, RW, "Substrate capacitance effect on Vbi", &M::cdsbs).byDefault(0.0),
        // Capacitance-model smoothing.
        R::real("minvcv", 0, RW, "For moderate invversion in Vgsteffcv", &M::minvcv).byDefault(0.0),
        R::real("lminvcv", 0, RW, "Length dependence of minvcv", &M::lminvcv).byDefault(0.0),
        R::real("wminvcv", 0, RW, "Width dependence of minvcv", &M::wminvcv).byDefault(0.0),
        R::real("pminvcv", 0, RW, "Cross-term dependence of minvcv", &M::pminvcv).byDefault(0.0),
        R::real("voffcv", 0, RW, "C-V lateral-shift parameter", &M::voffcv).byDefault(0.0),
        R::real("lvoffcv", 0, RW, "Length dependence of voffcv", &M::lvoffcv).byDefault(0.0),
        R::real("wvoffcv", 0, RW, "Width dependence of voffcv", &M::wvoffcv).byDefault(0.0),
        R::real("pvoffcv", 0, RW, "Cross-term dependence of voffcv", &M::pvoffcv).byDefault(0.0),
    };

    // The values that vary with device size. Each entry names the base keyword, the model's base
    // field and the field of the size parameters that receives the result. It yields three more
    // keywords with the prefixes l, w and p, so vth0 gives lvth0, wvth0 and pvth0. In the usual
    // BSIM binning the result is the base plus the l coefficient over length, the w coefficient
    // over width and the p coefficient over both: a base of 0.40, lvth0 of 0.01 and an inverse
    // length of 10 give 0.50 when the other two are zero.
    static constexpr DevBinnedValue<M, S> binned[] = {
        { "xj", &M::xj, &S::xj }, { "alphagb1", &M::alphagb1, &S::alphagb1 }, { "betagb1", &M::betagb1, &S::betagb1 },
        { "alphagb2", &M::alphagb2, &S::alphagb2 }, { "betagb2", &M::betagb2, &S::betagb2 },
        { "aigbcp2", &M::aigbcp2, &S::aigbcp2 }, { "bigbcp2", &M::bigbcp2, &S::bigbcp2 },
        { "cigbcp2", &M::cigbcp2, &S::cigbcp2 }, { "cgsl", &M::cgsl, &S::cgsl }, { "cgdl", &M::cgdl, &S::cgdl },
        { "ckappa", &M::ckappa, &S::ckappa }, { "ndif", &M::ndif, &S::ndif }, { "ute", &M::ute, &S::ute },
        { "kt1", &M::kt1, &S::kt1 }, { "kt1l", &M::kt1l, &S::kt1l }, { "kt2", &M::kt2, &S::kt2 },
        { "ua1", &M::ua1, &S::ua1 }, { "ub1", &M::ub1, &S::ub1 }, { "uc1", &M::uc1, &S::uc1 },
        { "at", &M::at, &S::at }, { "prt", &M::prt, &S::prt }, { "ntrecf", &M::ntrecf, &S::ntrecf },
        { "ntrecr", &M::ntrecr, &S::ntrecr }, { "xbjt", &M::xbjt, &S::xbjt }, { "xdif", &M::xdif, &S::xdif },
        { "xrec", &M::xrec, &S::xrec }, { "xtun", &M::xtun, &S::xtun }, { "xdifd", &M::xdifd, &S::xdifd },
        { "xrecd", &M::xrecd, &S::xrecd }, { "xtund", &M::xtund, &S::xtund }, { "aigc", &M::aigc, &S::aigc },
        { "bigc", &M::bigc, &S::bigc }, { "cigc", &M::cigc, &S::cigc }, { "aigsd", &M::aigsd, &S::aigsd },
        { "bigsd", &M::bigsd, &S::bigsd }, { "cigsd", &M::cigsd, &S::cigsd }, { "nigc", &M::nigc, &S::nigc },
        { "pigcd", &M::pigcd, &S::pigcd }, { "poxedge", &M::poxedge, &S::poxedge }, { "nch", &M::nch, &S::nch },
        { "nsub", &M::nsub, &S::nsub }, { "ngate", &M::ngate, &S::ngate }, { "nsd", &M::nsd, &S::nsd },
        { "vth0", &M::vth0, &S::vth0 }, { "vfb", &M::vfb, &S::vfb }, { "k1", &M::k1, &S::k1 },
        { "k1w1", &M::k1w1, &S::k1w1 }, { "k1w2", &M::k1w2, &S::k1w2 }, { "k2", &M::k2, &S::k2 },
        { "k3", &M::k3, &S::k3 }, { "k3b", &M::k3b, &S::k3b }, { "kb1", &M::kb1, &S::kb1 }, { "w0", &M::w0, &S::w0 },
        { "lpe0", &M::lpe0, &S::lpe0 }, { "lpeb", &M::lpeb, &S::lpeb }, { "dvt0", &M::dvt0, &S::dvt0 },
        { "dvt1", &M::dvt1, &S::dvt1 }, { "dvt2", &M::dvt2, &S::dvt2 }, { "dvt0w", &M::dvt0w, &S::dvt0w },
        { "dvt1w", &M::dvt1w, &S::dvt1w }, { "dvt2w", &M::dvt2w, &S::dvt2w }, { "u0", &M::u0, &S::u0 },
        { "eu", &M::eu, &S::eu }, { "ua", &M::ua, &S::ua }, { "ub", &M::ub, &S::ub }, { "uc", &M::uc, &S::uc },
        { "ud", &M::ud, &S::ud }, { "ud1", &M::ud1, &S::ud1 }, { "ucste", &M::ucste, &S::ucste },
        { "ucs", &M::ucs, &S::ucs }, { "vsat", &M::vsat, &S::vsat }, { "a0", &M::a0, &S::a0 },
        { "ags", &M::ags, &S::ags }, { "b0", &M::b0, &S::b0 }, { "b1", &M::b1, &S::b1 },
        { "keta", &M::keta, &S::keta }, { "ketas", &M::ketas, &S::ketas }, { "a1", &M::a1, &S::a1 },
        { "a2", &M::a2, &S::a2 }, { "rdsw", &M::rdsw, &S::rdsw }, { "rsw", &M::rsw, &S::rsw },
        { "rdw", &M::rdw, &S::rdw }, { "prwb", &M::prwb, &S::prwb }, { "prwg", &M::prwg, &S::prwg },
        { "wr", &M::wr, &S::wr }, { "nfactor", &M::nfactor, &S::nfactor }, { "dwg", &M::dwg, &S::dwg },
        { "dwb", &M::dwb, &S::dwb }, { "voff", &M::voff, &S::voff }, { "eta0", &M::eta0, &S::eta0 },
        { "etab", &M::etab, &S::etab }, { "dsub", &M::dsub, &S::dsub }, { "cit", &M::cit, &S::cit },
        { "cdsc", &M::cdsc, &S::cdsc }, { "cdscb", &M::cdscb, &S::cdscb }, { "cdscd", &M::cdscd, &S::cdscd },
        { "pclm", &M::pclm, &S::pclm }, { "pdiblc1", &M::pdiblc1, &S::pdiblc1 },
        { "pdiblc2", &M::pdiblc2, &S::pdiblc2 }, { "pdiblcb", &M::pdiblcb, &S::pdiblcb },
        { "drout", &M::drout, &S::drout }, { "pvag", &M::pvag, &S::pvag }, { "delta", &M::delta, &S::delta },
        { "alpha0", &M::alpha0, &S::alpha0 }, { "fbjtii", &M::fbjtii, &S::fbjtii },
        { "abjtii", &M::abjtii, &S::abjtii }, { "cbjtii", &M::cbjtii, &S::cbjtii },
        { "ebjtii", &M::ebjtii, &S::ebjtii }, { "mbjtii", &M::mbjtii, &S::mbjtii }, { "vbci", &M::vbci, &S::vbci },
        { "beta0", &M::beta0, &S::beta0 }, { "beta1", &M::beta1, &S::beta1 }, { "beta2", &M::beta2, &S::beta2 },
        { "vdsatii0", &M::vdsatii0, &S::vdsatii0 }, { "lii", &M::lii, &S::lii }, { "esatii", &M::esatii, &S::esatii },
        { "sii0", &M::sii0, &S::sii0 }, { "sii1", &M::sii1, &S::sii1 }, { "sii2", &M::sii2, &S::sii2 },
        { "siid", &M::siid, &S::siid }, { "agidl", &M::agidl, &S::agidl }, { "bgidl", &M::bgidl, &S::bgidl },
        { "cgidl", &M::cgidl, &S::cgidl }, { "egidl", &M::egidl, &S::egidl }, { "rgidl", &M::rgidl, &S::rgidl },
        { "kgidl", &M::kgidl, &S::kgidl }, { "fgidl", &M::fgidl, &S::fgidl }, { "agisl", &M::agisl, &S::agisl },
        { "bgisl", &M::bgisl, &S::bgisl }, { "cgisl", &M::cgisl, &S::cgisl }, { "egisl", &M::egisl, &S::egisl },
        { "rgisl", &M::rgisl, &S::rgisl }, { "kgisl", &M::kgisl, &S::kgisl }, { "fgisl", &M::fgisl, &S::fgisl },
        { "ntun", &M::ntun, &S::ntun }, { "ntund", &M::ntund, &S::ntund }, { "ndiode", &M::ndiode, &S::ndiode },
        { "ndioded", &M::ndioded, &S::ndioded }, { "nrecf0", &M::nrecf0, &S::nrecf0 },
        { "nrecf0d", &M::nrecf0d, &S::nrecf0d }, { "nrecr0", &M::nrecr0, &S::nrecr0 },
        { "nrecr0d", &M::nrecr0d, &S::nrecr0d }, { "isbjt", &M::isbjt, &S::isbjt }, { "idbjt", &M::idbjt, &S::idbjt },
        { "isdif", &M::isdif, &S::isdif }, { "iddif", &M::iddif, &S::iddif }, { "isrec", &M::isrec, &S::isrec },
        { "idrec", &M::idrec, &S::idrec }, { "istun", &M::istun, &S::istun }, { "idtun", &M::idtun, &S::idtun },
        { "vrec0", &M::vrec0, &S::vrec0 }, { "vrec0d", &M::vrec0d, &S::vrec0d }, { "vtun0", &M::vtun0, &S::vtun0 },
        { "vtun0d", &M::vtun0d, &S::vtun0d }, { "nbjt", &M::nbjt, &S::nbjt }, { "lbjt0", &M::lbjt0, &S::lbjt0 },
        { "vabjt", &M::vabjt, &S::vabjt }, { "aely", &M::aely, &S::aely }, { "ahli", &M::ahli, &S::ahli },
        { "ahlid", &M::ahlid, &S::ahlid }, { "vsdfb", &M::vsdfb, &S::vsdfb }, { "vsdth", &M::vsdth, &S::vsdth },
        { "delvt", &M::delvt, &S::delvt }, { "acde", &M::acde, &S::acde }, { "moin", &M::moin, &S::moin },
        { "noff", &M::noff, &S::noff }, { "xrcrg1", &M::xrcrg1, &S::xrcrg1 }, { "xrcrg2", &M::xrcrg2, &S::xrcrg2 },
    };

    // Rows that come after the binned groups. The nlx and ngidl sets describe the same effects as
    // lpe0 and egidl but have fields of their own, unlike the alias vtho, so code can still tell
    // which of the two names was given. They carry no default and must be asked for with
    // B4SOIgiven before they are used. nmos and pmos name no value field, and both count as giving
    // type, so one question about type covers either keyword.
    static constexpr R trailing[] = {
        // Alias sets.
        R::real("nlx", 0, RW, "Lateral non-uniform doping effect", &M::nlx),
        R::real("lnlx", 0, RW, "Length dependence of nlx", &M::lnlx),
        R::real("wnlx", 0, RW, "Width dependence of nlx", &M::wnlx),
        R::real("pnlx", 0, RW, "Cross-term dependence of nlx", &M::pnlx),
        R::real("ngidl", 0, RW, "GIDL first parameter", &M::ngidl),
        R::real("lngidl", 0, RW, "Length dependence of ngidl", &M::lngidl),
        R::real("wngidl", 0, RW, "Width dependence of ngidl", &M::wngidl),
        R::real("pngidl", 0, RW, "Cross-term dependence of ngidl", &M::pngidl),
        // Type flags.
        R::kind("nmos", 0, PARM_IN | PARM_FLAG, "Flag to indicate NMOS").givenAs(&M::type),
        R::kind("pmos", 0, PARM_IN | PARM_FLAG, "Flag to indicate PMOS").givenAs(&M::type),
    };
};

// The makers of the binned rows, texts and sums take this count as an explicit template argument,
// so the list and the constant have to agree. The order matters as well as the number: the place
// of an entry in the list is its place in each of the three generated groups, and moving one
// changes the ids of the rows it passes in all three. A value added here also needs its base row
// in the leading list.
static_assert(std::size(B4SOImodelRows::binned) == B4SOI_BINNED_COUNT);

namespace b4soi_tables_detail {

// The P group lists pnsd before pngate; their ids stay as numbered.
template <std::size_t N>
constexpr std::array<DevParamRow<B4SOImodel>, N> B4SOIswapCrossDoping(std::array<DevParamRow<B4SOImodel>, N> rows)
{
    // N is one past the last index and means not found. Both positions start there, so a keyword
    // that never turns up can be told from one found in row 0.
    std::size_t gate = N, nsd = N;
    // Searches all the joined rows and not just the P group, which is possible because a generated
    // keyword contains its prefix: ngate, lngate and wngate do not match pngate. With 389 leading
    // rows and 168 rows in each group, pngate is found at index 389 + 2 * 168 + 41 = 766.
    for (std::size_t i = 0; i < N; i++) {
        // Compares the characters, since keywords are pointers and two equal texts need not share
        // one address. It has to work during constant evaluation, where the library's strcmp
        // cannot be relied on.
        if (dev_param_detail::DEVsameText(rows[i].keyword, "pngate"))
            gate = i;
        // In the joined table this finds index 767, directly after pngate, because nsd follows
        // ngate in the binned list.
        if (dev_param_detail::DEVsameText(rows[i].keyword, "pnsd"))
            nsd = i;
    }
    // The exchange is right only for direct neighbours in the order pngate, pnsd. With 766 and 767
    // the test passes. If the two entries are parted or reversed in the binned list, or either is
    // renamed, the fault is raised while the constant table is being formed and not when a model
    // is read. The tests for N come first so that a missing keyword is caught whatever the other
    // position is.
    if (gate == N || nsd == N || nsd != gate + 1)
        dev_param_detail::DEVtableFault("pngate and pnsd are neighbours");
    // Exchanges whole rows, with keyword, id, description and field together. The ids were
    // numbered before this call, so afterwards pnsd stands first with the higher id and pngate
    // second with the lower one. Only the listing order changes: asking or setting either
    // parameter by its id still reaches the same field. The row is copied first because the next
    // assignment overwrites it.
    const DevParamRow<B4SOImodel> kept = rows[gate];
    rows[gate] = rows[nsd];
    rows[nsd] = kept;
    return rows;
}

} // namespace b4soi_tables_detail

// The keywords and descriptions of the binned groups (internal linkage, as
// the tables made from them).
constexpr DevBinnedTexts<B4SOI_BINNED_COUNT> B4SOIbinnedTexts = DEVbinnedTexts(B4SOImodelRows::binned);

// Tells the row maker where the generated coefficients live. They have no named fields in the
// model; the l, w and p values sit in the arrays lengthCoef, widthCoef and crossCoef, which are
// reached by their offset from the start of the record. Moving the arrays within B4SOImodel is
// harmless, as the offsets are taken by the compiler, but the order of the three must stay length,
// width, cross to match the prefixes. DEV_NO_GIVEN leaves the given bit open here, since it is
// derived later for the whole table. All the coefficients are real and can be given and asked.
constexpr DevBinnedLayout B4SOIbinnedLayout {
    { 0, 0, 0 },
    { offsetof(B4SOImodel, lengthCoef), offsetof(B4SOImodel, widthCoef), offsetof(B4SOImodel, crossCoef) },
    DEV_NO_GIVEN,
    PARM_INOUT | PARM_REAL,
};

// Builds the model table from the inside out, and the order of the steps matters. The three lists
// are joined first, so ids run on from the leading rows through the binned groups to the trailing
// ones. Numbering comes next, while pngate still stands before pnsd. Then the two are exchanged
// and keep their ids. The given bits are derived last, from the rows in their final order.
// Exchanging before numbering would give pngate and pnsd each other's ids.
constexpr auto B4SOImodelRowArray = DEVderiveGiven(b4soi_tables_detail::B4SOIswapCrossDoping(DEVnumberIds(
    DEVjoinRows(DEVrowArray(B4SOImodelRows::leading),
        DEVbinnedRowsIn<B4SOI_BINNED_COUNT, B4SOImodel>(
            B4SOImodelRows::binned, B4SOIbinnedTexts, B4SOIbinnedLayout, 1, DevBinnedNumbering { 1 }),
        DEVrowArray(B4SOImodelRows::trailing)),
    1)));
// The model's table has no multiplier field and no list of extra given flags: model values are
// reported as stored, and every given flag of a model belongs to a row. As with the instance, the
// table only points to the array above it. B4SOIgiven passes the table as a template argument, so
// it has to remain a compile-time constant.
constexpr DevParamTable<B4SOImodel> B4SOImodelTable { B4SOImodelRowArray.data(),
    static_cast<int>(B4SOImodelRowArray.size()), "B4SOImodAsk" };

// The joined size is 389 leading rows, 3 * 168 = 504 binned rows and 10 trailing rows, 903 in all.
// A new binned value therefore raises the total by three, plus one for its base row.
static_assert(B4SOImodelRowArray.size() == B4SOI_MODEL_PARAM_COUNT);
// Each word holds 32 given bits, and a bit past the last word would land in whatever follows the
// flags in the record. Even with one bit for every one of the 903 rows, 29 words with 928 bits are
// enough, while 28 words hold only 896.
static_assert(DEVgivenBitCount(B4SOImodelTable) <= 32 * B4SOI_MODEL_GIVEN_WORDS);
// The five initial voltages in givenOnly have bits of their own besides those of the rows, so they
// are added to the table's count. With at most 74 bits for rows the sum is no more than 79, which
// fits into three words of 32. A field added to givenOnly raises the sum just as a new row does.
static_assert(DEVgivenBitCount(B4SOIinstanceTable) + std::size(B4SOIinstanceRows::givenOnly)
    <= 32 * B4SOI_INSTANCE_GIVEN_WORDS);

// Whether a field's row was given, in the table of the field's record (a
// model or an instance), and the field's default when it was not.
template <auto Field, typename R> bool B4SOIgiven(const R* record)
{
    // The choice is made at compile time, and the branch not taken is never instantiated. That is
    // needed because Field is a member pointer of one record type and could not be looked up in
    // the other's table. Anything that is not a B4SOImodel is treated as an instance. R is deduced
    // without const, so the comparison holds for constant and changeable records alike.
    if constexpr (std::is_same_v<R, B4SOImodel>)
        return DEVisGiven<B4SOImodelTable, Field>(record);
    else
        return DEVisGiven<B4SOIinstanceTable, Field>(record);
}

// Sets a field that was not given and leaves a given one as it is. The given flag is not changed,
// so B4SOIgiven still answers no afterwards and a second call replaces the first value. When the
// value comes from another parameter, that one must have its final value already: a call for toxp
// that passes the model's tox has to follow the default of tox. The value's type is deduced apart
// from the field's, so a double passed for an integer field is truncated by the assignment.
template <auto Field, typename R, typename T> void B4SOIdefault(R* record, T value)
{
    // Tests the flag and not the value, so a parameter given as 0 keeps its 0 and is not taken for
    // a missing one. A field without a row, and not listed in givenOnly, has no flag to ask about
    // and cannot be defaulted this way.
    if (!B4SOIgiven<Field>(record))
        record->*Field = value;
}

// The binning sums of the 168 listed values.
inline constexpr auto B4SOIbinnedSums = DEVbinnedSumsIn<B4SOI_BINNED_COUNT>(B4SOImodelRows::binned, 1);
