#include "circuit/models.h"

#include "circuit/frontend_interface.h"
#include "circuit/util/memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Both are heap addresses: mix them so that neighbouring blocks spread over
// the slots.
std::uint64_t CKTinstanceHash(const ModelHeader* model, const char* name)
{
    auto a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(model));
    auto b = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name));
    std::uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// One slot of the instance table; an empty slot has no instance.
struct CKTinstanceSlot {
    const ModelHeader* model;
    const char* name;
    InstanceHeader* instance;
};

} // namespace

// (model, name pointer) to instance, open addressed with linear probing in
// a power-of-two array at most half full: a search reads one slot or a few
// neighbours, and growing the table moves slots, never allocating per entry.
struct CKTinstanceTable {
    std::vector<CKTinstanceSlot> slots;
    size_t used = 0;

    size_t mask() const { return slots.size() - 1; }
    size_t home(const ModelHeader* model, const char* name) const
    {
        return static_cast<size_t>(CKTinstanceHash(model, name)) & mask();
    }
    // The slot holding the key, or the empty slot where it would go.
    CKTinstanceSlot& probe(const ModelHeader* model, const char* name)
    {
        for (size_t i = home(model, name);; i = (i + 1) & mask()) {
            CKTinstanceSlot& slot = slots[i];
            if (!slot.instance || (slot.model == model && slot.name == name))
                return slot;
        }
    }
    InstanceHeader* find(const ModelHeader* model, const char* name) const
    {
        if (slots.empty())
            return nullptr;
        for (size_t i = home(model, name);; i = (i + 1) & mask()) {
            const CKTinstanceSlot& slot = slots[i];
            if (!slot.instance)
                return nullptr;
            if (slot.model == model && slot.name == name)
                return slot.instance;
        }
    }
    void grow()
    {
        std::vector<CKTinstanceSlot> old(slots.empty() ? 64 : 2 * slots.size(), CKTinstanceSlot {});
        old.swap(slots);
        for (const CKTinstanceSlot& slot : old) {
            if (slot.instance)
                probe(slot.model, slot.name) = slot;
        }
    }
    // The slot of the key, made empty for it when absent (the caller fills
    // its instance).
    CKTinstanceSlot& insert(const ModelHeader* model, const char* name)
    {
        if (2 * (used + 1) > slots.size())
            grow();
        CKTinstanceSlot& slot = probe(model, name);
        if (!slot.instance) {
            slot.model = model;
            slot.name = name;
        }
        return slot;
    }
    // Removes the key; the slots after it that probed past it move back, so
    // that no search stops short at the hole.
    void erase(const ModelHeader* model, const char* name)
    {
        if (slots.empty())
            return;
        size_t hole = home(model, name);
        for (;; hole = (hole + 1) & mask()) {
            if (!slots[hole].instance)
                return;
            if (slots[hole].model == model && slots[hole].name == name)
                break;
        }
        used--;
        for (size_t next = (hole + 1) & mask(); slots[next].instance; next = (next + 1) & mask()) {
            size_t want = home(slots[next].model, slots[next].name);
            // The entry may fill the hole when its home does not lie in
            // (hole, next], going round the end of the array.
            bool stays = hole < next ? (want > hole && want <= next) : (want > hole || want <= next);
            if (!stays) {
                slots[hole] = slots[next];
                hole = next;
            }
        }
        slots[hole] = CKTinstanceSlot {};
    }
};

// The instance records of one model, from the top of each block down: a
// model's list runs newest first, so the loops that walk it go up through
// memory, block after block. Blocks double from 16 records to 4,096.
struct CKTinstanceArena {
    std::vector<char*> blocks;
    char* floor = nullptr;   // lowest byte of the newest block
    char* cursor = nullptr;  // the newest record handed out
    size_t nextRecords = 16;

    CKTinstanceArena() = default;
    CKTinstanceArena(const CKTinstanceArena&) = delete;
    CKTinstanceArena& operator=(const CKTinstanceArena&) = delete;
    ~CKTinstanceArena()
    {
        for (char* block : blocks) {
            mem_unregister_block(block);
            mem_release(block);
        }
    }
};

struct CKTinstanceIndex {
    CKTinstanceTable byKey;
    std::unordered_map<const ModelHeader*, CKTinstanceArena> arenas;
};

