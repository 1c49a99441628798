// The computed ask rows the MOSFET level kinds share: the internal nodes,
// the series resistances, the gate capacitances of the stored operating
// point, the terminal currents and the power, and the sensitivity rows
// that read the circuit's sensitivity record. A kind names its own ids of
// these rows; the rest of its ask is its tables' and its own.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
#include "devices/common/dev_param.h"
#include "devices/mos/common/mos_record.h"

// What the shared computed rows read of an instance's last load.
struct MosAskPoint {
    double id; // drain current
    double ibs; // bulk-source junction current
    double ibd; // bulk-drain junction current
    double sourceConductance;
    double drainConductance;
    double cgso; // the overlap capacitances of the instance
    double cgdo;
    double cgbo;
};

// The kind's ids of the shared rows; 0 for a row the kind does not have.
struct MosAskIds {
    int dNodePrime, sNodePrime, sourceResist, drainResist;
    int capGs, capGd, capGb;
    int bulkCurrent, gateCurrent, sourceCurrent, power;
};

// The row `id` if it is one of `ids` (ERR_OK), else ERR_NO_PARAM.
ErrorCode MOSaskComputed(const MosAskIds& ids, const CircuitRecord* circuit, const MosInstanceHead& head,
    const MosAskPoint& point, int id, ParamValue* value);

// The kind's ids of the twelve sensitivity rows, length then width: dc,
// real, imaginary, complex, magnitude, phase.
struct MosSensAskIds {
    int length[6];
    int width[6];
};

// The sensitivity row `id` (ERR_NO_PARAM if it is none): the result
// tables of the circuit's sensitivity record at output row select + 1 and
// the instance's column, senParmNo for the length, senParmNo + 1 for the
// width when the length is requested too. Without a record the ask
// succeeds and writes nothing.
ErrorCode MOSaskSensitivity(const MosSensAskIds& ids, const CircuitRecord* circuit, int senParmNo, bool lengthRequested,
    int id, ParamValue* value, const ParamValue* select);

// A kind's model ask: the table's rows, then the type word ("nmos" for a
// channel type of +1, else "pmos"); 7 for any other id.
template <typename M>
ErrorCode MOSmodelAsk(const DevParamTable<M>& table, const CircuitRecord* circuit, const ModelHeader* header, int id,
    ParamValue* value, int typeId)
{
    const auto* model = reinterpret_cast<const M*>(header);
    ErrorCode done = DEVaskParam(table, circuit, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id != typeId)
        return ERR_NO_PARAM;
    value->sValue = const_cast<char*>(model->channelType > 0 ? "nmos" : "pmos");
    return ERR_OK;
}

// The instance ask of levels 1 and 2: the table's rows, then the shared
// computed rows of the last load, the overlap capacitances over the drawn
// width and over the length less twice the lateral diffusion, times m.
template <typename I>
ErrorCode MOSlevelAsk(const DevParamTable<I>& table, const MosAskIds& ids, const CircuitRecord* circuit,
    const InstanceHeader* instance, int id, ParamValue* value)
{
    const auto* here = reinterpret_cast<const I*>(instance);
    ErrorCode done = DEVaskParam(table, circuit, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    const auto* model = reinterpret_cast<const MosLevelModel*>(instance->model);
    const MosAskPoint point { here->id, here->ibs, here->ibd, here->sourceconductance, here->drainconductance,
        model->cgso * here->m * here->w, model->cgdo * here->m * here->w,
        model->cgbo * here->m * (here->l - 2.0 * model->ld) };
    return MOSaskComputed(ids, circuit, here->head, point, id, value);
}
