// The rows the controlled sources share: the two output terminals (and the
// two control terminals of the voltage-controlled ones), and the closing
// asks, "i", "v" and "p" of the output (answered by ELTaskOutput) followed
// by the six sensitivity asks.
#pragma once

#include "devices/common/dev_binning.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_sens_rows.h"

#include <array>
#include <cstddef>
#include <iterator>

inline constexpr ParamType ELT_NODE_TYPE = PARM_OUT | PARM_INT | PARM_EXTRA;

// The gain, settable and asked, with its given flag; then the request of
// its sensitivity, which is kept and read by nothing.
template <typename R> constexpr std::array<DevParamRow<R>, 1> ELTgainRow(int id, const char* text)
{
    return {
        DevParamRow<R>::real("gain", id, PARM_INOUT | PARM_REAL | PARM_EXTRA, text, &R::gain).givenBy(&R::gainGiven)
    };
}

template <typename R>
constexpr std::array<DevParamRow<R>, 1> ELTsensRequestRow(const char* keyword, int id, const char* text)
{
    return { DevParamRow<R>::integer(keyword, id, PARM_IN | PARM_FLAG, text, &R::sensRequest) };
}

// Listed as settable by the voltage-controlled sources, with no place to
// keep it: refused like an unknown id.
template <typename R> constexpr std::array<DevParamRow<R>, 1> ELTcontrolIcRow(int id)
{
    return { DevParamRow<R>::kind("ic", id, PARM_IN | PARM_REAL, "Initial condition of controlling source") };
}

// The output terminals, positive first (terminal 0) or negative first as
// the kind lists them; the terminal index follows the node either way.
template <typename R>
constexpr std::array<DevParamRow<R>, 2> ELToutputNodeRows(int posId, int negId, bool negativeFirst = false)
{
    using Row = DevParamRow<R>;
    const Row pos = Row::terminal("pos_node", posId, ELT_NODE_TYPE, "Positive node of source", 0);
    const Row neg = Row::terminal("neg_node", negId, ELT_NODE_TYPE, "Negative node of source", 1);
    if (negativeFirst)
        return { neg, pos };
    return { pos, neg };
}

// The control terminals of a voltage-controlled source (terminals 2 and 3).
template <typename R> constexpr std::array<DevParamRow<R>, 2> ELTcontrolNodeRows(int posId, int negId)
{
    using Row = DevParamRow<R>;
    return { Row::terminal("cont_p_node", posId, ELT_NODE_TYPE, "Positive node of contr. source", 2),
        Row::terminal("cont_n_node", negId, ELT_NODE_TYPE, "Negative node of contr. source", 3) };
}

// The descriptions of the output asks.
struct EltOutputTexts {
    const char* current;
    const char* volts;
    const char* power;
};

// "i", "v", "p" of the output, then the sensitivity asks from sensId on.
template <typename R>
constexpr std::array<DevParamRow<R>, 9> ELToutputAskRows(
    int currentId, int voltsId, int powerId, const EltOutputTexts& t, int sensId)
{
    using Row = DevParamRow<R>;
    constexpr ParamType ro = PARM_OUT | PARM_REAL;
    const std::array<Row, 3> asks { Row::kind("i", currentId, ro, t.current).acRefused(ERR_ASK_CURRENT),
        Row::kind("v", voltsId, ro, t.volts), Row::kind("p", powerId, ro, t.power).acRefused(ERR_ASK_POWER) };
    return DEVjoinRows(asks, DEVsensitivityRows<R>(sensId));
}

// The checks of a kind's whole table: its count, its ids and its keywords.
template <typename Rows> constexpr bool ELTrowsSound(const Rows& rows, std::size_t count)
{
    return std::size(rows) == count && DEVfirstBadId(rows) < 0 && DEVfirstRepeatedKeyword(rows) < 0;
}
