#!/usr/bin/env bash
# Writes a synthetic foundry-style model library (no foundry file is its
# source: every number below is made up to give plausible 1.8 V devices).
#
#   make_library.sh OUTDIR [NL NW]
#
# OUTDIR/lib/models.lib    one library file, a section per corner (tt ff ss
#                          fs sf hh hl lh ll) and a stale section "obsolete"
#                          whose file is not shipped; each corner sets its
#                          .param shifts and includes its device files by
#                          paths relative to lib/ ("../cells/...")
# OUTDIR/cells/nfet_lv/<corner>.spice   the subcircuit nfet_lv (l, w in um,
#                          mult) wrapping an M card on the binned family
#                          nfet_lv__model; its bins come from
#                          "<corner>_bins.spice" beside it, a relative
#                          include inside an included file
# OUTDIR/cells/nfet_lv/<corner>_bins.spice   NL x NW BSIM4 4.5 cards (level
#                          54, binunit=2, lmin/lmax/wmin/wmax in metres,
#                          vth0 and u0 as brace expressions of the corner
#                          shifts and the wrapper's mismatch .param)
# OUTDIR/cells/pfet_lv/...  the same for pfet_lv, NL x max(NW - 6, 1) bins
#
# NL (at most 12) and NW (at most 15) default to 12 and 15: 180 nfet bins
# and 108 pfet bins, the size of a real library (bench/foundry). The copy
# beside this script, which the tests use, is "make_library.sh . 3 2".
# Decks use the devices with ".option scale=1.0u" and
# "xn d g s b nfet_lv l=0.5 w=1".
#
# Bin k = il * NW + iw + 1 covers lengths L[il]..L[il+1] and widths
# W[iw]..W[iw+1] (the edge lists below, um); its vth0 is
#   vth0(n) = 0.42 + 0.004 il + 0.001 iw + dvth_n + dvth_mm
#   vth0(p) = -(0.45 + 0.004 il + 0.001 iw) - dvth_p - dvth_mm
# so that the bin an instance got shows in its model's vth0.
set -eu
out=${1:?usage: make_library.sh OUTDIR [NL NW]}
nl=${2:-12}
nw=${3:-15}
ledges=(0.15 0.18 0.25 0.35 0.5 0.65 0.8 1 1.5 2 4 8 20)
wedges=(0.36 0.39 0.42 0.52 0.55 0.64 0.74 0.84 1 1.26 1.65 2 3 5 7 100)
if (( nl < 1 || nl > 12 || nw < 1 || nw > 15 )); then
    echo "make_library.sh: NL must be 1..12 and NW 1..15" >&2
    exit 2
fi
corners=(tt ff ss fs sf hh hl lh ll)
# Corner shifts: nfet vth0, pfet |vth0|, mobility factor.
declare -A dvn=([tt]=0 [ff]=-0.04 [ss]=0.04 [fs]=-0.04 [sf]=0.04 [hh]=-0.02 [hl]=-0.02 [lh]=0.02 [ll]=0.02)
declare -A dvp=([tt]=0 [ff]=-0.04 [ss]=0.04 [fs]=0.04 [sf]=-0.04 [hh]=-0.02 [hl]=0.02 [lh]=-0.02 [ll]=0.02)
declare -A mu=([tt]=1 [ff]=1.06 [ss]=0.94 [fs]=1.03 [sf]=0.97 [hh]=1.02 [hl]=1.01 [lh]=0.99 [ll]=0.98)

