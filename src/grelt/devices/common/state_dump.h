// The state files of the numerical kinds: after every output point the
// core sends, each instance with "save" or "print" writes its external
// state (terminal voltages, currents, conductances) and its internal
// state (the solution on the mesh) to "<rootfile><label>.<counter>.<name>"
// and logs the name in grelt.log. Each kind keeps its own counters, one
// per label, for the life of the program.
#pragma once

#include "circuit/circuit.h"
#include "devices/common/dev_param.h"
#include "devices/common/dev_visit.h"
#include "grelt/devices/numerical_model.h"
#include "grelt/input/global_cards.h"

#include <cstdio>
#include <string>

// A kind's file counters by label.
struct StateDumpCounters {
    int op, dc, tr;
};

// The point being written: its label and counter, the reference variable
// ("sweep" or "time", none at an operating point) with its value, and the
// log description.
struct StateDumpPoint {
    const char* label;
    int* counter;
    const char* reference;
    double referenceValue;
    char description[40];
};

// The point of the circuit's mode (operating point, DC sweep, transient,
// first match): false, nothing chosen, in any other mode.
bool stateDumpChoose(const CircuitRecord* circuit, StateDumpCounters* counters, StateDumpPoint* point);

// The file of one instance at the point, opened for writing into *name;
// none after the system's message for the name.
FILE* stateDumpOpen(const char* rootFile, const StateDumpPoint* point, const char* instanceName, std::string* name);

// Closes the file and logs its name with the point's description.
void stateDumpClose(FILE* file, const std::string& name, const StateDumpPoint* point);

// An external-state plot: the title and the variables (their lines with
// one %d for the index) with their values, and the point's reference
// variable first when it has one.
void stateDumpExternal(FILE* stream, const char* instanceName, const StateDumpPoint* point, const char* const* lines,
                       const double* values, int count);

// The external states by kind, from the instance's slots of state vector 0.
void NUMD2writeExternalState(FILE* stream, const char* instanceName, const StateDumpPoint* point, const double* slots);
void NBJTwriteExternalState(FILE* stream, const char* instanceName, const StateDumpPoint* point, const double* slots);
void NBJT2writeExternalState(FILE* stream, const char* instanceName, const StateDumpPoint* point, const double* slots);
void NUMOSwriteExternalState(FILE* stream, const char* instanceName, const StateDumpPoint* point, const double* slots);

// The stateDump of a kind: for every owned instance whose print bit is set
// (in a transient only at every printInterval-th accepted point, counted
// from the first), write(model, instance, file, point) on its open file;
// the label's counter grows when any name was made.
template <typename Instance, typename Write>
ErrorCode numericalStateDump(ModelHeader* head, CircuitRecord* circuit, StateDumpCounters* counters, int printGivenBit,
                             Write write)
{
    StateDumpPoint point;
    if (!stateDumpChoose(circuit, counters, &point))
        return ERR_OK;
    bool named = false;
    DEVvisitModels<NumericalModel>(head, [&](NumericalModel* model) -> ErrorCode {
        return DEVvisitOwnedOf<NumericalModel, Instance>(model, [&](NumericalModel* m, Instance* here) -> ErrorCode {
            if (!DEVgiven(here->given, printGivenBit))
                return ERR_OK;
            if ((circuit->mode & modeTransient) && here->printInterval > 0
                && (circuit->statistics->acceptedPoints - 1) % here->printInterval != 0)
                return ERR_OK;
            std::string name;
            named = true;
            FILE* file = stateDumpOpen(m->outputCard->rootFile, &point, here->header.instanceName, &name);
            if (!file)
                return ERR_OK;
            write(m, here, file, &point);
            stateDumpClose(file, name, &point);
            return ERR_OK;
        });
    });
    if (named)
        ++*point.counter;
    return ERR_OK;
}

// The statsPrint of a kind: for every model whose output card has the
// statistics flag, print(instance, stream) for every owned instance.
template <typename Instance, typename Print>
ErrorCode numericalStatsPrint(ModelHeader* head, FILE* stream, Print print)
{
    return DEVvisitModels<NumericalModel>(head, [&](NumericalModel* model) -> ErrorCode {
        if (!model->outputCard || !model->outputCard->statistics)
            return ERR_OK;
        return DEVvisitOwnedOf<NumericalModel, Instance>(model, [&](NumericalModel*, Instance* here) -> ErrorCode {
            print(here, stream);
            return ERR_OK;
        });
    });
}
