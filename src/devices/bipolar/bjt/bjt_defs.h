// The Gummel-Poon bipolar junction transistor: an npn or pnp transistor
// with four terminals (collector, base, emitter, substrate), series
// collector, base and emitter resistances on internal nodes, a bias-
// dependent base resistance, forward and reverse Early effects, high-
// injection roll-off, base-emitter and base-collector leakage diodes, a
// substrate diode and capacitance on the internal collector (vertical) or
// the internal base (lateral), transit-time charges with a bias-dependent
// forward transit time, excess phase, and two sets of temperature laws.
//
// Phases:
//   BJTprepare     defaults, 24 state slots per owned instance, the
//                  internal nodes (for non-zero rc, rb, re), 24 matrix
//                  element pointers (23 distinct: the substrate junction's
//                  diagonal is the colPrime or basePrime one);
//   BJTtemp        the temperature-adjusted values of every instance;
//   BJTload        junction voltages, the Gummel-Poon currents and charges,
//                  the companion stamps;
//   BJTconvCheck, BJTinitialCond, BJTtrunc, BJTloadAc, BJTloadPz,
//   BJTnoiseEval, BJTdistortion   as their slots say.
//
// Voltages are type-normalised (type +1 npn, -1 pnp): vbe = type (V(b') -
// V(e')), vbc = type (V(b') - V(c')), vbx = type (V(b) - V(c')), vsub =
// type subs (V(substrate) - V(substCon)).
#pragma once

#include "circuit/circuit.h"
#include "circuit/distortion.h"
#include "devices/common/dev_load_rows.h"
#include "devices/common/dev_param.h"
#include "maths/sparse/sparse.h"

#include <array>
#include <type_traits>

struct BjtLoadRow;

struct BjtModel {
    ModelHeader header;
    DEVloadRowArray<BjtLoadRow> loadRows; // made by BJTprepare
    // The rows stand for the whole list as the setup left it: every
    // instance owned, the first's successor then (rowsSecond) and the
    // last's none. A list narrowed since (to one instance) is walked
    // record by record.
    bool rowsCoverList;
    InstanceHeader* rowsSecond;
    int bareRows; // the rows whose load reads them (BjtLoadRow::bare)
    int type;  // +1 npn, -1 pnp
    int subs;  // +1 vertical, -1 lateral
    double tnom;  // kelvin
    double is, bf, nf, vaf, ikf, ise, ne, br, nr, var, ikr, isc, nc, rb, irb, rbm, re, rc;
    double cje, vje, mje, tf, xtf, vtf, itf, ptf, cjc, vjc, mjc, xcjc, tr, cjs, vjs, mjs;
    double xtb, eg, xti, fc, kf, af, iss, ns;
    int tlev, tlevc;
    // The temperature coefficients, in the order of their ids (150 to 199).
    double tbf1, tbf2, tbr1, tbr2, tikf1, tikf2, tikr1, tikr2, tirb1, tirb2;
    double tnc1, tnc2, tne1, tne2, tnf1, tnf2, tnr1, tnr2, trb1, trb2;
    double trc1, trc2, tre1, tre2, trm1, trm2, tvaf1, tvaf2, tvar1, tvar2;
    double ctc, cte, cts, tvjc, tvje, tvjs, titf1, titf2, ttf1, ttf2;
    double ttr1, ttr2, tmje1, tmje2, tmjc1, tmjc2, tmjs1, tmjs2, tns1, tns2;
    double nkf;
    // Derived by the temperature pass from the nominal parameters.
    double invEarlyVoltF, invEarlyVoltR, invRollOffF, invRollOffR, collectorConduct, emitterConduct;
    double transitTimeVbcFactor, excessPhaseFactor;
    double beCornerPower, beCornerSlope, bcCornerPower, bcCornerSlope;
    double logOneMinusFc;  // ln(1 - fc)
    unsigned given[4];  // bit id - 100 of every settable row (BJTmodelGiven)
};

constexpr int BJTmodelGiven(int id)
{
    return id - 100;
}

