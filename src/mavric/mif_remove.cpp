// Removing code-model instances and models.
#include "mavric/mif_device.h"

#include "mavric/mif_card.h"

#include "circuit/util/memory.h"

namespace {

// String elements hold their own text copies (MIFdefaultElement, MIFelementOf), so the release is
// told each row's data kind. Null entries in the parameter table are skipped.
void MIFreleaseParams(mif_model* model)
{
    const DeviceDescriptor* kind = MIFkindOf(model);
    const auto* rows = kind ? static_cast<const mif_param_desc*>(kind->codeParams) : nullptr;
    for (int i = 0; i < model->paramCount; i++) {
        mif_param_value* param = model->params[i];
        if (!param)
            continue;
        MIFreleaseValues(rows ? rows[i].dataKind : MIF_REAL, &param->size, &param->elements);
        mem_release(param);
    }
    mem_release(model->params);
    model->params = nullptr;
    model->paramCount = 0;
}

} // namespace

// Names are compared by address, not by spelling, so name must be the very pointer the instance
// holds. Walking the links instead of the instances lets the first one be unlinked like any other.
ErrorCode MIFremoveInstance(ModelHeader* head, char* name, InstanceHeader** wanted)
{
    InstanceHeader* target = wanted ? *wanted : nullptr;
    for (auto* model = reinterpret_cast<mif_model*>(head); model; model = model->nextModel) {
        for (mif_instance** link = &model->instances; *link; link = &(*link)->nextInstance) {
            mif_instance* instance = *link;
            if ((name && instance->instanceName == name) ||
                (target && instance == reinterpret_cast<mif_instance*>(target))) {
                *link = instance->nextInstance;
                MIFreleaseInstanceRecords(instance);
                mem_release(instance);
                return ERR_OK;
            }
        }
    }
    return ERR_NO_DEVICE;
}

ErrorCode MIFremoveModel(ModelHeader** head, char* name, ModelHeader* wanted)
{
    for (auto** link = reinterpret_cast<mif_model**>(head); *link; link = &(*link)->nextModel) {
        mif_model* model = *link;
        if (!((name && model->modelName == name) || (wanted && model == reinterpret_cast<mif_model*>(wanted))))
            continue;
        *link = model->nextModel;
        // Each pass unlinks the first instance, so the loop ends when the list is empty. The null
        // name leaves the match to the pointer alone, and the search succeeds at once because it
        // starts at this model.
        while (model->instances) {
            InstanceHeader* first = reinterpret_cast<InstanceHeader*>(model->instances);
            MIFremoveInstance(reinterpret_cast<ModelHeader*>(model), nullptr, &first);
        }
        MIFreleaseParams(model);
        mem_release(model);
        return ERR_OK;
    }
    return ERR_NO_MODEL;
}

// Each call finds its target at the head and moves *head on, so *head is null at the end.
ErrorCode MIFfreeAll(ModelHeader** head)
{
    while (*head)
        MIFremoveModel(head, nullptr, *head);
    return ERR_OK;
}
