// What the prepare, temp and load operations of the two-dimensional kinds
// (NUMD2, NBJT2, NUMOS) do for a whole model and for one instance's
// device, beside what they share with the one-dimensional kinds
// (one_model_setup.h).
#pragma once

#include "circuit/util/errors.h"
#include "grelt/input/global_cards.h"

struct CircuitRecord;
struct DomainBoxRec;
struct ElectrodeBoxRec;
struct GLOBvalues;
struct InstanceHeader;
struct MeshLineRec;
struct NumericalModel;
struct TwoDimDevice;

// The temporary lists the card setups of one prepare build (the caller
// frees them with twoModelListsFree).
struct TwoModelLists {
    MeshLineRec* xLines;
    MeshLineRec* yLines;
    int xCount, yCount;
    DomainBoxRec* domains;
    ElectrodeBoxRec* electrodes;
};

// Makes the missing integration record and one-per-model cards, writes the
// kind's defaults and runs the card setups of a two-dimensional device up
// to the doping profiles: mesh lines in x and y, domains, boundaries,
// electrodes with their check against the terminal count, contacts. The
// first failing step's code.
ErrorCode twoModelCards(NumericalModel* model, NumericalKind kind, int terminals, double reltol, TwoModelLists* lists);
void twoModelListsFree(TwoModelLists* lists);

// A new device of the instance on the model's lists, or ERR_BAD_CARD
// (after the mesh setup's messages) with *device null.
ErrorCode twoDeviceCreate(TwoDimDevice** device, const char* name, const NumericalModel* model,
                          const TwoModelLists* lists);
// Frees the device with what the kind gave it (statistics, name, mesh-line
// arrays, materials); a null device is ignored.
void twoDeviceRelease(TwoDimDevice* device);

// The instance's globals at the temperature (made current) and the device
// values that depend on it.
void twoDeviceTemperature(TwoDimDevice* device, GLOBvalues* globals, double temperature, double tnom,
                          const NumericalModel* model);

// The net doping of the first node of the device's first contact.
double twoFirstContactDoping(const TwoDimDevice* device);
// The carrier kind of a onecarrier method card from that doping: 301
// electrons for zero or positive, 302 holes for negative.
int twoCarrierKind(double dopNet);

// The settings a temperature pass and a load of the model read: the
// one-dimensional kinds' and the surface mobility, onecarrier and the
// two-dimensional debug switches.
void twoModelTempSettings(const NumericalModel* model);
void twoModelLoadSettings(const NumericalModel* model);

// The step back of a load whose device solve failed, the bias already set
// back: the node values into the solution, the Jacobian of the system in
// use and its refactorisation. A failing one prints its LU message, marks
// the instance as the circuit's trouble and gives ERR_BAD_MATRIX.
ErrorCode twoStepBack(TwoDimDevice* device, CircuitRecord* circuit, InstanceHeader* instance);
