// The options, output, method and models sub-cards: their tables, their
// set operations, the checks and the defaults by device kind.
#include "grelt/input/global_cards.h"

#include "grelt/devices/numerical_model.h"
#include "grelt/input/card_list.h"
#include "grelt/input/card_rows.h"

#include "circuit/util/paths.h"
#include "circuit/util/text.h"

#include <iterator>
#include <type_traits>

// Describes the keywords of four sub-cards as row tables and fills in what a deck leaves out. The
// same rows yield the parameter descriptors and drive the set operations; rows that need more than
// a plain store go to outputOwnRow or methodOwnRow. A set operation marks the field's given bit,
// and these bits are all that links it to the later stage: the defaults and check functions
// replace a field when its bit is clear, and in a few cases when its value is unusable. They have
// to run after the last set operation, since some defaults are derived from other fields.
static_assert(std::is_trivial_v<OptionsCardRec> && std::is_trivial_v<OutputCardRec> &&
              std::is_trivial_v<MethodCardRec> && std::is_trivial_v<ModelsCardRec>);

namespace {

// Scale of the frequency row and also the default omega, so the default is 1 Hz; a frequency of
// 1e6 is kept as about 6.283e6 rad/s.
constexpr double TWO_PI = 6.283185307179586;

// Row ids. Rows of one id are aliases.
enum : int {
    // The ids count rows without their aliases: 19 ids serve the 20 rows, because bjt shares the
    // id of bipolar. They are unrelated to the given bits, which each row names for itself.
    OPT_RESISTOR = 1,
    OPT_CAPACITOR,
    OPT_DIODE,
    OPT_BIPOLAR,
    OPT_SOIBJT,
    OPT_MOSCAP,
    OPT_MOSFET,
    OPT_SOIMOS,
    OPT_JFET,
    OPT_MESFET,
    OPT_DEFA,
    OPT_DEFW,
    OPT_DEFL,
    OPT_BASE_AREA,
    OPT_BASE_LENGTH,
    OPT_BASE_DEPTH,
    OPT_TNOM,
    OPT_IC_FILE,
    OPT_UNIQUE,
};

using OptionsRow = CardRow<OptionsCardRec>;
// The kind flags share one field and one bit, so the last one set wins. soibjt stores the same
// kind as bipolar, soimos the same as mosfet and mesfet the same as jfet; the record does not tell
// which keyword was used.
constexpr int KIND_BIT = OPTIONS_DEVICE_KIND;

// Columns: keyword, id, description, field, constant or scale, given bit.
// A kind flag stores its kind whether it is on or negated.
constexpr OptionsRow optionsRows[] = {
    OptionsRow::constant("resistor", OPT_RESISTOR, "Resistor", &OptionsCardRec::deviceKind, DEVICE_KIND_RESISTOR, KIND_BIT),
    OptionsRow::constant("capacitor", OPT_CAPACITOR, "Capacitor", &OptionsCardRec::deviceKind, DEVICE_KIND_CAPACITOR, KIND_BIT),
    OptionsRow::constant("diode", OPT_DIODE, "Diode", &OptionsCardRec::deviceKind, DEVICE_KIND_DIODE, KIND_BIT),
    OptionsRow::constant("bipolar", OPT_BIPOLAR, "Bipolar Transistor", &OptionsCardRec::deviceKind, DEVICE_KIND_BIPOLAR, KIND_BIT),
    OptionsRow::constant("bipolar", OPT_BIPOLAR, "Bipolar Transistor", &OptionsCardRec::deviceKind, DEVICE_KIND_BIPOLAR, KIND_BIT).alias("bjt"),
    OptionsRow::constant("soibjt", OPT_SOIBJT, "SOI Bipolar", &OptionsCardRec::deviceKind, DEVICE_KIND_BIPOLAR, KIND_BIT),
    OptionsRow::constant("moscap", OPT_MOSCAP, "MOS Capacitor", &OptionsCardRec::deviceKind, DEVICE_KIND_MOSCAP, KIND_BIT),
    OptionsRow::constant("mosfet", OPT_MOSFET, "MOSFET", &OptionsCardRec::deviceKind, DEVICE_KIND_MOSFET, KIND_BIT),
    OptionsRow::constant("soimos", OPT_SOIMOS, "SOI MOSFET", &OptionsCardRec::deviceKind, DEVICE_KIND_MOSFET, KIND_BIT),
    OptionsRow::constant("jfet", OPT_JFET, "Junction FET", &OptionsCardRec::deviceKind, DEVICE_KIND_JFET, KIND_BIT),
    OptionsRow::constant("mesfet", OPT_MESFET, "MESFET", &OptionsCardRec::deviceKind, DEVICE_KIND_JFET, KIND_BIT),
    // Mask sizes in m^2 and m, kept in cm^2 and cm; base sizes in microns.
    OptionsRow::realValue("defa", OPT_DEFA, "Default Mask Area", &OptionsCardRec::defa, OPTIONS_DEFA, 1e4),
    OptionsRow::realValue("defw", OPT_DEFW, "Default Mask Width", &OptionsCardRec::defw, OPTIONS_DEFW, 1e2),
    OptionsRow::realValue("defl", OPT_DEFL, "Default Mask Length", &OptionsCardRec::defl, OPTIONS_DEFL, 1e2),
    OptionsRow::realValue("base.area", OPT_BASE_AREA, "1D BJT Base Area", &OptionsCardRec::baseArea, OPTIONS_BASE_AREA),
    OptionsRow::realValue("base.length", OPT_BASE_LENGTH, "1D BJT Base Length", &OptionsCardRec::baseLength, OPTIONS_BASE_LENGTH, 1e-4),
    OptionsRow::realValue("base.depth", OPT_BASE_DEPTH, "1D BJT Base Depth", &OptionsCardRec::baseDepth, OPTIONS_BASE_DEPTH, 1e-4),
    OptionsRow::realValue("tnom", OPT_TNOM, "Nominal Temperature", &OptionsCardRec::tnom, OPTIONS_TNOM),
    OptionsRow::textValue("ic.file", OPT_IC_FILE, "Initial condition file", &OptionsCardRec::icFile, OPTIONS_IC_FILE),
    OptionsRow::flag("unique", OPT_UNIQUE, "Generate unique filename", &OptionsCardRec::unique, OPTIONS_UNIQUE),
};

// Not to be mixed up with the OUTPUT_ given bits, which have their own order: OUT_PSI is 14 while
// OUTPUT_PSI is bit 11. all.debug and hdf have an id but no bit of their own.
enum : int {
    OUT_ALL_DEBUG = 1,
    OUT_DC_DEBUG,
    OUT_TRAN_DEBUG,
    OUT_AC_DEBUG,
    OUT_GEOMETRY,
    OUT_MESH,
    OUT_MATERIAL,
    OUT_GLOBALS,
    OUT_STATISTICS,
    OUT_ROOT_FILE,
    OUT_RAWFILE,
    OUT_HDF,
    OUT_DOPING,
    OUT_PSI,
    OUT_EQU_PSI,
    OUT_VAC_PSI,
    OUT_N_CONC,
    OUT_P_CONC,
    OUT_PHIN,
    OUT_PHIP,
    OUT_PHIC,
    OUT_PHIV,
    OUT_E_FIELD,
    OUT_JC,
    OUT_JD,
    OUT_JN,
    OUT_JP,
    OUT_JT,
    OUT_UNET,
    OUT_MUN,
    OUT_MUP,
};

using OutputRow = CardRow<OutputCardRec>;
using Out = OutputCardRec;

// Columns: keyword, id, description, field, given bit; aliases follow
// their row.
constexpr OutputRow outputRows[] = {
    OutputRow::kind("all.debug", OUT_ALL_DEBUG, PARM_FLAG, "Debug All Analyses"),
    OutputRow::flag("op.debug", OUT_DC_DEBUG, "Debug DC/OP Analyses", &Out::dcDebug, OUTPUT_DC_DEBUG),
    OutputRow::flag("op.debug", OUT_DC_DEBUG, "Debug DC/OP Analyses", &Out::dcDebug, OUTPUT_DC_DEBUG).alias("dc.debug"),
    OutputRow::flag("tran.debug", OUT_TRAN_DEBUG, "Debug TRAN Analysis", &Out::tranDebug, OUTPUT_TRAN_DEBUG),
    OutputRow::flag("ac.debug", OUT_AC_DEBUG, "Debug AC/PZ Analyses", &Out::acDebug, OUTPUT_AC_DEBUG),
    OutputRow::flag("ac.debug", OUT_AC_DEBUG, "Debug AC/PZ Analyses", &Out::acDebug, OUTPUT_AC_DEBUG).alias("pz.debug"),
    OutputRow::flag("geometry", OUT_GEOMETRY, "Geometric information", &Out::geometry, OUTPUT_GEOMETRY),
    OutputRow::flag("mesh", OUT_MESH, "Mesh information", &Out::mesh, OUTPUT_MESH),
    OutputRow::flag("material", OUT_MATERIAL, "Material information", &Out::material, OUTPUT_MATERIAL),
    OutputRow::flag("globals", OUT_GLOBALS, "Global information", &Out::globals, OUTPUT_GLOBALS),
    OutputRow::flag("statistics", OUT_STATISTICS, "Resource usage information", &Out::statistics, OUTPUT_STATISTICS),
    OutputRow::flag("statistics", OUT_STATISTICS, "Resource usage information", &Out::statistics, OUTPUT_STATISTICS).alias("resources"),
    OutputRow::kind("rootfile", OUT_ROOT_FILE, PARM_STRING, "Root of output file names"),
    OutputRow::constant("rawfile", OUT_RAWFILE, "SPICE rawfile data format", &Out::fileFormat, 0, OUTPUT_FILE_FORMAT),
    OutputRow::kind("hdf", OUT_HDF, PARM_FLAG, "HDF data format"),
    OutputRow::flag("doping", OUT_DOPING, "Net doping", &Out::doping, OUTPUT_DOPING),
    OutputRow::flag("psi", OUT_PSI, "Potential", &Out::psi, OUTPUT_PSI),
    OutputRow::flag("equ.psi", OUT_EQU_PSI, "Equilibrium potential", &Out::equPsi, OUTPUT_EQU_PSI),
    OutputRow::flag("vac.psi", OUT_VAC_PSI, "Vacuum potential", &Out::vacPsi, OUTPUT_VAC_PSI),
    OutputRow::flag("n.conc", OUT_N_CONC, "Electron concentration", &Out::nConc, OUTPUT_N_CONC),
    OutputRow::flag("n.conc", OUT_N_CONC, "Electron concentration", &Out::nConc, OUTPUT_N_CONC).alias("electrons"),
    OutputRow::flag("p.conc", OUT_P_CONC, "Hole concentration", &Out::pConc, OUTPUT_P_CONC),
    OutputRow::flag("p.conc", OUT_P_CONC, "Hole concentration", &Out::pConc, OUTPUT_P_CONC).alias("holes"),
    OutputRow::flag("phin", OUT_PHIN, "Electron quasi-fermi potential", &Out::phin, OUTPUT_PHIN),
    OutputRow::flag("phin", OUT_PHIN, "Electron quasi-fermi potential", &Out::phin, OUTPUT_PHIN).alias("qfn"),
    OutputRow::flag("phip", OUT_PHIP, "Hole quasi-fermi potential", &Out::phip, OUTPUT_PHIP),
    OutputRow::flag("phip", OUT_PHIP, "Hole quasi-fermi potential", &Out::phip, OUTPUT_PHIP).alias("qfp"),
    OutputRow::flag("phic", OUT_PHIC, "Conduction band potential", &Out::phic, OUTPUT_PHIC),
    OutputRow::flag("phic", OUT_PHIC, "Conduction band potential", &Out::phic, OUTPUT_PHIC).alias("band.con"),
    OutputRow::flag("phiv", OUT_PHIV, "Valence band potential", &Out::phiv, OUTPUT_PHIV),
    OutputRow::flag("phiv", OUT_PHIV, "Valence band potential", &Out::phiv, OUTPUT_PHIV).alias("band.val"),
    // Listed, but no setting exists for it: refused like an unknown id.
    OutputRow::kind("e.field", OUT_E_FIELD, PARM_FLAG, "Electric field"),
    OutputRow::flag("jc", OUT_JC, "Conduction current density", &Out::jc, OUTPUT_JC),
    OutputRow::flag("jc", OUT_JC, "Conduction current density", &Out::jc, OUTPUT_JC).alias("j.conduc"),
    OutputRow::flag("jd", OUT_JD, "Displacement current density", &Out::jd, OUTPUT_JD),
    OutputRow::flag("jd", OUT_JD, "Displacement current density", &Out::jd, OUTPUT_JD).alias("j.disp"),
    OutputRow::flag("jn", OUT_JN, "Electron current density", &Out::jn, OUTPUT_JN),
    OutputRow::flag("jn", OUT_JN, "Electron current density", &Out::jn, OUTPUT_JN).alias("j.electr"),
    OutputRow::flag("jp", OUT_JP, "Hole current density", &Out::jp, OUTPUT_JP),
    OutputRow::flag("jp", OUT_JP, "Hole current density", &Out::jp, OUTPUT_JP).alias("j.hole"),
    OutputRow::flag("jt", OUT_JT, "Total current density", &Out::jt, OUTPUT_JT),
    OutputRow::flag("jt", OUT_JT, "Total current density", &Out::jt, OUTPUT_JT).alias("j.total"),
    OutputRow::flag("unet", OUT_UNET, "Net recombination", &Out::unet, OUTPUT_UNET),
    OutputRow::flag("unet", OUT_UNET, "Net recombination", &Out::unet, OUTPUT_UNET).alias("recomb"),
    OutputRow::flag("mun", OUT_MUN, "Elctron mobility", &Out::mun, OUTPUT_MUN),
    OutputRow::flag("mun", OUT_MUN, "Elctron mobility", &Out::mun, OUTPUT_MUN).alias("mob.elec", "Electron mobility"),
    OutputRow::flag("mup", OUT_MUP, "Hole mobility", &Out::mup, OUTPUT_MUP),
    OutputRow::flag("mup", OUT_MUP, "Hole mobility", &Out::mup, OUTPUT_MUP).alias("mob.hole"),
};

// METH_AC_ANALYSIS and METH_NOMOBDERIV are the two that methodOwnRow handles, one because text
// becomes a code, the other because the stored flag has the opposite sense of the keyword.
enum : int {
    METH_DABSTOL = 1,
    METH_DRELTOL,
    METH_FREQUENCY,
    METH_ONE_CARRIER,
    METH_AC_ANALYSIS,
    METH_NOMOBDERIV,
    METH_ITLIM,
    METH_VOLT_PRED,
};

using MethodRow = CardRow<MethodCardRec>;

// Columns: keyword, id, description, field, given bit, scale.
constexpr MethodRow methodRows[] = {
    MethodRow::realValue("devtol", METH_DABSTOL, "Absolute tolerance on device equations", &MethodCardRec::dabstol, METHOD_DABSTOL),
    MethodRow::realValue("devtol", METH_DABSTOL, "Absolute tolerance on device equations", &MethodCardRec::dabstol, METHOD_DABSTOL).alias("dabstol"),
    MethodRow::realValue("dreltol", METH_DRELTOL, "Relative tolerance on device equations", &MethodCardRec::dreltol, METHOD_DRELTOL),
    // Given in hertz, kept as an angular frequency.
    MethodRow::realValue("frequency", METH_FREQUENCY, "AC default frequency", &MethodCardRec::omega, METHOD_OMEGA, TWO_PI),
    MethodRow::flag("onecarrier", METH_ONE_CARRIER, "Solve for majority carriers only", &MethodCardRec::oneCarrier, METHOD_ONE_CARRIER),
    MethodRow::kind("ac.analysis", METH_AC_ANALYSIS, PARM_STRING, "AC solution technique"),
    MethodRow::kind("nomobderiv", METH_NOMOBDERIV, PARM_FLAG, "Ignore mobility derivatives"),
    MethodRow::integerValue("itlim", METH_ITLIM, "Iteration limit", &MethodCardRec::itlim, METHOD_ITLIM),
    MethodRow::flag("voltpred", METH_VOLT_PRED, "Perform DC voltage prediction", &MethodCardRec::voltPred, METHOD_VOLT_PRED),
};

// Each id is one more than the given bit of its row, from bgn (1, bit 0) to avalanche (11, bit
// 10). A new model needs an id, a row with a free bit and an entry at that bit's position in
// modelsCheck.
enum : int {
    MOD_BGN = 1,
    MOD_TMPMOB,
    MOD_CONMOB,
    MOD_FLDMOB,
    MOD_TRFMOB,
    MOD_SRFMOB,
    MOD_MATCHMOB,
    MOD_SRH,
    MOD_CONCTAU,
    MOD_AUGER,
    MOD_AVALANCHE,
};

using ModelsRow = CardRow<ModelsCardRec>;
using Mod = ModelsCardRec;

// Columns: keyword, id, description, field, given bit (bgn 0 .. avalanche 10).
constexpr ModelsRow modelsRows[] = {
    ModelsRow::flag("bgn", MOD_BGN, "Bandgap narrowing", &Mod::bgn, 0),
    ModelsRow::flag("bgn", MOD_BGN, "Bandgap narrowing", &Mod::bgn, 0).alias("bgnw"),
    ModelsRow::flag("tmpmob", MOD_TMPMOB, "Temp-dependent mobility", &Mod::tmpmob, 1),
    ModelsRow::flag("tmpmob", MOD_TMPMOB, "Temp-dependent mobility", &Mod::tmpmob, 1).alias("tempmob"),
    ModelsRow::flag("conmob", MOD_CONMOB, "Conc-dependent mobility", &Mod::conmob, 2),
    ModelsRow::flag("conmob", MOD_CONMOB, "Conc-dependent mobility", &Mod::conmob, 2).alias("concmob"),
    ModelsRow::flag("fldmob", MOD_FLDMOB, "Lateral-field-dependent mobility", &Mod::fldmob, 3),
    ModelsRow::flag("fldmob", MOD_FLDMOB, "Lateral-field-dependent mobility", &Mod::fldmob, 3).alias("fieldmob"),
    ModelsRow::flag("trfmob", MOD_TRFMOB, "Transverse-field-dependent surface mobility", &Mod::trfmob, 4),
    ModelsRow::flag("trfmob", MOD_TRFMOB, "Transverse-field-dependent surface mobility", &Mod::trfmob, 4).alias("transmob"),
    ModelsRow::flag("srfmob", MOD_SRFMOB, "Activate surface mobility", &Mod::srfmob, 5),
    ModelsRow::flag("srfmob", MOD_SRFMOB, "Activate surface mobility", &Mod::srfmob, 5).alias("surfmob"),
    ModelsRow::flag("matchmob", MOD_MATCHMOB, "Matching low-field surface/bulk mobilities", &Mod::matchmob, 6),
    ModelsRow::flag("srh", MOD_SRH, "SRH recombination", &Mod::srh, 7),
    ModelsRow::flag("consrh", MOD_CONCTAU, "Conc-dependent SRH recomb", &Mod::conctau, 8),
    ModelsRow::flag("consrh", MOD_CONCTAU, "Conc-dependent SRH recomb", &Mod::conctau, 8).alias("conctau"),
    ModelsRow::flag("auger", MOD_AUGER, "Auger recombination", &Mod::auger, 9),
    ModelsRow::flag("avalanche", MOD_AVALANCHE, "Local avalanche generation", &Mod::avalanche, 10),
};

// The counts size the exported descriptor arrays and are written by hand in the header, so adding
// or removing a row, an alias included, stops the build here until the count follows.
static_assert(std::size(optionsRows) == OPTIONS_CARD_PARAM_COUNT && std::size(outputRows) == OUTPUT_CARD_PARAM_COUNT &&
              std::size(methodRows) == METHOD_CARD_PARAM_COUNT && std::size(modelsRows) == MODELS_CARD_PARAM_COUNT);

// The defaults that differ by kind. Columns: dabstol, itlim, device kind,
// two-dimensional, one-dimensional bipolar.
struct KindDefaults {
    // Absolute tolerance for the method card, tighter for the one-dimensional kinds (1e-12) than
    // for the two-dimensional ones (1e-8).
    double dabstol;
    int itlim;
    int deviceKind;
    // Decides whether optionsDefaults fills defl and defw; for the other kinds those two fields
    // stay as they are.
    bool twoDimensional;
    // Decides whether optionsDefaults fills the base length and base area.
    bool baseSizes;
};

// Indexed directly by NumericalKind, so the rows must stand in the order of that enum.
constexpr KindDefaults kindDefaults[] = {
    { 1e-12, 20, DEVICE_KIND_DIODE, false, false },   // NUMD
    { 1e-12, 20, DEVICE_KIND_BIPOLAR, false, true },  // NBJT
    { 1e-8, 50, DEVICE_KIND_DIODE, true, false },     // NUMD2
    { 1e-8, 50, DEVICE_KIND_BIPOLAR, true, false },   // NBJT2
    { 1e-8, 50, DEVICE_KIND_MOSFET, true, false },    // NUMOS
};
// Catches a missing or extra row, but not two rows in the wrong order.
static_assert(std::size(kindDefaults) == NUMERICAL_NUMOS + 1);

} // namespace

