// The texts of batch_bench's decks (batch_decks.h says what each is).
#include "batch_decks.h"

#include <cstdio>
#include <sstream>

namespace {

// prefix, a, "_", b: the name of stage b of chain a.
std::string bench_name(const char* prefix, int a, int b)
{
    // The prefixes passed here are one letter or empty, and two ints with the underscore take at
    // most 23 characters, so 48 leaves ample room.
    char text[48];
    std::snprintf(text, sizeof text, "%s%d_%d", prefix, a, b);
    return text;
}

// Writes no title, so the caller must write that line first: the ladder and ic decks share these
// cards. N sections make nodes n0 to nN.
void bench_ladder_sections(std::ostringstream& deck, int sections)
{
    // The width of 1 s outlasts both runs, so the source acts as a single step from 0 to 1 V.
    deck << "v1 n0 0 pulse(0 1 0 1n 1n 1 2)\n";
    for (int i = 1; i <= sections; i++) {
        deck << "r" << i << " n" << i - 1 << " n" << i << " 1\n";
        deck << "c" << i << " n" << i << " 0 1n\n";
    }
}

// The order of the two print cards matters: bench_read_output takes the waveform from the first
// table and the final counts from the last row of the last one.
void bench_ladder(std::ostringstream& deck, int sections)
{
    deck << "rc ladder of " << sections << " sections\n";
    bench_ladder_sections(deck, sections);
    deck << ".tran 10n 10u\n";
    deck << ".print tran v(n" << sections << ")\n";
    deck << ".print tran @accept @totiter\n";
}

// No resistor goes to ground; only v1 ties the mesh to it, so every node settles at 1 V.
void bench_mesh(std::ostringstream& deck, int n)
{
    deck << "resistor mesh " << n << " by " << n << "\n";
    deck << "v1 m0_0 0 1\n";
    // Numbers the resistors across both directions, so that their names stay unique; a mesh of
    // side n has 2n(n-1) of them, 12,640 for 80.
    long count = 0;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++) {
            // Each node writes only its links to the next column and the next row, so an edge
            // appears once. For n = 2: r1 m0_0-m0_1, r2 m0_0-m1_0, r3 m0_1-m1_1, r4 m1_0-m1_1.
            if (j + 1 < n)
                deck << "r" << ++count << " m" << i << "_" << j << " m" << i << "_" << j + 1 << " 1\n";
            if (i + 1 < n)
                deck << "r" << ++count << " m" << i << "_" << j << " m" << i + 1 << "_" << j << " 1\n";
        }
    }
    deck << ".op\n";
    deck << ".print op @accept @totiter\n";
}

// Node 2 settles at 9 * 7 / (2 + 7) = 7 V.
void bench_tiny(std::ostringstream& deck)
{
    deck << "divider\n";
    deck << "v1 1 0 9\n";
    deck << "r1 1 2 2k\n";
    deck << "r2 2 0 7k\n";
    deck << ".op\n";
    deck << ".print op @accept @totiter\n";
}

void bench_diode_chain(std::ostringstream& deck, int diodes)
{
    deck << "diode chain of " << diodes << " diodes\n";
    // The amplitude is fixed while the chain grows: with 1000 diodes the peak leaves about 1 V for
    // each one and its resistor.
    deck << "v1 n0 0 sin(0 1000 1k)\n";
    for (int i = 1; i <= diodes; i++) {
        // Stage i runs from n(i-1) through the diode to m(i), then through the resistor to n(i),
        // which adds two nodes per stage.
        deck << "d" << i << " n" << i - 1 << " m" << i << " dm\n";
        deck << "r" << i << " m" << i << " n" << i << " 10\n";
    }
    deck << "rl n" << diodes << " 0 1k\n";
    deck << ".model dm d is=1e-14 cjo=1p\n";
    deck << ".tran 1u 10m\n";
    deck << ".print tran v(n" << diodes << ")\n";
    deck << ".print tran @accept @totiter\n";
}

void bench_ic_ladder(std::ostringstream& deck, int sections)
{
    deck << "rc ladder of " << sections << " sections with initial conditions\n";
    bench_ladder_sections(deck, sections);
    // Starts at n1, since the source already fixes n0.
    for (int i = 1; i <= sections; i++)
        deck << ".ic v(n" << i << ")=0.5\n";
    deck << ".tran 10n 1u\n";
    deck << ".print tran v(n" << sections << ")\n";
    deck << ".print tran @accept @totiter\n";
}

