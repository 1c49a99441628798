// A built B4SOI instance for the tests of the evaluation's stages: one
// card, the core at a forward bias (the oriented voltages the variables
// G, D, B, E, P), the channel current and the body and gate currents
// after it. One circuit at a time: a run's teardown needs the registry.
#pragma once

#include "devices/soi/b4soi/b4soi_channel.h"
#include "devices/soi/b4soi/b4soi_currents.h"

#include "circuit/deck_run.h"

#include <memory>
#include <string>

struct B4soiBias {
    double vgs, vds, vbs, ves, vps;
};

// The bias with voltage var (0 G, 1 D, 2 B, 3 E, 4 P) moved by e.
inline B4soiBias B4soiShifted(B4soiBias b, int var, double e)
{
    double* v[] = { &b.vgs, &b.vds, &b.vbs, &b.ves, &b.vps };
    *v[var] += e;
    return b;
}

inline constexpr int B4soiBiasVars[] = { B4SOI_VAR_G, B4SOI_VAR_D, B4SOI_VAR_B, B4SOI_VAR_E, B4SOI_VAR_P };

class B4soiDevice {
public:
    explicit B4soiDevice(const std::string& model, const std::string& instance = "")
        : run(std::make_unique<DeckRun>("b4soi\nvd d 0 0\nm1 d g s e p n1 w=10u l=1u" + instance
            + "\n.model n1 " + model + "\n.end\n"))
    {
    }
    bool build()
    {
        if (run->run() != ERR_OK)
            return false;
        h = reinterpret_cast<B4SOIinstance*>(run->instance("m1"));
        m = reinterpret_cast<const B4SOImodel*>(h->head.header.model);
        return true;
    }
    // The model core (forward mode).
    B4SOIcore at(const B4soiBias& b, double delTemp = 0.0, bool selfheat = false)
    {
        h->mode = 1;
        t = B4SOIdeviceTemperature(m, h, run->circuit->temp, delTemp, selfheat);
        in = {};
        in.Vgs = B4SOIdual::variable(b.vgs, B4SOI_VAR_G);
        in.Vds = B4SOIdual::variable(b.vds, B4SOI_VAR_D);
        in.Vbs = B4SOIdual::variable(b.vbs, B4SOI_VAR_B);
        in.Ves = B4SOIdual::variable(b.ves, B4SOI_VAR_E);
        in.Vps = B4SOIdual::variable(b.vps, B4SOI_VAR_P);
        in.selfheat = selfheat;
        core = B4SOImodelCore(m, h, t, in);
        return core;
    }
    // The core, the channel and the body and gate currents.
    B4SOIcurrents currentsAt(const B4soiBias& b, double delTemp = 0.0, bool selfheat = false)
    {
        at(b, delTemp, selfheat);
        const B4SOIchannelInputs ch { in.Vds, core.Vgsteff, core.Vgst2Vtm, core.Abulk, core.Vdsat, core.EsatL,
            core.Lambda, core.WVCoxRds, core.Rds, t.thetaRout, core.Vbseff, core.Weff, core.ueff, core.Fp, core.Leff };
        ids = B4SOIchannelCurrent(m, h, ch).Ids;
        const B4SOIcurrentInputs ci { core.Vbs, core.Vbs - in.Vds, in.Vgs, in.Vgs - in.Vds, in.Vgs - in.Vps, in.Vds,
            ids };
        return B4SOIbodyCurrents(m, h, t, core, ci);
    }
    std::unique_ptr<DeckRun> run;
    B4SOIinstance* h = nullptr;
    const B4SOImodel* m = nullptr;
    B4SOIdeviceTemp t {};
    B4SOIcoreInputs in {};
    B4SOIcore core {};
    B4SOIdual ids;
};