// A constexpr variable at namespace scope has internal linkage unless it was declared extern
// before. The declarations in global_cards.h provide that, so the header must stay included for
// other sources to link against these arrays.
constexpr std::array<ParamDescriptor, OPTIONS_CARD_PARAM_COUNT> optionsParams = cardDescriptors(optionsRows);
constexpr std::array<ParamDescriptor, OUTPUT_CARD_PARAM_COUNT> outputParams = cardDescriptors(outputRows);
constexpr std::array<ParamDescriptor, METHOD_CARD_PARAM_COUNT> methodParams = cardDescriptors(methodRows);
constexpr std::array<ParamDescriptor, MODELS_CARD_PARAM_COUNT> modelsParams = cardDescriptors(modelsRows);
// These counts also depend on the extern declarations in the header for their external linkage.
const int optionsParamCount = OPTIONS_CARD_PARAM_COUNT;
const int outputParamCount = OUTPUT_CARD_PARAM_COUNT;
const int methodParamCount = METHOD_CARD_PARAM_COUNT;
const int modelsParamCount = MODELS_CARD_PARAM_COUNT;

// Every options row stores straight into a field, so no handler of its own is needed; a row
// declared with kind() would require one.
ErrorCode optionsSetParam(int id, ParamValue* value, void* card)
{
    return cardSetRowsOnly(optionsRows, card, id, value);
}

