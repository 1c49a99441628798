// The simple lossy line's descriptor.
#include "devices/elementary/txl/txl_defs.h"

#include "devices/common/dev_descriptor.h"

// Collects the line's names, sizes, tables and operations in one constant record and builds the
// descriptor from it. The slots are positional, so an unused one must keep its placeholder.
constexpr const char* TXLterminalNames[] = { "Y+", "Y-" };

// Slots in the order of DevKindSlots (dev_descriptor.h).
constexpr DevKindSlots TXLslots = { "TransLine", "Simple Lossy Transmission Line", &DEVcount<2>, &TXLinstanceParamCount,
    &TXLmodelParamCount, &DEVsizeOf<TxlInstance>, &DEVsizeOf<TxlModel>, TXLterminalNames, TXLinstanceParams.data(),
    TXLmodelParams.data(), TXLsetParam, TXLsetModelParam, TXLprepare, nullptr, TXLload, TXLunprepare, nullptr,
    TXLloadAc, nullptr, nullptr, nullptr, nullptr, nullptr, TXLfreeAll, nullptr, 0, TXLask, TXLmodelAsk, nullptr,
    nullptr, nullptr };
// Initialised at compile time, yet not const, so it stays writable.
constinit DeviceDescriptor TXLdescriptor = DEVkindDescriptor(TXLslots);
