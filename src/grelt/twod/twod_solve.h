// Solving a two-dimensional device.
//
// The equilibrium solve starts from a charge-neutral guess (TWOequilGuess):
// every semiconductor node at the potential that makes n - p equal its net
// doping, insulator nodes at their material's reference potential, contact
// nodes of insulators at the reference potential less their work function.
#pragma once

struct TwoDimDevice;

// Writes the guess into the nodes and, for non-contact nodes of
// semiconductor elements, into solution[eqnPoisson].
void TWOequilGuess(TwoDimDevice* device);
