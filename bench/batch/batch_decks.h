// The generated decks of batch_bench: what each case is, its text and the
// unknowns it has (node voltages after ground and branch currents).
//
//   ladder N     RC ladder of N sections (1 ohm and 1 nF each) driven by a
//                0 to 1 V pulse, ".tran 10n 10u", ".print tran" of the last
//                node;
//   mesh N       N x N mesh of 1 ohm resistors, a 1 V source at one
//                corner, ".op";
//   tiny         a three-element divider, ".op";
//   diodes N     N diodes in series, each with 10 ohm, into 1k, driven by a
//                1 kV, 1 kHz sine, ".tran 1u 10m";
//   ic N         the ladder of N sections with ".ic v(nK)=0.5" on every
//                node, ".tran 10n 1u";
//   acladder N   RLC ladder of N sections (1 ohm, 1 uH, 1 nF each, 50 ohm at
//                the end), ".ac dec 500 1k 100meg";
//   chains N     10 chains of N level-1 CMOS inverters (vto +-1, kp 2e-5,
//                lambda 0.02, tox 1e-7, W/L 10u/1u, 0.1 pF per output,
//                VDD 5 V) driven by a 100 ns pulse, ".tran 0.1n 400n",
//                ".print tran" of the last output of chain 0;
//   rtl N        10 chains of N RTL inverters (10k base, 1k collector
//                resistors, VCC 5 V), ".tran 1n 1u", the last output of
//                chain 0;
//   ring N       N-stage (odd) ring of those level-1 inverters: a 3 mA
//                current holds n0 low in the operating point and lets go
//                at 1 ns, ".tran 0.1n 1.25u" (about 20 periods of 62 ns
//                at 101 stages), v(n0);
//   b3chains N   10 chains of N BSIM3 3.3 CMOS inverters (tox 1e-8,
//                nch 1e17, W 10u / 20u, L 1u, 0.1 pF, VDD 3.3 V),
//                ".tran 0.1n 400n";
//   b3ring N     N-stage ring of those BSIM3 inverters, started as the
//                level-1 ring, ".tran 0.1n 1.1u" (about 20 periods of
//                52 ns at 101 stages; the truncation error sets the step).
//
// The transistor cases carry ".options acct", so the run's statistics
// (accepted and rejected points, iterations, fill-ins) are printed; the
// others print "@accept @totiter" columns. Every deck gives its .print
// card before the analysis card, so that gnucap (which runs its cards in
// order) reads the same text.
#pragma once

#include <string>

struct BenchCase {
    std::string kind;
    int size;
};

// The deck of a case, or "" for an unknown kind.
std::string bench_deck_text(const BenchCase& c);

// The unknowns of the case's circuit.
long bench_unknowns(const BenchCase& c);

// The node whose waveform the deck prints ("" for the AC ladder and the
// operating points), and the voltage its crossings are measured at.
std::string bench_printed_node(const BenchCase& c);
double bench_crossing_level(const BenchCase& c);

// The default size of a kind (0 for the tiny deck).
int bench_default_size(const std::string& kind);
