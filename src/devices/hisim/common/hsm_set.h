// The channel type a HiSIM model takes from "nmos" or "pmos", the rows the
// tables leave to the kind: a nonzero value sets +1 (nmos) or -1 (pmos),
// so the one set last decides. Any other row's result passes through.
#pragma once

#include "devices/common/dev_param.h"

template <const auto& Table, auto TypeField, typename M>
ErrorCode HSMsetChannelType(M* model, ErrorCode byTable, bool nmos, const ParamValue* value)
{
    if (byTable != DEV_KIND_ROW)
        return byTable;
    if (value->iValue != 0) {
        model->*TypeField = nmos ? 1 : -1;
        DEVmarkGivenOf<Table, TypeField>(model);
    }
    return ERR_OK;
}
