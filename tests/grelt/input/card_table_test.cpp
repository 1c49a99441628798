// The sub-card table read through the deck: each kind's card lands in its
// record with its conversion and given bit, the one-per-model cards merge,
// and the refused keywords end the model card with their codes.
#include "grelt/input/card_table.h"

#include "grelt/input/doping_card.h"
#include "grelt/input/global_cards.h"
#include "grelt/input/mesh_card.h"
#include "grelt/input/mobility_card.h"
#include "grelt/input/structure_cards.h"
#include "grelt/support/material.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "input/numdev_cards.h"

#include "numerical_deck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

class CardTableTest : public ::testing::Test {
protected:
    void SetUp() override { numerical_cards_install(); }
    void TearDown() override { numerical_cards_remove(); }
};

// One sub-card line, the field it must fill (as a double) and the given
// word and bit that must record it.
struct SubCardRow {
    const char* line;
    double (*field)(const NumericalModel&);
    double expected;
    unsigned (*given)(const NumericalModel&);
    int bit;  // -1: the row's bit is not set
    int clearedBit = -1;
};

void PrintTo(const SubCardRow& row, std::ostream* out)
{
    *out << row.line;
}

#define FIELD(expression) [](const NumericalModel& m) -> double { return m.expression; }
#define GIVEN(card) [](const NumericalModel& m) -> unsigned { return m.card->given; }

class SubCardRowTest : public CardTableTest, public ::testing::WithParamInterface<SubCardRow> {};

TEST_P(SubCardRowTest, LandsInItsFieldWithItsGivenBit)
{
    const SubCardRow& row = GetParam();
    NumericalDeck deck(std::string(row.line) + "\n");
    ASSERT_NE(deck.model, nullptr) << deck.elementErrors;
    EXPECT_EQ(deck.modelErrors, "");
    EXPECT_DOUBLE_EQ(row.field(*deck.model), row.expected);
    unsigned given = row.given(*deck.model);
    if (row.bit >= 0) {
        EXPECT_TRUE((given >> row.bit) & 1u) << std::hex << given;
    }
    if (row.clearedBit >= 0) {
        EXPECT_FALSE((given >> row.clearedBit) & 1u) << std::hex << given;
    }
}