namespace {

ModelHeader* CKTfindModelOfKind(CircuitRecord* circuit, int type, char* name)
{
    for (ModelHeader* model = CKTmodelHead(circuit, type); model; model = model->nextModel) {
        if (model->modelName == name)
            return model;
    }
    return nullptr;
}

InstanceHeader* CKTfindInstanceOfModel(CircuitRecord* circuit, ModelHeader* model, char* name)
{
    // A circuit whose instances were all made by CKTaddInstance has the
    // index; the list walk serves circuits built by hand.
    if (circuit && circuit->instanceIndex) {
        return circuit->instanceIndex->byKey.find(model, name);
    }
    for (InstanceHeader* instance = model->instances; instance; instance = instance->nextInstance) {
        if (instance->instanceName == name)
            return instance;
    }
    return nullptr;
}

CKTinstanceIndex* CKTinstanceIndexOf(CircuitRecord* circuit)
{
    if (!circuit->instanceIndex)
        circuit->instanceIndex = new CKTinstanceIndex;
    return circuit->instanceIndex;
}

// A zero-filled record of `size` bytes from the model's arena.
InstanceHeader* CKTtakeInstanceRecord(CircuitRecord* circuit, const ModelHeader* model, size_t size)
{
    constexpr size_t align = alignof(std::max_align_t);
    size = (size + align - 1) / align * align;
    CKTinstanceArena& arena = CKTinstanceIndexOf(circuit)->arenas[model];
    if (!arena.cursor || static_cast<size_t>(arena.cursor - arena.floor) < size) {
        size_t bytes = arena.nextRecords * size;
        auto* block = static_cast<char*>(mem_alloc(bytes));
        mem_register_block(block, bytes);
        arena.blocks.push_back(block);
        arena.floor = block;
        arena.cursor = block + bytes;
        if (arena.nextRecords < 4096)
            arena.nextRecords *= 2;
    }
    arena.cursor -= size;
    return reinterpret_cast<InstanceHeader*>(arena.cursor);
}

// The records of a removed model's instances go with its arena.
void CKTreleaseArena(CircuitRecord* circuit, const ModelHeader* model)
{
    if (circuit->instanceIndex)
        circuit->instanceIndex->arenas.erase(model);
}

void CKTunindexInstance(CircuitRecord* circuit, InstanceHeader* instance)
{
    if (circuit->instanceIndex)
        circuit->instanceIndex->byKey.erase(instance->model, instance->instanceName);
}

// The search of one kind for CKTlookupInstance: 0 found, 3 when the model
// of the given name was searched without success, 4 at the end of the list.
ErrorCode CKTsearchKind(CircuitRecord* circuit, int type, InstanceHeader** out, char* name, char* modelName)
{
    for (ModelHeader* model = CKTmodelHead(circuit, type); model; model = model->nextModel) {
        if (modelName && model->modelName != modelName)
            continue;
        if (InstanceHeader* found = CKTfindInstanceOfModel(circuit, model, name)) {
            *out = found;
            return ERR_OK;
        }
        if (modelName)
            return ERR_NO_DEVICE;
    }
    return ERR_NO_MODEL;
}

DeviceDescriptor* CKTkindOfInstance(InstanceHeader* instance)
{
    return instance && instance->model ? DEVdescriptor(instance->model->modelType) : nullptr;
}

const ParamDescriptor* CKTfindKeyword(const ParamDescriptor* table, const int* count, const char* keyword)
{
    if (!table || !count || !keyword)
        return nullptr;
    for (int i = 0; i < *count; i++) {
        if (table[i].keyword && std::strcmp(table[i].keyword, keyword) == 0)
            return &table[i];
    }
    return nullptr;
}

} // namespace

ErrorCode CKTaddModel(CircuitRecord* circuit, int type, ModelHeader** out, char* name)
{
    ModelHeader* found = nullptr;
    int searched = type;
    ErrorCode error = CKTlookupModel(circuit, &searched, &found, name);
    if (error == ERR_OK) {
        *out = found;
        return ERR_EXISTS;
    }
    if (error != ERR_NO_MODEL)
        return error;
    DeviceDescriptor* kind = DEVdescriptor(type);
    if (!kind)
        return ERR_UNSUPPORTED;  // an empty entry: the kind is not available
    size_t size = kind->modelSize ? static_cast<size_t>(*kind->modelSize) : 0;
    if (size < sizeof(ModelHeader))
        size = sizeof(ModelHeader);
    auto* model = static_cast<ModelHeader*>(mem_alloc(size));
    if (!model)
        return ERR_NO_MEMORY;
    CKTgrowModelHeads(circuit, type);
    model->modelType = type;
    model->modelName = name;
    model->nextModel = circuit->modelHeads[type];
    circuit->modelHeads[type] = model;
    *out = model;
    return ERR_OK;
}