namespace {

// The rows of the kind's own switch.
ErrorCode outputOwnRow(OutputCardRec* here, int id, const ParamValue* value)
{
    // Reached by the rows declared with kind(): all.debug, rootfile, hdf and e.field.
    switch (id) {
    case OUT_ALL_DEBUG:
        // One keyword writes three fields and marks all three bits, so a value of 0 counts as
        // given too and keeps outputCheck from touching them. A later ac.debug still overrides its
        // own field: all.debug 1 followed by ac.debug 0 leaves 1, 1 and 0.
        here->dcDebug = here->tranDebug = here->acDebug = value->iValue;
        cardGiven(here, OUTPUT_DC_DEBUG);
        cardGiven(here, OUTPUT_TRAN_DEBUG);
        cardGiven(here, OUTPUT_AC_DEBUG);
        return ERR_OK;
    case OUT_ROOT_FILE: {
        // Leading blanks dropped and "~" expanded; a tilde form that cannot
        // be expanded is kept as written.
        const char* text = value->sValue ? value->sValue : "";
        // A null result means that the expansion failed; the fallback below then makes the copy.
        // Either way root is a new text that the card will own.
        char* root = path_expand_home(text);
        if (!root) {
            while (*text == ' ' || *text == '\t')
                text++;
            root = txt_clone(text);
        }
        // The old name is released only after the new one has been built, so a value that points
        // at the old text is still readable above. A second rootfile setting replaces the first
        // without leaking it.
        mem_release(here->rootFile);
        here->rootFile = root;
        cardGiven(here, OUTPUT_ROOT_FILE);
        return ERR_OK;
    }
    // Refused whatever the flag's value, and the card is left unchanged, so fileFormat keeps the
    // raw-data format.
    case OUT_HDF: return ERR_UNSUPPORTED;
    default: return ERR_NO_PARAM;  // e.field
    }
}

} // namespace

