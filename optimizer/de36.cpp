/*
 * Runs a differential evolution search from its settings to an exit status. DERun owns the
 * DESearch state and passes it through the phases: a random population is scored, generations of
 * trials are built, evaluated and selected, and the best vector is reported. Evaluation goes
 * through the function table in ops, so one loop serves serial and parallel builds. A stop request
 * reaches the loop as zeros in NP and genmax, which the code after an evaluation must tolerate.
 * All draws share one generator state, so their order decides the course of a run.
 */
#include "de36.h"

#include "auxfunc.h"
#include "errfunc.h"
#include "initialize.h"

#include <cfloat>
#include <csignal>
#include <ctime>
#include <initializer_list>
#include <memory>

double Wobj = 0;
double Wcon = 0;
volatile std::sig_atomic_t ctrlcPressed = 0;

namespace {

// Indexed by the strategy number.
const char* const strategyNames[] = {
    "",
    "DE/best/1/exp",
    "DE/rand/1/exp",
    "DE/rand-to-best/1/exp",
    "DE/best/2/exp",
    "DE/rand/2/exp",
    "DE/best/1/bin",
    "DE/rand/1/bin",
    "DE/rand-to-best/1/bin",
    "DE/best/2/bin",
    "DE/rand/2/bin",
};
static_assert(sizeof strategyNames / sizeof strategyNames[0] == 11);

// D: the optimised rows, at the front of the parameter table.
int de_count_dimensions()
{
    // Counting ends at the first row with scale 0, so an optimised row placed after such a row is
    // left out.
    int D = 0;
    while (D < MAXPARAMETERS && parameters[D].scale != 0)
        D++;
    return D;
}

int de_random_index(DESearch& s, int count)
{
    // The generator stays below 1, so the result stays below count: for 500 the product is at most
    // 499.99994, cut to 499.
    return static_cast<int>(RandomUniform(&s.randomState) * count);
}

// The strategy's new value of component n of trial t.
double de_mutation(const DESearch& s, const int* r, const double* t, int n)
{
    const double F = s.settings.F;
    auto x = [&](int k) { return s.population[r[k]][n]; };
    // Strategies 1 to 5 and 6 to 10 share formulas and differ in crossover; 3 and 8 both reach
    // case 2. There t[n] is still the target's own value, since DEMakeTrial copies the target
    // first and sets a component at most once.
    switch ((s.settings.strategy - 1) % 5) {
    case 0: return s.b[n] + F * (x(1) - x(2));
    case 1: return x(0) + F * (x(1) - x(2));
    case 2: return t[n] + F * (s.b[n] - t[n]) + F * (x(0) - x(1));
    case 3: return s.b[n] + F * (x(0) + x(1) - x(2) - x(3));
    default: return x(4) + F * (x(0) + x(1) - x(2) - x(3));
    }
}

} // namespace

void DEMakeTrial(DESearch& s, int j, double* t)
{
    const int NP = s.settings.NP;
    const int D = s.D;
    // Five partners, each different from j and from those before it.
    int r[5];
    // The redrawing can end only if NP is at least 6, the target plus five partners. All five are
    // drawn even when the strategy uses fewer, so the formula does not change the number of
    // partners drawn.
    for (int k = 0; k < 5; k++) {
        bool taken = true;
        while (taken) {
            r[k] = de_random_index(s, NP);
            taken = r[k] == j;
            for (int before = 0; before < k; before++)
                taken = taken || r[k] == r[before];
        }
    }
    CopyVector(D, t, s.population[j]);
    int n = de_random_index(s, D);
    if (s.settings.strategy <= 5) {
        // Exponential crossover: one draw after every component set.
        int L = 0;
        // Sets a run of neighbouring components, wrapping at D; at least one is set because the
        // test comes last. The draw precedes L < D, so swapping the two conditions would change
        // the later random numbers.
        do {
            t[n] = de_mutation(s, r, t, n);
            n = (n + 1) % D;
            L++;
        } while (RandomUniform(&s.randomState) < s.settings.CR && L < D);
    } else {
        // Binomial crossover: one draw per component, the last one always set.
        for (int L = 0; L < D; L++) {
            // Without the forced component a low CR could leave the trial equal to its target.
            // With D = 4 and a start at 2 the visits go 2, 3, 0, 1, and component 1 is the forced
            // one.
            if (RandomUniform(&s.randomState) < s.settings.CR || L == D - 1)
                t[n] = de_mutation(s, r, t, n);
            n = (n + 1) % D;
        }
    }
}

