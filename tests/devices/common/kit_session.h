// The session checks of the device-kit harness: an analysis gives the same
// numbers whatever ran before it in the session, through the batch program.
//
//   kitDcAfterTransientCheck  each analysis (op, dc, ac, noise, ...) after a
//                             transient, against the same analysis in a
//                             fresh session: nothing the transient leaves in
//                             the instance or the circuit (its integration
//                             coefficients, its charges) may reach a DC-mode
//                             load;
//   kitPoleZeroAfterOpCheck   a pole-zero analysis after an operating point,
//                             against the same pole-zero analysis alone: the
//                             second set-up of the circuit (internal nodes
//                             removed and made again) must give the same
//                             matrix.
//
// The circuit is the kind's deck without analysis cards; each analysis runs
// in a control block and its last plot is written to a raw file and read
// back, every value compared. An empty list when the kind passes, else a
// line per difference naming the analysis, the vector and both values.
//
// kitAmplifier makes such a circuit around one instance: the supply vdd, the
// input in (a dc bias with an ac part and a sine for the transient to move),
// the load rl from vdd to out and cl from out to ground.
#pragma once

#include <string>
#include <vector>

struct KitSessionTolerance {
    double relative = 1e-6;
    double absolute = 1e-12; // volts, amperes, V^2, rad/s as the plot has them
};

std::vector<std::string> kitDcAfterTransientCheck(const std::string& circuit, const std::string& transient,
    const std::vector<std::string>& analyses, const KitSessionTolerance& tolerance = {});

std::vector<std::string> kitPoleZeroAfterOpCheck(
    const std::string& circuit, const std::string& poleZero, const KitSessionTolerance& tolerance = {});

// `device` is the instance card on the nodes out, in, 0 (and more as the
// kind needs), `model` its .model card.
std::string kitAmplifier(
    const std::string& device, const std::string& model, double vdd, double vin, const std::string& load = "10k");

// The analyses a kind's session check runs after its transient: the
// operating point, a DC sweep of the input over [low, high], AC and noise
// over 1 kHz to 1 GHz.
std::vector<std::string> kitDcAnalyses(double low, double high);