# One binned card: type, family name, bin number, il, iw
card() {
    local type=$1 name=$2 k=$3 il=$4 iw=$5
    local vth u0
    local lmin=${ledges[il]}e-06 lmax=${ledges[il + 1]}e-06 wmin=${wedges[iw]}e-06 wmax=${wedges[iw + 1]}e-06
    if [[ $type == nmos ]]; then
        vth="{0.42 + 0.004*$il + 0.001*$iw + dvth_n + dvth_mm}"
        u0="{0.032*mu_corner}"
    else
        vth="{-(0.45 + 0.004*$il + 0.001*$iw) - dvth_p - dvth_mm}"
        u0="{0.0095*mu_corner}"
    fi
    local text
    IFS= read -r -d '' text <<CARD || true
.model $name.$k $type level=54 version=4.5.0 binunit=2
+ lmin=$lmin lmax=$lmax wmin=$wmin wmax=$wmax
+ toxe=4.1e-09 toxp=4.1e-09 toxm=4.1e-09 dtox=0 epsrox=3.9 toxref=4.1e-09
+ xj=1.5e-07 ndep=1.7e+17 nsd=1e+20 rsh=1 rshg=0.1
+ wint=1e-08 lint=1.5e-08 dlc=1e-08 dwc=0 xl=0 xw=0
+ vth0=$vth
+ k1=0.55 k2=-0.02 k3=0 k3b=0 w0=2.5e-06 dvt0=2.2 dvt1=0.53 dvt2=-0.032
+ dvt0w=0 dvt1w=5.3e+06 dvt2w=-0.032 lpe0=1.7e-07 lpeb=0 dsub=0.56 eta0=0.08 etab=-0.07
+ u0=$u0 ua=-1.4e-09 ub=2.3e-18 uc=5.0e-11 vsat=8.6e+04 a0=1.3 ags=0.2 a1=0 a2=1
+ b0=0 b1=0 keta=-0.047 voff=-0.105 nfactor=1.2 cit=0 cdsc=2.4e-04 cdscb=0 cdscd=0
+ pclm=1.3 pdiblc1=0.39 pdiblc2=0.0086 pdiblcb=-0.1 drout=0.56 pscbe1=4.2e+08 pscbe2=1e-05
+ pvag=0 delta=0.01 rdsw=150 rdswmin=0 prwg=0 prwb=0 wr=1 alpha0=0 alpha1=0 beta0=30
+ lvth0=1.0e-09 wvth0=-2.0e-09 pvth0=1.0e-16 lk2=1.0e-09 wu0=1.0e-10
+ cgso=2.5e-10 cgdo=2.5e-10 cgbo=1e-12 cgsl=0 cgdl=0 ckappas=0.6 cf=0 clc=1e-07 cle=0.6
+ cjs=0.001 mjs=0.35 pbs=0.8 cjsws=2.5e-10 mjsws=0.3 pbsws=0.8 cjswgs=3.3e-10 mjswgs=0.43 pbswgs=0.8
+ jss=1e-07 jsws=1e-13 njs=1 xtis=3 kt1=-0.28 kt2=0.022 ute=-1.5 ua1=4.3e-09 ub1=-7.6e-18
+ uc1=-5.6e-11 at=3.3e+04 prt=0 tnom=27
CARD
    printf '%s' "$text"
}

# The wrapper of one device in one corner, and its bins beside it.
device() {
    local dev=$1 type=$2 corner=$3 nwdev=$4
    local dir=$out/cells/$dev
    mkdir -p "$dir"
    cat >"$dir/$corner.spice" <<WRAP
* $dev, corner $corner: l and w in um (.option scale=1.0u)
.subckt $dev d g s b l=1 w=1 mult=1
.param dvth_mm = {mm_switch*0.004/sqrt(l*w*mult)}
m$dev d g s b ${dev}__model l={l} w={w} m={mult}
.include "${corner}_bins.spice"
.ends $dev
WRAP
    {
        echo "* $dev bins, corner $corner"
        local il iw k=1
        for ((il = 0; il < nl; il++)); do
            for ((iw = 0; iw < nwdev; iw++)); do
                card "$type" "${dev}__model" "$k" "$il" "$iw"
                k=$((k + 1))
            done
        done
    } >"$dir/${corner}_bins.spice"
}

mkdir -p "$out/lib"
nwp=$((nw > 6 ? nw - 6 : 1))
{
    echo "* synthetic foundry library: one section per corner"
    for corner in "${corners[@]}"; do
        echo ".lib $corner"
        echo ".param dvth_n=${dvn[$corner]} dvth_p=${dvp[$corner]} mu_corner=${mu[$corner]} mm_switch=0"
        echo ".include \"../cells/nfet_lv/$corner.spice\""
        echo ".include \"../cells/pfet_lv/$corner.spice\""
        echo ".endl $corner"
        echo
        device nfet_lv nmos "$corner" "$nw"
        device pfet_lv pmos "$corner" "$nwp"
    done
    echo "* a section of devices no longer shipped"
    echo ".lib obsolete"
    echo ".include \"../cells/obsolete/nfet_hv.spice\""
    echo ".endl obsolete"
} >"$out/lib/models.lib"
