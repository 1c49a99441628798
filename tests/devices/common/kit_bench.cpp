/*
 * Builds a circuit holding one instance of one device kind and runs the kind's own load functions
 * on it, so that tests can look at the stamps directly. The installed front end, device list and
 * simulator must be in place first, which a KitSession sees to. The KitBench constructor then
 * creates nodes, sets parameters from text, runs setup and the temperature pass, and records the
 * unknowns with their matrix elements. Loads clear those elements and the right-hand side before
 * filling them, and the stamp and residual readers see what the latest load left there.
 */
#include "kit_bench.h"

#include "circuit/models.h"
#include "circuit/run.h"
#include "circuit/siminterface.h"
#include "circuit/task.h"
#include "circuit/util/constants.h"
#include "devices/registry/registry.h"
#include "input/values.h"
#include "maths/sparse/sparse.h"
#include "support/recording_frontend.h"

#include <algorithm>
#include <vector>

#include <cmath>
#include <cstdio>
#include <deque>
#include <sstream>

// The session constructor reads this list, so a kind must be added before the session that should
// offer it.
std::vector<DeviceDescriptor*> KitBench::extraKinds;
// Optional hook, called by the bench constructor between the model's and the instance's
// parameters. A text it returns that is not empty counts as failure.
std::function<std::string(ModelHeader*)> KitBench::modelSetup;

// Names are made by the active front end, so one must be installed before the call. The result
// stays null if the front end sets nothing.
char* kitUid(CircuitRecord* circuit, const std::string& name, int kind)
{
    char* uid = nullptr;
    activeFrontEnd->newUid(circuit, &uid, nullptr, name.c_str(), kind, nullptr);
    return uid;
}

namespace {

// Benches may live side by side (a DC one and a transient one in a test):
// the device list stays installed until the last session ends, so a bench
// freed after another still finds its kinds' own free operations.
int kitSessionsAlive = 0;

} // namespace

KitSession::KitSession()
{
    kitSessionsAlive++;
    recording_frontend_install();
    DEVregistryInit();
    // Extra kinds go to fixed places from DEV_BUILTIN_KINDS upward, the second one at
    // DEV_BUILTIN_KINDS + 1. Writing by index instead of appending means that extras already
    // present in DeviceList are overwritten, not doubled; places skipped by the resize hold null.
    std::vector<DeviceDescriptor*> kinds(DeviceList, DeviceList + deviceKindCount);
    for (size_t i = 0; i < KitBench::extraKinds.size(); i++) {
        size_t type = DEV_BUILTIN_KINDS + i;
        if (type >= kinds.size())
            kinds.resize(type + 1, nullptr);
        kinds[type] = KitBench::extraKinds[i];
    }
    DEVlistInstall(kinds.data(), static_cast<int>(kinds.size()));
    SIMrecordSetAnalyses(nullptr, 0);
    activeSimulator = &simulatorRecord;
}

KitSession::~KitSession()
{
    if (--kitSessionsAlive > 0)
        return;
    // Taken down in the reverse order of the constructor, the front end last.
    activeSimulator = nullptr;
    DEVlistRelease();
    recording_frontend_remove();
}