ErrorCode CKTlookupModel(CircuitRecord* circuit, int* type, ModelHeader** model, char* name)
{
    if (*model) {
        *type = (*model)->modelType;
        return ERR_OK;
    }
    if (*type >= 0 && *type < deviceKindCount) {
        ModelHeader* found = CKTfindModelOfKind(circuit, *type, name);
        if (!found)
            return ERR_NO_MODEL;
        *model = found;
        return ERR_OK;
    }
    if (*type != -1)
        return ERR_NO_PARAM;
    for (int kind = 0; kind < deviceKindCount; kind++) {
        if (ModelHeader* found = CKTfindModelOfKind(circuit, kind, name)) {
            *model = found;
            *type = kind;
            return ERR_OK;
        }
    }
    *type = -1;
    return ERR_NO_MODEL;
}

ErrorCode CKTaddInstance(CircuitRecord* circuit, ModelHeader* model, InstanceHeader** out, char* name)
{
    if (!model)
        return ERR_NO_MODEL;
    InstanceHeader* found = nullptr;
    // Before the first instance there is no index: the model's list is
    // searched. Afterwards one search of the index finds the name or the
    // slot for it.
    if (!circuit->instanceIndex && CKTlookupInstance(circuit, nullptr, &found, name, model, nullptr) == ERR_OK) {
        *out = found;
        return ERR_EXISTS;
    }
    CKTinstanceIndex* index = CKTinstanceIndexOf(circuit);
    CKTinstanceSlot& slot = index->byKey.insert(model, name);
    if (slot.instance) {
        *out = slot.instance;
        return ERR_EXISTS;
    }
    DeviceDescriptor* kind = DEVdescriptor(model->modelType);
    if (!kind)
        return ERR_UNSUPPORTED;  // the empty slot stays empty
    size_t size = kind->instanceSize ? static_cast<size_t>(*kind->instanceSize) : 0;
    if (size < sizeof(InstanceHeader))
        size = sizeof(InstanceHeader);
    // Records of one model lie together, in the order its loops walk them.
    InstanceHeader* instance = CKTtakeInstanceRecord(circuit, model, size);
    CKTgrowModelHeads(circuit, model->modelType);
    circuit->statistics->perKind[model->modelType].instances++;
    circuit->statistics->instanceCount++;
    instance->instanceName = name;
    instance->model = model;
    instance->nextInstance = model->instances;
    model->instances = instance;
    slot.instance = instance;
    index->byKey.used++;
    *out = instance;
    return ERR_OK;
}

ErrorCode CKTlookupInstance(CircuitRecord* circuit, int* type, InstanceHeader** instance, char* name,
                            ModelHeader* model, char* modelName)
{
    if (*instance) {
        if (type)
            *type = (*instance)->model->modelType;
        return ERR_OK;
    }
    if (model) {
        InstanceHeader* found = CKTfindInstanceOfModel(circuit, model, name);
        if (!found)
            return ERR_NO_DEVICE;
        *instance = found;
        if (type)
            *type = model->modelType;
        return ERR_OK;
    }
    if (!type)
        return ERR_NO_PARAM;
    if (*type >= 0 && *type < deviceKindCount)
        return CKTsearchKind(circuit, *type, instance, name, modelName);
    if (*type != -1)
        return ERR_NO_PARAM;
    for (int kind = 0; kind < deviceKindCount; kind++) {
        ErrorCode error = CKTsearchKind(circuit, kind, instance, name, modelName);
        if (error == ERR_OK) {
            *type = kind;
            return ERR_OK;
        }
        if (error == ERR_NO_DEVICE) {
            *type = kind;
            return ERR_NO_DEVICE;
        }
    }
    *type = -1;
    return ERR_NO_DEVICE;
}

