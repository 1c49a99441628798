#include "kit_checks.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace {

constexpr int KIT_DC = modeDcOp | initFloating;
constexpr int KIT_TRANSIENT = modeTransient | initFloating;
// The time step of the transient form: the charges' conductances c0 C are
// then of the order of the junction's for picofarads.
constexpr double KIT_STEP = 1e-9;

// Collects failures up to the tolerance's limit and counts the rest.
class KitFailures {
public:
    explicit KitFailures(const KitTolerance& tolerance)
        : limit_(tolerance.maxReported)
    {
    }
    void add(const std::string& line)
    {
        if (static_cast<int>(lines_.size()) < limit_)
            lines_.push_back(line);
        else
            more_++;
    }
    std::vector<std::string> take()
    {
        if (more_)
            lines_.push_back("... and " + std::to_string(more_) + " more");
        return lines_;
    }

private:
    int limit_;
    int more_ = 0;
    std::vector<std::string> lines_;
};

bool kitNear(double a, double b, const KitTolerance& tolerance, double floor)
{
    return std::fabs(a - b) <= tolerance.relative * std::max(std::fabs(a), std::fabs(b)) + floor;
}

// The floor of a row: the absolute one and the rounding of the row's
// current, whose terms are `scale` in size, over the divisor of the
// difference.
double kitFloor(double absolute, const KitTolerance& tolerance, double scale, double divisor)
{
    return absolute + tolerance.roundoff * std::numeric_limits<double>::epsilon() * scale / divisor;
}

bool kitExcepted(const std::vector<KitStampException>& exceptions, const std::string& row, const std::string& column)
{
    for (const KitStampException& e : exceptions) {
        if ((e.row == "*" || e.row == row) && (e.column == "*" || e.column == column))
            return true;
    }
    return false;
}

std::string kitNumber(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", x);
    return text;
}

// "x1: d i(D+)/d v(x1#internal)": the entry of row i, column j.
std::string kitEntry(const KitBench& bench, size_t i, size_t j)
{
    const KitUnknown& row = bench.unknowns()[i];
    const KitUnknown& column = bench.unknowns()[j];
    return bench.instanceName() + ": row " + row.name + ", column " + column.name;
}

void kitCompare(KitFailures& failures, const KitBench& bench, const KitBiasPoint& point, const char* what,
    const char* stampedName, const char* expectedName, size_t i, size_t j, double stamped, double expected,
    const KitTolerance& tolerance, double floor, const std::vector<KitStampException>& exceptions)
{
    if (kitNear(stamped, expected, tolerance, floor))
        return;
    if (kitExcepted(exceptions, bench.unknowns()[i].name, bench.unknowns()[j].name))
        return;
    failures.add(std::string(what) + " " + kitEntry(bench, i, j) + ": " + stampedName + " " + kitNumber(stamped) + ", "
        + expectedName + " " + kitNumber(expected) + " (" + point.region + " region, " + bench.describe(point.x) + ")");
}

void kitNotSettled(KitFailures& failures, const KitBench& bench, const KitBiasPoint& point, const char* form)
{
    failures.add(bench.instanceName() + ": the " + form + " load keeps limiting at " + bench.describe(point.x) + " ("
        + point.region + " region): its states cannot be held at the bias");
}

// The current every row draws at x, after the loads settled there.
bool kitRowCurrents(KitBench& bench, int mode, const std::vector<double>& x, std::vector<double>* f)
{
    if (!bench.settle(mode, x))
        return false;
    *f = bench.residual(x);
    return true;
}

// The central differences of the row currents in every unknown: column j
// of the result is d f / d x_j.
bool kitDifferences(KitBench& bench, int mode, const std::vector<double>& x, double step, KitMatrix* d)
{
    const size_t n = x.size();
    d->assign(n, std::vector<double>(n, 0.0));
    for (size_t j = 0; j < n; j++) {
        std::vector<double> up = x;
        std::vector<double> down = x;
        up[j] += step;
        down[j] -= step;
        std::vector<double> fUp;
        std::vector<double> fDown;
        if (!kitRowCurrents(bench, mode, up, &fUp) || !kitRowCurrents(bench, mode, down, &fDown))
            return false;
        for (size_t i = 0; i < n; i++)
            (*d)[i][j] = (fUp[i] - fDown[i]) / (2.0 * step);
    }
    return true;
}

} // namespace

