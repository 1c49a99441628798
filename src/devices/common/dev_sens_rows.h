// The six sensitivity asks of a kind's instance table (DC, real, imaginary,
// magnitude, phase, complex): no analysis makes a sensitivity record, so
// each ask succeeds and leaves the value as it is (DevPlace::None). Their
// ids run from the real part's: real, imag, magnitude, phase, complex, DC.
#pragma once

#include "devices/common/dev_param.h"

#include <array>

// The rows' texts in the table's order (DC first); most kinds word them alike.
struct DevSensTexts {
    const char *dc, *real, *imag, *mag, *ph, *cplx;
};

inline constexpr DevSensTexts DEV_SENS_TEXTS = { "dc sensitivity ", "real part of ac sensitivity",
    "imag part of ac sensitivity", "sensitivity of ac magnitude", "sensitivity of ac phase", "ac sensitivity" };

template <typename R>
constexpr std::array<DevParamRow<R>, 6> DEVsensitivityRows(int realId, const DevSensTexts& t = DEV_SENS_TEXTS)
{
    using Row = DevParamRow<R>;
    constexpr ParamType ro = PARM_OUT | PARM_REAL | PARM_EXTRA;
    return { Row::none("sens_dc", realId + 5, ro, t.dc), Row::none("sens_real", realId, ro, t.real),
        Row::none("sens_imag", realId + 1, ro, t.imag), Row::none("sens_mag", realId + 2, ro, t.mag),
        Row::none("sens_ph", realId + 3, ro, t.ph),
        Row::none("sens_cplx", realId + 4, PARM_OUT | PARM_COMPLEX | PARM_EXTRA, t.cplx) };
}
