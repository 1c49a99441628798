// The value of a doping profile at a mesh node.
#include "grelt/input/doping_profile.h"

#include "grelt/input/card_list.h"

#include "circuit/util/memory.h"
#include "circuit/util/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Beyond these scaled distances a form is taken as 0.
constexpr double GAUSSIAN_LIMIT = 80.0;  // of p'^2
constexpr double EXPONENTIAL_LIMIT = 80.0;
constexpr double ERFC_LIMIT = 10.0;

// The distance of a position from [low, high]: 0 inside.
double profileDistance(double position, double low, double high)
{
    if (position < low)
        return low - position;
    if (position > high)
        return position - high;
    return 0.0;
}

const DopingTable* profileTable(const DopingTable* tables, double number)
{
    for (const DopingTable* table = tables; table; table = table->link) {
        if (table->number == static_cast<int>(number))
            return table;
    }
    std::fprintf(stderr, "Error: unknown impurity profile %d\n", static_cast<int>(number));
    std::exit(-1);
}

// The value of a form at the scaled distance, relative to its value at the
// box; kind 0 (no lateral fall-off) is 1 everywhere.
double profileShape(int kind, double s, const DopingTable* table)
{
    double a = std::fabs(s);
    switch (kind) {
    case PROFILE_UNIFORM: return s <= 0.0 ? 1.0 : 0.0;
    case PROFILE_LINEAR: return a <= 1.0 ? 1.0 - a : 0.0;
    case PROFILE_GAUSSIAN: return s * s <= GAUSSIAN_LIMIT ? std::exp(-s * s) : 0.0;
    case PROFILE_EXPONENTIAL: return a <= EXPONENTIAL_LIMIT ? std::exp(-a) : 0.0;
    case PROFILE_ERFC: return a <= ERFC_LIMIT ? num_erfc(-a) : 0.0;
    case PROFILE_TABLE: return lookupDopingTable(table, a);
    default: return 1.0;
    }
}

double profilePrincipal(const DopingTable* tables, const DopingProfile* profile, double p)
{
    double scaled = (p - profile->location) / profile->charLength;
    if (profile->kind == PROFILE_TABLE)
        return profileShape(PROFILE_TABLE, scaled, profileTable(tables, profile->conc));
    return profile->conc * profileShape(profile->kind, scaled, nullptr);
}

// The lateral fall-off. A table's is its value relative to the value at
// the box, 0 when the table starts from 0 (no finite ratio exists).
double profileLateral(const DopingTable* tables, const DopingProfile* profile, double l)
{
    double scaled = (l - profile->location) / profile->charLength;
    if (profile->lateralKind != PROFILE_TABLE)
        return profileShape(profile->lateralKind, scaled, nullptr);
    const DopingTable* table = profileTable(tables, profile->conc);
    double atBox = lookupDopingTable(table, 0.0);
    return atBox == 0.0 ? 0.0 : lookupDopingTable(table, std::fabs(scaled)) / atBox;
}

} // namespace

double lookupDopingTable(const DopingTable* table, double depth)
{
    int n = static_cast<int>(table->depth[0]);
    if (n < 2)
        return 0.0;
    const double* x = table->depth;
    const double* y = table->conc;
    for (int i = 2; i <= n; i++) {
        if (depth <= x[i])
            return y[i - 1] + (y[i] - y[i - 1]) * (depth - x[i - 1]) / (x[i] - x[i - 1]);
    }
    return y[n];
}

double oneDimNodeDoping(const DopingTable* tables, const DopingProfile* profile, double x)
{
    return profilePrincipal(tables, profile, profileDistance(x, profile->xLow, profile->xHigh));
}

double twoDimNodeDoping(const DopingTable* tables, const DopingProfile* profile, double x, double y)
{
    double dx = profileDistance(x, profile->xLow, profile->xHigh);
    double dy = profileDistance(y, profile->yLow, profile->yHigh);
    bool xAxis = profile->axis == PROFILE_X_AXIS;
    double p = xAxis ? dx : dy;
    double l = (xAxis ? dy : dx) / profile->ratioLat;
    if (profile->rotate)
        return profilePrincipal(tables, profile, std::sqrt(p * p + l * l));
    if (profile->lateralKind == 0)
        return profilePrincipal(tables, profile, p);
    return profilePrincipal(tables, profile, p) * profileLateral(tables, profile, l);
}

void dopingProfilesFree(DopingProfile* profiles)
{
    for (DopingProfile* p = profiles; p; p = p->link)
        mem_release(p->domains);
    cardListFree(profiles);
}

void dopingTablesFree(DopingTable* tables)
{
    for (DopingTable* t = tables; t; t = t->link) {
        mem_release(t->depth);
        mem_release(t->conc);
    }
    cardListFree(tables);
}
