// The instance temperature the resistor, the capacitor and the inductor
// share.
#include "devices/elementary/common/elt_temp.h"

#include <cstdio>

void ELTinstanceTemperature(const CircuitRecord* circuit, const char* name, int tempGiven, int dtempGiven,
                            double* temp, double* dtemp)
{
    if (tempGiven) {
        if (dtempGiven)
            std::fprintf(stdout, "%s: Instance temperature specified, dtemp ignored\n", name);
        *dtemp = 0;
        return;
    }
    *temp = circuit->temp;
    if (!dtempGiven)
        *dtemp = 0;
}
