// The debug log of the B3SOIFD and B3SOIDD loads (b3soifd_log.h).
#include "devices/soi/common/b3soifd_log.h"

#include <cstdarg>

// A null path and a failed fopen both leave file_ null, and the log then drops every line without
// an error. Append mode keeps what earlier evaluations wrote. The instance is held by pointer, not
// copied, so it must outlive the log.
B3SOIFDlog::B3SOIFDlog(const B3SOIFDinstance* here, const char* path)
    : here_(here)
    , file_(path ? std::fopen(path, "a") : nullptr)
{
}

// Closes the file when an evaluation ends without reaching finish; after finish, file_ is null and
// nothing is left to do.
B3SOIFDlog::~B3SOIFDlog()
{
    if (file_)
        std::fclose(file_);
}

void B3SOIFDlog::line(int level, const char* format, ...)
{
    // The comparison is strict: at debug 4, lines of level 2 and 3 are written and those of level
    // 4 dropped. Callers' arguments are evaluated before this test, so they must be readable even
    // for a dropped line.
    if (!file_ || here_->debug <= level)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
}

namespace {

// An element's value, 0 for one the kind does not make.
double value(const B3SOIFDinstance* h, B3SOIFDelement e)
{
    // B3SOIFDgetElements nulls every element first and takes only the groups whose condition
    // holds, so reading without the test would dereference null.
    return h->elements[e] ? h->elements[e]->Re : 0.0;
}

} // namespace