std::vector<KitBiasPoint> kitBiasPoints(const KitBench& bench, const KitBiasPlan& plan)
{
    std::vector<KitBiasPoint> points;
    std::mt19937 random(plan.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto add = [&](const KitBiasRegion& region, const std::vector<double>& fractions) {
        std::vector<double> axes(region.axes.size());
        for (size_t k = 0; k < axes.size(); k++)
            axes[k] = region.axes[k].first + fractions[k] * (region.axes[k].second - region.axes[k].first);
        KitBiasPoint point { region.name, std::vector<double>(bench.unknowns().size(), 0.0) };
        for (const auto& [name, value] : region.solution(axes)) {
            const int index = bench.unknownIndex(name);
            if (index >= 0)
                point.x[static_cast<size_t>(index)] = value;
        }
        points.push_back(point);
    };
    for (const KitBiasRegion& region : plan.regions) {
        const size_t dims = region.axes.size();
        // n points per axis, n^dims about gridPoints, at the middles of n cells.
        int n = 1;
        while (dims > 0 && std::pow(n + 1, static_cast<double>(dims)) <= plan.gridPoints)
            n++;
        int total = 1;
        for (size_t k = 0; k < dims; k++)
            total *= n;
        for (int g = 0; g < total; g++) {
            std::vector<double> fractions(dims);
            int rest = g;
            for (size_t k = 0; k < dims; k++) {
                fractions[k] = (rest % n + 0.5) / n;
                rest /= n;
            }
            add(region, fractions);
        }
        for (int r = 0; r < plan.randomPoints; r++) {
            std::vector<double> fractions(dims);
            for (double& f : fractions)
                f = unit(random);
            add(region, fractions);
        }
    }
    return points;
}

std::vector<std::string> kitJacobianCheck(KitBench& bench, const std::vector<KitBiasPoint>& points, KitForm form,
    const KitTolerance& tolerance, const std::vector<KitStampException>& exceptions)
{
    KitFailures failures(tolerance);
    const bool transient = form == KitForm::Transient;
    const int mode = transient ? KIT_TRANSIENT : KIT_DC;
    const char* name = transient ? "transient" : "DC";
    for (const KitBiasPoint& point : points) {
        if (transient) {
            // The history sits at the bias: the charges of a transient load
            // there, held while the bias moves by the differences' step. The
            // loads that settle it already take the time step (a kind's
            // delayed quantities divide by the past steps).
            bench.holdHistory(KIT_STEP);
            if (!bench.settle(KIT_TRANSIENT, point.x)) {
                kitNotSettled(failures, bench, point, name);
                continue;
            }
            bench.holdHistory(KIT_STEP);
        }
        if (!bench.settle(mode, point.x)) {
            kitNotSettled(failures, bench, point, name);
            continue;
        }
        const KitMatrix stamped = bench.stamps();
        const std::vector<double> scales = bench.rowScales(point.x);
        KitMatrix differences;
        if (!kitDifferences(bench, mode, point.x, tolerance.step, &differences)) {
            kitNotSettled(failures, bench, point, name);
            continue;
        }
        const std::string what = std::string(name) + " Jacobian,";
        for (size_t i = 0; i < stamped.size(); i++) {
            const double floor = kitFloor(tolerance.absolute, tolerance, scales[i], tolerance.step);
            for (size_t j = 0; j < stamped.size(); j++)
                kitCompare(failures, bench, point, what.c_str(), "stamped", "finite difference", i, j, stamped[i][j],
                    differences[i][j], tolerance, floor, exceptions);
        }
    }
    return failures.take();
}

std::vector<std::string> kitChargeCheck(KitBench& bench, const std::vector<KitBiasPoint>& points,
    const KitTolerance& tolerance, const std::vector<KitStampException>& exceptions)
{
    KitFailures failures(tolerance);
    const double step = tolerance.step;
    for (const KitBiasPoint& point : points) {
        // The history sits at the bias, as in the Jacobian's transient
        // form: kinds whose charges build on the previous point's (the
        // Meyer capacitances) need the states of a transient load there.
        if (!bench.settle(KIT_TRANSIENT, point.x)) {
            kitNotSettled(failures, bench, point, "transient");
            continue;
        }
        bench.holdHistory(KIT_STEP);
        // The capacitances of the small-signal initialisation, stamped at
        // omega = 1 so that the imaginary parts are the capacitances.
        bench.load(modeDcOp | initSmallSignal);
        bench.loadAc(1.0);
        const KitComplexMatrix ac = bench.complexStamps();
        const size_t n = point.x.size();
        bool settled = true;
        KitMatrix derivative(n, std::vector<double>(n, 0.0));
        std::vector<double> scales(n, 0.0);
        for (size_t j = 0; j < n && settled; j++) {
            std::vector<double> charge[2];
            for (int side = 0; side < 2; side++) {
                std::vector<double> x = point.x;
                x[j] += side ? -step : step;
                std::vector<double> dc;
                std::vector<double> transient;
                settled = settled && kitRowCurrents(bench, KIT_DC, x, &dc);
                const std::vector<double> dcScales = settled ? bench.rowScales(x) : scales;
                settled = settled && kitRowCurrents(bench, KIT_TRANSIENT, x, &transient);
                const std::vector<double> transientScales = settled ? bench.rowScales(x) : scales;
                for (size_t i = 0; settled && i < n; i++)
                    scales[i] = std::max(scales[i], dcScales[i] + transientScales[i]);
                charge[side].resize(n);
                for (size_t i = 0; settled && i < n; i++)
                    charge[side][i] = (transient[i] - dc[i]) / bench.integrationCoefficient();
            }
            for (size_t i = 0; settled && i < n; i++)
                derivative[i][j] = (charge[0][i] - charge[1][i]) / (2.0 * step);
        }
        if (!settled) {
            kitNotSettled(failures, bench, point, "transient");
            continue;
        }
        for (size_t i = 0; i < n; i++) {
            const double floor = kitFloor(
                tolerance.capacitanceFloor, tolerance, scales[i], 2.0 * step * bench.integrationCoefficient());
            for (size_t j = 0; j < n; j++)
                kitCompare(failures, bench, point, "charge,", "AC capacitance", "d charge/d v", i, j, ac[i][j].imag(),
                    derivative[i][j], tolerance, floor, exceptions);
        }
    }
    return failures.take();
}

std::vector<std::string> kitSmallSignalCheck(KitBench& bench, const std::vector<KitBiasPoint>& points, double omega,
    const KitTolerance& tolerance, const std::vector<KitStampException>& exceptions,
    const std::vector<KitStampException>& pzExceptions)
{
    std::vector<KitStampException> pzLeftOut = exceptions;
    pzLeftOut.insert(pzLeftOut.end(), pzExceptions.begin(), pzExceptions.end());
    KitFailures failures(tolerance);
    // The frequency at which the AC admittance is the DC Jacobian.
    constexpr double lowOmega = 1e-6;
    for (const KitBiasPoint& point : points) {
        if (!bench.settle(KIT_DC, point.x)) {
            kitNotSettled(failures, bench, point, "DC");
            continue;
        }
        const KitMatrix dc = bench.stamps();
        bench.load(modeDcOp | initSmallSignal);
        bench.loadAc(lowOmega);
        const KitComplexMatrix low = bench.complexStamps();
        bench.loadAc(omega);
        const KitComplexMatrix ac = bench.complexStamps();
        // A kind without a pole-zero load has only the AC half.
        const bool poleZero = bench.kind()->loadPz != nullptr;
        if (poleZero)
            bench.loadPz({ 0.0, omega });
        const KitComplexMatrix pz = poleZero ? bench.complexStamps() : KitComplexMatrix {};
        // The same numbers by two routes: only the absolute floor.
        const double floor = tolerance.absolute;
        for (size_t i = 0; i < dc.size(); i++) {
            for (size_t j = 0; j < dc.size(); j++) {
                kitCompare(failures, bench, point, "AC at low frequency,", "real part", "DC stamp", i, j,
                    low[i][j].real(), dc[i][j], tolerance, floor, exceptions);
                if (!poleZero)
                    continue;
                kitCompare(failures, bench, point, "pole-zero at j omega,", "real part", "AC real part", i, j,
                    pz[i][j].real(), ac[i][j].real(), tolerance, floor, pzLeftOut);
                kitCompare(failures, bench, point, "pole-zero at j omega,", "imaginary part", "AC imaginary part", i, j,
                    pz[i][j].imag(), ac[i][j].imag(), tolerance, floor, pzLeftOut);
            }
        }
    }
    return failures.take();
}
