// What the setup and temperature operations of the one-dimensional kinds
// (NUMD, NBJT) do for one instance's device.
//
// Setup, once per instance: the device record with its statistics, name,
// tolerances from the method card, node count, element array and its own
// copies of the model's materials, and its mesh (ONEmeshSetup); every
// setup then renumbers its state slots (ONEstateOffsets) and zeroes the
// statistics. Temperature, at every temperature pass: the instance's
// globals, the material copies at the instance temperature, doping,
// material parameters, boundaries and contacts, normalisation.
#pragma once

#include "circuit/util/errors.h"

struct OneDimDevice;
struct OneDimNode;
struct NumericalModel;
struct MeshLineRec;
struct DomainBoxRec;
struct GLOBvalues;
struct MaterialInfo;

// A copy of the material list, relinked in the same order (each record
// owned by the list, mem_release).
MaterialInfo* oneCopyMaterials(const MaterialInfo* materials);
// Each copy takes its source record again (keeping its link) with the
// reference temperature tnom, updated to the current globals' temperature.
void oneMaterialsAtTemperature(MaterialInfo* copies, const MaterialInfo* source, double tnom);

// A new device on the mesh lines and domains, or ERR_BAD_CARD (after the
// mesh setup's messages) with *device null.
ErrorCode oneDeviceCreate(OneDimDevice** device, const char* name, const NumericalModel* model,
                          const MeshLineRec* lines, int lineCount, const DomainBoxRec* domains);

// The instance's globals at the temperature (made current) and the device
// values that depend on it; tnom is the materials' reference temperature.
void oneDeviceTemperature(OneDimDevice* device, GLOBvalues* globals, double temperature, double tnom,
                          const NumericalModel* model);

// The mesh node of that number (1 to nodeCount).
OneDimNode* oneDeviceNode(const OneDimDevice* device, int number);