// Call it after the stamps, states and logValues are filled, since it only reads them. A second
// call returns at once because the first leaves file_ null.
void B3SOIFDlog::finish(const B3SOIFDmodel*, const CircuitRecord* c, bool selfHeat, const double* rhs)
{
    if (!file_)
        return;
    const B3SOIFDinstance* h = here_;
    const double* v = h->logValues;
    // Slots are relative to the instance's stateBase; the slot after a charge holds its integrated
    // current, hence the + 1 below.
    const double* s0 = c->stateVectors[0] + h->head.header.stateBase;
    line(2, "Ids = %.4e, Ic = %.4e, cqdrn = %.4e, gmin=%.3e\n", v[0], v[1], s0[B3SOIFD_STATE_QD + 1], c->gmin);
    line(2, "Iii = %.4e, Idgidl = %.4e, Ibs = %.14e\n", v[2], v[3], v[5]);
    line(2, "Ibd = %.4e, Ibp = %.4e\n", v[6], v[7]);
    line(2, "qbody = %.5e, qbf = %.5e, qbe = %.5e\n", v[10], v[11], v[12]);
    line(2, "qbs = %.5e, qbd = %.5e\n", v[8], v[9]);
    line(2, "qdrn = %.5e, qinv = %.5e\n", v[13], v[14]);
    // The same condition line applies at level 4, tested once here to spare the element reads and
    // sums.
    if (h->debug > 4) {
        auto e = [h](B3SOIFDelement k) { return value(h, k); };
        line(4, "Ibtot = %.6e;\t Cbtot = %.6e;\n", v[5] + v[7] + v[6] - v[2] - v[3] - v[4], s0[B3SOIFD_STATE_QB + 1]);
        line(4, "ceqg = %.6e;\t ceqb = %.6e;\t ceqdp = %.6e;\t ceqsp = %.6e;\n", rhs[B3SOIFD_L_G], rhs[B3SOIFD_L_B],
            rhs[B3SOIFD_L_DP], rhs[B3SOIFD_L_SP]);
        line(4, "ceqe = %.6e;\t ceqp = %.6e;\t ceqth = %.6e;\n", rhs[B3SOIFD_L_E], rhs[B3SOIFD_L_P], rhs[B3SOIFD_L_T]);
        line(4, "Eg = %.5e;\t Edp = %.5e;\t Esp = %.5e;\t Eb = %.5e;\n", e(B3SOIFD_E_G), e(B3SOIFD_E_DP),
            e(B3SOIFD_E_SP), e(B3SOIFD_E_B));
        line(4, "Ee = %.5e;\t Gg = %.5e;\t Gdp = %.5e;\t Gsp = %.5e;\n", e(B3SOIFD_E_E), e(B3SOIFD_G_G),
            e(B3SOIFD_G_DP), e(B3SOIFD_G_SP));
        line(4, "Gb = %.5e;\t Ge = %.5e;\t DPg = %.5e;\t DPdp = %.5e;\n", e(B3SOIFD_G_B), e(B3SOIFD_G_E),
            e(B3SOIFD_DP_G), e(B3SOIFD_DP_DP));
        line(4, "DPsp = %.5e;\t DPb = %.5e;\t DPe = %.5e;\t\n", e(B3SOIFD_DP_SP), e(B3SOIFD_DP_B), e(B3SOIFD_DP_E));
        line(4, "DPd = %.5e;\t SPg = %.5e;\t SPdp = %.5e;\t SPsp = %.5e;\n", e(B3SOIFD_DP_D), e(B3SOIFD_SP_G),
            e(B3SOIFD_SP_DP), e(B3SOIFD_SP_SP));
        line(4, "SPb = %.5e;\t SPe = %.5e;\t SPs = %.5e;\n", e(B3SOIFD_SP_B), e(B3SOIFD_SP_E), e(B3SOIFD_SP_S));
        line(4, "Dd = %.5e;\t Ddp = %.5e;\t Ss = %.5e;\t Ssp = %.5e;\n", e(B3SOIFD_D_D), e(B3SOIFD_D_DP),
            e(B3SOIFD_S_S), e(B3SOIFD_S_SP));
        line(4, "Bg = %.5e;\t Bdp = %.5e;\t Bsp = %.5e;\t Bb = %.5e;\n", e(B3SOIFD_B_G), e(B3SOIFD_B_DP),
            e(B3SOIFD_B_SP), e(B3SOIFD_B_B));
        // The body row summed over its voltage columns; B_T and B_P are left out. Without
        // kind.bodyRow all five are null and Btot prints 0.
        const double btot = e(B3SOIFD_B_G) + e(B3SOIFD_B_DP) + e(B3SOIFD_B_SP) + e(B3SOIFD_B_B) + e(B3SOIFD_B_E);
        const double dptot = e(B3SOIFD_DP_G) + e(B3SOIFD_DP_DP) + e(B3SOIFD_DP_SP) + e(B3SOIFD_DP_B) + e(B3SOIFD_DP_E)
            + e(B3SOIFD_DP_D);
        line(4, "Be = %.5e;\t Btot = %.5e;\t DPtot = %.5e;\n", e(B3SOIFD_B_E), btot, dptot);
        if (selfHeat) {
            line(4, "DPtemp = %.5e;\t SPtemp = %.5e;\t Btemp = %.5e;\n", e(B3SOIFD_DP_T), e(B3SOIFD_SP_T),
                e(B3SOIFD_B_T));
            line(4, "Gtemp = %.5e;\t Etemp = %.5e;\n", e(B3SOIFD_G_T), e(B3SOIFD_E_T));
            line(4, "Tempg = %.5e;\t Tempdp = %.5e;\t Tempsp = %.5e;\t Tempb = %.5e;\n", e(B3SOIFD_T_G),
                e(B3SOIFD_T_DP), e(B3SOIFD_T_SP), e(B3SOIFD_T_B));
            // Covers all six elements of the temperature row, its diagonal included.
            const double ttot
                = e(B3SOIFD_T_G) + e(B3SOIFD_T_DP) + e(B3SOIFD_T_SP) + e(B3SOIFD_T_B) + e(B3SOIFD_T_E) + e(B3SOIFD_T_T);
            line(4, "Tempe = %.5e;\t TempT = %.5e;\t Temptot = %.5e;\n", e(B3SOIFD_T_E), e(B3SOIFD_T_T), ttot);
        }
        if (h->bodyMode == B3SOIFD_BODY_RESISTOR) {
            // No newline here: the next line, at the same level, continues this one.
            line(4, "ceqbodcon=%.5e;\t", rhs[B3SOIFD_L_P]);
            line(4, "Bp = %.5e;\t Pb = %.5e;\t Pp = %.5e;\n", e(B3SOIFD_B_P), e(B3SOIFD_P_B), e(B3SOIFD_P_P));
            line(4, "Pg=%.5e;\t Pdp=%.5e;\t Psp=%.5e;\t Pe=%.5e;\n", e(B3SOIFD_P_G), e(B3SOIFD_P_DP), e(B3SOIFD_P_SP),
                e(B3SOIFD_P_E));
        }
    }
    line(3, "Vth = %.4f, Vbs0eff = %.8f, Vdsat = %.4f\n", v[15], v[16], v[17]);
    line(3, "ueff = %g, Vgsteff = %.4f, Vdseff = %.4f\n", h->ueff, h->vgsteff, h->vdseff);
    line(3, "Vthfd = %.4f, Vbs0mos = %.4f, Vbs0 = %.4f\n", v[18], v[19], v[20]);
    line(3, "Vbs0t = %.4f, Vbsdio = %.8f\n", v[21], v[22]);
    std::fclose(file_);
    // Without this the destructor would close the same file twice.
    file_ = nullptr;
}