// Lengths in microns are kept in cm (x 1e-4), mask sizes in m^2 and m in
// cm^2 (x 1e4) and cm (x 1e2), frequencies as 2 pi f.
const SubCardRow subCardRows[] = {
    // contact: a work function also sets the metal kind (5).
    { "+ contact number=2 workfunction=4.5", FIELD(contactCards->workFunction), 4.5, GIVEN(contactCards), 0 },
    { "+ contact number=2 workfunction=4.5", FIELD(contactCards->kind), 5, GIVEN(contactCards), 1 },
    { "+ contact number=2", FIELD(contactCards->electrode), 2, GIVEN(contactCards), 2 },
    { "+ contact aluminum", FIELD(contactCards->kind), CONTACT_ALUMINUM, GIVEN(contactCards), 1 },
    // A negated kind flag clears only its own kind.
    { "+ contact aluminum ^aluminum", FIELD(contactCards->kind), -1, GIVEN(contactCards), -1, 1 },
    { "+ contact aluminum ^neutral", FIELD(contactCards->kind), CONTACT_ALUMINUM, GIVEN(contactCards), 1 },
    // doping: conc keeps the magnitude; edges in cm.
    { "+ doping gaussian peak.conc=-1e18", FIELD(dopingCards->conc), 1e18, GIVEN(dopingCards), 4 },
    { "+ doping gaussian x.low=0.5", FIELD(dopingCards->xLow), 0.5e-4, GIVEN(dopingCards), 0 },
    { "+ doping gaussian y.high=2", FIELD(dopingCards->yHigh), 2e-4, GIVEN(dopingCards), 3 },
    { "+ doping gdiff", FIELD(dopingCards->profile), DOPING_GAUSSIAN, GIVEN(dopingCards), 8 },
    { "+ doping uniform range=0.3", FIELD(dopingCards->location), 0.3e-4, GIVEN(dopingCards), 5 },
    { "+ doping uniform char.length=0.1", FIELD(dopingCards->charLength), 0.1e-4, GIVEN(dopingCards), 6 },
    { "+ doping uniform ratio.lat=2", FIELD(dopingCards->ratioLat), 2, GIVEN(dopingCards), 7 },
    { "+ doping uniform lat.exp", FIELD(dopingCards->lateral), DOPING_EXPONENTIAL, GIVEN(dopingCards), 9 },
    { "+ doping uniform lat.rotate", FIELD(dopingCards->rotate), 1, GIVEN(dopingCards), 10 },
    { "+ doping uniform acceptor", FIELD(dopingCards->impurity), IMPURITY_ACCEPTOR, GIVEN(dopingCards), 11 },
    { "+ doping uniform y.axis", FIELD(dopingCards->axis), DOPING_Y_AXIS, GIVEN(dopingCards), 12 },
    { "+ doping uniform domains=2,3", FIELD(dopingCards->domains[1]), 3, GIVEN(dopingCards), 13 },
    // The first keyword of a group wins, but suprem3 and ascii together
    // (either order) name the suprem3 export in ASCII form.
    { "+ doping linear uniform n.type boron x.axis y.axis", FIELD(dopingCards->profile), DOPING_LINEAR,
      GIVEN(dopingCards), 8 },
    { "+ doping linear uniform n.type boron", FIELD(dopingCards->impurity), IMPURITY_DONOR, GIVEN(dopingCards), 11 },
    { "+ doping x.axis y.axis", FIELD(dopingCards->axis), DOPING_X_AXIS, GIVEN(dopingCards), 12 },
    { "+ doping suprem3 ascii", FIELD(dopingCards->profile), DOPING_SUPREM3_ASCII, GIVEN(dopingCards), 8 },
    { "+ doping ascii suprem3", FIELD(dopingCards->profile), DOPING_SUPREM3_ASCII, GIVEN(dopingCards), 8 },
    { "+ doping uniform suprem3", FIELD(dopingCards->profile), DOPING_UNIFORM, GIVEN(dopingCards), 8 },
    { "+ doping domains=4 domains=5,6", FIELD(dopingCards->domainCount), 1, GIVEN(dopingCards), 13 },
    // electrode
    { "+ electrode ix.low=3", FIELD(electrodeCards->ixLow), 3, GIVEN(electrodeCards), 4 },
    { "+ electrode number=1", FIELD(electrodeCards->number), 1, GIVEN(electrodeCards), 8 },
    // boundary and interface share one list and one table.
    { "+ boundary domain=1 qss=1e10", FIELD(boundaryCards->qf), 1e10, GIVEN(boundaryCards), 4 },
    { "+ boundary x.low=1", FIELD(boundaryCards->xLow), 1e-4, GIVEN(boundaryCards), 0 },
    { "+ boundary iy.high=2", FIELD(boundaryCards->iyHigh), 2, GIVEN(boundaryCards), 11 },
    { "+ interface neighbor=2", FIELD(boundaryCards->neighbor), 2, GIVEN(boundaryCards), 13 },
    { "+ interface srvn=1e4", FIELD(boundaryCards->sn), 1e4, GIVEN(boundaryCards), 5 },
    { "+ interface vsrfp=1e3", FIELD(boundaryCards->sp), 1e3, GIVEN(boundaryCards), 6 },
    { "+ interface layer.width=0.01", FIELD(boundaryCards->layerWidth), 0.01, GIVEN(boundaryCards), 7 },
    // x.mesh and y.mesh keep microns, in separate lists.
    { "+ x.mesh location=0.5", FIELD(xMeshCards->location), 0.5, GIVEN(xMeshCards), 0 },
    { "+ x.mesh node=3", FIELD(xMeshCards->number), 3, GIVEN(xMeshCards), 6 },
    { "+ y.mesh width=2", FIELD(yMeshCards->width), 2, GIVEN(yMeshCards), 1 },
    { "+ y.mesh h1=0.1", FIELD(yMeshCards->hStart), 0.1, GIVEN(yMeshCards), 2 },
    { "+ y.mesh h.end=0.2", FIELD(yMeshCards->hEnd), 0.2, GIVEN(yMeshCards), 3 },
    { "+ y.mesh h3=0.5", FIELD(yMeshCards->hMax), 0.5, GIVEN(yMeshCards), 4 },
    { "+ y.mesh ratio=1.5", FIELD(yMeshCards->ratio), 1.5, GIVEN(yMeshCards), 5 },
    // method: 1e3 Hz is kept as 2 pi 1e3 rad/s.
    { "+ method frequency=1e3", FIELD(methodCard->omega), 6283.185307179586, GIVEN(methodCard), 2 },
    { "+ method devtol=1e-10", FIELD(methodCard->dabstol), 1e-10, GIVEN(methodCard), 0 },
    { "+ method dreltol=1e-4", FIELD(methodCard->dreltol), 1e-4, GIVEN(methodCard), 1 },
    { "+ method onecarrier", FIELD(methodCard->oneCarrier), 1, GIVEN(methodCard), 3 },
    { "+ method ac.analysis=d", FIELD(methodCard->acAnalysis), AC_DIRECT, GIVEN(methodCard), 4 },
    { "+ method ac.analysis=SO", FIELD(methodCard->acAnalysis), AC_SOR, GIVEN(methodCard), 4 },
    // A text that names neither method is ignored.
    { "+ method ac.analysis=x", FIELD(methodCard->acAnalysis), 0, GIVEN(methodCard), -1, 4 },
    // nomobderiv stores the negation of its flag.
    { "+ method nomobderiv", FIELD(methodCard->mobilityDerivatives), 0, GIVEN(methodCard), 5 },
    { "+ method ^nomobderiv", FIELD(methodCard->mobilityDerivatives), 1, GIVEN(methodCard), 5 },
    { "+ method itlim=30", FIELD(methodCard->itlim), 30, GIVEN(methodCard), 6 },
    { "+ method voltpred", FIELD(methodCard->voltPred), 1, GIVEN(methodCard), 7 },
    // mobility: carrier and population roles; a model name by prefix.
    { "+ mobility material=1", FIELD(mobilityCards->material), 1, GIVEN(mobilityCards), 0 },
    { "+ mobility hole", FIELD(mobilityCards->carrier), 1, GIVEN(mobilityCards), 1 },
    { "+ mobility hole ^hole", FIELD(mobilityCards->carrier), -1, GIVEN(mobilityCards), -1, 1 },
    { "+ mobility minority", FIELD(mobilityCards->population), 1, GIVEN(mobilityCards), 2 },
    { "+ mobility mumax=300", FIELD(mobilityCards->mumax), 300, GIVEN(mobilityCards), 3 },
    { "+ mobility ec.b=1e5", FIELD(mobilityCards->ecB), 1e5, GIVEN(mobilityCards), 11 },
    { "+ mobility concmodel=g", FIELD(mobilityCards->concModel), 5, GIVEN(mobilityCards), 12 },
    { "+ mobility concmodel=uf", FIELD(mobilityCards->concModel), 4, GIVEN(mobilityCards), 12 },
    { "+ mobility fieldmodel=sg", FIELD(mobilityCards->fieldModel), 1, GIVEN(mobilityCards), 13 },
    { "+ mobility fieldmodel=uf", FIELD(mobilityCards->fieldModel), 0, GIVEN(mobilityCards), -1, 13 },
    { "+ mobility init", FIELD(mobilityCards->init), 1, GIVEN(mobilityCards), 14 },
    // models
    { "+ models tempmob", FIELD(modelsCard->tmpmob), 1, GIVEN(modelsCard), 1 },
    { "+ models consrh", FIELD(modelsCard->conctau), 1, GIVEN(modelsCard), 8 },
    { "+ models avalanche", FIELD(modelsCard->avalanche), 1, GIVEN(modelsCard), 10 },
    // physics and material share one list and one table.
    { "+ physics number=1 oxide", FIELD(materialCards->kind), MATERIAL_OXIDE, GIVEN(materialCards), 1 },
    { "+ physics number=1 deg.dc=0.01", FIELD(materialCards->dEgdP), 0.01, GIVEN(materialCards), 11 },
    { "+ physics number=1 deg.dc=0.01", FIELD(materialCards->dEgdN), 0.01, GIVEN(materialCards), 9 },
    { "+ material number=2 nbgn=1e17", FIELD(materialCards->pref), 1e17, GIVEN(materialCards), 12 },
    { "+ material number=2 nbgn=1e17", FIELD(materialCards->nref), 1e17, GIVEN(materialCards), 10 },
    { "+ material number=2 taun0=1e-6", FIELD(materialCards->tn), 1e-6, GIVEN(materialCards), 13 },
    { "+ material number=2 epsilon=11.7", FIELD(materialCards->permittivity), 11.7, GIVEN(materialCards), 2 },
    { "+ material number=2 augp=1e-31", FIELD(materialCards->cp), 1e-31, GIVEN(materialCards), 18 },
    { "+ material number=2 arichp=30", FIELD(materialCards->arichp), 30, GIVEN(materialCards), 20 },
    { "+ material number=2 gaas ^gaas", FIELD(materialCards->kind), -1, GIVEN(materialCards), -1, 1 },
    // domain and region share one list and one table.
    { "+ domain x.high=1", FIELD(domainCards->xHigh), 1e-4, GIVEN(domainCards), 1 },
    { "+ domain material=2", FIELD(domainCards->material), 2, GIVEN(domainCards), 8 },
    { "+ region number=1", FIELD(domainCards->number), 1, GIVEN(domainCards), 9 },
    { "+ region iy.high=4", FIELD(domainCards->iyHigh), 4, GIVEN(domainCards), 7 },
    // options: a kind flag stores its kind, negated too.
    { "+ options defa=2e-8", FIELD(optionsCard->defa), 2e-4, GIVEN(optionsCard), 3 },
    { "+ options defw=1e-6", FIELD(optionsCard->defw), 1e-4, GIVEN(optionsCard), 4 },
    { "+ options defl=2e-6", FIELD(optionsCard->defl), 2e-4, GIVEN(optionsCard), 5 },
    { "+ options base.area=2", FIELD(optionsCard->baseArea), 2, GIVEN(optionsCard), 6 },
    { "+ options base.length=0.5", FIELD(optionsCard->baseLength), 5e-5, GIVEN(optionsCard), 7 },
    { "+ options base.depth=0.2", FIELD(optionsCard->baseDepth), 2e-5, GIVEN(optionsCard), 8 },
    { "+ options tnom=310", FIELD(optionsCard->tnom), 310, GIVEN(optionsCard), 9 },
    { "+ options unique", FIELD(optionsCard->unique), 1, GIVEN(optionsCard), 1 },
    { "+ options ^soimos", FIELD(optionsCard->deviceKind), DEVICE_KIND_MOSFET, GIVEN(optionsCard), 2 },
    { "+ options ^diode", FIELD(optionsCard->deviceKind), DEVICE_KIND_DIODE, GIVEN(optionsCard), 2 },
    { "+ options bjt", FIELD(optionsCard->deviceKind), DEVICE_KIND_BIPOLAR, GIVEN(optionsCard), 2 },
    { "+ options mesfet", FIELD(optionsCard->deviceKind), DEVICE_KIND_JFET, GIVEN(optionsCard), 2 },
    // output
    { "+ output ^psi", FIELD(outputCard->psi), 0, GIVEN(outputCard), 11 },
    { "+ output mob.elec", FIELD(outputCard->mun), 1, GIVEN(outputCard), 27 },
    { "+ output j.hole", FIELD(outputCard->jp), 1, GIVEN(outputCard), 24 },
    { "+ output band.val", FIELD(outputCard->phiv), 1, GIVEN(outputCard), 19 },
    { "+ output resources", FIELD(outputCard->statistics), 1, GIVEN(outputCard), 8 },
    { "+ output pz.debug", FIELD(outputCard->acDebug), 1, GIVEN(outputCard), 3 },
    { "+ output all.debug", FIELD(outputCard->tranDebug), 1, GIVEN(outputCard), 2 },
    { "+ output all.debug", FIELD(outputCard->dcDebug), 1, GIVEN(outputCard), 1 },
    { "+ output ^rawfile", FIELD(outputCard->fileFormat), 0, GIVEN(outputCard), 9 },
};