// An alias carries the id of its main row, so op.debug and dc.debug set the same field and the
// later one wins.
ErrorCode outputSetParam(int id, ParamValue* value, void* card)
{
    return cardSetWithOwn(outputRows, card, id, value, outputOwnRow);
}

namespace {

// The rows of the kind's own switch.
ErrorCode methodOwnRow(MethodCardRec* here, int id, const ParamValue* value)
{
    // A row added with kind() needs a case here, or it ends in the default and is refused as an
    // unknown parameter.
    switch (id) {
    case METH_AC_ANALYSIS: {
        const char* text = value->sValue ? value->sValue : "";
        // The names are tried in this order, direct first. Text that fits neither is no error: the
        // function returns before the given bit is marked, so an earlier choice stays, and without
        // one methodDefaults later selects AC_SOR.
        if (txt_abbrev_nocase("direct", text, 1))
            here->acAnalysis = AC_DIRECT;
        else if (txt_abbrev_nocase("sor", text, 1))
            here->acAnalysis = AC_SOR;
        else
            return ERR_OK;
        cardGiven(here, METHOD_AC_ANALYSIS);
        return ERR_OK;
    }
    case METH_NOMOBDERIV:
        // The keyword is negative and the field positive, so the value is inverted: nomobderiv 1
        // stores 0, and nomobderiv 0 stores 1. Both count as given.
        here->mobilityDerivatives = value->iValue == 0 ? 1 : 0;
        cardGiven(here, METHOD_MOBILITY_DERIVATIVES);
        return ERR_OK;
    default: return ERR_NO_PARAM;
    }
}

} // namespace

