// The four sub-cards of which a numerical model has one each: options,
// output, method and models. A second such card on the same model gives the
// existing record, so its values merge into the first (a later value wins).
//
// The device setup, once per model and before the geometric setups:
//   1. makes the records the deck did not give (empty);
//   2. methodDefaults and optionsDefaults fill what was not given (or, for
//      a few sizes, not positive) by the device kind;
//   3. modelsCheck and outputCheck fill the rest of those two cards.
// Nothing here sets a given bit, so a second setup gives the same records.
#pragma once

#include "circuit/param.h"
#include "circuit/util/errors.h"

#include <array>

struct ModelHeader;

struct OptionsCardRec {
    OptionsCardRec* link;  // always empty: one card per model
    char* icFile;          // bit 0
    int unique;            // bit 1
    int deviceKind;        // bit 2: 1 resistor, 2 capacitor, 3 diode, 4 bipolar, 6 MOS capacitor, 7 MOSFET, 9 JFET
    double defa;           // bit 3, cm^2
    double defw;           // bit 4, cm
    double defl;           // bit 5, cm
    double baseArea;       // bit 6
    double baseLength;     // bit 7, cm
    double baseDepth;      // bit 8, cm
    double tnom;           // bit 9, K
    unsigned given;
};

enum : int {
    OPTIONS_IC_FILE = 0,
    OPTIONS_UNIQUE,
    OPTIONS_DEVICE_KIND,
    OPTIONS_DEFA,
    OPTIONS_DEFW,
    OPTIONS_DEFL,
    OPTIONS_BASE_AREA,
    OPTIONS_BASE_LENGTH,
    OPTIONS_BASE_DEPTH,
    OPTIONS_TNOM,
};

// The device kinds of the options card.
enum : int {
    DEVICE_KIND_RESISTOR = 1,
    DEVICE_KIND_CAPACITOR = 2,
    DEVICE_KIND_DIODE = 3,
    DEVICE_KIND_BIPOLAR = 4,
    DEVICE_KIND_MOSCAP = 6,
    DEVICE_KIND_MOSFET = 7,
    DEVICE_KIND_JFET = 9,
};

// Every field but the link, the root file name and variableCount is an int
// flag (1 on); the given bits follow the fields from rootFile (bit 0) and
// dcDebug (bit 1) to mup (bit 28).
struct OutputCardRec {
    OutputCardRec* link;  // always empty: one card per model
    char* rootFile;       // prefix of the state-file names
    int variableCount;    // quantities of a state file, -1 until the first one is written
    int dcDebug, tranDebug, acDebug;
    int geometry, mesh;   // kept; nothing reads them
    int material, globals, statistics;
    int fileFormat;       // 0, the raw-data format
    int doping, psi, equPsi, vacPsi, nConc, pConc, phin, phip, phic, phiv, eField;
    int jc, jd, jn, jp, jt, unet, mun, mup;
    unsigned given;
};

enum : int {
    OUTPUT_ROOT_FILE = 0,
    OUTPUT_DC_DEBUG,
    OUTPUT_TRAN_DEBUG,
    OUTPUT_AC_DEBUG,
    OUTPUT_GEOMETRY,
    OUTPUT_MESH,
    OUTPUT_MATERIAL,
    OUTPUT_GLOBALS,
    OUTPUT_STATISTICS,
    OUTPUT_FILE_FORMAT,
    OUTPUT_DOPING,
    OUTPUT_PSI,
    OUTPUT_EQU_PSI,
    OUTPUT_VAC_PSI,
    OUTPUT_N_CONC,
    OUTPUT_P_CONC,
    OUTPUT_PHIN,
    OUTPUT_PHIP,
    OUTPUT_PHIC,
    OUTPUT_PHIV,
    OUTPUT_E_FIELD,
    OUTPUT_JC,
    OUTPUT_JD,
    OUTPUT_JN,
    OUTPUT_JP,
    OUTPUT_JT,
    OUTPUT_UNET,
    OUTPUT_MUN,
    OUTPUT_MUP,
};

struct MethodCardRec {
    MethodCardRec* link;      // always empty: one card per model
    double dabstol;           // bit 0
    double dreltol;           // bit 1
    double omega;             // bit 2, rad/s
    int oneCarrier;           // bit 3; 301 or 302 after a two-dimensional temperature step
    int acAnalysis;           // bit 4: 201 SOR, 202 direct
    int mobilityDerivatives;  // bit 5: 1 unless nomobderiv
    int itlim;                // bit 6
    int voltPred;             // bit 7
    unsigned given;
};

enum : int {
    METHOD_DABSTOL = 0,
    METHOD_DRELTOL,
    METHOD_OMEGA,
    METHOD_ONE_CARRIER,
    METHOD_AC_ANALYSIS,
    METHOD_MOBILITY_DERIVATIVES,
    METHOD_ITLIM,
    METHOD_VOLT_PRED,
};

// The small-signal methods of the method card.
enum : int {
    AC_SOR = 201,
    AC_DIRECT = 202,
    AC_SOR_ONLY = 203,  // SOR without the direct fallback (small-signal initialisation)
};

// The carriers of a one-carrier solution.
enum : int {
    CARRIER_ELECTRONS = 301,
    CARRIER_HOLES = 302,
};

// Each an int flag, given bits 0 (bgn) to 10 (avalanche) in field order.
struct ModelsCardRec {
    ModelsCardRec* link;  // always empty: one card per model
    int bgn, tmpmob, conmob, fldmob, trfmob, srfmob, matchmob, srh, conctau, auger, avalanche;
    unsigned given;
};

// The five numerical kinds, for the defaults that differ by kind.
enum NumericalKind : int {
    NUMERICAL_NUMD = 0,
    NUMERICAL_NBJT,
    NUMERICAL_NUMD2,
    NUMERICAL_NBJT2,
    NUMERICAL_NUMOS,
};

enum : int {
    OPTIONS_CARD_PARAM_COUNT = 20,
    OUTPUT_CARD_PARAM_COUNT = 48,
    METHOD_CARD_PARAM_COUNT = 9,
    MODELS_CARD_PARAM_COUNT = 18,
};
extern const std::array<ParamDescriptor, OPTIONS_CARD_PARAM_COUNT> optionsParams;
extern const std::array<ParamDescriptor, OUTPUT_CARD_PARAM_COUNT> outputParams;
extern const std::array<ParamDescriptor, METHOD_CARD_PARAM_COUNT> methodParams;
extern const std::array<ParamDescriptor, MODELS_CARD_PARAM_COUNT> modelsParams;
extern const int optionsParamCount, outputParamCount, methodParamCount, modelsParamCount;

ErrorCode optionsSetParam(int id, ParamValue* value, void* card);
ErrorCode outputSetParam(int id, ParamValue* value, void* card);
ErrorCode methodSetParam(int id, ParamValue* value, void* card);
ErrorCode modelsSetParam(int id, ParamValue* value, void* card);

// Every models flag that was not given becomes 0. Gives 0.
ErrorCode modelsCheck(ModelsCardRec* card);
// variableCount -1 and the defaults of every output field not given (the
// root file a new empty text). Gives 0.
ErrorCode outputCheck(OutputCardRec* card);

// The method card's defaults of the kind; dreltol defaults to the
// circuit's reltol.
void methodDefaults(MethodCardRec* card, NumericalKind kind, double reltol);
// The options card's defaults of the kind (tnom is left to the
// temperature step).
void optionsDefaults(OptionsCardRec* card, NumericalKind kind);
