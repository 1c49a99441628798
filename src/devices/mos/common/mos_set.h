// The parameter-setting pieces the MOSFET level kinds share.
#pragma once

#include "circuit/device.h"
#include "devices/common/dev_param.h"

// The initial-condition vector of the `ic` parameter: one to three values,
// vds, then vgs, then vbs, each stored with its given bit; 7 for any other
// length.
struct MosInitialConditions {
    double* vds;
    double* vgs;
    double* vbs;
    int vdsGiven, vgsGiven, vbsGiven; // the instance's given bits
};
ErrorCode MOSsetInitialConditions(const ParamValue* value, const MosInitialConditions& ic, unsigned* given);

// The `nmos` and `pmos` flags: a set flag makes the channel type +1 (n) or
// -1 (p) and marks it given; a cleared flag changes nothing.
void MOSsetChannelType(bool nChannel, const ParamValue* value, int* channelType, unsigned* given, int typeGiven);

// The instance ids a kind's set handles beside its table's rows: the
// initial-condition vector, with the given bits of its values, and the two
// sensitivity requests.
struct MosInstanceSetIds {
    int ic;
    int lengthSens;
    int widthSens;
    int vdsGiven, vgsGiven, vbsGiven;
};

// A kind's instance set: the table's rows, then ic and the sensitivity
// requests (a true value calls request(here, true for sens_l), a false
// one changes nothing); 7 for any other id.
template <typename I, typename Request>
ErrorCode MOSsetInstanceParam(const DevParamTable<I>& table, const MosInstanceSetIds& ids, int id,
    const ParamValue* value, InstanceHeader* instance, Request request)
{
    auto* here = reinterpret_cast<I*>(instance);
    ErrorCode done = DEVsetParam(table, here, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id == ids.ic) {
        const MosInitialConditions ic { &here->icvds, &here->icvgs, &here->icvbs, ids.vdsGiven, ids.vgsGiven,
            ids.vbsGiven };
        return MOSsetInitialConditions(value, ic, here->given);
    }
    if (id != ids.lengthSens && id != ids.widthSens)
        return ERR_NO_PARAM;
    if (value->iValue)
        request(here, id == ids.lengthSens);
    return ERR_OK;
}

// The request of the kinds that keep it in sensFlags (levels 3, 6 and 9):
// the bit of the parameter, and the first sensitivity parameter's number.
template <typename I> auto MOSsensFlagRequest(unsigned lengthBit, unsigned widthBit)
{
    return [lengthBit, widthBit](I* here, bool length) {
        here->sensFlags |= length ? lengthBit : widthBit;
        here->senParmNo = 1;
    };
}

// A kind's model set: the table's rows, then nmos and pmos
// (MOSsetChannelType); 7 for any other id.
template <typename M>
ErrorCode MOSsetModelParam(const DevParamTable<M>& table, int id, const ParamValue* value, ModelHeader* header,
    int nmosId, int pmosId, int typeGiven)
{
    auto* model = reinterpret_cast<M*>(header);
    ErrorCode done = DEVsetParam(table, model, id, value);
    if (done != DEV_KIND_ROW)
        return done;
    if (id != nmosId && id != pmosId)
        return ERR_NO_PARAM;
    MOSsetChannelType(id == nmosId, value, &model->channelType, model->given, typeGiven);
    return ERR_OK;
}

// The set slots of a kind that keeps its sensitivity requests in sensFlags
// (MOSsensFlagRequest), and a kind's model set, from its tables and ids.
template <typename I, const DevParamTable<I>& Table, const MosInstanceSetIds& Ids, unsigned LengthBit,
    unsigned WidthBit>
ErrorCode MOSsensFlagSetParam(int id, ParamValue* value, InstanceHeader* instance, ParamValue*)
{
    return MOSsetInstanceParam(Table, Ids, id, value, instance, MOSsensFlagRequest<I>(LengthBit, WidthBit));
}

template <typename M, const DevParamTable<M>& Table, int NmosId, int PmosId, int TypeGiven>
ErrorCode MOSsetModelParamOf(int id, ParamValue* value, ModelHeader* header)
{
    return MOSsetModelParam(Table, id, value, header, NmosId, PmosId, TypeGiven);
}
