// The tables and slots every BSIM4 kind takes whole from the family,
// written once on its traits K (b4_kind.h): its instance and model views
// and descriptor rows, the set, ask and default operations on them, and
// the convergence test, initial conditions, truncation, unprepare,
// freeAll, small-signal loads and noise on the kind's records. A kind names them in its traits header
// (using BSIM4v6slots = B4slots<BSIM4v6kind>). The operations are
// defined in b4_family.h and instantiated with the kind's descriptor.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "circuit/noise.h"
#include "devices/bsim4/common/b4_instance_rows.h"
#include "devices/bsim4/common/b4_records.h"
#include "devices/bsim4/common/b4_tables.h"
#include "devices/common/dev_param.h"

template <class K> struct B4slots {
    static_assert(B4tablesSound<K>());
    using Model = typename K::Model;
    using Instance = typename K::Instance;
    using Layout = typename K::Layout;

    static constexpr DevTableView instanceView = DEVtableView<K::instanceTable>();
    static constexpr DevTableView modelView = DEVtableView<B4modelTableOf<K>>();
    static constexpr auto instanceParams = DEVdescriptors(B4instanceRowsOf<Layout>);
    static constexpr auto modelParams = DEVdescriptors(B4modelRowsOf<K>);
    static constexpr int instanceParamCount = static_cast<int>(instanceParams.size());
    static constexpr int modelParamCount = static_cast<int>(modelParams.size());
    static constexpr int instanceSize = sizeof(Instance);
    static constexpr int modelSize = sizeof(Model);

    static ErrorCode setParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue* select);
    static ErrorCode setModelParam(int id, ParamValue* value, ModelHeader* model);
    static ErrorCode ask(
        CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value, ParamValue* select);
    static ErrorCode modelAsk(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value);
    // The first stage of the prepare: the model parameters not given take
    // their defaults (the circuit's tnom among them, in kelvin);
    // out-of-range selectors are repaired with a warning on standard output.
    static void modelDefaults(Model* model, double circuitTnom);

    // The family's convergence test (b4_conv.h), initial conditions
    // (b4_ic.h), truncation (b4_trunc.h) and unprepare (b4_unprepare.h).
    static ErrorCode convCheck(ModelHeader* head, CircuitRecord* circuit);
    static ErrorCode initialCond(ModelHeader* head, CircuitRecord* circuit);
    static ErrorCode trunc(ModelHeader* head, CircuitRecord* circuit, double* timeStep);
    static ErrorCode unprepare(ModelHeader* head, CircuitRecord* circuit);

    // The family's AC load (b4_acload.h), pole-zero load (b4_pzload.h) and
    // noise slot (b4_noise.h), with the unified flicker density Ssi at the
    // drain-source voltage magnitude vds, frequency freq and temperature
    // temp (kelvin).
    static ErrorCode loadAc(ModelHeader* head, CircuitRecord* circuit);
    static ErrorCode loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s);
    static ErrorCode noiseEval(
        int mode, int operation, ModelHeader* head, CircuitRecord* circuit, NoiseData* data, double* outputNoise);
    static double flickerDensity(const Instance* here, const Model* model, double vds, double freq, double temp);

    // The freeAll slot: the size records and the version text of every
    // model, then the instances and models; with SharedArray also the one
    // instance array the models share (the parallel load's).
    template <bool SharedArray> static ErrorCode freeAll(ModelHeader** head);
};
