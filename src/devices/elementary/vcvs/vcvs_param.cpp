// The voltage-controlled voltage source's parameter table, as rows of the device kit: every row
// is data of the table, set by the kit's walker.
#include "devices/elementary/vcvs/vcvs_defs.h"

#include "devices/common/dev_binning.h"
#include "devices/elementary/common/elt_output_rows.h"

#include <array>
#include <iterator>

constexpr EltOutputTexts VCVSasks { "Output current", "Output voltage", "Power" };
// Gain and its sensitivity request, the four terminals, the initial condition, then the output and
// sensitivity asks.
constexpr auto VCVSrows = DEVjoinRows(ELTgainRow<VcvsInstance>(VCVS_GAIN, "Voltage gain"),
    ELTsensRequestRow<VcvsInstance>("sens_gain", VCVS_GAIN_SENS, "flag to request sensitivity WRT gain"),
    ELToutputNodeRows<VcvsInstance>(VCVS_POS_NODE, VCVS_NEG_NODE),
    ELTcontrolNodeRows<VcvsInstance>(VCVS_CONT_P_NODE, VCVS_CONT_N_NODE), ELTcontrolIcRow<VcvsInstance>(VCVS_IC),
    ELToutputAskRows<VcvsInstance>(VCVS_CURRENT, VCVS_VOLTS, VCVS_POWER, VCVSasks, VCVS_QUEST_SENS_REAL));
static_assert(ELTrowsSound(VCVSrows, VCVS_PARAM_COUNT));

constexpr DevParamTable<VcvsInstance> VCVStable { VCVSrows.data(), VCVS_PARAM_COUNT, "VCVSask" };
constexpr DevTableView VCVSview = DEVtableView<VCVStable>();
constexpr std::array<ParamDescriptor, VCVS_PARAM_COUNT> VCVSparams = DEVdescriptors(VCVSrows);
