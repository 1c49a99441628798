// The current-controlled current source's parameter table, as rows of the device kit: every row
// is data of the table, set by the kit's walker.
#include "devices/elementary/cccs/cccs_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/elementary/common/elt_output_rows.h"

#include <array>
#include <iterator>

constexpr EltOutputTexts CCCSasks { "CCCS output current", "CCCS voltage at output", "CCCS power" };
constexpr std::array<DevParamRow<CccsInstance>, 1> CCCScontrol { DevParamRow<CccsInstance>::text("control",
    CCCS_CONTROL, PARM_INOUT | PARM_INSTANCE | PARM_EXTRA, "Name of controlling source", &CccsInstance::controlName) };
// Gain, the controlling source, the sensitivity request, the output terminals (negative first), then the output
// and sensitivity asks.
constexpr auto CCCSrows = DEVjoinRows(ELTgainRow<CccsInstance>(CCCS_GAIN, "Gain of source"), CCCScontrol,
    ELTsensRequestRow<CccsInstance>("sens_gain", CCCS_GAIN_SENS, "flag to request sensitivity WRT gain"),
    ELToutputNodeRows<CccsInstance>(CCCS_POS_NODE, CCCS_NEG_NODE, true),
    ELToutputAskRows<CccsInstance>(CCCS_CURRENT, CCCS_VOLTS, CCCS_POWER, CCCSasks, CCCS_QUEST_SENS_REAL));
static_assert(ELTrowsSound(CCCSrows, CCCS_PARAM_COUNT));

constexpr DevParamTable<CccsInstance> CCCStable { CCCSrows.data(), CCCS_PARAM_COUNT, "CCCSask" };
constexpr DevTableView CCCSview = DEVtableView<CCCStable>();
constexpr std::array<ParamDescriptor, CCCS_PARAM_COUNT> CCCSparams = DEVdescriptors(CCCSrows);
