/*
 * Keeps the process-wide table of device kinds, in which an entry's position is its type number,
 * and looks kinds up by number or name. The list, its code-model flags and the count change
 * together, and each change ends by updating the simulator record. Owner assignment walks a
 * circuit's models with the same type numbers.
 */
#include "circuit/device.h"

#include "circuit/circuit.h"
#include "circuit/siminterface.h"
#include "circuit/util/memory.h"

#include <cstring>

DeviceDescriptor** DeviceList = nullptr;
int deviceKindCount = 0;
int* codeModelKindFlags = nullptr;
int processOwnerId = 0;
int processCount = 1;

void DEVlistInstall(DeviceDescriptor* const* kinds, int count)
{
    // The old arrays go before the new ones are filled, so `kinds` must not point into the present
    // DeviceList.
    DEVlistRelease();
    int room = count > 0 ? count : 1;
    DeviceList = mem_alloc_array<DeviceDescriptor*>(static_cast<size_t>(room));
    codeModelKindFlags = mem_alloc_array<int>(static_cast<size_t>(room));
    for (int i = 0; i < count; i++)
        DeviceList[i] = kinds ? kinds[i] : nullptr;
    deviceKindCount = count;
    SIMrecordUpdateDevices();
}

int DEVlistAppendCodeModels(DeviceDescriptor* const* kinds, int count)
{
    int first = deviceKindCount;
    int total = first + count;
    // Growing may move the array, so a pointer kept into the old list goes stale; existing type
    // numbers stay valid.
    DeviceList = static_cast<DeviceDescriptor**>(
        mem_realloc(DeviceList, static_cast<size_t>(total) * sizeof(DeviceDescriptor*)));
    codeModelKindFlags = static_cast<int*>(mem_realloc(codeModelKindFlags, static_cast<size_t>(total) * sizeof(int)));
    for (int i = 0; i < count; i++) {
        DeviceList[first + i] = kinds[i];
        codeModelKindFlags[first + i] = 1;
    }
    deviceKindCount = total;
    SIMrecordUpdateDevices();
    return first;
}

void DEVlistRelease()
{
    mem_release(DeviceList);
    mem_release(codeModelKindFlags);
    DeviceList = nullptr;
    codeModelKindFlags = nullptr;
    deviceKindCount = 0;
    SIMrecordUpdateDevices();
}

DeviceDescriptor* DEVdescriptor(int type)
{
    if (type < 0 || type >= deviceKindCount)
        return nullptr;
    return DeviceList[type];
}

int CKTdeviceTypeIndex(const char* name)
{
    if (!name)
        return -1;
    for (int type = 0; type < deviceKindCount; type++) {
        const DeviceDescriptor* kind = DeviceList[type];
        if (kind && kind->deviceName && std::strcmp(kind->deviceName, name) == 0)
            return type;
    }
    return -1;
}

ErrorCode CKTassignOwners(CircuitRecord* circuit)
{
    // Runs on across models and kinds: with processCount 3, five instances get owners 0, 1, 2, 0,
    // 1.
    int met = 0;
    int owners = processCount > 0 ? processCount : 1;
    for (int type = 0; type < circuit->modelHeadCount; type++) {
        // The bound comes first because the flags cover deviceKindCount entries only.
        if (type < deviceKindCount && codeModelKindFlags && codeModelKindFlags[type])
            continue;
        for (ModelHeader* model = circuit->modelHeads[type]; model; model = model->nextModel) {
            for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance)
                instance->owner = met++ % owners;
        }
    }
    return ERR_OK;
}
