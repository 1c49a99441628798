#include "mavric/mavric.h"

#include "mavric/cm_loader.h"
#include "mavric/evt_types.h"
#include "mavric/mif_card.h"

#include "frontend/cmdlang/extension.h"
#include "input/passes.h"

void mavric_init()
{
    cm_node_types_init();
    inp_code_model_parser = MIFparseInstanceCard;
    cp_codemodel_handler = com_codemodel;
}

void mavric_reset()
{
    inp_code_model_parser = nullptr;
    cp_codemodel_handler = nullptr;
    cm_node_types_release();
    MIFgetValueRelease();
}
