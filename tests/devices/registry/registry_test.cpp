// The built-in registry: 63 entries with every built-in kind at its fixed
// type number, and no entry filled before its kind exists.
#include "devices/registry/registry.h"

#include "circuit/device.h"
#include "circuit/siminterface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Registry, SixtyThreeEntriesAtFixedNumbers)
{
    DEVregistryInit();
    EXPECT_EQ(deviceKindCount, 63);
    EXPECT_EQ(simulatorRecord.deviceCount, 63);
    EXPECT_EQ(simulatorRecord.deviceList, DeviceList);
    EXPECT_STREQ(DEVbuiltinKindName(0), "URC");
    EXPECT_STREQ(DEVbuiltinKindName(17), "Capacitor");
    EXPECT_STREQ(DEVbuiltinKindName(28), "mutual");
    EXPECT_STREQ(DEVbuiltinKindName(40), "Resistor");
    EXPECT_STREQ(DEVbuiltinKindName(48), "Vsource");
    EXPECT_STREQ(DEVbuiltinKindName(53), "NUMOS");
    EXPECT_EQ(DEVbuiltinKindName(54), nullptr);
    for (int type = 0; type < 63; type++) {
        EXPECT_EQ(codeModelKindFlags[type], 0);
        const DeviceDescriptor* kind = DeviceList[type];
        if (type >= 54) {
            EXPECT_EQ(kind, nullptr) << type;
        } else if (kind) {
            // A built kind sits at the number of its name.
            EXPECT_STREQ(kind->deviceName, DEVbuiltinKindName(type));
            EXPECT_EQ(CKTdeviceTypeIndex(DEVbuiltinKindName(type)), type);
        } else {
            EXPECT_EQ(CKTdeviceTypeIndex(DEVbuiltinKindName(type)), -1) << "not built yet";
        }
    }
    DEVlistRelease();
}

} // namespace
