// The device registry: the one list of the built-in device kinds at their
// fixed type numbers, handed to the core when the simulator starts.
#pragma once

// Installs the built-in list as the core's DeviceList: 63 entries, the 54
// built-in kinds at type numbers 0 to 53 (an entry stays empty until its
// kind is built) and nine empty entries after them.
void DEVregistryInit();

// The name of the built-in kind at a type number (0 to 53), whether or not
// the kind is built; null outside that range.
const char* DEVbuiltinKindName(int type);
