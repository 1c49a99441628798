// Releasing a kind's model list, shared by most kinds.
#include "devices/common/dev_free.h"

#include "circuit/util/memory.h"

ErrorCode MUTfreeAll(ModelHeader** head)
{
    return DEVfreeAllWith(head, nullptr);
}

ErrorCode DEVfreeAllWith(ModelHeader** head, void (*release)(InstanceHeader* instance))
{
    ModelHeader* model = *head;
    while (model) {
        ModelHeader* nextModel = model->nextModel;
        InstanceHeader* instance = model->instances;
        while (instance) {
            // The link is read before the release, because mem_release frees the record that holds
            // it.
            InstanceHeader* next = instance->nextInstance;
            if (release)
                release(instance);
            mem_release(instance);
            instance = next;
        }
        // The model goes after its instances, since their list starts in this record; an empty
        // head skips the loop and still returns ERR_OK.
        mem_release(model);
        model = nextModel;
    }
    *head = nullptr;
    return ERR_OK;
}
