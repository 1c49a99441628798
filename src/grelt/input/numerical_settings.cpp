/*
 * Holds the one shared settings record and gives it the same constant at program start and on each
 * reset, so a changed default needs a single edit.
 */
#include "grelt/input/numerical_settings.h"

#include "grelt/input/global_cards.h"

namespace {

constexpr NumericalSettings initialSettings = {
    .bgn = 0,
    .tmpmob = 0,
    .conmob = 0,
    .conctau = 0,
    .fldmob = 0,
    .srh = 0,
    .auger = 0,
    .avalanche = 0,
    .trfmob = 0,
    .srfmob = 0,
    .matchmob = 0,
    .oneCarrier = 0,
    .mobilityDerivatives = 0,
    .itlim = 100,
    .acAnalysis = AC_DIRECT,
    .dcDebug1D = 1,
    .tranDebug1D = 1,
    .acDebug1D = 0,
    .dcDebug2D = 1,
    .tranDebug2D = 1,
    .acDebug2D = 0,
};

} // namespace

// Set from a constant expression, so it is filled before any dynamic initializer runs.
NumericalSettings numericalSettings = initialSettings;

void numericalSettingsReset()
{
    numericalSettings = initialSettings;
}