namespace {

// Returns the first row with this keyword, or null when there is none or the kind has no table or
// count.
const ParamDescriptor* kitRow(const ParamDescriptor* table, const int* count, const std::string& keyword)
{
    for (int i = 0; table && count && i < *count; i++) {
        if (keyword == table[i].keyword)
            return &table[i];
    }
    return nullptr;
}

// The texts and arrays that values point into: kept for the program's
// life, as a deck reader's values may be.
std::deque<std::string> kitTexts;
// Deques, because push_back leaves their existing elements where they are. In a growing
// std::vector the strings would move, and a short text stored inside its string object would
// change address under the values pointing to it.
std::deque<std::vector<char*>> kitTextVectors;
std::deque<std::vector<double>> kitRealVectors;
std::deque<std::vector<int>> kitIntVectors;

char* kitKeptText(const std::string& text)
{
    kitTexts.push_back(text);
    return kitTexts.back().data();
}

// The comma-separated parts of a value text.
std::vector<std::string> kitParts(const std::string& text)
{
    // Empty text gives no parts, "1,,2" gives three with an empty middle one, and a trailing comma
    // adds none: "1,2," gives two.
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    return parts;
}

// The number is written even when the parser reports an error, so it may be used only after a true
// result.
bool kitNumber(const std::string& text, double* number)
{
    const char* cursor = text.c_str();
    int error = 0;
    *number = inp_parse_number(&cursor, &error, 0);
    return !error;
}

// The value of `text` (after the "=", empty for a bare keyword) in the
// row's kind: texts and instance names as written, vectors from their
// comma-separated parts. Empty when it is made, else why not.
std::string kitValueOf(const ParamDescriptor& row, bool bare, const std::string& text, ParamValue* value)
{
    const int kind = PARMvalueKind(row.dataType);
    // With the vector bit removed, a vector of reals and a single real share the element
    // PARM_REAL.
    const int element = kind & ~PARM_VECTOR;
    if (kind & PARM_VECTOR) {
        const std::vector<std::string> parts = kitParts(text);
        value->v.numValue = static_cast<int>(parts.size());
        if (element == PARM_STRING) {
            // The new vector is filled completely before its data pointer is taken, since adding
            // an entry may reallocate it.
            kitTextVectors.emplace_back();
            for (const std::string& part : parts)
                kitTextVectors.back().push_back(kitKeptText(part));
            value->v.vec.sVec = kitTextVectors.back().data();
            return "";
        }
        if (element != PARM_REAL && element != PARM_INT)
            return " (a vector of this kind is not set by keyword)";
        // All parts are parsed into a local vector first, so a bad part leaves nothing behind in
        // the kept arrays. Integer vectors lose their fractions on the copy: 2.7 becomes 2.
        std::vector<double> numbers;
        for (const std::string& part : parts) {
            double number = 0.0;
            if (!kitNumber(part, &number))
                return " (no number)";
            numbers.push_back(number);
        }
        if (element == PARM_REAL) {
            kitRealVectors.push_back(numbers);
            value->v.vec.rVec = kitRealVectors.back().data();
        } else {
            kitIntVectors.emplace_back(numbers.begin(), numbers.end());
            value->v.vec.iVec = kitIntVectors.back().data();
        }
        return "";
    }
    switch (element) {
    case PARM_STRING: value->sValue = kitKeptText(text); return "";
    case PARM_INSTANCE: value->uValue = kitUid(nullptr, text, UID_INSTANCE); return "";
    case PARM_FLAG:
    case PARM_INT:
    case PARM_REAL: {
        // A bare keyword stands for 1, so "off" sets a flag while "off=0" clears it. Integers and
        // flags are cut toward zero: 2.9 becomes 2.
        double number = 1.0;
        if (!bare && !kitNumber(text, &number))
            return " (no number)";
        if (element == PARM_REAL)
            value->rValue = number;
        else
            value->iValue = static_cast<int>(number);
        return "";
    }
    default: return " (a value of this kind is not set by keyword)";
    }
}

} // namespace

// Sets the blank-separated words in order, on the instance if one is given and else on the model.
// In "w=1e-6 off" the first word has a value and the second is bare; a value cannot contain
// blanks. The first refused word ends the pass and is named in the result, while the words before
// it stay set. An empty result means success.
std::string kitSetParams(
    const DeviceDescriptor* kind, ModelHeader* model, InstanceHeader* instance, const std::string& text)
{
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        // Without "=", eq is npos and substr takes the whole word.
        const std::string keyword = word.substr(0, eq);
        const ParamDescriptor* row = instance ? kitRow(kind->instanceParams, kind->instanceParamCount, keyword)
                                              : kitRow(kind->modelParams, kind->modelParamCount, keyword);
        if (!row)
            return word + " (no such parameter)";
        ParamValue value {};
        const bool bare = eq == std::string::npos;
        const std::string refused = kitValueOf(*row, bare, bare ? std::string() : word.substr(eq + 1), &value);
        if (!refused.empty())
            return word + refused;
        ErrorCode error = instance ? CKTinstanceParamSet(nullptr, instance, row->paramId, &value, nullptr)
                                   : CKTmodelParamSet(nullptr, model, row->paramId, &value);
        if (error)
            return word + " (code " + std::to_string(error) + ")";
    }
    return "";
}

