// What the small-signal analyses read of the independent sources: whether
// a source has an AC value (the noise input) and its distortion inputs.
//
// The sources are device kinds above the core; this one file reads their
// instance records, so the rest of the core stays free of device layouts.
#pragma once

#include "circuit/circuit.h"

struct SourceInputs {
    int isCurrentSource;
    int branch;  // the branch-current equation of the source
    int posNode;
    int negNode;
    int acGiven;
    int distoGiven;
    int distoF1Given;
    int distoF2Given;
    double distoF1Mag;
    double distoF1Phase;  // degrees
    double distoF2Mag;
    double distoF2Phase;
};

// The type numbers of the kinds "Vsource" and "Isource" (-1 when absent),
// looked up once per run.
struct SourceKinds {
    int voltage;
    int current;
};
SourceKinds CKTsourceKinds();

// The inputs of an instance of one of the two kinds; false (nothing
// written) for an instance of any other kind.
bool CKTsourceInputs(const SourceKinds& kinds, const InstanceHeader* instance, SourceInputs* inputs);