INSTANTIATE_TEST_SUITE_P(Rows, SubCardRowTest, ::testing::ValuesIn(subCardRows));

// The texts of the string rows are copies (the reader reuses its own).
TEST_F(CardTableTest, TextsAreKeptAsCopies)
{
    NumericalDeck deck("+ options ic.file=init\n+ output rootfile=run\n+ doping ascii infile=prof.dat\n");
    ASSERT_NE(deck.model, nullptr);
    EXPECT_STREQ(deck.model->optionsCard->icFile, "init");
    EXPECT_STREQ(deck.model->outputCard->rootFile, "run");
    EXPECT_STREQ(deck.model->dopingCards->inputFile, "prof.dat");
}

// A second method, models, options or output card merges into the first;
// list cards keep the deck's order.
TEST_F(CardTableTest, OnePerModelCardsMergeAndListsKeepTheirOrder)
{
    NumericalDeck deck("+ method dabstol=1e-10 itlim=5\n"
                       "+ x.mesh location=0\n"
                       "+ method itlim=7 dreltol=1e-4\n"
                       "+ x.mesh width=1 number=10\n"
                       "+ y.mesh location=0\n");
    ASSERT_NE(deck.model, nullptr);
    const MethodCardRec* method = deck.model->methodCard;
    EXPECT_EQ(method->link, nullptr);
    EXPECT_DOUBLE_EQ(method->dabstol, 1e-10);
    EXPECT_DOUBLE_EQ(method->dreltol, 1e-4);
    EXPECT_EQ(method->itlim, 7);
    const MeshCardRec* first = deck.model->xMeshCards;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->link, nullptr);
    EXPECT_TRUE((first->given >> MESH_LOCATION) & 1u);
    EXPECT_DOUBLE_EQ(first->link->width, 1.0);
    EXPECT_EQ(first->link->link, nullptr);
    ASSERT_NE(deck.model->yMeshCards, nullptr);
    EXPECT_EQ(deck.model->yMeshCards->link, nullptr);
}