// Distortion coefficients of a current or charge in up to three
// controlling voltages: the first-order ones, and the second- and third-
// order ones in the layout of the distortion kernels (circuit/distortion.h),
// zero for the terms of a variable the quantity does not depend on.
struct BjtDistoTerms {
    double first[3];
    DistoCoefficients c;
};

// One-variable depletion charge: the coefficients of v, v^2 and v^3.
struct BjtDistoCharge {
    double c1, c2, c3;
};

// Noise sources of one instance, in the order of their name suffixes.
enum : int {
    BJT_NOISE_RC = 0,
    BJT_NOISE_RB = 1,
    BJT_NOISE_RE = 2,
    BJT_NOISE_IC = 3,
    BJT_NOISE_IB = 4,
    BJT_NOISE_FLICKER = 5,
    BJT_NOISE_TOTAL = 6,
    BJT_NOISE_SOURCES = 7,
};

// The values the load derives from the temperature pass and the area
// factors, kept by the temperature pass so that the load divides by
// nothing but qb.
// Those every load reads come first.
struct BjtScaled {
    double vt;      // kT/q at the instance temperature
    double csat;    // satCurrentT area
    double vtf;     // nfT vt
    double vtr;     // nrT vt
    double invBetaF; // 1 / betaFT
    double invBetaR; // 1 / betaRT
    double gcpr;    // collectorConductT area
    double gepr;    // emitterConductT area
    double csubsat; // subSatCurrentT area
    double rbpr;    // rbmT / area
    double rbpi;    // rbT / area - rbpr
    double oik;     // invRollOffForwardT / area
    double oikr;    // invRollOffReverseT / area
    double c2;      // leakBECurrentT area
    double c4;      // leakBCCurrentT areab (vertical) or areac (lateral)
    double vte;     // neT vt
    double vtc;     // ncT vt
    double xjrb;    // irbT area
    double vts;     // nsT vt
};

// The depletion law of the base-emitter or the internal base-collector
// junction at the instance temperature and area (see dev_junction.h), with
// the factors of its two sides that hold no voltage formed by the
// temperature pass in the operations and order of DEVdepletionAdd, so
// that the load takes the same values without their divisions.
struct BjtDepletionLaw {
    double corner;            // fc pot
    // Below the corner.
    double pot;
    double negGrading;        // -m
    double potCzero;          // pot cz
    double oneMinusGrading;   // 1 - m
    double czero;             // cz
    // From the corner on.
    double cornerCharge;      // cz chargeFactor
    double czeroOverPower;    // cz / power
    double slope;
    double gradingOverTwoPot; // m / (2 pot)
    double cornerSquared;     // corner corner
    double grading;           // m
};