// A failed step leaves its text in failure_ and ends the construction early. The unknowns and
// elements are filled only when every checked step has succeeded, so failure_ must be empty before
// the bench is loaded.
KitBench::KitBench(const std::string& kind, const std::string& modelParams, const std::string& instanceParams,
    double celsius, const std::string& instanceName, const std::vector<std::string>& nodes)
    : instanceName_(instanceName)
{
    const int type = CKTdeviceTypeIndex(kind.c_str());
    kind_ = DEVdescriptor(type);
    if (!kind_) {
        failure_ = "no kind " + kind;
        return;
    }
    if (CKTinit(&circuit_) != ERR_OK) {
        failure_ = "no circuit";
        return;
    }
    circuit_->temp = celsius + PHYS_KELVIN_OFFSET;
    NodeRecord* ground = nullptr;
    CKTmakeGround(circuit_, &ground, kitUid(circuit_, "0", UID_OTHER));
    CKTaddModel(circuit_, type, &model_, kitUid(circuit_, "kitmodel", UID_MODEL));
    CKTaddInstance(circuit_, model_, &instance_, kitUid(circuit_, instanceName, UID_INSTANCE));
    // Without given nodes, each terminal gets a node with the terminal's own name. Given names
    // replace these and may be fewer than the terminals: { "d", "0" } puts terminal 1 on node d
    // and terminal 2 on ground. CKTconnectTerminal counts terminals from 1.
    const int terminals = kind_->terminalCount ? *kind_->terminalCount : 0;
    const int connected = nodes.empty() ? terminals : static_cast<int>(nodes.size());
    for (int t = 0; t < connected; t++) {
        NodeRecord* node = ground;
        const std::string name = nodes.empty() ? kind_->terminalNames[t] : nodes[t];
        if (name != "0")
            CKTaddNode(circuit_, &node, kitUid(circuit_, name, UID_OTHER));
        CKTconnectTerminal(circuit_, instance_, t + 1, node);
    }
    // Terminals beyond the given nodes are marked -1, as far as the instance's array reaches: with
    // 4 terminals and 3 nodes, index 3 is marked.
    for (int t = connected; t < terminals && t < INSTANCE_TERMINALS; t++)
        instance_->terminalNodes[t] = -1;
    failure_ = kitSetParams(kind_, model_, nullptr, modelParams);
    if (failure_.empty() && modelSetup)
        failure_ = modelSetup(model_);
    if (failure_.empty())
        failure_ = kitSetParams(kind_, model_, instance_, instanceParams);
    if (!failure_.empty())
        return;
    if (ErrorCode error = CKTsetupDevices(circuit_)) {
        failure_ = "setup failed with code " + std::to_string(error);
        return;
    }
    if (ErrorCode error = CKTtemperatureAll(circuit_)) {
        failure_ = "temperature pass failed with code " + std::to_string(error);
        return;
    }
    // The list is read after setup, so nodes that setup appended become unknowns too. Its first
    // entry is skipped.
    for (NodeRecord* node = circuit_->nodeList ? circuit_->nodeList->next : nullptr; node; node = node->next)
        unknowns_.push_back({ node->equation, node->name ? node->name : "?", node->kind == NODE_CURRENT });
    // Rows and columns follow the order of unknowns_, not the equation numbers. A null entry marks
    // a pair without a matrix element, so readers must test for it.
    elements_.assign(unknowns_.size(), std::vector<SparseElement*>(unknowns_.size(), nullptr));
    for (size_t i = 0; i < unknowns_.size(); i++) {
        for (size_t j = 0; j < unknowns_.size(); j++)
            elements_[i][j] = sparse_find_element(circuit_->matrix, unknowns_[i].equation, unknowns_[j].equation);
    }
    // With bypass off, a repeated load at the same voltages evaluates the device again instead of
    // reusing earlier results.
    circuit_->bypass = 0;
}

KitBench::~KitBench()
{
    // Construction may have stopped before a circuit existed. The devices go first, as their
    // teardown still needs the circuit.
    if (circuit_) {
        CKTteardownDevices(circuit_);
        CKTfree(circuit_);
    }
}

