// BSIM3 version 3.0: the short-channel MOSFET compact model as it stood at
// that version, and what it shares with version 3.1 (BSIM3v1).
//
// Phases:
//   BSIM3v0setParam, BSIM3v0ask   the instance rows, shared with BSIM3v1:
//                  "scale" on the sizes, the initial-condition vector and
//                  its single components (ids 10, 11, 12);
//   BSIM3v0setModelParam, BSIM3v0modelAsk  the model rows (bsim3v0_param.cpp)
//                  and their computed forms: tnom in kelvin, the doping and
//                  mobility units, the channel type;
//   BSIM3v0prepare defaults, oxide and overlap capacitances, 18 state
//                  slots, the internal drain, source and charge nodes and 31
//                  matrix elements; BSIM3unprepare removes the nodes again;
//   BSIM3v0temp    the model's temperature values and one size record per
//                  distinct (w, l) of a model;
//   BSIM3v0load    the version 3.0 currents, charges and stamps of every
//                  instance, serially (bsim3v0_eval.h);
//   BSIM3v0loadAc, BSIM3v0loadPz, BSIM3v0noiseEval  at the operating point
//                  the load stored.
// Version 3.0 checks no parameters and writes no log.
#pragma once

#include "circuit/noise.h"
#include "devices/bsim3/common/b3_constants.h"
#include "devices/bsim3/common/b3_instance30.h"
#include "devices/bsim3/common/b3_tables.h"
#include "devices/mos/common/mos_kind_decls.h"

// The model record is the family's (b3_records.h).
using BSIM3v0model = B3model;

enum : int { BSIM3V0_MODEL_PARAM_COUNT = 354 };

inline constexpr const DevParamTable<BSIM3v0model>& BSIM3v0modelTable = B3modelTableOf<B3_V30>;

extern const DevTableView BSIM3v0modelView;
extern const std::array<ParamDescriptor, BSIM3V0_MODEL_PARAM_COUNT> BSIM3v0modelParams;
extern const int BSIM3v0modelParamCount;

ErrorCode BSIM3v0setModelParam(int id, ParamValue* value, ModelHeader* model);
ErrorCode BSIM3v0modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
// Prepare, temp, the load (bsim3v0_load.cpp and the evaluation files), the small-signal
// and pole-zero loads at its stored operating point, the noise.
MOS_KIND_PASSES(BSIM3v0);
MOS_KIND_SMALL(BSIM3v0);
// The unified flicker-noise density of noiMod 2 at vgs, vds (oriented).
double BSIM3v0flickerNoiseDensity(const BSIM3v0model* model, const BSIM3v0instance* here, double vgs, double vds,
    double frequency, double temperature);

extern DeviceDescriptor BSIM3v0descriptor;
