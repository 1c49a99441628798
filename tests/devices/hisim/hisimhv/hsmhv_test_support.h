// What the HiSIMHV tests share: a stand-in for the model evaluation that
// writes nothing and passes every card (for tests that run no analysis),
// installed for the life of a guard, which puts the program's evaluation
// back; and decks of one instance m1 of the model hv.
#pragma once

#include "devices/hisim/hisimhv/hsmhv_temp.h"

#include "circuit/deck_run.h"

#include <string>

// Writes nothing: these tests run no analysis, so no bias point is evaluated.
inline ErrorCode HSMHVstandInEvaluate(const HSMHVbiases*, HSMHVinstance*, HSMHVblock*, HSMHVmodel*, CircuitRecord*)
{
    return ERR_OK;
}

class HSMHVevaluationInstalled {
public:
    HSMHVevaluationInstalled()
    {
        HSMHVevaluate = HSMHVstandInEvaluate;
        HSMHVcheckBranches = nullptr; // the stand-in forms every branch the load reads
    }
    ~HSMHVevaluationInstalled()
    {
        HSMHVevaluate = savedEvaluate;
        HSMHVcheckBranches = savedCheck;
    }
    HSMHVevaluationInstalled(const HSMHVevaluationInstalled&) = delete;
    HSMHVevaluationInstalled& operator=(const HSMHVevaluationInstalled&) = delete;

private:
    HSMHVevaluateFunction savedEvaluate = HSMHVevaluate; // the program's, put back
    HSMHVbranchCheckFunction savedCheck = HSMHVcheckBranches;
};

// A deck without analyses (the setup and the temperature pass run); `nodes`
// are the instance's nodes, `extra` goes before .end.
inline std::string HSMHVdeck(const std::string& model, const std::string& instance = "", const std::string& extra = "",
    const std::string& nodes = "d g 0 0")
{
    return "hisimhv\nvd d 0 1\nvg g 0 1\nm1 " + nodes + " hv " + instance + "\n.model hv nmos level=62 " + model + "\n"
        + extra + ".end\n";
}

inline HSMHVinstance* HSMHVinstanceOf(const DeckRun& run, const char* name = "m1")
{
    return reinterpret_cast<HSMHVinstance*>(run.instance(name));
}

inline HSMHVmodel* HSMHVmodelOf(const HSMHVinstance* here)
{
    return reinterpret_cast<HSMHVmodel*>(here->header.model);
}
