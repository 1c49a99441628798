// The voltage-controlled current source's parameter table, as rows of the device kit: every row
// is data of the table, set by the kit's walker.
#include "devices/elementary/vccs/vccs_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/elementary/common/elt_output_rows.h"

#include <array>
#include <iterator>

constexpr EltOutputTexts VCCSasks { "Output current", "Voltage across output", "Power" };
// Gain and its sensitivity request, the four terminals, the initial condition, then the output and
// sensitivity asks.
constexpr auto VCCSrows = DEVjoinRows(ELTgainRow<VccsInstance>(VCCS_TRANS, "Transconductance of source (gain)"),
    ELTsensRequestRow<VccsInstance>("sens_trans", VCCS_TRANS_SENS, "flag to request sensitivity WRT transconductance"),
    ELToutputNodeRows<VccsInstance>(VCCS_POS_NODE, VCCS_NEG_NODE),
    ELTcontrolNodeRows<VccsInstance>(VCCS_CONT_P_NODE, VCCS_CONT_N_NODE), ELTcontrolIcRow<VccsInstance>(VCCS_IC),
    ELToutputAskRows<VccsInstance>(VCCS_CURRENT, VCCS_VOLTS, VCCS_POWER, VCCSasks, VCCS_QUEST_SENS_REAL));
static_assert(ELTrowsSound(VCCSrows, VCCS_PARAM_COUNT));

constexpr DevParamTable<VccsInstance> VCCStable { VCCSrows.data(), VCCS_PARAM_COUNT, "VCCSask" };
constexpr DevTableView VCCSview = DEVtableView<VCCStable>();
constexpr std::array<ParamDescriptor, VCCS_PARAM_COUNT> VCCSparams = DEVdescriptors(VCCSrows);