// The fields the real load reads come first, in the order it reads them,
// so that an instance's load touches few and adjacent cache lines: a bare
// instance's (bare) up to the first of the scaled values it leaves alone,
// and the first elements of distinct.
struct BjtInstance {
    InstanceHeader header; // terminals collector, base, emitter, substrate
    int colPrimeNode;
    int basePrimeNode;
    int emitPrimeNode;
    int substConNode;  // basePrime (lateral) or colPrime (vertical)
    int stampLayout;  // BjtStampLayout, chosen with the elements
    // The distinct elements of the 24 below off the ground rows and
    // columns, the ones the load fetches ahead; for the plain layouts in
    // the order of BjtPlainElement.
    int distinctCount;
    unsigned given[1];  // bit id of the instance rows; BJT_OFF holds "off"
    // No leakage, substrate diode, Early effect, roll-off, excess phase,
    // base resistance, transit-time modulation (xtf), external
    // base-collector or substrate capacitance: the load leaves out their
    // tests (the temperature pass's finding).
    bool bare;
    // The base-collector and substrate depletion laws give exactly 0 for a
    // zero-bias capacitance of 0 (a potential above 0, the corner below it,
    // a grading other than 1): the temperature pass's finding.
    bool bcDepletionVanishes, subDepletionVanishes;
    double m;
    double criticalVoltage, subCriticalVoltage;
    double invEarlyForwardT, invEarlyReverseT;
    double tfT, trT;
    BjtDepletionLaw beLaw, bcLaw;
    double czeroBX, czeroSub; // the external base-collector's and the substrate's
    // The small-signal capacitances of the last load that computed charges
    // (of a bare row's instance, in its row; BJTcapacitancesFromRow).
    double cpi, cmu, csub, cbx;
    BjtScaled scaled;
    SparseElement* distinct[24];
    int sensArea;
    int loadRow; // the index of its row in the model's loadRows
    double area, areab, areac;
    // The charges' other temperature values.
    double itfT, cjeT, vjeT, mjeT, depletionCornerBE, chargeFactorBE;
    double cjcT, vjcT, mjcT, depletionCornerBC, chargeFactorBC;
    double cjsT, vjsT, mjsT;
    // The matrix elements (row, column), in the order the loads stamp
    // them; the number is the order of their setup (bjt_setup.cpp).
    SparseElement* colCol;             // 13 collector, collector
    SparseElement* baseBase;           // 14
    SparseElement* emitEmit;           // 15
    SparseElement* colPrimeColPrime;   // 16
    SparseElement* substConSubstCon;   // element 16 (vertical) or 17 (lateral)
    SparseElement* basePrimeBasePrime; // 17
    SparseElement* emitPrimeEmitPrime; // 18
    SparseElement* colColPrime;        // 1  collector, colPrime
    SparseElement* baseBasePrime;      // 2  base, basePrime
    SparseElement* emitEmitPrime;      // 3  emitter, emitPrime
    SparseElement* colPrimeCol;        // 4  colPrime, collector
    SparseElement* colPrimeBasePrime;  // 5
    SparseElement* colPrimeEmitPrime;  // 6
    SparseElement* basePrimeBase;      // 7
    SparseElement* basePrimeColPrime;  // 8
    SparseElement* basePrimeEmitPrime; // 9
    SparseElement* emitPrimeEmit;      // 10
    SparseElement* emitPrimeColPrime;  // 11
    SparseElement* emitPrimeBasePrime; // 12
    SparseElement* substSubst;         // 19
    SparseElement* substConSubst;      // 20
    SparseElement* substSubstCon;      // 21
    SparseElement* baseColPrime;       // 22
    SparseElement* colPrimeBase;       // 23
    double icvbe, icvce;
    double temp;  // kelvin
    double dtemp;
    // The rest of the temperature pass's values.
    double satCurrentT, betaFT, betaRT, leakBECurrentT, leakBCCurrentT;
    double subSatCurrentT;
    double collectorConductT, emitterConductT, rbT, irbT, rbmT;
    double invRollOffForwardT, invRollOffReverseT;
    double nfT, nrT, neT, ncT, nsT;
    // Distortion coefficients (set-up mode).
    BjtDistoTerms distoIc;   // x vbe, y vbc, z delayed vbe
    BjtDistoTerms distoIb;   // x vbe, y vbc
    BjtDistoTerms distoIbb;  // x vbe, y vbc, z vbb
    BjtDistoTerms distoQbe;  // x vbe, y vbc
    BjtDistoCharge distoQbc, distoQbx, distoQsc;
    // Noise state per source.
    double noiseLastLogDensity[BJT_NOISE_SOURCES];
    double noiseOutputIntegral[BJT_NOISE_SOURCES];
    double noiseInputIntegral[BJT_NOISE_SOURCES];
};

// What the load of a bare instance (BjtInstance::bare) of a plain layout
// reads, one row per owned instance in the model's array, in list order:
// the load of many instances streams these rows instead of reaching into
// records spread over four times the memory. Copies of the record's
// values, made by the setup and brought up to date by the temperature
// pass and every set (BJTrefreshLoadRow); the record keeps the rest. The
// load of a bare row writes the capacitances into the row.
struct BjtLoadRow {
    BjtInstance* record;
    struct {
        int stateBase;
        int terminalNodes[4];
    } header;
    int colPrimeNode, basePrimeNode, emitPrimeNode, substConNode;
    int stampLayout;
    unsigned given[1];
    // The instance is bare and of a plain layout: the load reads its row.
    bool bare;
    double m;
    double criticalVoltage, subCriticalVoltage;
    double invEarlyForwardT, invEarlyReverseT;
    double tfT, trT;
    double cpi, cmu, csub, cbx;
    BjtDepletionLaw beLaw, bcLaw;
    SparseElement* distinct[9];
    BjtScaled scaled; // the fields the bare load leaves alone last
};

