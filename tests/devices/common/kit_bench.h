// The test bench of the device-kit harness: one instance of a kind alone in
// a circuit, each terminal on a node of its own (named after the kind's
// terminal name), set up and taken through its temperature pass like a run
// does, and loaded directly into its bare matrix at solutions the test
// chooses.
//
//   1. KitBench bench("Diode", "is=1e-14 rs=10", "area=2 m=3", 27.0);
//      builds it (model and instance parameters by keyword, the circuit at
//      27 degrees Celsius); bench.failure() says what went wrong, if any.
//   2. bench.unknowns() lists every unknown: the terminals' nodes and the
//      instance's internal nodes and branches, by name.
//   3. bench.settle(mode, x) puts the solution x at every unknown and loads
//      until the load reports no limiting, so the instance's states hold
//      that bias; bench.stamps() and bench.residual(x) then read the stamped
//      matrix and the current each row draws, G x - b.
//   4. loadAc and loadPz stamp the complex matrix at omega or s.
//
// Devices from the registry, or test kinds added behind its 54 built-in
// kinds (KitBench::extraKinds, from type 54 on).
#pragma once

#include "circuit/circuit.h"
#include "circuit/device.h"

#include <complex>
#include <functional>
#include <string>
#include <vector>

// The simulator's set-up for a circuit made in a test: the recording front
// end, the registry's device list with KitBench::extraKinds behind its
// built-in kinds, and the simulator record. One at a time.
class KitSession {
public:
    KitSession();
    ~KitSession();
    KitSession(const KitSession&) = delete;
    KitSession& operator=(const KitSession&) = delete;
};

// A name of the recording front end (UID_INSTANCE, UID_MODEL, UID_OTHER).
char* kitUid(CircuitRecord* circuit, const std::string& name, int kind);

struct KitUnknown {
    int equation;
    std::string name;
    bool branch; // a branch current, not a node voltage
};

// A matrix of the unknowns, row and column in unknowns() order.
using KitMatrix = std::vector<std::vector<double>>;
using KitComplexMatrix = std::vector<std::vector<std::complex<double>>>;

class KitBench {
public:
    // Kinds appended behind the registry's for the benches made after this
    // (test kinds of the harness's own tests); they take the types 54 on.
    static std::vector<DeviceDescriptor*> extraKinds;
    // Called for the benches made after this with the model once its
    // parameters are set, before the device setup (the sub-cards of a
    // numerical model); a non-empty text is the bench's failure.
    static std::function<std::string(ModelHeader* model)> modelSetup;

    // nodes: the names of the nodes of the first terminals, as an element
    // card gives fewer terminals than the kind has (the others, up to the
    // header's seven, not connected: -1), "0" the ground; empty, every
    // terminal on a node named after it.
    KitBench(const std::string& kind, const std::string& modelParams, const std::string& instanceParams,
        double celsius = 27.0, const std::string& instanceName = "x1", const std::vector<std::string>& nodes = {});
    ~KitBench();
    KitBench(const KitBench&) = delete;
    KitBench& operator=(const KitBench&) = delete;

    // Empty when the bench was built, else what failed.
    const std::string& failure() const
    {
        return failure_;
    }

    CircuitRecord* circuit() const
    {
        return circuit_;
    }
    ModelHeader* model() const
    {
        return model_;
    }
    InstanceHeader* instance() const
    {
        return instance_;
    }
    const DeviceDescriptor* kind() const
    {
        return kind_;
    }
    const DeviceDescriptor* descriptor() const
    {
        return kind_;
    }
    const std::string& instanceName() const
    {
        return instanceName_;
    }
    const std::vector<KitUnknown>& unknowns() const
    {
        return unknowns_;
    }
    // The index of the unknown of that name in unknowns(), -1 when none.
    int unknownIndex(const std::string& name) const;

    // Puts x at every unknown (rhsOld and rhs) and loads in `mode` until a
    // load reports no non-convergence (so limiting has nothing left to
    // do) and the kind's convergence test passes at x (a kind without one:
    // and the load left the states as the one before), at most `loads`
    // times; false when it never settled.
    bool settle(int mode, const std::vector<double>& x, int loads = 200);
    // One load in `mode` at the solution already in place.
    ErrorCode load(int mode);
    // The small-signal loads at the states of the last load.
    ErrorCode loadAc(double omega);
    ErrorCode loadPz(std::complex<double> s);

    // The real stamps of the last load, and the complex ones.
    KitMatrix stamps() const;
    KitComplexMatrix complexStamps() const;
    // G x - b of the last load at x: the current each row draws.
    std::vector<double> residual(const std::vector<double>& x) const;
    // The size of the terms that sum to each row's current, sum |G x| + |b|:
    // what the rounding of that current is relative to.
    std::vector<double> rowScales(const std::vector<double>& x) const;

    // Makes state vectors 1 and 2 copies of state vector 0 (the previous
    // time points of a transient load sit at the present bias), and sets
    // trapezoidal integration of order 1 with the step.
    void holdHistory(double step);
    double integrationCoefficient() const;

    // "x1 at {D+=0.7, D-=0, x1#internal=0.65}".
    std::string describe(const std::vector<double>& x) const;

private:
    void zeroStamps();
    bool convergedAt(const std::vector<double>& x);
    KitSession session_;
    std::string failure_;
    std::string instanceName_;
    CircuitRecord* circuit_ = nullptr;
    const DeviceDescriptor* kind_ = nullptr;
    ModelHeader* model_ = nullptr;
    InstanceHeader* instance_ = nullptr;
    std::vector<KitUnknown> unknowns_;
    std::vector<std::vector<SparseElement*>> elements_;
};

// Sets parameters given as "keyword=value ..." (a bare keyword sets a
// flag) through the kind's table by keyword, each value read in its row's
// kind: numbers, texts and instance names as written, vectors as
// comma-separated parts ("ic=1.5,2", "pos_nodes=a,b"). An empty text when
// all were set, else the first one refused (a kind of value that is not
// set by keyword, such as a node or a tree, is refused).
std::string kitSetParams(
    const DeviceDescriptor* kind, ModelHeader* model, InstanceHeader* instance, const std::string& text);

// Failures as one text for a test's message, a line each.
std::string kitReport(const std::vector<std::string>& failures);
