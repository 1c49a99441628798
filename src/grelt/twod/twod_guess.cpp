/*
 * Gives every node that an element owns its starting potential for the equilibrium solve, chosen
 * by the kind of the owning element and by whether the node is a contact.
 */
#include "grelt/support/globals.h"
#include "grelt/support/material.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_setup.h"
#include "grelt/twod/twod_solve.h"

void TWOequilGuess(TwoDimDevice* device)
{
    for (int i = 1; i <= device->elementCount; ++i) {
        TwoDimElement* e = device->elements[i];
        const double phiM = e->material->refPsi;
        for (int c = 0; c < 4; ++c) {
            if (!e->ownsNode[c])
                continue;
            TwoDimNode* node = e->corner[c];
            if (e->kind == TWO_KIND_INSULATOR) {
                node->psi = node->kind == TWO_KIND_CONTACT ? currentGlobals.RefPsi - node->affinity : phiM;
            } else if (e->kind == TWO_KIND_SEMICONDUCTOR) {
                TWOneutralValues(node, phiM);
                // Contact nodes have equation number 0, so writing them would touch an entry of
                // the solution that belongs to no unknown.
                if (node->kind != TWO_KIND_CONTACT)
                    device->solution[node->eqnPoisson] = node->psi;
            }
        }
    }
}
