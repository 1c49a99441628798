/*
 * Works out how many state slots an instance takes and settles its internal drain and source
 * nodes, so that later steps can use the prime nodes whether or not a series resistance exists.
 */
#include "devices/mos/common/mos_prepare.h"

#include "circuit/sensitivity.h"
#include "devices/common/dev_node.h"
#include "devices/mos/common/mos_record.h"

int MOSstateSlots(const CircuitRecord* circuit)
{
    const SensitivityRecord* sens = circuit->sensitivityInfo;
    // Five charges, each with its current, make up the 10 slots of a parameter; three parameters
    // give 17 + 10 * 3 = 47.
    if (sens && sens->sensMode == SENS_MODE_TRANSIENT)
        return MOS_STATE_COUNT + 10 * sens->sensParamCount;
    return MOS_STATE_COUNT;
}

ErrorCode MOSinternalNodes(CircuitRecord* circuit, MosInstanceHead* head, bool drainResistance, bool sourceResistance,
    const char* drainSuffix, const char* sourceSuffix)
{
    const int* t = head->header.terminalNodes;
    if (!drainResistance)
        head->drainPrimeNode = t[MOS_DRAIN_TERMINAL];
    else if (ErrorCode error = DEVinternalNode(
                 circuit, &head->drainPrimeNode, head->header.instanceName, drainSuffix, t[MOS_DRAIN_TERMINAL]))
        return error;
    if (!sourceResistance)
        head->sourcePrimeNode = t[MOS_SOURCE_TERMINAL];
    else if (ErrorCode error = DEVinternalNode(
                 circuit, &head->sourcePrimeNode, head->header.instanceName, sourceSuffix, t[MOS_SOURCE_TERMINAL]))
        return error;
    return ERR_OK;
}
