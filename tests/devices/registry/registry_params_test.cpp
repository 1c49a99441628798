// The parameter tables of every kind in the registry, through the device
// kit's round trip: every settable row set and asked back (with its given
// flag, for the kinds whose tables are the kit's), every output-only row
// asked after an operating point of the kind's deck, every unset row with a
// default asking it. A kind added to the registry adds its row here; the
// table lists what a kind does otherwise on purpose.
#include "kit_params.h"

#include "kit_bench.h"

#include "circuit/device.h"
#include "devices/bipolar/bjt/bjt_defs.h"
#include "devices/bipolar/hfet1/hfet1_defs.h"
#include "devices/bipolar/hfet2/hfet2_defs.h"
#include "devices/bipolar/jfet/jfet_defs.h"
#include "devices/bipolar/jfet2/jfet2_defs.h"
#include "devices/bipolar/mes/mes_defs.h"
#include "devices/bipolar/mesa/mesa_defs.h"
#include "devices/bipolar/vbic/vbic_defs.h"
#include "devices/bsim3/bsim3/bsim3_defs.h"
#include "devices/bsim3/bsim3v0/bsim3v0_defs.h"
#include "devices/bsim3/bsim3v1/bsim3v1_defs.h"
#include "devices/bsim3/bsim3v32/bsim3v32_defs.h"
#include "devices/bsim4/bsim4/bsim4_kind.h"
#include "devices/bsim4/bsim4v4/bsim4v4_kind.h"
#include "devices/bsim4/bsim4v5/bsim4v5_kind.h"
#include "devices/bsim4/bsim4v6/bsim4v6_kind.h"
#include "devices/bsim4/common/b4_slots.h"
#include "devices/elementary/asrc/asrc.h"
#include "devices/elementary/cap/cap_defs.h"
#include "devices/elementary/cccs/cccs_defs.h"
#include "devices/elementary/ccvs/ccvs_defs.h"
#include "devices/elementary/cpl/cpl_defs.h"
#include "devices/elementary/csw/csw_defs.h"
#include "devices/elementary/dio/dio_defs.h"
#include "grelt/devices/nbjt/nbjt_defs.h"
#include "grelt/devices/numd/numd_defs.h"
#include "grelt/devices/numd2/numd2_defs.h"
#include "grelt/devices/nbjt2/nbjt2_defs.h"
#include "grelt/devices/numos/numos_defs.h"
#include "grelt/input/card_table.h"
#include "input/numdev_cards.h"
#include "devices/elementary/ind/ind_defs.h"
#include "devices/elementary/isrc/isrc.h"
#include "devices/elementary/res/res_defs.h"
#include "devices/elementary/sw/sw_defs.h"
#include "devices/elementary/tra/tra_defs.h"
#include "devices/elementary/txl/txl_defs.h"
#include "devices/elementary/urc/urc_defs.h"
#include "devices/elementary/vccs/vccs_defs.h"
#include "devices/elementary/vcvs/vcvs_defs.h"
#include "devices/elementary/vsrc/vsrc.h"
#include "devices/hisim/hisim2/hsm2_defs.h"
#include "devices/hisim/hisimhv/hsmhv_defs.h"
#include "devices/mos/bsim1/bsim1_defs.h"
#include "devices/mos/bsim2/bsim2_defs.h"
#include "devices/mos/mos1/mos1_defs.h"
#include "devices/mos/mos2/mos2_defs.h"
#include "devices/mos/common/mos3_defs.h"
#include "devices/mos/mos6/mos6_defs.h"
#include "devices/soi/common/b3soifd_defs.h"
#include "devices/soi/b3soifd/film_term_hook.h"
#include "devices/soi/b3soipd/b3soipd_defs.h"
#include "devices/soi/soi3/soi3_defs.h"
#include "devices/soi/b4soi/b4soi_defs.h"
#include "devices/registry/registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// B3SOIFD circuits run only with a film term installed (this build has
// none): its deck needs one for the operating point.
const auto* const filmTerm = ::testing::AddGlobalTestEnvironment(new FilmTermHook);

using enum KitRowRule;

// The level-3 and level-9 MOSFETs share their tables and these rows.
std::vector<KitRowException> MOS3rowExceptions()
{
    // Each entry reads: true for a model row or false for an instance row, the row's name, the
    // rule it falls under, and the reason. The flag matters because both tables can hold a row of
    // the same name. Here "ic" is the one instance row and the rest belong to the .model card.
    // "delta" and "input_delta" go together: the first is set but answers with a derived factor,
    // the second answers with the value that was set but refuses to be set itself. The list is
    // returned by value, so the Mos3 and Mos9 rows each own a copy, and a change here reaches
    // both.
    return { { true, "xd", SetRefused, "derived from nsub by the temperature pass; asked only" },
        { true, "alpha", SetRefused, "derived from nsub by the temperature pass; asked only" },
        { true, "delta", AsksOtherwise, "asks the derived narrow-width factor; input_delta asks the value set" },
        { true, "kp", DefaultElsewhere, "derived by the temperature pass from u0 and tox when not given" },
        { true, "input_delta", SetRefused, "asks the delta as set; setting it gives 7" },
        { false, "ic", AsksOtherwise, "listed as askable, but the ask gives 7" } };
}

