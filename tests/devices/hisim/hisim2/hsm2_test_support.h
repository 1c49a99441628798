// What the HiSIM2 tests share: a stand-in for the model evaluation, which
// the program leaves out (while none is installed the temperature pass
// refuses every instance), installed for the life of a guard; and decks of
// one n-channel instance m1 between d, g and ground.
#pragma once

#include "devices/hisim/hisim2/hsm2_tables.h"

#include "circuit/deck_run.h"

#include <cstdio>
#include <string>

// Everything written to a temporary file (std::tmpfile), which is closed.
inline std::string HSM2written(std::FILE* f)
{
    std::rewind(f);
    std::string s;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        s.push_back(static_cast<char>(c));
    std::fclose(f);
    return s;
}

// Writes nothing: the tests of the preparation and the temperature pass
// run no analysis, so no bias point is ever evaluated.
inline int HSM2standInEvaluate(double, double, double, double, double, HSM2instance*, HSM2model*, CircuitRecord*)
{
    return 0;
}

class HSM2evaluationInstalled {
public:
    explicit HSM2evaluationInstalled(HSM2evaluateFunction evaluate = HSM2standInEvaluate)
    {
        HSM2evaluate = evaluate;
    }
    ~HSM2evaluationInstalled()
    {
        HSM2evaluate = nullptr;
    }
    HSM2evaluationInstalled(const HSM2evaluationInstalled&) = delete;
    HSM2evaluationInstalled& operator=(const HSM2evaluationInstalled&) = delete;
};

// A deck without analyses (the setup and the temperature pass run);
// `extra` goes before .end.
inline std::string HSM2deck(const std::string& model, const std::string& instance = "", const std::string& extra = "")
{
    return "hisim2\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nch " + instance + "\n.model nch nmos level=61 " + model + "\n"
        + extra + ".end\n";
}

inline HSM2instance* HSM2instanceOf(const DeckRun& run, const char* name = "m1")
{
    return reinterpret_cast<HSM2instance*>(run.instance(name));
}

inline HSM2model* HSM2modelOf(const HSM2instance* here)
{
    return reinterpret_cast<HSM2model*>(here->header.model);
}