// Only ac.analysis and nomobderiv get as far as methodOwnRow; the table stores the others, with
// frequency scaled to an angular frequency on the way.
ErrorCode methodSetParam(int id, ParamValue* value, void* card)
{
    return cardSetWithOwn(methodRows, card, id, value, methodOwnRow);
}

ErrorCode modelsSetParam(int id, ParamValue* value, void* card)
{
    return cardSetRowsOnly(modelsRows, card, id, value);
}

// Works on the given bits alone: a flag explicitly set to 0 or 1 keeps its value.
ErrorCode modelsCheck(ModelsCardRec* card)
{
    // The position in this list is the given bit, so the order must match the bits in modelsRows.
    // Bit 7, for example, is srh in both; swapping two entries would clear a flag that was given
    // and leave another one unset.
    int ModelsCardRec::*const flags[] = { &Mod::bgn,      &Mod::tmpmob, &Mod::conmob,  &Mod::fldmob,
                                          &Mod::trfmob,   &Mod::srfmob, &Mod::matchmob, &Mod::srh,
                                          &Mod::conctau,  &Mod::auger,  &Mod::avalanche };
    for (int bit = 0; bit < static_cast<int>(std::size(flags)); bit++) {
        if (!cardIsGiven(card, bit))
            card->*flags[bit] = 0;
    }
    return ERR_OK;
}