namespace {

// Initial population, steps 1 to 5.
void de_initial_population(DESearch& s)
{
    // A negative state makes the first draw reseed the generator, so a run's draws follow from the
    // seed.
    s.randomState = -s.settings.seed;
    for (int i = 0; i < s.settings.NP; i++) {
        for (int j = 0; j < s.D; j++)
            s.population[i][j] = 20 * RandomUniform(&s.randomState) - 10;
    }
    // A stop can cut the batch short, so the best is sought among the evaluated members only.
    int evaluated = s.ops->evaluate(&s, s.population, s.costs, s.settings.NP);
    int bestIndex = 0;
    s.cmin = s.costs[0];
    for (int i = 1; i < evaluated; i++) {
        if (s.costs[i] < s.cmin) {
            s.cmin = s.costs[i];
            bestIndex = i;
        }
    }
    CopyVector(s.D, s.best, s.population[bestIndex]);
    CopyVector(s.D, s.b, s.best);
    s.costVariance = DBL_MAX;
    s.generation = 1;
}

// Generation steps 4 to 6 over the trials evaluated.
void de_select(DESearch& s, int evaluated)
{
    for (int j = 0; j < evaluated; j++) {
        // A tie also replaces the member, which lets the population move across flat regions. The
        // best needs a strict gain, so the first vector to reach a cost keeps its place.
        if (s.trialCosts[j] <= s.costs[j]) {
            CopyVector(s.D, s.population[j], s.trials[j]);
            s.costs[j] = s.trialCosts[j];
            if (s.trialCosts[j] < s.cmin) {
                s.cmin = s.trialCosts[j];
                CopyVector(s.D, s.best, s.trials[j]);
            }
        }
    }
    CopyVector(s.D, s.b, s.best);
    // After a stop request NP is 0 and the variance a negative zero.
    const int NP = s.settings.NP;
    double mean = 0;
    for (int i = 0; i < NP; i++)
        mean += s.costs[i];
    if (NP > 0)
        mean /= NP;
    double sum = 0;
    for (int i = 0; i < NP; i++)
        sum += (s.costs[i] - mean) * (s.costs[i] - mean);
    // Dividing by NP - 1 gives the sample variance: costs 1, 2 and 3 have mean 2 and variance 2 /
    // 2 = 1.
    s.costVariance = sum / (NP - 1);
}

void de_screen_report(const DESearch& s)
{
    std::printf("\n                         PRESS CTRL-C TO ABORT");
    std::printf("\n\n Best-so-far cost funct. value=%-15.10g\n", s.cmin);
    for (int j = 0; j < s.D; j++)
        std::printf("\n best[%d]=%-15.10g", j, s.best[j]);
    std::printf("\n\n Generation=%d  NFEs=%ld   Strategy: %s    ", s.generation, s.nfeval,
                strategyNames[s.settings.strategy]);
    std::printf("\n NP=%d    F=%-4.2g    CR=%-4.2g   cost-variance=%-10.5g\n", s.settings.NP, s.settings.F,
                s.settings.CR, s.costVariance);
}

void de_generations(DESearch& s)
{
    while (s.generation <= s.settings.genmax && s.costVariance > s.settings.cvarmin) {
        // All trials are built before one is scored, so an improvement cannot affect its own
        // generation.
        for (int j = 0; j < s.settings.NP; j++)
            DEMakeTrial(s, j, s.trials[j]);
        int evaluated = s.ops->evaluate(&s, s.trials, s.trialCosts, s.settings.NP);
        de_select(s, evaluated);
        if (s.generation % s.settings.refresh == 1)
            de_screen_report(s);
        std::fprintf(s.log, "nfeval=%ld   cmin=%-15.10g   cost-variance=%-10.5g\n", s.nfeval, s.cmin,
                     s.costVariance);
        s.generation++;
    }
}

// A line on the console and in the log.
void de_both(FILE* log, const char* text)
{
    std::fputs(text, stdout);
    std::fputs(text, log);
}

// End of the run, steps 1 to 4.
void de_finish(DESearch& s, std::time_t start)
{
    // The last candidate evaluated need not be the best, so the best is run again. The cost
    // printed is still cmin.
    CostWithPenalty(s.D, s.best, s.input);
    std::fprintf(s.log, "\n\n\n Best-so-far obj. funct. value = %-15.10g\n", s.cmin);
    for (int j = 0; j < s.D; j++)
        std::fprintf(s.log, "\n best[%d]=%-15.10g", j, s.best[j]);
    std::fprintf(s.log, "\n\n Generation=%d  NFEs=%ld   Strategy: %s    ", s.generation, s.nfeval,
                 strategyNames[s.settings.strategy]);
    std::fprintf(s.log, "\n NP=%d    F=%-4.2g    CR=%-4.2g    cost-variance=%-10.5g\n", s.settings.NP,
                 s.settings.F, s.settings.CR, s.costVariance);
    std::puts("\n");
    std::fputs("\n\n", s.log);

    char text[256];
    // The settings allow genmax 0 but not NP 0, so both together identify a stop. An interrupt
    // takes precedence over a zero cost.
    if (s.settings.NP == 0 && s.settings.genmax == 0) {
        // A stop request: an interrupt, or a cost that nothing can beat.
        if (s.stop == DE_STOP_ZERO_COST && !ctrlcPressed)
            de_both(s.log, "INFO:  de36 - Cost of zero reached.\n");
        else
            de_both(s.log, "INFO:  de36 - Ctrl-C key pressed.\n");
    } else {
        if (s.generation >= s.settings.genmax && s.settings.genmax != 0) {
            std::snprintf(text, sizeof text, "INFO:  de36 - Maximum number of generations reached (genmax=%d)\n",
                          s.settings.genmax);
            de_both(s.log, text);
        }
        if (s.settings.cvarmin >= s.costVariance) {
            std::snprintf(text, sizeof text, "INFO:  de36 - Minimum cost variance reached (cvarmin=%E)\n",
                          s.settings.cvarmin);
            de_both(s.log, text);
        }
    }

    std::time_t end = std::time(nullptr);
    // asctime_r needs 26 bytes and ends its text with a newline, which is why the formats below
    // have none after the end time.
    char started[64], ended[64];
    std::tm local {};
    asctime_r(localtime_r(&start, &local), started);
    asctime_r(localtime_r(&end, &local), ended);
    long seconds = static_cast<long>(end - start);
    int minutes = static_cast<int>(seconds / 60);
    int rest = static_cast<int>(seconds % 60);
    std::fprintf(s.log, "INFO:  Optimsation started at %s       Ending optimization at %s", started, ended);
    std::fprintf(s.log, "       Duration %d minutes, %d seconds\n", minutes, rest);
    std::printf("INFO:  Optimsation started at %s       Ending optimization at %s", started, ended);
    std::printf("       Duration %d minutes, %d seconds\n\n", minutes, rest);
    std::fflush(stdout);
}

} // namespace