// e.field is listed but has no setting (7); hdf is refused with 10. The
// model card fails with the code: the reading stops there (the models card
// after it is never made) and the element card reports the code's text.
TEST_F(CardTableTest, RefusedKeywordsFailTheModelCard)
{
    struct Case {
        const char* line;
        ErrorCode code;
    };
    for (const Case& c : { Case { "+ output e.field\n+ models bgn\n", ERR_NO_PARAM },
                           Case { "+ output hdf\n+ models bgn\n", ERR_UNSUPPORTED } }) {
        NumericalDeck deck(c.line);
        ASSERT_NE(deck.model, nullptr) << c.line;
        EXPECT_EQ(deck.model->modelsCard, nullptr) << c.line;
        EXPECT_EQ(deck.model->outputCard->eField, 0);
        EXPECT_EQ(deck.elementErrors.rfind(errorCodeText(c.code), 0), 0u) << deck.elementErrors;
    }
}

// Every keyword of every kind is taken by its kind's set operation (so no
// row lacks its place), the refused two excepted; the kinds have the row
// counts of their tables, in the table's order.
TEST_F(CardTableTest, EveryKeywordOfEveryKindIsSet)
{
    const char* const names[] = { "contact", "doping",  "electrode", "boundary", "interface", "x.mesh",
                                   "y.mesh",  "method", "mobility",  "models",   "physics",   "material",
                                   "domain",  "region", "options",   "output" };
    const int counts[] = { 6, 38, 9, 20, 20, 11, 11, 9, 17, 18, 53, 53, 10, 10, 20, 48 };
    for (int k = 0; k < NUMDEV_CARD_KINDS; k++) {
        const NumdevCardKind& kind = numericalCardTable[k];
        EXPECT_STREQ(kind.name, names[k]);
        EXPECT_EQ(*kind.paramCount, counts[k]) << kind.name;
        for (int i = 0; i < *kind.paramCount; i++) {
            const ParamDescriptor& row = kind.params[i];
            NumericalModel* model = numerical_model_new();
            void* card = nullptr;
            ASSERT_EQ(kind.addCard(&card, &model->header), ERR_OK);
            ParamValue value {};
            int vector[] = { 1 };
            switch (row.dataType & PARM_VALUE_MASK) {
            case PARM_STRING: value.sValue = const_cast<char*>("text"); break;
            case PARM_REAL: value.rValue = 2.0; break;
            case PARM_INT | PARM_VECTOR:
                value.v.numValue = 1;
                value.v.vec.iVec = vector;
                break;
            default: value.iValue = 1; break;
            }
            ErrorCode expected = ERR_OK;
            if (std::strcmp(row.keyword, "e.field") == 0)
                expected = ERR_NO_PARAM;
            if (std::strcmp(row.keyword, "hdf") == 0)
                expected = ERR_UNSUPPORTED;
            EXPECT_EQ(kind.setParam(row.paramId, &value, card), expected) << kind.name << " " << row.keyword;
            EXPECT_EQ(kind.setParam(9999, &value, card), ERR_NO_PARAM);
            EXPECT_NE(row.paramDescription, nullptr);
            numericalModelCardsFree(model);
            mem_release(model);
        }
    }
}

} // namespace