static_assert(std::is_trivial_v<BjtModel> && std::is_trivial_v<BjtInstance> && std::is_trivial_v<BjtLoadRow>);

// Whether the model's rows stand for its list as it is (BjtModel::rowsCoverList).
inline bool BJTrowsCoverList(const BjtModel* model)
{
    const DEVloadRowArray<BjtLoadRow>& rows = model->loadRows;
    return model->rowsCoverList && model->header.instances == rows.records[0]
        && rows.records[0]->nextInstance == model->rowsSecond && !rows.records[rows.count - 1]->nextInstance;
}

// The owned instances of every model in list order, by their rows where
// the rows stand for the list (the header's stateBase and terminals and
// the node numbers are in both): visit(model, here, record) with here the
// row or the record; the first non-zero code stops the walk. BareOnly: by
// the rows only where some of them are bare, the rest go record by record.
template <bool BareOnly = false, typename Visit> ErrorCode BJTvisitInListOrder(ModelHeader* head, Visit&& visit)
{
    for (ModelHeader* header = head; header; header = header->nextModel) {
        auto* model = reinterpret_cast<BjtModel*>(header);
        if ((!BareOnly || model->bareRows > 0) && BJTrowsCoverList(model)) {
            BjtLoadRow* rows = model->loadRows.rows;
            for (int i = 0; i < model->loadRows.count; i++) {
                if (ErrorCode error = visit(model, rows + i, rows[i].record))
                    return error;
            }
            continue;
        }
        for (InstanceHeader* instance = header->instances; instance; instance = instance->nextInstance) {
            if (instance->owner != processOwnerId)
                continue;
            auto* here = reinterpret_cast<BjtInstance*>(instance);
            if (ErrorCode error = visit(model, here, here))
                return error;
        }
    }
    return ERR_OK;
}

// The row's copies of the record's values, after the setup, a set or the
// temperature pass (no-op for an instance without a row).
void BJTrefreshLoadRow(BjtInstance* here);
// The capacitances of the last load into the record, from a bare row.
void BJTcapacitancesFromRow(BjtInstance* here);
// The capacitances of the last load into a bare row, from the record.
void BJTcapacitancesToRow(BjtInstance* here);
ErrorCode BJTfreeAll(ModelHeader** head);
ErrorCode BJTremoveModel(CircuitRecord* circuit, ModelHeader* model);

// The node layouts the real load stamps in straight lines: no internal
// nodes (rc, rb, re 0), the substrate on ground, a vertical device, the
// collector, base and emitter distinct nodes off ground; the same with the
// emitter on ground; the two again with all three internal nodes (rc, rb,
// re not 0). Any other layout stamps the 24 elements one by one.
enum BjtStampLayout : int {
    BJT_LAYOUT_GENERAL = 0,
    BJT_LAYOUT_PLAIN = 1,
    BJT_LAYOUT_PLAIN_GROUNDED_EMITTER = 2,
    BJT_LAYOUT_INTERNAL = 3,
    BJT_LAYOUT_INTERNAL_GROUNDED_EMITTER = 4,
};

// The internal layouts' elements in BjtInstance::distinct: (c', c') first,
// the one that takes two stamps, then the others of one stamp each, those
// of the emitter terminal last (none with the emitter on ground).
enum : int { BJT_INTERNAL_ELEMENTS = 20, BJT_INTERNAL_GROUNDED_EMITTER_ELEMENTS = 17 };

// The places of the plain layouts' elements in BjtInstance::distinct: the
// collector's and base's four, then the emitter's five (the plain layout
// with the emitter off ground).
enum BjtPlainElement : int {
    BJT_PLAIN_CC = 0,
    BJT_PLAIN_BB = 1,
    BJT_PLAIN_CB = 2,
    BJT_PLAIN_BC = 3,
    BJT_PLAIN_EE = 4,
    BJT_PLAIN_CE = 5,
    BJT_PLAIN_BE = 6,
    BJT_PLAIN_EC = 7,
    BJT_PLAIN_EB = 8,
};