ErrorCode outputCheck(OutputCardRec* card)
{
    // Has no given bit and is reset on every call, so a repeated check forgets the count taken
    // from a state file already written.
    card->variableCount = -1;
    // Columns: field, given bit, default.
    struct OutputDefault {
        // A pointer to member lets one loop serve all the int fields; the root file, a text the
        // card owns, is handled separately after it.
        int OutputCardRec::*field;
        int bit;
        int value;
    };
    // On by default are the statistics, doping, psi, both carrier concentrations, the electric
    // field and the jd, jn and jp currents. As outputOwnRow refuses e.field without marking its
    // bit, a deck cannot turn eField off and it gets its 1 here.
    static constexpr OutputDefault defaults[] = {
        { &Out::dcDebug, OUTPUT_DC_DEBUG, 0 },     { &Out::tranDebug, OUTPUT_TRAN_DEBUG, 0 },
        { &Out::acDebug, OUTPUT_AC_DEBUG, 0 },     { &Out::geometry, OUTPUT_GEOMETRY, 0 },
        { &Out::mesh, OUTPUT_MESH, 0 },            { &Out::material, OUTPUT_MATERIAL, 0 },
        { &Out::globals, OUTPUT_GLOBALS, 0 },      { &Out::statistics, OUTPUT_STATISTICS, 1 },
        { &Out::fileFormat, OUTPUT_FILE_FORMAT, 0 }, { &Out::doping, OUTPUT_DOPING, 1 },
        { &Out::psi, OUTPUT_PSI, 1 },              { &Out::equPsi, OUTPUT_EQU_PSI, 0 },
        { &Out::vacPsi, OUTPUT_VAC_PSI, 0 },       { &Out::nConc, OUTPUT_N_CONC, 1 },
        { &Out::pConc, OUTPUT_P_CONC, 1 },         { &Out::phin, OUTPUT_PHIN, 0 },
        { &Out::phip, OUTPUT_PHIP, 0 },            { &Out::phic, OUTPUT_PHIC, 0 },
        { &Out::phiv, OUTPUT_PHIV, 0 },            { &Out::eField, OUTPUT_E_FIELD, 1 },
        { &Out::jc, OUTPUT_JC, 0 },                { &Out::jd, OUTPUT_JD, 1 },
        { &Out::jn, OUTPUT_JN, 1 },                { &Out::jp, OUTPUT_JP, 1 },
        { &Out::jt, OUTPUT_JT, 0 },                { &Out::unet, OUTPUT_UNET, 0 },
        { &Out::mun, OUTPUT_MUN, 0 },              { &Out::mup, OUTPUT_MUP, 0 },
    };
    for (const OutputDefault& d : defaults) {
        if (!cardIsGiven(card, d.bit))
            card->*d.field = d.value;
    }
    // Stores an allocated empty text rather than a literal, because a later check or rootfile
    // setting releases whatever the field holds. Releasing first keeps a repeated check from
    // leaking the text made by the one before.
    if (!cardIsGiven(card, OUTPUT_ROOT_FILE)) {
        mem_release(card->rootFile);
        card->rootFile = txt_clone("");
    }
    return ERR_OK;
}

