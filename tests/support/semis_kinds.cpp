#include "support/semis_kinds.h"

#include "circuit/codemodel.h"
#include "circuit/device.h"
#include "circuit/siminterface.h"
#include "support/logged_kinds.h"
#include "support/recording_frontend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::vector<std::string> semisKindLog;

namespace {

const int twoTerminals = 2;
const int threeTerminals = 3;
const int fourTerminals = 4;
const int sixTerminals = 6;
const int sevenTerminals = 7;

constexpr int IN_REAL = PARM_INOUT | PARM_REAL;
constexpr int IN_INT = PARM_INOUT | PARM_INT;
constexpr int IN_FLAG = PARM_INOUT | PARM_FLAG;
constexpr int IN_TEXT = PARM_INOUT | PARM_STRING;

const ParamDescriptor areaParams[] = {
    { "area", 1, IN_REAL, "area factor" },
};
const int areaParamCount = 1;

const ParamDescriptor mosParams[] = {
    { "l", 1, IN_REAL, "length" },
    { "w", 2, IN_REAL, "width" },
};
const int mosParamCount = 2;

// Rows shared by every model table: the level and the binning ranges.
#define SEMIS_COMMON_ROWS                                                                                     \
    { "level", 20, IN_REAL, "level" }, { "version", 21, IN_TEXT, "version" },                                 \
        { "lmin", 22, IN_REAL, "smallest length" }, { "lmax", 23, IN_REAL, "largest length" },                \
        { "wmin", 24, IN_REAL, "smallest width" }, { "wmax", 25, IN_REAL, "largest width" }

const ParamDescriptor mosModelParams[] = {
    { "nmos", 1, IN_FLAG, "n channel" }, { "pmos", 2, IN_FLAG, "p channel" }, { "nsoi", 3, IN_FLAG, "n channel" },
    { "psoi", 4, IN_FLAG, "p channel" }, SEMIS_COMMON_ROWS,
};
const int mosModelParamCount = 10;

const ParamDescriptor bjtModelParams[] = {
    { "npn", 1, IN_FLAG, "npn" }, { "pnp", 2, IN_FLAG, "pnp" }, { "nbjt", 3, IN_FLAG, "numerical" }, SEMIS_COMMON_ROWS,
};
const int bjtModelParamCount = 9;

const ParamDescriptor jfetModelParams[] = {
    { "njf", 1, IN_FLAG, "n channel" }, { "pjf", 2, IN_FLAG, "p channel" }, SEMIS_COMMON_ROWS,
};
const int jfetModelParamCount = 8;

const ParamDescriptor mesModelParams[] = {
    { "nmf", 1, IN_FLAG, "n channel" },   { "pmf", 2, IN_FLAG, "p channel" },
    { "nhfet", 3, IN_FLAG, "n channel" }, { "phfet", 4, IN_FLAG, "p channel" },
    SEMIS_COMMON_ROWS,
};
const int mesModelParamCount = 10;

const ParamDescriptor diodeModelParams[] = {
    { "d", 1, IN_FLAG, "diode" }, { "numd", 2, IN_FLAG, "numerical" }, SEMIS_COMMON_ROWS,
};
const int diodeModelParamCount = 8;

#undef SEMIS_COMMON_ROWS

DeviceDescriptor semis_make(const char* name, const int* terminals, const ParamDescriptor* params, const int* count,
                            const ParamDescriptor* modelParams, const int* modelCount)
{
    return logged_kind_make<&semisKindLog>(name, terminals, params, count, modelParams, modelCount);
}

DeviceDescriptor semisKinds[] = {
    semis_make("Mos1", &fourTerminals, mosParams, &mosParamCount, mosModelParams, &mosModelParamCount),
    semis_make("BSIM3", &fourTerminals, mosParams, &mosParamCount, mosModelParams, &mosModelParamCount),
    semis_make("BSIM4", &fourTerminals, mosParams, &mosParamCount, mosModelParams, &mosModelParamCount),
    semis_make("B4SOI", &sevenTerminals, mosParams, &mosParamCount, mosModelParams, &mosModelParamCount),
    semis_make("SOI3", &sixTerminals, mosParams, &mosParamCount, mosModelParams, &mosModelParamCount),
    semis_make("HiSIMHV", &sixTerminals, mosParams, &mosParamCount, mosModelParams, &mosModelParamCount),
    semis_make("BJT", &fourTerminals, areaParams, &areaParamCount, bjtModelParams, &bjtModelParamCount),
    semis_make("VBIC", &fourTerminals, areaParams, &areaParamCount, bjtModelParams, &bjtModelParamCount),
    semis_make("NBJT2", &fourTerminals, areaParams, &areaParamCount, bjtModelParams, &bjtModelParamCount),
    semis_make("JFET", &threeTerminals, areaParams, &areaParamCount, jfetModelParams, &jfetModelParamCount),
    semis_make("JFET2", &threeTerminals, areaParams, &areaParamCount, jfetModelParams, &jfetModelParamCount),
    semis_make("MES", &threeTerminals, areaParams, &areaParamCount, mesModelParams, &mesModelParamCount),
    semis_make("HFET1", &threeTerminals, areaParams, &areaParamCount, mesModelParams, &mesModelParamCount),
    semis_make("Diode", &twoTerminals, areaParams, &areaParamCount, diodeModelParams, &diodeModelParamCount),
    semis_make("NUMD", &twoTerminals, areaParams, &areaParamCount, diodeModelParams, &diodeModelParamCount),
};

// The numerical-device sub-cards.

struct SemisSubCard {
    int kind;
    int serial;
};

SemisSubCard subCards[64];
int subCardCount = 0;

const ParamDescriptor dopingRows[] = {
    { "uniform", 1, IN_FLAG, "uniform profile" },
    { "gaussian", 2, IN_FLAG, "gaussian profile" },
    { "conc", 3, IN_REAL, "concentration" },
    { "concentration", 3, IN_REAL | PARM_ALIAS, "concentration" },
    { "x.low", 4, IN_REAL, "low edge" },
    { "x.high", 5, IN_REAL, "high edge" },
    { "refuse", 9, IN_REAL, "refused value" },
};
const int dopingRowCount = 7;

const ParamDescriptor meshRows[] = {
    { "location", 1, IN_REAL, "location" },
    { "node", 2, IN_INT, "node number" },
};
const int meshRowCount = 2;

const ParamDescriptor modelsRows[] = {
    { "bgn", 1, IN_FLAG, "band-gap narrowing" },
    { "srh", 2, IN_FLAG, "recombination" },
};
const int modelsRowCount = 2;

const int noRows = 0;

ErrorCode semis_add_card(int kind, void** card)
{
    if (subCardCount >= static_cast<int>(sizeof subCards / sizeof subCards[0]))
        return ERR_NO_MEMORY;
    SemisSubCard* made = &subCards[subCardCount++];
    made->kind = kind;
    made->serial = subCardCount;
    *card = made;
    semisKindLog.push_back("add " + std::string(semisNumdevCards[kind].name) + "#" + std::to_string(made->serial));
    return ERR_OK;
}

template <int Kind>
ErrorCode semis_add(void** card, ModelHeader*)
{
    return semis_add_card(Kind, card);
}

ErrorCode semis_set_card(int id, ParamValue* value, void* card)
{
    const SemisSubCard* here = static_cast<const SemisSubCard*>(card);
    const NumdevCardKind& kind = semisNumdevCards[here->kind];
    const ParamDescriptor* row = nullptr;
    for (int i = 0; i < *kind.paramCount && !row; i++) {
        if (kind.params[i].paramId == id)
            row = &kind.params[i];
    }
    if (!row)
        return ERR_NO_PARAM;
    if (std::strcmp(row->keyword, "refuse") == 0)
        return ERR_BAD_VALUE;
    semisKindLog.push_back(std::string(kind.name) + "#" + std::to_string(here->serial) + " " + row->keyword + "=" +
                           logged_kind_value(row, value));
    return ERR_OK;
}

} // namespace