ErrorCode CKTremoveModel(CircuitRecord* circuit, ModelHeader* model)
{
    if (!model)
        return ERR_OK;
    ModelHeader** link = nullptr;
    if (model->modelType >= 0 && model->modelType < circuit->modelHeadCount)
        link = &circuit->modelHeads[model->modelType];
    while (link && *link && *link != model)
        link = &(*link)->nextModel;
    if (!link || !*link)
        return ERR_OK;
    *link = model->nextModel;
    // What the kind keeps beside the records goes first.
    if (DeviceDescriptor* kind = DEVdescriptor(model->modelType); kind && kind->removeModel)
        kind->removeModel(circuit, model);
    InstanceHeader* instance = model->instances;
    while (instance) {
        InstanceHeader* next = instance->nextInstance;
        CKTunindexInstance(circuit, instance);
        if (activeFrontEnd && activeFrontEnd->deleteUid && instance->instanceName)
            activeFrontEnd->deleteUid(circuit, instance->instanceName, UID_INSTANCE);
        circuit->statistics->perKind[model->modelType].instances--;
        circuit->statistics->instanceCount--;
        mem_release(instance);
        instance = next;
    }
    CKTreleaseArena(circuit, model);
    if (activeFrontEnd && activeFrontEnd->deleteUid && model->modelName)
        activeFrontEnd->deleteUid(circuit, model->modelName, UID_MODEL);
    mem_release(model);
    return ERR_OK;
}

void CKTreleaseInstanceIndex(CircuitRecord* circuit)
{
    delete circuit->instanceIndex;
    circuit->instanceIndex = nullptr;
}

ErrorCode CKTinstanceParamSet(CircuitRecord*, InstanceHeader* instance, int id, ParamValue* value,
                              ParamValue* select)
{
    DeviceDescriptor* kind = CKTkindOfInstance(instance);
    if (!kind || !kind->setParam)
        return ERR_NO_PARAM;
    return kind->setParam(id, value, instance, select);
}

ErrorCode CKTinstanceParamGet(CircuitRecord* circuit, InstanceHeader* instance, int id, ParamValue* value,
                              ParamValue* select)
{
    DeviceDescriptor* kind = CKTkindOfInstance(instance);
    if (!kind || !kind->ask)
        return ERR_NO_PARAM;
    return kind->ask(circuit, instance, id, value, select);
}

ErrorCode CKTmodelParamSet(CircuitRecord*, ModelHeader* model, int id, ParamValue* value)
{
    DeviceDescriptor* kind = model ? DEVdescriptor(model->modelType) : nullptr;
    if (!kind || !kind->setModelParam)
        return ERR_NO_PARAM;
    return kind->setModelParam(id, value, model);
}

ErrorCode CKTmodelParamGet(CircuitRecord* circuit, ModelHeader* model, int id, ParamValue* value)
{
    DeviceDescriptor* kind = model ? DEVdescriptor(model->modelType) : nullptr;
    if (!kind || !kind->modelAsk)
        return ERR_NO_PARAM;
    return kind->modelAsk(circuit, model, id, value);
}

ErrorCode CKTinstanceParamByName(const char* keyword, ParamValue* value, int type, InstanceHeader** instance)
{
    DeviceDescriptor* kind = DEVdescriptor(type);
    if (!kind || !kind->setParam)
        return ERR_NO_PARAM;
    const ParamDescriptor* row = CKTfindKeyword(kind->instanceParams, kind->instanceParamCount, keyword);
    if (!row)
        return ERR_NO_PARAM;
    return kind->setParam(row->paramId, value, *instance, nullptr);
}

ErrorCode CKTmodelParamByName(const char* keyword, ParamValue* value, int type, ModelHeader** model)
{
    DeviceDescriptor* kind = DEVdescriptor(type);
    if (!kind || !kind->setModelParam)
        return ERR_NO_PARAM;
    const ParamDescriptor* row = CKTfindKeyword(kind->modelParams, kind->modelParamCount, keyword);
    if (!row)
        return ERR_NO_PARAM;
    return kind->setModelParam(row->paramId, value, *model);
}

ErrorCode CKTunsupported(CircuitRecord*, InstanceHeader*)
{
    return ERR_UNSUPPORTED;
}

ErrorCode CKTunsupported(CircuitRecord*, TaskRecord**, char*)
{
    return ERR_UNSUPPORTED;
}

int CKTlookupBranch(CircuitRecord* circuit, char* name)
{
    for (int type = 0; type < circuit->modelHeadCount && type < deviceKindCount; type++) {
        DeviceDescriptor* kind = DeviceList[type];
        ModelHeader* head = circuit->modelHeads[type];
        if (!kind || !kind->branchLookup || !head)
            continue;
        if (int equation = kind->branchLookup(circuit, head, name))
            return equation;
    }
    return 0;
}
