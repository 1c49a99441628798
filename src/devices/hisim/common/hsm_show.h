// The I-V and C-V table line of a HiSIM model given "show": the show value
// picks the two columns (or the seventeen of show 50), the heading comes
// first while the caller's once-per-run flag is set. Voltages below 1e-15
// in magnitude print as 0; the channel type signs the voltages, the
// device mode the current; any other show value prints nothing.
#pragma once

#include <cmath>
#include <cstdio>

// What a table line shows of the last evaluation.
struct HSMtableValues {
    double ids, gm, gds, gmbs, cgg, cgs, cgd, cdg, cbg;
};

inline void HSMprintTable(int show, int type, int mode, const HSMtableValues& o, double vds, double vgs, double vbs,
    double vgb, bool heading)
{
    struct Table {
        const char* heading;
        int voltage; // 0 vds, 1 vgs, 2 vbs, 3 vgb, 4 log10 ids
        int column;
    };
    enum { IDS, LOG_IDS, GM_OVER_IDS, GDS, GM, GMBS, CGG, CGS, CGD, CGB, CSG, CDG, CBG };
    static constexpr Table tables[] = {
        { "Vds        Ids\n", 0, IDS },
        { "Vgs        Ids\n", 1, IDS },
        { "Vgs        log10(|Ids|)\n", 1, LOG_IDS },
        { "log10(|Ids|)    gm/|Ids|\n", 4, GM_OVER_IDS },
        { "Vds        gds\n", 0, GDS },
        { "Vgs        gm\n", 1, GM },
        { "Vbs        gbs\n", 2, GMBS },
        { "Vgs        Cgg\n", 1, CGG },
        { "Vgs        Cgs\n", 1, CGS },
        { "Vgs        Cgd\n", 1, CGD },
        { "Vgs        Cgb\n", 1, CGB },
        { "Vds        Csg\n", 0, CSG },
        { "Vds        Cdg\n", 0, CDG },
        { "Vds        Cbg\n", 0, CBG },
        { "Vds        Cgg\n", 0, CGG },
        { "Vds        Cgs\n", 0, CGS },
        { "Vds        Cgd\n", 0, CGD },
        { "Vds        Cgb\n", 0, CGB },
        { "Vgs        Csg\n", 1, CSG },
        { "Vgs        Cdg\n", 1, CDG },
        { "Vgs        Cbg\n", 1, CBG },
        { "Vgb        Cgb\n", 3, CGB },
    };
    auto zeroed = [](double v) { return std::fabs(v) < 1e-15 ? 0.0 : v; };
    const double v[4] = { zeroed(vds), zeroed(vgs), zeroed(vbs), zeroed(vgb) };
    const double cgb = -(o.cgs + o.cgg + o.cgd);
    const double csg = -(o.cbg + o.cgg + o.cdg);
    const double values[] = { mode * o.ids, std::log10(o.ids), o.gm / o.ids, o.gds, o.gm, o.gmbs, o.cgg, o.cgs, o.cgd,
        cgb, csg, o.cdg, o.cbg };
    if (show >= 1 && show <= 22) {
        const Table& t = tables[show - 1];
        if (heading)
            std::printf("%s", t.heading);
        if (show == 4 && o.ids == 0.0) {
            std::printf("I can't show gm/Ids - log10(Ids), because Ids = 0.\n");
        } else {
            const double first = t.voltage == 4 ? std::log10(o.ids) : type * v[t.voltage];
            std::printf("%e %e\n", first, values[t.column]);
        }
    } else if (show == 50) {
        if (heading)
            std::printf("Vgs  Vds  Vbs  Vgb  Ids  log10(|Ids|)  gm/|Ids|  gm  gds  gbs  Cgg  Cgs  Cgb  Cgd  Csg  Cbg  "
                        "Cdg\n");
        std::printf("%e %e %e %e %e %e %e %e %e %e %e %e %e %e %e %e %e\n", type * v[1], type * v[0], type * v[2],
            type * v[3], mode * o.ids, std::log10(o.ids), o.gm / o.ids, o.gm, o.gds, o.gmbs, o.cgg, o.cgs, cgb, o.cgd,
            csg, o.cbg, o.cdg);
    }
}
