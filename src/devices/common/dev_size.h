// The drawn sizes that no kind takes negative: an instance's width, its
// length and its parallel multiplier m. Every kind that has them checks
// them with DEVrefuseNegativeSizes in its temperature pass, before it
// computes anything from them, so that all refuse them alike: a fatal
// error naming the instance and the size ("m1: width less than zero"),
// and ERR_BAD_VALUE, which ends the pass as the MOSFET kinds' effective-
// size checks do.
//
//   if (ErrorCode error = DEVrefuseNegativeSizes(here, { DEVwidth(here->w), DEVmultiplier(here->m) }))
//       return error;
#pragma once

#include "circuit/device.h"
#include "circuit/util/errors.h"

#include <initializer_list>

enum DevSizeKind : int { DEV_SIZE_WIDTH, DEV_SIZE_LENGTH, DEV_SIZE_MULTIPLIER };

struct DevSize {
    DevSizeKind kind;
    double value;
};

constexpr DevSize DEVwidth(double w)
{
    return { DEV_SIZE_WIDTH, w };
}
constexpr DevSize DEVlength(double l)
{
    return { DEV_SIZE_LENGTH, l };
}
constexpr DevSize DEVmultiplier(double m)
{
    return { DEV_SIZE_MULTIPLIER, m };
}

// ERR_OK when no size is negative; else the fatal report of the first
// negative one and ERR_BAD_VALUE.
ErrorCode DEVrefuseNegativeSizes(const char* instanceName, std::initializer_list<DevSize> sizes);

// The same for an instance record, which starts with the shared header.
template <typename Instance>
ErrorCode DEVrefuseNegativeSizes(const Instance* here, std::initializer_list<DevSize> sizes)
{
    return DEVrefuseNegativeSizes(reinterpret_cast<const InstanceHeader*>(here)->instanceName, sizes);
}