void bench_ac_ladder(std::ostringstream& deck, int sections)
{
    deck << "rlc ladder of " << sections << " sections\n";
    // With a unit AC magnitude, the printed vm is the ladder's gain itself.
    deck << "v1 n0 0 dc 0 ac 1\n";
    for (int i = 1; i <= sections; i++) {
        deck << "r" << i << " n" << i - 1 << " m" << i << " 1\n";
        deck << "l" << i << " m" << i << " n" << i << " 1u\n";
        deck << "c" << i << " n" << i << " 0 1n\n";
    }
    deck << "rt n" << sections << " 0 50\n";
    // Five decades at 500 points each give about 2,500 rows; bench_per_unknown divides by that row
    // count in place of Newton iterations.
    deck << ".ac dec 500 1k 100meg\n";
    deck << ".print ac vm(n" << sections << ")\n";
}

// The CMOS inverter subcircuit of the level-1 cases (bsim3 false) or the
// BSIM3 3.3 ones, with its models.
void bench_inverter(std::ostringstream& deck, bool bsim3)
{
    // Both branches leave the subcircuit open after its two transistors; the shared lines below
    // add the load capacitor and close it. The model cards stand outside it.
    if (bsim3) {
        deck << ".model n1 nmos level=49 version=3.3.0 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20\n"
                ".model p1 pmos level=49 version=3.3.0 tox=1e-8 nch=1e17 rsh=0 alpha0=1e-6 beta0=20\n"
                ".subckt inv in out vdd\nM1 out in 0 0 n1 W=10u L=1u\nM2 out in vdd vdd p1 W=20u L=1u\n";
    } else {
        // Equal widths and kp with opposite vto make the two transistors mirror images, so the
        // inverter switches at half the supply, 2.5 V.
        deck << ".model nm nmos level=1 vto=1 kp=2e-5 lambda=0.02 tox=1e-7\n"
                ".model pm pmos level=1 vto=-1 kp=2e-5 lambda=0.02 tox=1e-7\n"
                ".subckt inv in out vdd\nM1 out in 0 0 nm W=10u L=1u\nM2 out in vdd vdd pm W=10u L=1u\n";
    }
    deck << "C1 out 0 0.1p\n.ends\n";
}

// bench_crossing_level returns half of these values, so the two must change together.
const char* bench_supply(bool bsim3)
{
    return bsim3 ? "3.3" : "5";
}

void bench_inverter_chains(std::ostringstream& deck, int stages, bool bsim3)
{
    // The title must stay a single line: bench_deck_with_threads inserts its option after the
    // first newline.
    deck << "10 chains of " << stages << (bsim3 ? " BSIM3" : " level-1") << " CMOS inverters\n.options acct\n";
    bench_inverter(deck, bsim3);
    const char* vdd = bench_supply(bsim3);
    deck << "VDD vdd 0 " << vdd << "\nVIN c0 0 pulse(0 " << vdd << " 1n 0.1n 0.1n 100n 200n)\n";
    // All ten chains hang on the one input c0 and are otherwise independent; only chain 0 is
    // printed.
    for (int c = 0; c < 10; c++) {
        for (int s = 1; s <= stages; s++) {
            // Chain 0 begins "X0_1 c0 n0_1 vdd inv", then "X0_2 n0_1 n0_2 vdd inv".
            deck << "X" << c << "_" << s << " ";
            if (s == 1)
                deck << "c0";
            else
                deck << "n" << c << "_" << s - 1;
            deck << " n" << c << "_" << s << " vdd inv\n";
        }
    }
    deck << ".print tran v(n0_" << stages << ")\n.tran 0.1n 400n\n";
}

void bench_ring(std::ostringstream& deck, int stages, bool bsim3)
{
    deck << stages << "-stage ring of" << (bsim3 ? " BSIM3" : " level-1") << " CMOS inverters\n.options acct\n";
    bench_inverter(deck, bsim3);
    deck << "VDD vdd 0 " << bench_supply(bsim3) << "\n";
    // The modulo closes the loop: with 101 stages, X100 drives n0 from n100. The count must be odd
    // for the ring to oscillate.
    for (int s = 0; s < stages; s++)
        deck << "X" << s << " n" << s << " n" << (s + 1) % stages << " vdd inv\n";
    // Holds n0 low in the operating point, so the ring starts from one
    // defined state with one wave when it lets go.
    deck << "I1 n0 0 pulse(3m 0 1n 0.1n 0.1n 1 2)\n";
    // bench_read_output leaves the first tenth of the run out of the period, about two periods at
    // 101 stages.
    deck << ".print tran v(n0)\n" << (bsim3 ? ".tran 0.1n 1.1u\n" : ".tran 0.1n 1.25u\n");
}

