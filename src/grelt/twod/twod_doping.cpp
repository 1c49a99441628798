/*
 * Sums all doping profiles at the nodes of semiconductor elements. Every owned node is first
 * cleared, so a repeated call starts afresh and insulator-owned nodes stay at zero.
 */
#include "grelt/input/doping_profile.h"
#include "grelt/twod/twod_device.h"
#include "grelt/twod/twod_geometry.h"
#include "grelt/twod/twod_mesh.h"

namespace {

bool TWOprofileCovers(const DopingProfile* profile, int domain)
{
    // A profile without a domain list applies everywhere.
    if (profile->domainCount == 0)
        return true;
    for (int i = 0; i < profile->domainCount; ++i)
        if (profile->domains[i] == domain)
            return true;
    return false;
}

// Negative values are acceptors, and dopTotal sums magnitudes: +3 followed by -5 gives net -2,
// total 8, donors 3 and acceptors 5.
void TWOaddDoping(TwoDimNode* node, double value)
{
    node->dopNet += value;
    if (value < 0.0) {
        node->dopTotal -= value;
        node->dopAcceptor -= value;
    } else {
        node->dopTotal += value;
        node->dopDonor += value;
    }
}

}  // namespace

void TWOnodeDoping(const DopingProfile* profiles, TwoDimDevice* device, const DopingTable* tables)
{
    for (int i = 1; i <= device->elementCount; ++i) {
        const TwoDimElement* element = device->elements[i];
        for (int c = 0; c < 4; ++c)
            if (element->ownsNode[c]) {
                TwoDimNode* node = element->corner[c];
                node->dopNet = node->dopTotal = node->dopAcceptor = node->dopDonor = 0.0;
            }
    }
    for (const DopingProfile* profile = profiles; profile; profile = profile->link)
        for (int i = 1; i <= device->elementCount; ++i) {
            const TwoDimElement* element = device->elements[i];
            // The owner's domain decides for a node on an interface.
            if (element->kind != TWO_KIND_SEMICONDUCTOR || !TWOprofileCovers(profile, element->domainId))
                continue;
            for (int c = 0; c < 4; ++c) {
                // Without this test a shared node would receive the profile once for each element
                // around it.
                if (!element->ownsNode[c])
                    continue;
                TwoDimNode* node = element->corner[c];
                TWOaddDoping(node, twoDimNodeDoping(tables, profile, device->xLines[node->ix], device->yLines[node->iy]));
            }
        }
}
