// The BSIM3v32 pole-zero load: the admittance G + s C of every owned
// instance at a complex frequency s, from the operating point the last
// load stored, with the AC load's preamble and stamps (bsim3v32_acload.cpp):
// every capacitive term times s, its real part times s.re and its
// imaginary part times s.im.
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"

#include "devices/common/dev_visit.h"

ErrorCode BSIM3v32loadPz(ModelHeader* head, CircuitRecord* circuit, ComplexValue* s)
{
    return DEVvisitOwned<BSIM3v32model, BSIM3v32instance>(head, [circuit, s](BSIM3v32model* m, BSIM3v32instance* h) {
        BSIM3v32smallSignalStamps(m, h, circuit, s->real, s->imag);
    });
}