const NumdevCardKind semisNumdevCards[NUMDEV_CARD_KINDS] = {
    { "contact", "contact", &noRows, nullptr, semis_add<0>, semis_set_card },
    { "doping", "doping profile", &dopingRowCount, dopingRows, semis_add<1>, semis_set_card },
    { "electrode", "electrode", &noRows, nullptr, semis_add<2>, semis_set_card },
    { "boundary", "boundary", &noRows, nullptr, semis_add<3>, semis_set_card },
    { "interface", "interface", &noRows, nullptr, semis_add<4>, semis_set_card },
    { "x.mesh", "x mesh line", &meshRowCount, meshRows, semis_add<5>, semis_set_card },
    { "y.mesh", "y mesh line", &meshRowCount, meshRows, semis_add<6>, semis_set_card },
    { "method", "numerical method", &noRows, nullptr, semis_add<7>, semis_set_card },
    { "mobility", "mobility", &noRows, nullptr, semis_add<8>, semis_set_card },
    { "models", "physical models", &modelsRowCount, modelsRows, semis_add<9>, semis_set_card },
    { "physics", "physical models", &modelsRowCount, modelsRows, semis_add<10>, semis_set_card },
    { "material", "material", &noRows, nullptr, semis_add<11>, semis_set_card },
    { "domain", "domain", &noRows, nullptr, semis_add<12>, semis_set_card },
    { "region", "region", &noRows, nullptr, semis_add<13>, semis_set_card },
    { "options", "options", &noRows, nullptr, semis_add<14>, semis_set_card },
    { "output", "output", &noRows, nullptr, semis_add<15>, semis_set_card },
};

void semis_kinds_install(std::initializer_list<const char*> names)
{
    recording_frontend_install();
    logged_kinds_install(semisKinds, static_cast<int>(sizeof semisKinds / sizeof semisKinds[0]), 20, names);
    activeSimulator = &simulatorRecord;
    semisKindLog.clear();
    subCardCount = 0;
}

void semis_kinds_remove()
{
    activeSimulator = nullptr;
    DEVlistRelease();
    mif_context_reset();
    recording_frontend_remove();
}

bool semis_logged(const std::string& entry)
{
    return std::find(semisKindLog.begin(), semisKindLog.end(), entry) != semisKindLog.end();
}
