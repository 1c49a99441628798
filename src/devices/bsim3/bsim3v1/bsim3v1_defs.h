// BSIM3 version 3.1: the short-channel MOSFET compact model as it stood at
// that version, evaluated instance by instance inside the assembly pass.
//
// Phases:
//   BSIM3v0setParam, BSIM3v0ask   the instance rows, shared with BSIM3v0
//                  (a BSIM3v1 instance starts with a whole BSIM3v0 one);
//   BSIM3v1setModelParam, BSIM3v1modelAsk  the model rows (bsim3v1_param.cpp)
//                  and their computed forms: tnom in kelvin, the doping
//                  units, the channel type;
//   BSIM3v1prepare defaults, oxide and overlap capacitances, then per
//                  instance the shared BSIM3v0prepareInstance (18 state
//                  slots, internal drain, source and charge nodes, 31 matrix
//                  elements), m = 0 taken as 1 and the hdif perimeters;
//   BSIM3v1temp    the model's temperature values and one size record per
//                  distinct (w, l), each new one checked by
//                  BSIM3v1parameterCheck ("b3v3_1check.log");
//   BSIM3v1load    the evaluation (bsim3v1_eval*.cpp) and the stamp;
//   BSIM3v1loadAc, BSIM3v1loadPz, BSIM3v1noiseEval  on the operating point
//                  the last load left.
// Convergence test and initial conditions are the shared BSIM3v1convCheck
// and BSIM3v1initialCond; truncation the family's BSIM3v0trunc.
#pragma once

#include "circuit/noise.h"
#include "devices/bsim3/common/b3_instance30.h"
#include "devices/mos/common/mos_kind_decls.h"

#include <array>
#include <cstddef>
#include <type_traits>

// The model and size records are the family's (b3_records.h).
using BSIM3v1sizeParams = B3sizeParams;
using BSIM3v1model = B3model;

// The BSIM3v1 instance: a whole BSIM3v0 instance (what the shared setter,
// query, convergence test, initial conditions and truncation read), then
// the size record and the noise sources' state over one sweep, in the
// order drain resistance, source resistance, channel, flicker, total.
// The BSIM3v0 part's own size-record pointer stays null.
struct BSIM3v1instance {
    BSIM3v0instance v0;
    BSIM3v1sizeParams* sizeParams;
    double noiseLastLogDensity[5];
    double noiseOutputIntegral[5];
    double noiseInputIntegral[5];
};

static_assert(std::is_trivial_v<BSIM3v1instance>);
static_assert(offsetof(BSIM3v1instance, v0) == 0 && offsetof(BSIM3v0instance, head) == 0);

enum : int { BSIM3V1_INSTANCE_PARAM_COUNT = 21, BSIM3V1_MODEL_PARAM_COUNT = 367 };
static_assert(int(BSIM3V1_INSTANCE_PARAM_COUNT) <= int(BSIM3V0_INSTANCE_PARAM_COUNT));

inline constexpr const DevParamTable<BSIM3v1model>& BSIM3v1modelTable = B3modelTableOf<B3_V31>;
extern const DevTableView BSIM3v1modelView;
// BSIM3v0's instance view cut to the first 21 rows.
extern const DevTableView BSIM3v1instanceView;
extern const std::array<ParamDescriptor, BSIM3V1_MODEL_PARAM_COUNT> BSIM3v1modelParams;
extern const int BSIM3v1instanceParamCount;
extern const int BSIM3v1modelParamCount;

ErrorCode BSIM3v1setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BSIM3v1modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
// 1 when a finding is fatal, else 0 (also when the log cannot be opened).
int BSIM3v1parameterCheck(BSIM3v1model* model, BSIM3v1instance* here);
MOS_KIND_PASSES(BSIM3v1);
MOS_KIND_SMALL(BSIM3v1);
// The strong-inversion flicker-noise density of the unified model.
double BSIM3v1flickerNoiseDensity(const BSIM3v1model* model, const BSIM3v1instance* here, double vgs, double vds,
    double frequency, double temperature);

extern DeviceDescriptor BSIM3v1descriptor;