// The kind is used as an array index without a range check, so it must be one of the five
// enumerators.
void methodDefaults(MethodCardRec* card, NumericalKind kind, double reltol)
{
    const KindDefaults& d = kindDefaults[kind];
    if (!cardIsGiven(card, METHOD_VOLT_PRED))
        card->voltPred = 0;
    if (!cardIsGiven(card, METHOD_MOBILITY_DERIVATIVES))
        card->mobilityDerivatives = 1;
    if (!cardIsGiven(card, METHOD_ONE_CARRIER))
        card->oneCarrier = 0;
    if (!cardIsGiven(card, METHOD_AC_ANALYSIS))
        card->acAnalysis = AC_SOR;
    // Unlike omega below, a given tolerance or iteration limit is taken as it is, even when zero
    // or negative.
    if (!cardIsGiven(card, METHOD_DABSTOL))
        card->dabstol = d.dabstol;
    // The one default that comes from the caller and not from the kind table.
    if (!cardIsGiven(card, METHOD_DRELTOL))
        card->dreltol = reltol;
    if (!cardIsGiven(card, METHOD_ITLIM))
        card->itlim = d.itlim;
    // A frequency that is zero or negative is treated as if it were missing: frequency 0 gives
    // omega 0, which becomes 2 pi rad/s, or 1 Hz.
    if (!cardIsGiven(card, METHOD_OMEGA) || card->omega <= 0.0)
        card->omega = TWO_PI;
}

