// The internal nodes and matrix elements of the FET kinds, and the sets
// and asks they share.
#include "devices/bipolar/common/fet_common.h"

ErrorCode FETinternalNode(CircuitRecord* circuit, InstanceHeader* header, int terminal, const char* suffix, int* node)
{
    if (*node != 0)
        return ERR_OK;
    NodeRecord* made = nullptr;
    ErrorCode error = CKTaddNodeUnknown(circuit, &made, header->instanceName, suffix);
    if (error && !(error == ERR_EXISTS && made))
        return error;
    *node = made->equation;
    if (circuit->optionFlags & OPTION_COPYNODESETS) {
        const NodeRecord* outer = CKTnodeOfNumber(circuit, header->terminalNodes[terminal]);
        if (outer && (outer->given & NODE_NODESET_GIVEN)) {
            made->nodesetValue = outer->nodesetValue;
            made->given |= NODE_NODESET_GIVEN;
        }
    }
    return ERR_OK;
}

ErrorCode FETprepareNodes(SparseMatrix* matrix, CircuitRecord* circuit, InstanceHeader* header, FetCore* fet,
    double rd, double rs)
{
    const int d = header->terminalNodes[FET_DRAIN];
    const int g = header->terminalNodes[FET_GATE];
    const int s = header->terminalNodes[FET_SOURCE];
    if (rs == 0.0)
        fet->sourcePrimeNode = s;
    else if (ErrorCode error = FETinternalNode(circuit, header, FET_SOURCE, "source", &fet->sourcePrimeNode))
        return error;
    if (rd == 0.0)
        fet->drainPrimeNode = d;
    else if (ErrorCode error = FETinternalNode(circuit, header, FET_DRAIN, "drain", &fet->drainPrimeNode))
        return error;
    const int dp = fet->drainPrimeNode;
    const int sp = fet->sourcePrimeNode;
    // Columns: element, row, column; in the order of FetCore.
    const struct {
        SparseElement** element;
        int row;
        int column;
    } entries[] = {
        { &fet->drainDrainPrime, d, dp },
        { &fet->gateDrainPrime, g, dp },
        { &fet->gateSourcePrime, g, sp },
        { &fet->sourceSourcePrime, s, sp },
        { &fet->drainPrimeDrain, dp, d },
        { &fet->drainPrimeGate, dp, g },
        { &fet->drainPrimeSourcePrime, dp, sp },
        { &fet->sourcePrimeGate, sp, g },
        { &fet->sourcePrimeSource, sp, s },
        { &fet->sourcePrimeDrainPrime, sp, dp },
        { &fet->drainDrain, d, d },
        { &fet->gateGate, g, g },
        { &fet->sourceSource, s, s },
        { &fet->drainPrimeDrainPrime, dp, dp },
        { &fet->sourcePrimeSourcePrime, sp, sp },
    };
    static_assert(std::size(entries) == 15);
    for (const auto& entry : entries) {
        if (!(*entry.element = sparse_element_at(matrix, entry.row, entry.column)))
            return ERR_NO_MEMORY;
    }
    return ERR_OK;
}

ErrorCode FETsetInitialVector(const ParamValue* value, double* icVDS, double* icVGS, unsigned* given, int vdsGiven,
    int vgsGiven)
{
    const int n = value->v.numValue;
    if (n != 1 && n != 2)
        return ERR_NO_PARAM;
    if (n == 2) {
        *icVGS = value->v.vec.rVec[1];
        DEVmarkGiven(given, vgsGiven);
    }
    *icVDS = value->v.vec.rVec[0];
    DEVmarkGiven(given, vdsGiven);
    return ERR_OK;
}

namespace {

const double* FETstates(const CircuitRecord* circuit, const InstanceHeader* header)
{
    return circuit && circuit->stateVectors[0] ? circuit->stateVectors[0] + header->stateBase : nullptr;
}

} // namespace

double FETsourceCurrent(const CircuitRecord* circuit, const InstanceHeader* header, double m)
{
    const double* s = FETstates(circuit, header);
    return s ? -(s[FET_STATE_ID] + s[FET_STATE_IG]) * m : 0.0;
}

double FETpower(const CircuitRecord* circuit, const InstanceHeader* header, double m)
{
    const double* s = FETstates(circuit, header);
    const double* v = circuit ? circuit->rhsOld : nullptr;
    if (!s || !v)
        return 0.0;
    const int* t = header->terminalNodes;
    const double id = s[FET_STATE_ID];
    const double ig = s[FET_STATE_IG];
    return (id * v[t[FET_DRAIN]] + ig * v[t[FET_GATE]] - (id + ig) * v[t[FET_SOURCE]]) * m;
}
