// The I-V and C-V table lines a model with "show" prints at every
// converged DC point: the model's show value picks the two columns (or the
// seventeen of show 50); one header per process, before the first line.
#include "devices/hisim/hisim2/hsm2_load.h"

#include <cmath>
#include <cstdio>

namespace {

// 1 until the first table line of the process.
int HSM2showHeader = 1;

// What each table prints: its header, the first column's voltage (0 vds,
// 1 vgs, 2 vbs, 3 vgb, 4 log10 ids) and the second column.
enum HSM2showColumn : int { SHOW_IDS, SHOW_LOG_IDS, SHOW_GM_OVER_IDS, SHOW_GDS, SHOW_GM, SHOW_GMBS, SHOW_CGG,
    SHOW_CGS, SHOW_CGD, SHOW_CGB, SHOW_CSG, SHOW_CDG, SHOW_CBG };

struct HSM2showTable {
    const char* header;
    int voltage;
    HSM2showColumn column;
};

// Columns: header, first column, second column; show 1 to 22 in order.
constexpr HSM2showTable HSM2showTables[] = {
    { "Vds        Ids\n", 0, SHOW_IDS },
    { "Vgs        Ids\n", 1, SHOW_IDS },
    { "Vgs        log10(|Ids|)\n", 1, SHOW_LOG_IDS },
    { "log10(|Ids|)    gm/|Ids|\n", 4, SHOW_GM_OVER_IDS },
    { "Vds        gds\n", 0, SHOW_GDS },
    { "Vgs        gm\n", 1, SHOW_GM },
    { "Vbs        gbs\n", 2, SHOW_GMBS },
    { "Vgs        Cgg\n", 1, SHOW_CGG },
    { "Vgs        Cgs\n", 1, SHOW_CGS },
    { "Vgs        Cgd\n", 1, SHOW_CGD },
    { "Vgs        Cgb\n", 1, SHOW_CGB },
    { "Vds        Csg\n", 0, SHOW_CSG },
    { "Vds        Cdg\n", 0, SHOW_CDG },
    { "Vds        Cbg\n", 0, SHOW_CBG },
    { "Vds        Cgg\n", 0, SHOW_CGG },
    { "Vds        Cgs\n", 0, SHOW_CGS },
    { "Vds        Cgd\n", 0, SHOW_CGD },
    { "Vds        Cgb\n", 0, SHOW_CGB },
    { "Vgs        Csg\n", 1, SHOW_CSG },
    { "Vgs        Cdg\n", 1, SHOW_CDG },
    { "Vgs        Cbg\n", 1, SHOW_CBG },
    { "Vgb        Cgb\n", 3, SHOW_CGB },
};
static_assert(sizeof HSM2showTables / sizeof HSM2showTables[0] == 22);

double HSM2showValue(const HSM2outputs& o, int mode, HSM2showColumn column)
{
    switch (column) {
    case SHOW_IDS: return mode * o.HSM2_ids;
    case SHOW_LOG_IDS: return std::log10(o.HSM2_ids);
    case SHOW_GM_OVER_IDS: return o.HSM2_gm / o.HSM2_ids;
    case SHOW_GDS: return o.HSM2_gds;
    case SHOW_GM: return o.HSM2_gm;
    case SHOW_GMBS: return o.HSM2_gmbs;
    case SHOW_CGG: return o.HSM2_cggb;
    case SHOW_CGS: return o.HSM2_cgsb;
    case SHOW_CGD: return o.HSM2_cgdb;
    case SHOW_CGB: return -(o.HSM2_cgsb + o.HSM2_cggb + o.HSM2_cgdb);
    case SHOW_CSG: return -(o.HSM2_cbgb + o.HSM2_cggb + o.HSM2_cdgb);
    case SHOW_CDG: return o.HSM2_cdgb;
    case SHOW_CBG: return o.HSM2_cbgb;
    }
    return 0.0;
}

double HSM2showZeroed(double v)
{
    return std::fabs(v) < 1e-15 ? 0.0 : v;
}

} // namespace

void HSM2printTables(const HSM2instance* here, const HSM2model* model, double vds, double vgs, double vbs, double vgb)
{
    const double v[4] = { HSM2showZeroed(vds), HSM2showZeroed(vgs), HSM2showZeroed(vbs), HSM2showZeroed(vgb) };
    const HSM2outputs& o = here->out;
    const int type = model->HSM2_type;
    const int mode = here->HSM2_mode;
    const int show = model->HSM2_show;
    if (show >= 1 && show <= 22) {
        const HSM2showTable& t = HSM2showTables[show - 1];
        if (HSM2showHeader)
            std::printf("%s", t.header);
        if (show == 4 && o.HSM2_ids == 0.0) {
            std::printf("I can't show gm/Ids - log10(Ids), because Ids = 0.\n");
        } else {
            const double first = t.voltage == 4 ? std::log10(o.HSM2_ids) : type * v[t.voltage];
            std::printf("%e %e\n", first, HSM2showValue(o, mode, t.column));
        }
    } else if (show == 50) {
        if (HSM2showHeader)
            std::printf("Vgs  Vds  Vbs  Vgb  Ids  log10(|Ids|)  gm/|Ids|  gm  gds  gbs  Cgg  Cgs  Cgb  Cgd  Csg  Cbg  "
                        "Cdg\n");
        std::printf("%e %e %e %e %e %e %e %e %e %e %e %e %e %e %e %e %e\n", type * v[1], type * v[0], type * v[2],
            type * v[3], mode * o.HSM2_ids, std::log10(o.HSM2_ids), o.HSM2_gm / o.HSM2_ids, o.HSM2_gm, o.HSM2_gds,
            o.HSM2_gmbs, o.HSM2_cggb, o.HSM2_cgsb, -(o.HSM2_cgsb + o.HSM2_cggb + o.HSM2_cgdb), o.HSM2_cgdb,
            -(o.HSM2_cbgb + o.HSM2_cggb + o.HSM2_cdgb), o.HSM2_cbgb, o.HSM2_cdgb);
    }
}

void HSM2showHeaderDone()
{
    HSM2showHeader = 0;
}
