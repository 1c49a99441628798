// Moving a one-dimensional device to new terminal voltages before it is
// solved (projection with one solve on the factored Jacobian, or the
// linear update from the sensitivities of the last conductance
// computation), the transient predictor, and the truncation-error step.
// Voltages are in volts.
#pragma once

struct OneDimDevice;
struct IntegrationInfo;

void NUMDprojectVoltage(OneDimDevice* device, double deltaV);
void NBJTprojectVoltages(OneDimDevice* device, double deltaVce, double deltaVbe, double vbe);
void NUMDlinearUpdate(OneDimDevice* device, double deltaV);
void NBJTlinearUpdate(OneDimDevice* device, double deltaVce, double deltaVbe, double vbe);

void ONEpredictPoint(OneDimDevice* device, const IntegrationInfo* info);
void ONEprevStateToNodes(OneDimDevice* device);
// The time step the densities' truncation error allows.
double ONEtruncationError(OneDimDevice* device, IntegrationInfo* info, double step);
