// The computed ask rows the MOSFET level kinds share: the internal nodes,
// the series resistances, the gate capacitances of the stored operating
// point, the terminal currents and the power, and the sensitivity rows
// that read the circuit's sensitivity record. A kind names its own ids of
// these rows; the rest of its ask is its tables' and its own.
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"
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
