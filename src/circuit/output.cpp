// Per-point services of the analyses: accepted time points, real and
// complex output points, and the device statistics.
//
// The output buffers live in the circuit and grow only when the number of
// unknowns grows, so writing a point allocates nothing.
#include "circuit/run.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"

#include <algorithm>

double CKTclock()
{
    if (activeFrontEnd && activeFrontEnd->elapsedSeconds)
        return activeFrontEnd->elapsedSeconds();
    return elapsed_seconds();
}

ErrorCode CKTdevicesAccept(CircuitRecord* circuit)
{
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!head || !kind || !kind->stepAccepted)
            continue;
        if (ErrorCode error = kind->stepAccepted(circuit, head))
            return error;
    }
    return ERR_OK;
}

namespace {

// The value of an equation in a solution vector; 0 outside it.
inline double CKTsolutionAt(const CircuitRecord* circuit, const double* vector, int equation)
{
    return vector && equation < circuit->solutionSize ? vector[equation] : 0.0;
}

// The point in list order: the solution itself past ground when the
// unknowns hold equations 1 .. count without a gap (every linked unknown
// is counted and indexed, so count unknowns below count + 1 leave none
// out), otherwise a copy into the circuit's buffer.
double* CKTpointValues(CircuitRecord* circuit)
{
    const int count = circuit->unknownCount;
    const int end = std::min(circuit->nextEquation, circuit->nodeIndexCapacity);
    if (circuit->rhsOld && circuit->nodeByEquation && count == end - 1 && end <= circuit->solutionSize)
        return circuit->rhsOld + 1;
    if (count > circuit->outputCapacity) {
        circuit->outputValues =
            static_cast<double*>(mem_realloc(circuit->outputValues, static_cast<size_t>(count) * sizeof(double)));
        circuit->outputCapacity = count;
    }
    int i = 0;
    double* values = circuit->outputValues;
    CKTforEachUnknown(circuit, [&](int equation, NodeRecord*) {
        values[i++] = CKTsolutionAt(circuit, circuit->rhsOld, equation);
    });
    return values;
}

} // namespace

ErrorCode CKTwritePoint(CircuitRecord* circuit, void* plot, double reference)
{
    ParamValue referenceValue;
    referenceValue.rValue = reference;
    ParamValue point;
    point.v.numValue = circuit->unknownCount;
    // The front end only reads the point.
    point.v.vec.rVec = CKTpointValues(circuit);
    ErrorCode error = ERR_OK;
    if (activeFrontEnd && activeFrontEnd->OUTpData)
        error = activeFrontEnd->OUTpData(plot, &referenceValue, &point);

    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (kind && kind->stateDump && head)
            kind->stateDump(head, circuit);
    }
    return error;
}

ErrorCode CKTacOutputPoint(CircuitRecord* circuit, void* plot, double frequency)
{
    int count = circuit->unknownCount;
    if (count > circuit->outputComplexCapacity) {
        circuit->outputComplex = static_cast<ComplexValue*>(
            mem_realloc(circuit->outputComplex, static_cast<size_t>(count) * sizeof(ComplexValue)));
        circuit->outputComplexCapacity = count;
    }
    // The node list is sorted by equation: the equation array gives the
    // same order without reading a node.
    int i = 0;
    ComplexValue* point = circuit->outputComplex;
    CKTforEachUnknown(circuit, [&](int equation, NodeRecord*) {
        point[i].real = CKTsolutionAt(circuit, circuit->rhsOld, equation);
        point[i].imag = CKTsolutionAt(circuit, circuit->irhsOld, equation);
        i++;
    });
    ParamValue referenceValue;
    referenceValue.rValue = frequency;
    ParamValue values;
    values.v.numValue = count;
    values.v.vec.cVec = circuit->outputComplex;
    if (activeFrontEnd && activeFrontEnd->OUTpData)
        return activeFrontEnd->OUTpData(plot, &referenceValue, &values);
    return ERR_OK;
}

void CKTdeviceStatistics(CircuitRecord* circuit)
{
    if (!(circuit->circuitFlags & CIRCUIT_SET_UP))
        return;
    for (int type = 0; type < CKTdispatchCount(circuit); type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (kind && kind->statsPrint && head)
            kind->statsPrint(head, circuit, zn_output_stream());
    }
}
