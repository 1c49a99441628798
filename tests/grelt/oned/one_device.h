// One-dimensional devices for the solver tests, built from the sub-cards of
// a ".model nm numd" card the way the device kinds build them: the card
// setups, the device and its mesh, the state slots, the temperature step
// (globals, materials, doping, boundaries, normalisation) and the
// equilibrium solve. A bias moves the last contact as the diode load does
// (psi = psiEquil - V / VNorm); the NBJT form places the base contact at
// base.depth and biases base and collector as the bipolar load does.
#pragma once

#include "grelt/oned/one_dim.h"
#include "grelt/oned/one_solve.h"
#include "grelt/support/globals.h"

#include "numerical_deck.h"

#include <memory>
#include <string>
#include <vector>

struct DomainBoxRec;

class OneDevice {
public:
    // The kind's equilibrium solve runs unless solve is false; the NBJT
    // form needs a base.depth on its options card.
    explicit OneDevice(const std::string& lines, bool bipolar = false, bool solve = true, double temperature = 300.15);
    ~OneDevice();
    OneDevice(const OneDevice&) = delete;
    OneDevice& operator=(const OneDevice&) = delete;

    // The result of the card setups and the mesh setup.
    ErrorCode setupResult = ERR_OK;
    OneDimDevice* device = nullptr;
    NumericalModel* model = nullptr;
    GLOBvalues globals {};

    // Copies the model's settings into the current ones and its globals.
    void makeCurrent() const;
    // Diode: the last contact at -V (anode at node 1).
    void bias(double volts);
    // Bipolar: the collector (last node) at vce, the base contact at vbe.
    void biasBipolar(double vbe, double vce);
    // Steps the diode bias from `from` to `to` in equal steps of at most
    // `step`, solving at each: false when a solve fails to converge.
    bool ramp(double from, double to, double step);
    // The bias solve at the present boundary values.
    void solve(int limit = 50);

    OneDimNode* node(int number) const;
    int stateCount = 0;

private:
    std::unique_ptr<NumericalDeck> deck_;
    std::vector<std::vector<double>> states_;
    std::vector<double*> stateVectors_;
    MeshLineRec* lines_ = nullptr;
    DomainBoxRec* domains_ = nullptr;
};