void DEInstallHandlers()
{
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    // Lets restartable system calls resume after Ctrl-C instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    action.sa_handler = SIGINTproc;
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = SIGQUITproc;
    sigaction(SIGQUIT, &action, nullptr);
    // A hangup or termination that the optimizer was started to ignore
    // (nohup) stays ignored.
    action.sa_handler = SIGTERMproc;
    action.sa_flags = 0;
    for (int signal : { SIGTERM, SIGHUP }) {
        struct sigaction old = {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

void CopyVector(int n, double* destination, const double* source)
{
    for (int i = 0; i < n; i++)
        destination[i] = source[i];
}

int DERun(char** argv, const DEBatchOps& ops)
{
    std::time_t start = std::time(nullptr);
    // The two 500 by 35 tables alone take 280000 bytes, so the state lives on the heap.
    // make_unique also zeroes it, which gives nfeval and stop their starting values.
    auto search = std::make_unique<DESearch>();
    DESearch& s = *search;
    s.input = argv[2];
    s.ops = &ops;
    DEReadSettings(s.input, &s.settings);
    s.D = de_count_dimensions();
    // The weights must be set before start, because a worker does its evaluations inside that
    // call.
    Wobj = s.settings.Wobj;
    Wcon = s.settings.Wcon;
    // A worker leaves here, before the log is created, and so does not empty the master's file.
    if (ops.start && !ops.start(s))
        return ctrlcPressed ? DEInterruptStatus : 0;
    DECheckSettings(s.settings, s.D);
    OptFile log = OptOpen("pruvex.log", "w");
    if (!log)
        OptFail("de36 - Cannot open output file: pruvex.log\n");
    s.log = log.get();

    de_initial_population(s);
    de_generations(s);
    de_finish(s, start);
    if (ops.finish)
        ops.finish(s);
    // Called even after an interrupt, so missing measurements are still reported; the interrupt
    // status then overrides the 1.
    int status = ErrfuncReportMissing() > 0 ? 1 : 0;
    return ctrlcPressed ? DEInterruptStatus : status;
}