void bench_rtl(std::ostringstream& deck, int stages)
{
    deck << "10 chains of " << stages << " RTL inverters\n.options acct\n";
    deck << "VCC vcc 0 5\nVIN in 0 pulse(0 5 1n 1n 1n 20n 40n)\n";
    for (int k = 0; k < 10; k++) {
        for (int j = 1; j <= stages; j++) {
            // One suffix names the whole stage: for "0_2" the cards are RB0_2 from c0_1 to b0_2,
            // RC0_2 from vcc to c0_2, and Q0_2.
            const std::string s = bench_name("", k, j);
            const std::string input = j == 1 ? "in" : bench_name("c", k, j - 1);
            deck << "RB" << s << " " << input << " b" << s << " 10k\n";
            deck << "RC" << s << " vcc c" << s << " 1k\n";
            deck << "Q" << s << " c" << s << " b" << s << " 0 qn\n";
        }
    }
    deck << ".model qn npn is=1e-16 bf=100 cje=0.5p cjc=0.5p tf=0.1n\n";
    deck << ".print tran v(c0_" << stages << ")\n.tran 1n 1u\n";
}

} // namespace

// The empty result is how main recognises an unknown kind, before it runs anything. A new kind
// also needs its branches in the functions below, whose fallbacks would otherwise apply silently.
std::string bench_deck_text(const BenchCase& c)
{
    std::ostringstream deck;
    const std::string& k = c.kind;
    if (k == "ladder")
        bench_ladder(deck, c.size);
    else if (k == "mesh")
        bench_mesh(deck, c.size);
    else if (k == "tiny")
        bench_tiny(deck);
    else if (k == "diodes")
        bench_diode_chain(deck, c.size);
    else if (k == "ic")
        bench_ic_ladder(deck, c.size);
    else if (k == "acladder")
        bench_ac_ladder(deck, c.size);
    else if (k == "chains" || k == "b3chains")
        bench_inverter_chains(deck, c.size, k == "b3chains");
    else if (k == "ring" || k == "b3ring")
        bench_ring(deck, c.size, k == "b3ring");
    else if (k == "rtl")
        bench_rtl(deck, c.size);
    else
        return "";
    deck << ".end\n";
    return deck.str();
}

long bench_unknowns(const BenchCase& c)
{
    // Widened to long before the product n * n of the mesh is formed.
    const long n = c.size;
    const std::string& k = c.kind;
    if (k == "ladder" || k == "ic")
        return n + 2; // n0 .. nN, v1
    // The n * n nodes include the driven corner; the one extra unknown is the current of v1. A
    // mesh of 80 has 6,401.
    if (k == "mesh")
        return n * n + 1;
    if (k == "diodes")
        return 2 * n + 2; // n0 .. nN, m1 .. mN, v1
    if (k == "acladder")
        return 3 * n + 2; // n0 .. nN, m1 .. mN, l1 .. lN, v1
    // Ten chains of 50 give 504. The transistors add no inner nodes to this count.
    if (k == "chains" || k == "b3chains")
        return 10 * n + 4; // the outputs, c0, vdd, VDD and VIN
    if (k == "ring" || k == "b3ring")
        return n + 2; // the stages, vdd, VDD
    if (k == "rtl")
        return 20 * n + 4; // bases and collectors, in, vcc, VCC and VIN
    // Unknown kinds land here too.
    return 3; // the divider: two nodes, v1
}

// An empty name makes bench_read_output skip the crossing search, as these decks print no waveform
// over time.
std::string bench_printed_node(const BenchCase& c)
{
    const std::string& k = c.kind;
    if (k == "ladder" || k == "ic" || k == "diodes")
        return (std::ostringstream() << "n" << c.size).str();
    if (k == "chains" || k == "b3chains")
        return bench_name("n", 0, c.size);
    if (k == "ring" || k == "b3ring")
        return "n0";
    if (k == "rtl")
        return bench_name("c", 0, c.size);
    return "";
}

// Half the swing of the source or supply, except for the diode chain, where 0.5 V is just a low
// point on the sine's rise.
double bench_crossing_level(const BenchCase& c)
{
    const std::string& k = c.kind;
    if (k == "b3chains" || k == "b3ring")
        return 1.65;
    if (k == "chains" || k == "ring" || k == "rtl")
        return 2.5;
    return 0.5;
}

// The size means sections, mesh side, diodes or stages per chain, depending on the kind.
int bench_default_size(const std::string& kind)
{
    if (kind == "ladder" || kind == "ic")
        return 4000;
    if (kind == "mesh")
        return 80;
    if (kind == "diodes")
        return 1000;
    if (kind == "acladder")
        return 300;
    if (kind == "chains" || kind == "b3chains")
        return 50;
    if (kind == "ring" || kind == "b3ring")
        return 101;
    if (kind == "rtl")
        return 100;
    // An unknown kind also gets 0; bench_parse_case doesn't reject it, and the empty deck text
    // does so later.
    return 0;
}
