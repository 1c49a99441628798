// The current-controlled voltage source's parameter table, as rows of the device kit: every row
// is data of the table, set by the kit's walker.
#include "devices/elementary/ccvs/ccvs_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/elementary/common/elt_output_rows.h"

#include <array>
#include <iterator>

constexpr EltOutputTexts CCVSasks { "CCVS output current", "CCVS output voltage", "CCVS power" };
// The gain is a transresistance: the output volts per ampere of the control.
constexpr std::array<DevParamRow<CcvsInstance>, 1> CCVScontrol { DevParamRow<CcvsInstance>::text("control",
    CCVS_CONTROL, PARM_INOUT | PARM_INSTANCE | PARM_EXTRA, "Controlling voltage source", &CcvsInstance::controlName) };
// Gain, the controlling source, the sensitivity request, the output terminals, then the output and sensitivity
// asks.
constexpr auto CCVSrows = DEVjoinRows(ELTgainRow<CcvsInstance>(CCVS_TRANS, "Transresistance (gain)"), CCVScontrol,
    ELTsensRequestRow<CcvsInstance>("sens_trans", CCVS_TRANS_SENS, "flag to request sens. WRT transimpedance"),
    ELToutputNodeRows<CcvsInstance>(CCVS_POS_NODE, CCVS_NEG_NODE),
    ELToutputAskRows<CcvsInstance>(CCVS_CURRENT, CCVS_VOLTS, CCVS_POWER, CCVSasks, CCVS_QUEST_SENS_REAL));
static_assert(ELTrowsSound(CCVSrows, CCVS_PARAM_COUNT));

constexpr DevParamTable<CcvsInstance> CCVStable { CCVSrows.data(), CCVS_PARAM_COUNT, "CCVSask" };
constexpr DevTableView CCVSview = DEVtableView<CCVStable>();
constexpr std::array<ParamDescriptor, CCVS_PARAM_COUNT> CCVSparams = DEVdescriptors(CCVSrows);