// State slots from stateBase. After a small-signal initialisation load the
// charge-current slots hold the capacitances and cexbc holds geqcb.
enum : int {
    BJT_VBE = 0,
    BJT_VBC = 1,
    BJT_CC = 2,
    BJT_CB = 3,
    BJT_GPI = 4,
    BJT_GMU = 5,
    BJT_GM = 6,
    BJT_GO = 7,
    BJT_QBE = 8,
    BJT_CQBE = 9,
    BJT_QBC = 10,
    BJT_CQBC = 11,
    BJT_QSUB = 12,
    BJT_CQSUB = 13,
    BJT_QBX = 14,
    BJT_CQBX = 15,
    BJT_GX = 16,
    BJT_CEXBC = 17,
    BJT_GEQCB = 18,
    BJT_GCSUB = 19,
    BJT_GEQBX = 20,
    BJT_VSUB = 21,
    BJT_CDSUB = 22,
    BJT_GDSUB = 23,
    BJT_STATE_COUNT = 24,
};

// Instance parameter ids (also the given bits of the instance, BJT_OFF the
// value of "off").
enum : int {
    BJT_AREA = 1,
    BJT_OFF = 2,
    BJT_IC_VBE = 3,
    BJT_IC_VCE = 4,
    BJT_IC = 5,
    BJT_AREA_SENS = 6,
    BJT_TEMP = 7,
    BJT_DTEMP = 8,
    BJT_M = 9,
    BJT_AREAB = 10,
    BJT_AREAC = 11,
    BJT_QUEST_COLNODE = 202,
    BJT_QUEST_BASENODE = 203,
    BJT_QUEST_EMITNODE = 204,
    BJT_QUEST_SUBSTNODE = 205,
    BJT_QUEST_COLPRIMENODE = 206,
    BJT_QUEST_BASEPRIMENODE = 207,
    BJT_QUEST_EMITPRIMENODE = 208,
    BJT_QUEST_VBE = 209,
    BJT_QUEST_VBC = 210,
    BJT_QUEST_CC = 211,
    BJT_QUEST_CB = 212,
    BJT_QUEST_GPI = 213,
    BJT_QUEST_GMU = 214,
    BJT_QUEST_GM = 215,
    BJT_QUEST_GO = 216,
    BJT_QUEST_QBE = 217,
    BJT_QUEST_CQBE = 218,
    BJT_QUEST_QBC = 219,
    BJT_QUEST_CQBC = 220,
    BJT_QUEST_QSUB = 221,
    BJT_QUEST_CQSUB = 222,
    BJT_QUEST_QBX = 223,
    BJT_QUEST_CQBX = 224,
    BJT_QUEST_GX = 225,
    BJT_QUEST_CEXBC = 226,
    BJT_QUEST_GEQCB = 227,
    BJT_QUEST_GCSUB = 228,
    BJT_QUEST_GEQBX = 229,
    BJT_QUEST_SENS_REAL = 230,
    BJT_QUEST_SENS_IMAG = 231,
    BJT_QUEST_SENS_MAG = 232,
    BJT_QUEST_SENS_PH = 233,
    BJT_QUEST_SENS_CPLX = 234,
    BJT_QUEST_SENS_DC = 235,
    BJT_QUEST_CE = 236,
    BJT_QUEST_CS = 237,
    BJT_QUEST_POWER = 238,
    BJT_QUEST_CPI = 239,
    BJT_QUEST_CMU = 240,
    BJT_QUEST_CBX = 241,
    BJT_QUEST_CSUB = 242,
    BJT_QUEST_GDSUB = 243,
};

