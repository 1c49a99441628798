// A small device kind for core tests: a two-terminal conductance whose
// calls are logged, with optional internal nodes and a branch current.
//
// Instance parameters: "r" (1, real: resistance), "flag" (2, flag),
// "branch" (3, flag: the instance answers branch lookups), "power" (10,
// ask only: 2 * r). Model parameters: "gain" (1, real), "internal" (2,
// flag: instances make two internal nodes, "<instance>#a" then
// "<instance>#b"; unprepare removes only the newer one, "#b", and keeps
// "#a" with its number).
#pragma once

#include "circuit/circuit.h"

#include <string>
#include <vector>

struct TestDeviceModel {
    ModelHeader header;
    double gain;
    int gainGiven;
    int internal;
};

struct TestDeviceInstance {
    InstanceHeader header;
    double resistance;
    int resistanceGiven;
    int flag;
    int branch;
    int branchEquation;
    int internalA;
    int internalB;
    SparseElement* posPos;
    SparseElement* posNeg;
    SparseElement* negPos;
    SparseElement* negNeg;
};

extern DeviceDescriptor testDeviceDescriptor;

// Every device call in order: "prepare <instance>", "unprepare <instance>",
// "temp", "accept", "dump", "ic", "load", "free".
extern std::vector<std::string> testDeviceLog;

// The result that prepare gives (0 unless a test sets it).
extern ErrorCode testDevicePrepareResult;

// Installs a device list of 63 empty entries with the test device at the
// given type number.
void test_device_install_list(int type);