// The order matters: the area and then the length are settled first, because the width may be
// derived from them. baseDepth gets no default here.
void optionsDefaults(OptionsCardRec* card, NumericalKind kind)
{
    const KindDefaults& d = kindDefaults[kind];
    // 1e4 cm^2 is 1 m^2, the same as defa 1 on the card after the row's scale. A given area that
    // is not positive is replaced as well, but its given bit stays set, which the width rule below
    // still sees.
    if (!cardIsGiven(card, OPTIONS_DEFA) || card->defa <= 0.0)
        card->defa = 1.0e4;
    if (!cardIsGiven(card, OPTIONS_DEVICE_KIND))
        card->deviceKind = d.deviceKind;
    // Without an initial condition file a unique name has no use, so unique is cleared even if the
    // card gave it. The release makes a repeated call harmless to a text still held in the field.
    if (!cardIsGiven(card, OPTIONS_IC_FILE)) {
        mem_release(card->icFile);
        card->icFile = nullptr;
        card->unique = 0;
    }
    // Still needed for a card that gives the file but not unique.
    if (!cardIsGiven(card, OPTIONS_UNIQUE))
        card->unique = 0;
    // True for the one-dimensional bipolar kind alone; the other kinds keep whatever the two
    // fields hold.
    if (d.baseSizes) {
        if (!cardIsGiven(card, OPTIONS_BASE_LENGTH))
            card->baseLength = 0.0;
        if (!cardIsGiven(card, OPTIONS_BASE_AREA))
            card->baseArea = 1.0;
    }
    if (d.twoDimensional) {
        // Leaves defl positive in every case, so the division below cannot be by zero. The default
        // of 100 cm is 1 m.
        if (!cardIsGiven(card, OPTIONS_DEFL) || card->defl <= 0.0)
            card->defl = 100.0;
        // A positive given width is final. Since this leaves the function, a default added further
        // down would not reach such cards.
        if (cardIsGiven(card, OPTIONS_DEFW) && card->defw > 0.0)
            return;
        // The width follows from the area only when the area was given and the width was not. With
        // defa 1e-8 m^2 (kept as 1e-4 cm^2) and defl 1e-5 m (kept as 1e-3 cm), defw becomes 0.1
        // cm. A width given as zero or negative takes the 100 cm instead, whatever the area.
        if (!cardIsGiven(card, OPTIONS_DEFW) && cardIsGiven(card, OPTIONS_DEFA))
            card->defw = card->defa / card->defl;
        else
            card->defw = 100.0;
    }
}