// The result is -1 for an unknown name, so callers must check it before indexing.
int KitBench::unknownIndex(const std::string& name) const
{
    for (size_t i = 0; i < unknowns_.size(); i++) {
        if (unknowns_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Device loads add to what is already there, so without this the stamps of successive loads would
// pile up. The right-hand sides are cleared over the whole solution size, not just at the
// unknowns.
void KitBench::zeroStamps()
{
    for (auto& row : elements_) {
        for (SparseElement* e : row) {
            if (e) {
                e->Re = 0.0;
                sparse_im(e) = 0.0;
            }
        }
    }
    for (int i = 0; i < circuit_->solutionSize; i++) {
        circuit_->rhs[i] = 0.0;
        circuit_->irhs[i] = 0.0;
    }
}

ErrorCode KitBench::load(int mode)
{
    circuit_->mode = mode;
    // Reset before the load, so that the count afterwards belongs to this load alone. A kind
    // without a load function gives zero stamps and ERR_OK.
    circuit_->nonConverged = 0;
    zeroStamps();
    return kind_->load ? kind_->load(model_, circuit_) : ERR_OK;
}

bool KitBench::settle(int mode, const std::vector<double>& x, int loads)
{
    // A kind may limit a voltage and still find its currents converged (a
    // step along a flat characteristic, or currents below the absolute
    // tolerance, as in an off FET whose drain-source step was limited): it
    // has settled when a converged load also leaves its states where the
    // one before left them, the fixed point of its load at x. A kind with
    // a convergence test must pass that as well.
    const double* states = circuit_->stateVectors[0];
    const int count = states ? circuit_->numStates : 0;
    // The states from before the first load are the first baseline. If that load moves a state
    // from 0 to 0.6, it cannot count as settled; a second one that keeps 0.6 can. The loads
    // argument is the upper limit, and with 0 the result is false.
    std::vector<double> before(states, states + count);
    for (int n = 0; n < loads; n++) {
        // Every load is made at the same x; nothing is solved in between, only the kind's states
        // move.
        for (size_t i = 0; i < unknowns_.size(); i++)
            circuit_->rhsOld[unknowns_[i].equation] = x[i];
        if (load(mode) != ERR_OK)
            return false;
        // The comparison is exact, without tolerance, so a state that is NaN keeps the bench from
        // settling. With no states it is true.
        const bool still = std::equal(before.begin(), before.end(), states);
        // The load's own count must be tested first, because convergedAt resets it.
        if (circuit_->nonConverged == 0 && convergedAt(x) && still)
            return true;
        before.assign(states, states + count);
    }
    return false;
}

// The kind's own convergence test at x, for kinds whose load limits
// voltages without reporting it (a FET's gate and drain steps): the
// currents the load left must be those at x. The test reads the new
// solution from rhs, which holds the load's right-hand side: it is put
// back after.
bool KitBench::convergedAt(const std::vector<double>& x)
{
    if (!kind_->convCheck)
        return true;
    std::vector<double> saved(circuit_->rhs, circuit_->rhs + circuit_->solutionSize);
    for (size_t i = 0; i < unknowns_.size(); i++)
        circuit_->rhs[unknowns_[i].equation] = x[i];
    circuit_->nonConverged = 0;
    kind_->convCheck(model_, circuit_);
    const bool converged = circuit_->nonConverged == 0;
    // residual and rowScales read rhs after settling, so the load's values must be back in place.
    std::copy(saved.begin(), saved.end(), circuit_->rhs);
    return converged;
}

ErrorCode KitBench::loadAc(double omega)
{
    circuit_->mode = modeSmallSignal;
    // Set before the load, since a kind's small-signal stamps may depend on the frequency.
    circuit_->omega = omega;
    zeroStamps();
    return kind_->loadAc ? kind_->loadAc(model_, circuit_) : ERR_OK;
}

// The frequency reaches the kind only through s; the circuit's omega keeps its earlier value.
ErrorCode KitBench::loadPz(std::complex<double> s)
{
    circuit_->mode = modeSmallSignal;
    zeroStamps();
    ComplexValue value { s.real(), s.imag() };
    return kind_->loadPz ? kind_->loadPz(model_, circuit_, &value) : ERR_OK;
}

// Returns a copy of the real parts, so the result survives the next load. Pairs without an element
// read as 0.
KitMatrix KitBench::stamps() const
{
    KitMatrix g(unknowns_.size(), std::vector<double>(unknowns_.size(), 0.0));
    for (size_t i = 0; i < unknowns_.size(); i++) {
        for (size_t j = 0; j < unknowns_.size(); j++)
            g[i][j] = elements_[i][j] ? elements_[i][j]->Re : 0.0;
    }
    return g;
}

KitComplexMatrix KitBench::complexStamps() const
{
    KitComplexMatrix y(unknowns_.size(), std::vector<std::complex<double>>(unknowns_.size()));
    for (size_t i = 0; i < unknowns_.size(); i++) {
        for (size_t j = 0; j < unknowns_.size(); j++)
            y[i][j] = elements_[i][j] ? std::complex<double>(elements_[i][j]->Re, sparse_im(elements_[i][j])) : 0.0;
    }
    return y;
}

// Computes matrix times x minus the right-hand side, which is zero where x solves the loaded
// equations. A lone conductance of 1e-3 at 2 V with rhs 0 leaves 2e-3 in its row.
std::vector<double> KitBench::residual(const std::vector<double>& x) const
{
    std::vector<double> f(unknowns_.size(), 0.0);
    for (size_t i = 0; i < unknowns_.size(); i++) {
        double sum = 0.0;
        for (size_t j = 0; j < unknowns_.size(); j++) {
            if (elements_[i][j])
                sum += elements_[i][j]->Re * x[j];
        }
        f[i] = sum - circuit_->rhs[unknowns_[i].equation];
    }
    return f;
}

// Sums the magnitudes of the same terms that residual adds with their signs, which gives a measure
// for its rounding error: terms of 5 and -5 cancel to a residual of 0 but have a scale of 10.
std::vector<double> KitBench::rowScales(const std::vector<double>& x) const
{
    std::vector<double> scale(unknowns_.size(), 0.0);
    for (size_t i = 0; i < unknowns_.size(); i++) {
        double sum = std::fabs(circuit_->rhs[unknowns_[i].equation]);
        for (size_t j = 0; j < unknowns_.size(); j++) {
            if (elements_[i][j])
                sum += std::fabs(elements_[i][j]->Re * x[j]);
        }
        scale[i] = sum;
    }
    return scale;
}

// Makes the past equal to the present by copying state vector 0 into 1 and 2, so it belongs after
// the states have settled. At order 1 a derivative is (present - past) / step, thus zero for
// unchanged states. A step of 1e-9 gives coefficients 1e9 and -1e9; the step must not be zero.
void KitBench::holdHistory(double step)
{
    for (int v = 1; v <= 2; v++) {
        for (int i = 0; i < circuit_->numStates; i++)
            circuit_->stateVectors[v][i] = circuit_->stateVectors[0][i];
    }
    circuit_->integMethod = METHOD_TRAPEZOIDAL;
    circuit_->integOrder = 1;
    circuit_->stepSize = step;
    circuit_->pastSteps[0] = step;
    circuit_->pastSteps[1] = step;
    circuit_->integCoeffs[0] = 1.0 / step;
    circuit_->integCoeffs[1] = -1.0 / step;
}

// Multiplied by a capacitance this gives its conductance in the transient stamps: 1e-12 F with a
// step of 1e-9 gives 1e-3.
double KitBench::integrationCoefficient() const
{
    return circuit_->integCoeffs[0];
}

// Gives text like "m1 at {d=1.5, g=0}" for failure messages; x must have a value for each unknown.
std::string KitBench::describe(const std::vector<double>& x) const
{
    std::string text = instanceName_ + " at {";
    for (size_t i = 0; i < unknowns_.size(); i++) {
        char value[32];
        std::snprintf(value, sizeof value, "%.6g", x[i]);
        text += (i ? ", " : "") + unknowns_[i].name + "=" + value;
    }
    return text + "}";
}

// Ends each failure with a newline and returns an empty text when there are none, so a test can
// compare the result with "".
std::string kitReport(const std::vector<std::string>& failures)
{
    std::string text;
    for (const std::string& line : failures)
        text += line + "\n";
    return text;
}
