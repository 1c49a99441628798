// The temperature pass of the BSIM4 4.5 and 4.6 kinds. Per model, in list
// order: the model steps (b4_model_temp.h); then per instance this process
// owns, in list order: its size record (b4_size.h), its own values
// (b4_instance_temp.h) and the family's parameter check (b4_check.h)
// with the kind's texts. The first failure
// (an effective size not positive, a failed check) ends the pass with 7;
// later instances and models keep the values of the previous pass.
#pragma once

#include "devices/bsim4/common/b4_check.h"
#include "devices/bsim4/common/b4_instance_temp.h"
#include "devices/bsim4/common/b4_model_temp.h"
#include "devices/bsim4/common/b4_size.h"
#include "devices/common/dev_visit.h"

template <class K> ErrorCode B4temp(ModelHeader* head, CircuitRecord* circuit)
{
    using Model = typename K::Model;
    using Instance = typename K::Instance;
    return DEVvisitModels<Model>(head, [circuit](Model* m) -> ErrorCode {
        // The records of the previous pass are freed: no instance keeps one.
        for (InstanceHeader* h = m->header.instances; h; h = h->nextInstance)
            reinterpret_cast<Instance*>(h)->sizeParams = nullptr;
        const B4PassTemps t = B4modelTemperature<K>(m, circuit);
        return DEVvisitOwnedOf<Model, Instance>(m, [&](Model*, Instance* here) -> ErrorCode {
            if (ErrorCode error = B4sizeRecord<K>(m, here, t, circuit))
                return error;
            B4instanceTemperature<K>(m, here, t);
            if (B4checkModel<K>(m, here, circuit))
                return B4fatal(K::checkFailText, here->header.instanceName, m->header.modelName);
            return ERR_OK;
        });
    });
}