// Model parameter ids.
enum : int {
    BJT_MOD_NKF = 100,
    BJT_MOD_NPN = 101,
    BJT_MOD_PNP = 102,
    BJT_MOD_IS = 103,
    BJT_MOD_BF = 104,
    BJT_MOD_NF = 105,
    BJT_MOD_VAF = 106,
    BJT_MOD_IKF = 107,
    BJT_MOD_ISE = 108,
    BJT_MOD_NE = 110,
    BJT_MOD_BR = 111,
    BJT_MOD_NR = 112,
    BJT_MOD_VAR = 113,
    BJT_MOD_IKR = 114,
    BJT_MOD_ISC = 115,
    BJT_MOD_NC = 117,
    BJT_MOD_RB = 118,
    BJT_MOD_IRB = 119,
    BJT_MOD_RBM = 120,
    BJT_MOD_RE = 121,
    BJT_MOD_RC = 122,
    BJT_MOD_CJE = 123,
    BJT_MOD_VJE = 124,
    BJT_MOD_MJE = 125,
    BJT_MOD_TF = 126,
    BJT_MOD_XTF = 127,
    BJT_MOD_VTF = 128,
    BJT_MOD_ITF = 129,
    BJT_MOD_PTF = 130,
    BJT_MOD_CJC = 131,
    BJT_MOD_VJC = 132,
    BJT_MOD_MJC = 133,
    BJT_MOD_XCJC = 134,
    BJT_MOD_TR = 135,
    BJT_MOD_CJS = 136,
    BJT_MOD_VJS = 137,
    BJT_MOD_MJS = 138,
    BJT_MOD_XTB = 139,
    BJT_MOD_EG = 140,
    BJT_MOD_XTI = 141,
    BJT_MOD_FC = 142,
    BJT_MOD_AF = 143,
    BJT_MOD_KF = 144,
    BJT_MOD_ISS = 145,
    BJT_MOD_NS = 146,
    BJT_MOD_TNOM = 147,
    BJT_MOD_TLEV = 148,
    BJT_MOD_TLEVC = 149,
    BJT_MOD_TBF1 = 150,
    BJT_MOD_TBR1 = 152,
    BJT_MOD_SUBS = 200,
    BJT_MOD_INVEARLYF = 301,
    BJT_MOD_INVEARLYR = 302,
    BJT_MOD_INVROLLOFFF = 303,
    BJT_MOD_INVROLLOFFR = 304,
    BJT_MOD_COLCONDUCT = 305,
    BJT_MOD_EMITTERCONDUCT = 306,
    BJT_MOD_TRANSVBCFACT = 307,
    BJT_MOD_EXCESSPHASEFACTOR = 308,
    BJT_MOD_TYPE = 309,
};

enum : int { BJT_INSTANCE_PARAM_COUNT = 53, BJT_MODEL_PARAM_COUNT = 120 };

extern DeviceDescriptor BJTdescriptor;
extern const DevParamTable<BjtInstance> BJTinstanceTable;
extern const DevParamTable<BjtModel> BJTmodelTable;
extern const DevTableView BJTinstanceView;
extern const DevTableView BJTmodelView;
extern const std::array<ParamDescriptor, BJT_INSTANCE_PARAM_COUNT> BJTinstanceParams;
extern const std::array<ParamDescriptor, BJT_MODEL_PARAM_COUNT> BJTmodelParams;
extern const int BJTinstanceParamCount;
extern const int BJTmodelParamCount;

ErrorCode BJTsetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
ErrorCode BJTsetModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BJTask(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
ErrorCode BJTmodelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
ErrorCode BJTprepare(SparseMatrix* matrix, ModelHeader* head, CircuitRecord* circuit, int* stateCount);
ErrorCode BJTunprepare(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BJTtemp(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BJTload(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BJTconvCheck(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BJTinitialCond(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BJTtrunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
ErrorCode BJTloadAc(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BJTloadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
ErrorCode BJTnoiseEval(int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data,
    double* outputNoise);
ErrorCode BJTdistortionSetup(ModelHeader* head, CircuitRecord* circuit);
ErrorCode BJTdistortion(int mode, ModelHeader* head, CircuitRecord* circuit);

// The inverse series of vbb = a1 i + a2 i^2 + a3 i^3: i = b1 v + b2 v^2 +
// b3 v^3. False (and b = 0) when a1 is 0.
bool BJTinverseSeries(double a1, double a2, double a3, double* b1, double* b2, double* b3);

// The depletion-charge coefficients of v, v^2, v^3 at v for a junction of
// zero-bias capacitance cz, potential pj, grading mj, with the corner fcp
// and the corner constants power and slope (the linear continuation above
// fcp).
BjtDistoCharge BJTdepletionCoefficients(
    double v, double cz, double pj, double mj, double fcp, double power, double slope);