// Columns: kind, kit views (instance, model), operating-point deck and its
// instance, and the rows that do otherwise.
const KitKindTables kindTables[] = {
    { "URC", &URCview, &URCmodelView,
        "urc\nv1 1 0 1\nu1 1 2 0 um l=10u\nr2 2 0 1k\n.model um urc rperl=1k cperl=1p\n.op\n.end\n", "u1", {} },
    { "ASRC", &ASRCview, nullptr, "asrc\nb1 1 0 v=2\nr1 1 0 1k\n.op\n.end\n", "b1", {} },
    { "BJT", &BJTinstanceView, &BJTmodelView, "bjt\nvc 1 0 5\nvb 2 0 0.7\nq1 1 2 0 qm\n.model qm npn\n.op\n.end\n", "q1",
        { { true, "npn", AsksOtherwise, "the type row answers; asking the flag gives 7" },
            { true, "pnp", AsksOtherwise, "the type row answers; asking the flag gives 7" },
            { true, "af", DefaultElsewhere, "asks 0 until given, though the noise uses 1" } } },
    // Without an analysis: the deck sets up and runs the temperature pass
    // (the instance evaluation is not built yet).
    { "BSIM3", &BSIM3instanceView, &BSIM3modelView,
        "bsim3\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=49\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" } } },
    // Without an analysis, as BSIM3 (the evaluation is not built yet).
    { "BSIM3v0", &BSIM3v0instanceView, &BSIM3v0modelView,
        "bsim3v0\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=49 version=3.0\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { true, "u0", AsksOtherwise, "above 1 given in cm^2/V s, kept and asked in m^2/V s" },
            { true, "lu0", AsksOtherwise, "above 1 given in cm^2/V s, kept and asked in m^2/V s" },
            { true, "wu0", AsksOtherwise, "above 1 given in cm^2/V s, kept and asked in m^2/V s" },
            { true, "pu0", AsksOtherwise, "above 1 given in cm^2/V s, kept and asked in m^2/V s" } } },
    // The instance rows are BSIM3v0's first 21.
    { "BSIM3v1", &BSIM3v1instanceView, &BSIM3v1modelView,
        "bsim3v1\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=49 version=3.1\n.op\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { false, "pd", DefaultElsewhere, "the parameter check raises a perimeter below weff to weff (cjsw > 0)" },
            { false, "ps", DefaultElsewhere, "the parameter check raises a perimeter below weff to weff (cjsw > 0)" } } },
    // Without an analysis, as BSIM3 (the evaluation is not built yet).
    { "BSIM3v32", &BSIM3v32instanceView, &BSIM3v32modelView,
        "bsim3v32\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=49 version=3.2.4\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" } } },
    // Without an analysis (the 4.7 load is not built yet).
    { "BSIM4", &BSIM4slots::instanceView, &BSIM4slots::modelView,
        "bsim4\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=54 version=4.7.0\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" } } },
    // Without an analysis, as BSIM3 (the evaluation is not built yet).
    { "BSIM4v4", &BSIM4v4slots::instanceView, &BSIM4v4slots::modelView,
        "bsim4v4\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=54 version=4.4.0\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" } } },
    // Without an analysis, as BSIM3 (the evaluation is not built yet).
    { "BSIM4v5", &BSIM4v5slots::instanceView, &BSIM4v5slots::modelView,
        "bsim4v5\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=54 version=4.5.0\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" } } },
    { "BSIM4v6", &BSIM4v6slots::instanceView, &BSIM4v6slots::modelView,
        "bsim4v6\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=54 version=4.6.5\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" } } },
    { "B3SOIPD", &B3SOIPDinstanceView, &B3SOIPDmodelView,
        "b3soipd\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 p1 w=10u l=1u\n.model p1 nmos level=57\n.op\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { true, "xj", AsksOtherwise, "settable, but the model's ask gives 7" },
            { true, "ddmod", SetRefused, "listed, but the kind has no dynamic depletion: 7 both ways" },
            { false, "debug", AsksOtherwise, "listed as askable, but the ask gives 7" },
            { false, "debug", NotAskable, "listed as askable, but the ask gives 7" },
            { false, "rth0", AsksOtherwise, "asked divided by m" },
            { false, "cth0", AsksOtherwise, "asked times m" },
            { false, "pd", DefaultElsewhere, "the parameter check raises a perimeter below weff to weff (cjswg > 0)" },
            { false, "ps", DefaultElsewhere, "the parameter check raises a perimeter below weff to weff (cjswg > 0)" } } },
    // Without an analysis, as B3SOIPD (the loads are not built yet).
    { "B3SOIFD", &B3SOIFDinstanceView, &B3SOIFDmodelView,
        "b3soifd\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 f1 w=10u l=1u\n.model f1 nmos level=55\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { true, "xj", AsksOtherwise, "settable, but the model's ask gives 7" },
            { true, "ngidl", AsksOtherwise, "settable, but the model's ask gives 7" },
            { true, "ngidl", NotAskable, "settable, but the model's ask gives 7 (its default too)" },
            { true, "agidl", AsksOtherwise, "settable, but the model's ask gives 7" },
            { true, "bgidl", AsksOtherwise, "settable, but the model's ask gives 7" },
            { false, "debug", AsksOtherwise, "listed as askable, but the ask gives 7" },
            { false, "debug", NotAskable, "listed as askable, but the ask gives 7" },
            { false, "rth0", AsksOtherwise, "asked divided by m" },
            { false, "cth0", AsksOtherwise, "asked times m" },
            { false, "pd", DefaultElsewhere, "the parameter check raises a perimeter below weff to weff (cjswg > 0)" },
            { false, "ps", DefaultElsewhere, "the parameter check raises a perimeter below weff to weff (cjswg > 0)" } } },
    { "B3SOIDD", &B3SOIFDinstanceView, &B3SOIFDmodelView,
        "b3soidd\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 d1 w=10u l=1u\n.model d1 nmos level=56\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { true, "xj", AsksOtherwise, "settable, but the model's ask gives 7" },
            { true, "ngidl", AsksOtherwise, "settable, but the model's ask gives 7" },
            { true, "ngidl", NotAskable, "settable, but the model's ask gives 7 (its default too)" },
            { true, "agidl", AsksOtherwise, "settable, but the model's ask gives 7" },
            { true, "bgidl", AsksOtherwise, "settable, but the model's ask gives 7" },
            { false, "debug", AsksOtherwise, "listed as askable, but the ask gives 7" },
            { false, "debug", NotAskable, "listed as askable, but the ask gives 7" },
            { false, "rth0", AsksOtherwise, "asked divided by m" },
            { false, "cth0", AsksOtherwise, "asked times m" },
            { false, "pd", DefaultElsewhere, "the parameter check raises a perimeter below weff to weff (cjswg > 0)" },
            { false, "ps", DefaultElsewhere, "the parameter check raises a perimeter below weff to weff (cjswg > 0)" } } },
    // Without an analysis (the load is not built yet).
    { "B4SOI", &B4SOIinstanceView, &B4SOImodelView,
        "b4soi\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 p n1 w=10u l=1u\n.model n1 nmos level=58\n.end\n", "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { false, "pd", DefaultElsewhere, "the parameter check raises a perimeter below weff to weff (cjswgd > 0)" },
            { false, "ps", DefaultElsewhere, "the parameter check raises a perimeter below weff to weff (cjswg > 0)" } } },
    { "Capacitor", &CAPinstanceView, &CAPmodelView, "cap\nv1 1 0 1\nc1 1 0 1p\n.op\n.end\n", "c1",
        { { false, "capacitance", AsksOtherwise, "asks the temperature pass's capacitance times m" },
            { false, "cap", AsksOtherwise, "the same row" }, { false, "c", AsksOtherwise, "the same row" } } },
    { "CCCS", &CCCSview, nullptr, "cccs\nv1 1 0 1\nvs 1 2 0\nr1 2 0 1k\nf1 3 0 vs 2\nr3 3 0 1k\n.op\n.end\n", "f1",
        {} },
    { "CCVS", &CCVSview, nullptr, "ccvs\nv1 1 0 1\nvs 1 2 0\nr1 2 0 1k\nh1 3 0 vs 100\nr3 3 0 1k\n.op\n.end\n", "h1",
        {} },
    { "CplLines", &CPLview, &CPLmodelView,
        "cpl\nV1 1 0 1\nV2 2 0 2\nRL1 3 0 10\nRL2 4 0 40\nP1 1 2 0 3 4 0 cm len=1\n"
        ".model cm cpl r=10 0 10 l=250n 0 250n c=100p 0 100p g=0 0 0\n.op\n.end\n",
        "p1", {} },
    { "CSwitch", &CSWview, &CSWmodelView,
        "csw\nv1 1 0 1\nvc 2 0 1\nrc 2 0 1k\nw1 1 3 vc wm\nr3 3 0 1k\n.model wm csw it=0.5m\n.op\n.end\n", "w1",
        { { true, "csw", AsksOtherwise, "the model card's type word is accepted and stores nothing to ask" } } },
    { "Diode", &DIOinstanceView, &DIOmodelView, "diode\nv1 1 0 0.7\nd1 1 0 dm\n.model dm d\n.op\n.end\n", "d1", {} },
    { "HFET1", &HFETAinstanceView, &HFETAmodelView,
        "hfet1\nvd d 0 1\nvg g 0 0.6\nz1 d g 0 zh\n.model zh nhfet level=5\n.op\n.end\n", "z1",
        { { false, "w", AsksOtherwise, "asks w * m" },
            { true, "phib", AsksOtherwise, "given in eV, asked in joule" },
            { true, "tf", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { true, "nhfet", AsksOtherwise, "the type row answers; asking the flag gives 7" },
            { true, "phfet", AsksOtherwise, "the type row answers; asking the flag gives 7" } } },
    { "HFET2", &HFET2instanceView, &HFET2modelView,
        "hfet2\nvd d 0 1\nvg g 0 0.6\nz1 d g 0 zh\n.model zh nhfet level=6\n.op\n.end\n", "z1",
        { { false, "w", AsksOtherwise, "asks w * m" },
            { true, "nhfet", AsksOtherwise, "the type row answers; asking the flag gives 7" },
            { true, "phfet", AsksOtherwise, "the type row answers; asking the flag gives 7" } } },
    // Without an analysis: the temperature pass runs with a stand-in
    // evaluation (RoundTrip installs it), no bias point is evaluated.
    { "HiSIM2", &HSM2instanceView, &HSM2modelView,
        "hisim2\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 nch\n.model nch nmos level=61\n.end\n", "m1", {} },
    { "HiSIMHV", &HSMHVinstanceView, &HSMHVmodelView,
        "hisimhv\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 hv\n.model hv nmos level=62 coovlp=0\n.end\n", "m1",
        { { true, "nmos", AsksOtherwise, "asks the channel type" },
            { true, "pmos", AsksOtherwise, "asks the channel type" },
            { false, "vdsat", NotAskable, "refused with a warning (7): the saturation voltage is not formed" } } },
    { "Inductor", &INDinstanceView, &INDmodelView, "ind\nv1 1 0 1\nr1 1 2 1k\nl1 2 0 1m\n.op\n.end\n", "l1",
        { { false, "inductance", AsksOtherwise, "asks the temperature pass's inductance" } } },
    { "mutual", &MUTinstanceView, nullptr,
        "mut\nv1 1 0 1\nr1 1 2 1k\nl1 2 0 1m\nl2 3 0 1m\nr3 3 0 1k\nk1 l1 l2 0.5\n.op\n.end\n", "k1",
        { { false, "k", AsksOtherwise, "asks the coupling in henries, k sqrt(L1 L2)" },
            { false, "coefficient", AsksOtherwise, "the same row" } } },
    { "Isource", &ISRCview, nullptr, "isrc\ni1 0 1 1m\nr1 1 0 1k\n.op\n.end\n", "i1", {}, true },
    { "JFET", &JFETinstanceView, &JFETmodelView, "jfet\nvd d 0 5\nj1 d 0 0 jm\n.model jm njf\n.op\n.end\n", "j1",
        { { false, "area", AsksOtherwise, "asks area * m" },
            { false, "ic", AsksOtherwise, "asked through ic-vds and ic-vgs; asking ic gives 7" },
            { true, "tnom", DefaultElsewhere, "the circuit's at the temperature pass" } } },
    { "JFET2", &JFET2instanceView, &JFET2modelView,
        "jfet2\nvd d 0 5\nj1 d 0 0 jm\n.model jm njf level=2\n.op\n.end\n", "j1",
        { { false, "area", AsksOtherwise, "asks area * m" },
            { false, "ic", AsksOtherwise, "asked through ic-vds and ic-vgs; asking ic gives 7" },
            { true, "njf", AsksOtherwise, "the type row answers; asking the flag gives 7" },
            { true, "pjf", AsksOtherwise, "the type row answers; asking the flag gives 7" },
            { true, "hfgam", DefaultElsewhere, "lfgam's value at prepare" },
            { true, "tnom", DefaultElsewhere, "the circuit's at the temperature pass" } } },
    { "LTRA", nullptr, nullptr, "ltra\nV1 1 0 1\nO1 1 0 2 0 m\nRL 2 0 200\n.model m ltra r=100 c=1p len=2\n.op\n.end\n",
        "o1",
        { { true, "nocontrol", AsksOtherwise, "asks the step-control mode the flag selects" },
            { true, "steplimit", AsksOtherwise, "asks the step-limit mode" },
            { true, "nosteplimit", AsksOtherwise, "asks the step-limit mode" },
            { true, "lininterp", AsksOtherwise, "asks the interpolation mode" },
            { true, "quadinterp", AsksOtherwise, "asks the interpolation mode" },
            { true, "mixedinterp", AsksOtherwise, "asks the interpolation mode" } } },
    { "MES", &MESinstanceView, &MESmodelView, "mes\nvd d 0 2\nz1 d 0 0 zm\n.model zm nmf\n.op\n.end\n", "z1",
        { { false, "area", AsksOtherwise, "asks area * m" },
            { false, "off", SetRefused, "listed as an output; the card's flag sets it" } } },
    { "MESA", &MESAinstanceView, &MESAmodelView,
        "mesa\nvd d 0 1\nvg g 0 0\nz1 d g 0 zm\n.model zm nmf level=2\n.op\n.end\n", "z1",
        { { false, "w", AsksOtherwise, "asks w * m" },
            { true, "phib", AsksOtherwise, "given in eV, asked in joule" },
            { true, "phib1", AsksOtherwise, "given in eV, asked in joule" },
            { true, "tphib", AsksOtherwise, "given in eV, asked in joule" },
            { true, "tlambda", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { true, "teta0", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { true, "teta1", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { true, "tmu", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { true, "tf", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { true, "level", SetRefused, "only the levels 2, 3 and 4 are taken" } } },
    { "BSIM1", &B1instanceView, &B1modelView,
        "bsim1\nvd d 0 5\nvg g 0 3\nm1 d g 0 0 b1 w=10u l=1u\n.model b1 nmos level=4 vfb=0.4 phi=0.6 muz=600 mus=600 "
        "tox=0.1 vdd=5\n.op\n.end\n",
        "m1",
        { { false, "w", AsksOtherwise, "asked times m, 0 on a fresh record" },
            { false, "ad", AsksOtherwise, "asked times m" }, { false, "as", AsksOtherwise, "asked times m" },
            { false, "pd", AsksOtherwise, "asked times m" }, { false, "ps", AsksOtherwise, "asked times m" },
            { false, "nrd", AsksOtherwise, "asked times m" }, { false, "nrs", AsksOtherwise, "asked times m" },
            { true, "pb", DefaultElsewhere, "raised to at least 0.1 by the temperature pass" },
            { true, "pbsw", DefaultElsewhere, "raised to at least 0.1 by the temperature pass" } } },
    { "BSIM2", &B2instanceView, &B2modelView,
        "bsim2\nvd d 0 5\nvg g 0 3\nm1 d g 0 0 b2 w=10u l=1u\n.model b2 nmos level=5\n.op\n.end\n", "m1",
        { { false, "w", AsksOtherwise, "asked times m, 0 on a fresh record" },
            { false, "ad", AsksOtherwise, "asked times m" }, { false, "as", AsksOtherwise, "asked times m" },
            { false, "pd", AsksOtherwise, "asked times m" }, { false, "ps", AsksOtherwise, "asked times m" },
            { false, "nrd", AsksOtherwise, "asked times m" }, { false, "nrs", AsksOtherwise, "asked times m" },
            { true, "pb", DefaultElsewhere, "raised to at least 0.1 by the temperature pass" },
            { true, "pbsw", DefaultElsewhere, "raised to at least 0.1 by the temperature pass" } } },
    { "Mos1", &MOS1instanceView, &MOS1modelView,
        "mos1\nvd d 0 5\nvg g 0 3\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=1 vto=1\n.op\n.end\n", "m1", {} },
    { "Mos2", &MOS2instanceView, &MOS2modelView,
        "mos2\nvd d 0 5\nvg g 0 3\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=2 vto=1\n.op\n.end\n", "m1",
        { { true, "kp", DefaultElsewhere, "derived by the temperature pass from u0 and tox when not given" },
            { true, "cj", DefaultElsewhere, "derived by the temperature pass from nsub and pb when not given" },
            { true, "tox", DefaultElsewhere, "1e-7 by the temperature pass when not given" },
            { true, "u0", DefaultElsewhere, "600 by the temperature pass when not given" } } },
    { "Mos3", &MOS3instanceView, &MOS3modelView,
        "mos3\nvd d 0 5\nvg g 0 3\nm1 d g 0 0 nm w=10u l=2u\n.model nm nmos level=3 vto=1\n.op\n.end\n", "m1",
        MOS3rowExceptions() },
    { "Mos6", &MOS6instanceView, &MOS6modelView,
        "mos6\nvd d 0 5\nvg g 0 3\nm1 d g 0 0 nm w=10u l=1u\n.model nm nmos level=6 vto=1\n.op\n.end\n", "m1",
        { { false, "w", AsksOtherwise, "asked times m, which a fresh record holds as 0" },
            { false, "ad", AsksOtherwise, "asked times m, which a fresh record holds as 0" },
            { false, "as", AsksOtherwise, "asked times m, which a fresh record holds as 0" },
            { false, "pd", AsksOtherwise, "asked times m, which a fresh record holds as 0" },
            { false, "ps", AsksOtherwise, "asked times m, which a fresh record holds as 0" },
            { false, "nrd", AsksOtherwise, "asked times m, which a fresh record holds as 0" },
            { false, "nrs", AsksOtherwise, "asked times m, which a fresh record holds as 0" } } },
    { "Mos9", &MOS3instanceView, &MOS3modelView,
        "mos9\nvd d 0 5\nvg g 0 3\nm1 d g 0 0 nm w=10u l=2u\n.model nm nmos level=9 vto=1\n.op\n.end\n", "m1",
        MOS3rowExceptions() },
    { "Resistor", &RESinstanceView, &RESmodelView, "res\nv1 1 0 1\nr1 1 0 1k\n.op\n.end\n", "r1",
        { { true, "af", DefaultElsewhere, "asks 0 until given, though the temperature pass uses 1" } } },
    { "SOI3", &SOI3instanceView, &SOI3modelView,
        "soi3\nvd d 0 1\nvg g 0 1\nm1 d g 0 0 0 t s1 w=10u l=10u\n"
        ".model s1 nsoi level=60 nsub=1e17 tof=1e-8 tob=4e-7 tb=1e-7\n.op\n.end\n",
        "m1",
        { { true, "tnom", AsksOtherwise, "given in degrees Celsius, asked in kelvin" },
            { false, "rt", AsksOtherwise, "asked divided by m" },
            { false, "rt1", AsksOtherwise, "asked divided by m" },
            { false, "rt2", AsksOtherwise, "asked divided by m" },
            { false, "rt3", AsksOtherwise, "asked divided by m" },
            { false, "rt4", AsksOtherwise, "asked divided by m" },
            { false, "ct", AsksOtherwise, "asked times m" },
            { false, "ct1", AsksOtherwise, "asked times m" },
            { false, "ct2", AsksOtherwise, "asked times m" },
            { false, "ct3", AsksOtherwise, "asked times m" },
            { false, "ct4", AsksOtherwise, "asked times m" } } },
    { "Switch", &SWview, &SWmodelView, "sw\nv1 1 0 1\nvc 2 0 1\ns1 1 3 2 0 sm\nr3 3 0 1k\n.model sm sw vt=0.5\n.op\n.end\n",
        "s1",
        { { false, "pos_node", SetRefused, "listed as settable; the nodes come from the card" },
            { false, "neg_node", SetRefused, "listed as settable; the nodes come from the card" },
            { true, "sw", AsksOtherwise, "the model card's type word is accepted and stores nothing to ask" } } },
    { "Tranline", &TRANLINEview, nullptr, "tra\nv1 1 0 1\nt1 1 0 2 0 z0=50 td=1n\nr2 2 0 50\n.op\n.end\n", "t1", {} },
    { "TransLine", &TXLview, &TXLmodelView,
        "txl\nV1 1 0 1\nY1 1 0 2 0 ym len=1\nRL 2 0 1\n.model ym txl r=5 l=250n g=0 c=100p length=1\n.op\n.end\n", "y1",
        {} },
    { "VCCS", &VCCSview, nullptr, "vccs\nv1 1 0 1\nr1 1 0 1k\ng1 2 0 1 0 1m\nr2 2 0 1k\n.op\n.end\n", "g1",
        { { false, "ic", SetRefused, "listed as settable, with no place to keep it" } } },
    { "VCVS", &VCVSview, nullptr, "vcvs\nv1 1 0 1\nr1 1 0 1k\ne1 2 0 1 0 2\nr2 2 0 1k\n.op\n.end\n", "e1",
        { { false, "ic", SetRefused, "listed as settable, with no place to keep it" } } },
    { "VBIC", &VBICinstanceView, &VBICmodelView,
        "vbic\nvc c 0 5\nvb b 0 0.7\nq1 c b 0 qv\n.model qv npn level=4\n.op\n.end\n", "q1",
        { { true, "npn", AsksOtherwise, "the type row answers; asking the flag gives 7" },
            { true, "pnp", AsksOtherwise, "the type row answers; asking the flag gives 7" },
            { true, "tnom", DefaultElsewhere, "the circuit's, in degrees Celsius, at the temperature pass" },
            { false, "dtemp", AsksOtherwise, "settable; asking it gives 7" },
            { false, "dtemp", NotAskable, "settable; asking it gives 7" },
            { false, "collCInode", NotAskable, "listed; asking it gives 7" },
            { false, "baseBInode", NotAskable, "listed; asking it gives 7" },
            { false, "baseBPnode", NotAskable, "listed; asking it gives 7" },
            { false, "geqcb", NotAskable, "listed; asking it gives 7" },
            { false, "geqbx", NotAskable, "listed; asking it gives 7" },
            { false, "cqbe", NotAskable, "listed; asking it gives 7" },
            { false, "cqbc", NotAskable, "listed; asking it gives 7" },
            { false, "qbx", NotAskable, "listed; asking it gives 7" },
            { false, "cqbx", NotAskable, "listed; asking it gives 7" } } },
    { "Vsource", &VSRCview, nullptr, "vsrc\nv1 1 0 1\nr1 1 0 1k\n.op\n.end\n", "v1",
        { { false, "r", SetRefused, "a repeat time needs a pwl function with that time point" } }, true },
    { "NUMD", &NUMDinstanceView, nullptr,
        "numd\nv1 1 0 1m\nd1 1 0 bar\n.model bar numd\n+ x.mesh location=0\n+ x.mesh width=10 number=10\n"
        "+ material number=1 silicon\n+ domain number=1 material=1\n+ doping uniform conc=1e16 n.type\n.op\n.end\n",
        "d1", {} },
    { "NBJT", &NBJTinstanceView, nullptr,
        "nbjt\nvc c 0 1\nvb b 0 0.6\nq1 c b 0 qn\n.model qn nbjt\n+ x.mesh location=0\n+ x.mesh width=3 number=30\n"
        "+ material number=1 silicon\n+ domain number=1 material=1\n+ doping uniform n.type conc=1e19 x.low=0 x.high=1\n"
        "+ doping uniform p.type conc=1e17 x.low=1 x.high=2\n+ doping uniform n.type conc=1e16 x.low=2 x.high=3\n"
        "+ options base.depth=1.5\n.op\n.end\n",
        "q1", {} },
    { "NUMD2", &NUMD2instanceView, nullptr,
        "numd2\nv1 1 0 1m\nd1 1 0 bar\n.model bar numd level=2\n+ x.mesh location=0\n+ x.mesh width=10 number=10\n"
        "+ y.mesh location=0\n+ y.mesh location=10 number=3\n+ material number=1 silicon\n+ domain number=1 material=1\n"
        "+ electrode number=1 x.low=0 x.high=0\n+ electrode number=2 x.low=10 x.high=10\n"
        "+ doping uniform conc=1e16 n.type\n.op\n.end\n",
        "d1", {} },
    { "NBJT2", &NBJT2instanceView, nullptr,
        "nbjt2\nvc c 0 1\nvb b 0 0.6\nq1 c b 0 qn\n.model qn nbjt level=2\n+ x.mesh location=0\n+ x.mesh width=3 number=30\n"
        "+ y.mesh location=0\n+ y.mesh location=10 number=3\n+ material number=1 silicon\n+ domain number=1 material=1\n"
        "+ electrode number=1 x.low=3 x.high=3\n+ electrode number=2 x.low=1.5 x.high=1.5 y.low=0 y.high=0\n"
        "+ electrode number=3 x.low=0 x.high=0\n+ doping uniform n.type conc=1e19 x.low=0 x.high=1\n"
        "+ doping uniform p.type conc=1e17 x.low=1 x.high=2\n+ doping uniform n.type conc=1e16 x.low=2 x.high=3\n"
        ".op\n.end\n",
        "q1", {} },
    { "NUMOS", &NUMOSinstanceView, nullptr,
        "numos\nvd d 0 0.05\nvg g 0 3\nm1 d g 0 0 mn\n.model mn numos\n+ x.mesh location=0\n+ x.mesh location=3 number=13\n"
        "+ y.mesh location=-0.05\n+ y.mesh location=0 number=3\n+ y.mesh location=2 number=10\n"
        "+ material number=1 silicon\n+ material number=2 oxide\n+ domain number=1 material=1 y.low=0\n"
        "+ domain number=2 material=2 y.high=0\n+ electrode number=1 x.low=2.5 x.high=3 y.low=0 y.high=0\n"
        "+ electrode number=2 x.low=0.5 x.high=2.5 y.low=-0.05 y.high=-0.05\n"
        "+ electrode number=3 x.low=0 x.high=0.5 y.low=0 y.high=0\n+ electrode number=4 y.low=2 y.high=2\n"
        "+ contact number=2 n.polysilicon\n+ doping uniform conc=1e16 p.type\n"
        "+ doping uniform conc=1e20 n.type x.low=0 x.high=0.5 y.low=0 y.high=0.3\n"
        "+ doping uniform conc=1e20 n.type x.low=2.5 x.high=3 y.low=0 y.high=0.3\n.op\n.end\n",
        "m1", {} },
};

// Fixture for the round trip, with one row of kindTables as its parameter. GoogleTest builds a
// fresh object and calls SetUp for each row, so the card table is in place before any deck is
// read, whichever kind runs first or alone under a filter. The pointer is assigned for every kind,
// not just the ones whose model cards carry mesh, doping and electrode lines (NUMD, NBJT, NUMD2,
// NBJT2, NUMOS). It is a global and there is no TearDown, so it stays set after the test ends.
class RegistryParams : public ::testing::TestWithParam<KitKindTables> {
protected:
    // The numerical kinds' decks need the sub-card table the program's
    // start-up installs.
    void SetUp() override { inp_numdev_card_table = numericalCardTable; }
};

// HiSIM2's temperature pass refuses its instances while no model
// evaluation is installed (the program installs none); its deck evaluates
// no bias point, so this one is never called.
int HSM2notEvaluated(double, double, double, double, double, HSM2instance*, HSM2model*, CircuitRecord*)
{
    // The arguments are unnamed and untouched, so this stub writes nothing into the instance or
    // model record that the round trip asks back. The returned value has no effect while HiSIM2's
    // deck stays without an analysis card. Adding .op to that deck would bring the function into
    // play and would call for a real evaluation here.
    return 1;
}

// The HiSIMHV counterpart of the stub above. It has to be a separate function because the two
// hooks differ in type: this one takes the biases through a pointer to a record instead of five
// doubles, has an extra block argument, and returns an ErrorCode instead of an int. RoundTrip
// installs it just for the HiSIMHV row, whose deck also ends without an analysis card. The
// parameters must follow the hook's declared type exactly, or the assignment in RoundTrip does not
// compile.
ErrorCode HSMHVnotEvaluated(const HSMHVbiases*, HSMHVinstance*, HSMHVblock*, HSMHVmodel*, CircuitRecord*)
{
    // Reports success although neither the block, the instance nor the model has been written. A
    // caller that went on to use the results would find whatever those records held before, with
    // no error to show for it. That is why the HiSIMHV deck must not gain an analysis card as long
    // as this stub is what the test installs.
    return ERR_OK;
}

// Runs once for each row of kindTables, in three steps whose order matters: install the evaluation
// hook if the kind needs one, let the kit run the whole round trip on the row, then put both hooks
// back to null. The hook has to come first because the kit runs the deck, temperature pass
// included, inside kitRoundTrip. The kit learns of the intended deviations from the row's
// exception list, so this body holds no knowledge about single parameters.
TEST_P(RegistryParams, RoundTrip)
{
    // Wrapping the name in std::string makes this a comparison of characters; two plain C strings
    // would be compared by address. The match is exact and case-sensitive, so the spelling must be
    // that of the row in kindTables. If it drifted, the branch would be skipped silently, the hook
    // would stay null, and HiSIM2's temperature pass would refuse the instance.
    if (std::string(GetParam().kind) == "HiSIM2")
        HSM2evaluate = HSM2notEvaluated;
    // A second independent test, not an else branch, though a row carries one kind name and so at
    // most one of the two can match. For "Mos3", for example, neither matches and the round trip
    // runs with both hooks as the previous row left them, which is null. Another kind that needs
    // an evaluation hook gets its own branch here and its own reset below.
    if (std::string(GetParam().kind) == "HiSIMHV")
        HSMHVevaluate = HSMHVnotEvaluated;
    // kitRoundTrip does the work and kitReport turns what it found into text, so a failure prints
    // the report itself and not just a true or false. EXPECT is needed here, not ASSERT: a failing
    // ASSERT returns from the test body at once, which would skip the two resets below and leave a
    // stub installed for the kinds that run afterwards.
    EXPECT_EQ(kitReport(kitRoundTrip(GetParam())), "");
    // The hook is a global that outlives this test, so it has to be cleared here. Without the
    // reset, the HiSIMHV row that follows HiSIM2 in the table, and everything after it in the same
    // process, would still see the stub installed. Null is written outright and no earlier value
    // is saved and restored, so the test takes null as the normal state. It runs for every kind,
    // and for those that installed nothing it changes nothing.
    HSM2evaluate = nullptr;
    // Same rule for the other hook, and it matters more here because this stub returns ERR_OK:
    // left in place, it would let a later HiSIMHV evaluation in the same process appear to succeed
    // with nothing computed.
    HSMHVevaluate = nullptr;
}

// Gives each parameterized test a readable suffix, so a failure names the device kind where
// GoogleTest would otherwise print the row's index. The result for the "Mos3" row is
// Kinds/RegistryParams.RoundTrip/Mos3. GoogleTest accepts just letters, digits and underscores in
// such a suffix and requires every suffix in the suite to be different; it stops the program at
// registration otherwise. The kind column therefore has to keep to those characters, and no kind
// may have two rows.
std::string kindName(const ::testing::TestParamInfo<KitKindTables>& info)
{
    return info.param.kind;
}

// Creates one RoundTrip test per element of kindTables, so adding a row to the table is all it
// takes to add a test. The table has to be defined above this point in the file, since ValuesIn
// deduces its length from the array type. ValuesIn copies the rows, exception lists included, and
// the tests follow table order unless shuffling is asked for. The last argument is the naming
// function, passed without a call.
INSTANTIATE_TEST_SUITE_P(Kinds, RegistryParams, ::testing::ValuesIn(kindTables), kindName);

// Every kind of the registry has its row above.
TEST(RegistryParamsTable, EveryRegisteredKindHasARow)
{
    // This is a plain TEST with no fixture, and it runs no deck, so it fills the registry itself
    // before asking for any descriptor. It also has to work when it is selected alone by a filter,
    // and so it relies on nothing that a RoundTrip test may have set up earlier. The call is
    // paired with DEVlistRelease at the end.
    DEVregistryInit();
    // Kind numbers run from 0 to deviceKindCount - 1 and serve as the index into the registry. The
    // walk goes from the registry to the table, so what it detects is a registered kind that has
    // no row. A row whose name matches no registered kind has no effect on this test's outcome.
    for (int type = 0; type < deviceKindCount; type++) {
        // The descriptor is used through a borrowed pointer: it is read within this pass of the
        // loop, not kept and not deleted here.
        const DeviceDescriptor* kind = DEVdescriptor(type);
        // A kind number may have no descriptor. Such a number is skipped and does not count as a
        // failure, because there is no device name to look for, and reading deviceName through the
        // null pointer below would be undefined behaviour. The test therefore asks for rows just
        // for the kinds the registry really holds.
        if (!kind)
            continue;
        // Declared inside the loop so that each kind starts from false. Placed outside, the first
        // match would carry over and every later kind would pass without having a row.
        bool found = false;
        // The rows are taken by reference because each one owns a vector of exceptions that a copy
        // would duplicate for every kind. The loop runs to the end of the table, but once found is
        // true the || skips the comparison and the value stays true. For "Mos9", every row up to
        // Mos6 gives false, the Mos9 row gives true, and the Resistor row and those after it leave
        // it so. The comparison is exact: "Switch" does not match "CSwitch", and "mutual" must be
        // in lower case.
        for (const KitKindTables& row : kindTables)
            found = found || std::string(row.kind) == kind->deviceName;
        // EXPECT lets the loop go on after a missing row, so a single run lists all the kinds that
        // lack one, and DEVlistRelease is still reached. The device name is streamed into the
        // message because the failed condition alone would just say that found was false, without
        // telling which kind needs a row.
        EXPECT_TRUE(found) << kind->deviceName;
    }
    // Undoes the initialization at the top of the test. It stands after the loop because the
    // descriptors and their names, including the name in a failure message, are read up to the
    // last pass. An early return added above it would leave the registry filled for the tests that
    // follow in the same process.
    DEVlistRelease();
}

} // namespace
