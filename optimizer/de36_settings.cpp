// The "#DE#" section and its checks.
#include "de36.h"

#include "auxfunc.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// An integer setting: truncated toward zero, held within the range of int.
int settings_integer(double value)
{
    // 6.9 becomes 6 and -0.5 becomes 0. The tests below are negated because a NaN compares false
    // with everything: it leaves through the first one as INT_MIN and never reaches the cast.
    double whole = std::trunc(value);
    if (!(whole > INT_MIN))
        return INT_MIN;
    // Infinity and anything from INT_MAX upwards end here, since casting a double outside the
    // range of int is undefined.
    if (!(whole < INT_MAX))
        return INT_MAX;
    return static_cast<int>(whole);
}

// Each setting's name and range as its check message gives them, in file
// order: the message of a value that does not read as a number.
const struct {
    const char* name;
    const char* range;
} settingNames[] = {
    { "strategy", "ex {1,2,3,4,5,6,7,8,9,10}" },
    { "genmax", ">= 0" },
    { "refresh", "> 1" },
    { "NP", "> 6" },
    { "F", "ex [0,2]" },
    { "CR", "ex [0,1]" },
    { "seed", "> 0" },
    { "cvarmin", "> 0" },
    { "Wobj", "> 0" },
    { "Wcon", "> 0" },
};
// DEReadSettings indexes this table with the same k as its ten values, so a setting added to one
// must be added to the other at the same position.
static_assert(sizeof settingNames / sizeof settingNames[0] == 10);

} // namespace

// Only fills the structure; the ranges are left to DECheckSettings, which also needs the dimension
// D.
void DEReadSettings(const char* input, DESettings* settings)
{
    std::string cfgName = std::string(input) + ".cfg";
    OptFile file = OptOpen(cfgName.c_str(), "r");
    if (!file)
        OptFail("de36 - Cannot open input file: %s\n", cfgName.c_str());
    char line[LONGSTRINGSIZE];
    FindKeyLine(line, "#DE#", file.get());
    // The buffer itself tells whether the search succeeded: it must hold exactly the key.
    if (std::strcmp(line, "#DE#") != 0)
        OptFail("\nde36 - Cannot find #DE# category in %s.cfg\n", input);
    double values[10];
    for (int k = 0; k < 10; k++) {
        // Settings are taken by position: the line read in round k fills values[k], and its own
        // name is not compared with settingNames. Reordering the section would therefore swap
        // values without a message.
        fgets2Required(line, LONGSTRINGSIZE, file.get(), cfgName.c_str());
        char field[LONGSTRINGSIZE];
        int position = 1;
        ReadSubKey(field, line, &position, ':', ':', 4);
        if (!asc2realNumber(field, &values[k])) {
            StripSpaces(field);
            OptFail("de36 - %s=%s, should be %s\n", settingNames[k].name, field, settingNames[k].range);
        }
    }
    // Truncation comes before the range checks, so a strategy of 10.9 passes as 10 while an NP of
    // 6.9 becomes 6 and is refused.
    settings->strategy = settings_integer(values[0]);
    settings->genmax = settings_integer(values[1]);
    settings->refresh = settings_integer(values[2]);
    settings->NP = settings_integer(values[3]);
    settings->F = values[4];
    settings->CR = values[5];
    settings->seed = settings_integer(values[6]);
    settings->cvarmin = values[7];
    settings->Wobj = values[8];
    settings->Wcon = values[9];
}

void DECheckSettings(const DESettings& s, int D)
{
    if (s.strategy < 1 || s.strategy > 10)
        OptFail("de36 - strategy=%d, should be ex {1,2,3,4,5,6,7,8,9,10}\n", s.strategy);
    if (s.genmax < 0)
        OptFail("de36 - genmax=%d, should be >= 0\n", s.genmax);
    if (s.refresh <= 1)
        OptFail("de36 - refresh=%d, should be > 1\n", s.refresh);
    if (D > MAXDIM)
        OptFail("de36 - D=%d > MAXDIM=%d, should be less\n", D, MAXDIM);
    if (D <= 0)
        OptFail("de36 - D=%d, should be > 0\n", D);
    // The parallel builds hold vectors and replies in arrays of MAXPOP entries, so this limit also
    // protects them.
    if (s.NP > MAXPOP)
        OptFail("de36 - NP=%d > MAXPOP=%d, should be less\n", s.NP, MAXPOP);
    if (s.NP <= 6)
        OptFail("de36 - NP=%d, should be > 6\n", s.NP);
    // Advice only: with D=10, an NP of 7 to 10 prints this line and the run goes on.
    if (s.NP <= D)
        std::printf("INFO:  de36 - NP=%d, it is advisable to be > D=%d\n", s.NP, D);
    if (s.F < 0 || s.F > 2)
        OptFail("de36 - F=%f, should be ex [0,2]\n", s.F);
    if (s.CR < 0 || s.CR > 1)
        OptFail("de36 - CR=%f, should be ex [0,1]\n", s.CR);
    if (s.seed <= 0)
        OptFail("de36 - seed=%d, should be > 0\n", s.seed);
    if (s.cvarmin <= 0)
        OptFail("de36 - cvarmin=%f, should be > 0\n", s.cvarmin);
    if (s.Wobj <= 0)
        OptFail("de36 - Wobj=%f, should be > 0\n", s.Wobj);
    if (s.Wcon <= 0)
        OptFail("de36 - Wcon=%f, should be > 0\n", s.Wcon);
    // Equal weights pass. CostFunction repeats the three weight checks on its own globals.
    if (s.Wobj > s.Wcon)
        OptFail("de36 - Wobj=%f > Wcon=%f, should be less\n", s.Wobj, s.Wcon);
}
