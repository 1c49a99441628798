#!/usr/bin/env python3
"""The B3SOIFD body-potential chain, written out by hand for one card.

Card: .model f1 nmos level=55 tox=1e-8 tsi=4e-8 tbox=3e-7 nch=1e17
      kb1=0 dvbd0=0 ldvbd0=0 wdvbd0=0 pdvbd0=0 vbsa=0
      M1 d g 0 0 f1 w=10u l=1u, at 27 C (tnom 27 C), Vds = 0.1 V, Ves = 0.

The binned dvbd0 is dvbd0 + ldvbd0/L + wdvbd0/W + pdvbd0/(LW) with the
three coefficients defaulting to 1, so the card zeroes them too; kb3 keeps
its coefficients (kb3 = 1 + 1 + 0.1 + 0.1 = 2.2 at binunit 1).

The setup, the temperature pass and the load's body chain (gate depletion
off: ngate = 0) are computed here from the card and the kind's defaults
alone, and the script prints Vbs0t, Vbs0, Vbs0mos, Vbs0eff and Vbseff at
three gate biases; b3soifd_load_test.cpp (B3soifdBody) holds the printed
numbers.
Run: python3 body_chain.py
"""
import math

Q = 1.60219e-19
EPSSI = 1.03594e-10
EPSOX = 3.453133e-11

# Card and defaults.
tox, tsi, tbox, nch = 1e-8, 4e-8, 3e-7, 1e17
nsub, xt, vbm = 6e16, 1.55e-7, -3.0
kb1, vbsa, delp, dvbd0 = 0.0, 0.0, 0.02, 0.0
kt1, kt1l, kt2 = -0.11, 0.0, 0.022
dvt0, dvt1, dvt2 = 2.2, 0.53, -0.032
dvt0w, dvt1w, dvt2w = 0.0, 5.3e6, -0.032
k3, k3b, w0, nlx = 0.0, 0.0, 2.5e-6, 1.74e-7
eta0, etab, drout = 0.08, -0.07, 0.56
dsub = drout
xj = tsi
L, W = 1e-6, 10e-6
T = 273.15 + 27.0
Tnom = T

# Setup: oxide, box and film.
cox = EPSOX / tox
cbox = EPSOX / tbox
csi = EPSSI / tsi
qsi = nch * Q * 1e6 * tsi
X = vbsa * 2.07188e-10 / Q / (nch * 1e6)
d = math.sqrt(tsi * tsi - X)
csiEff = EPSSI / d
qsiEff = nch * Q * 1e6 * d

# Temperature pass.
toxFactor = math.sqrt(tox * 3.000000289592089)
vtm = T * 8.617087e-05
Eg = 1.16 - 0.000702 * T * T / (T + 1108)
ni = 1.45e10 * (T / 300.15) * math.sqrt(T / 300.15) * math.exp(21.5565981 - Eg / (2 * vtm))
leff, weff = L, W
invL, invW, invLW = 1e-6 / leff, 1e-6 / weff, 1e-12 / (leff * weff)
kb3 = 1.0 + 1.0 * invL + 1.0 * invW + 1.0 * invLW
dvbd1 = 0.0 + 1.0 * invL + 1.0 * invW + 1.0 * invLW
substrateVfb = -vtm * math.log(nch / nsub)
phi = 2 * vtm * math.log(nch / ni)
sqrtPhi = math.sqrt(phi)
depWidth0 = math.sqrt(2.07188e-10 / (nch * Q * 1e6)) * sqrtPhi
litl = math.sqrt(3 * xj * tox)
vbi = vtm * math.log(nch * 1e20 / (ni * ni))
vbx = phi - 0.00077348 * nch * xt * xt
if vbx > 0:
    vbx = -vbx
gamma1 = 5.753e-12 * math.sqrt(nch) / cox
gamma2 = 5.753e-12 * math.sqrt(nsub) / cox
k2 = (gamma1 - gamma2) * (math.sqrt(phi - vbx) - sqrtPhi) / (2 * (math.sqrt(phi * (phi - vbm)) - phi) + vbm)
k1 = gamma2 - 2 * k2 * math.sqrt(phi - vbm)
vth0 = phi - 1 + k1 * sqrtPhi
lt0 = math.sqrt(3.000000289592089 * tox * depWidth0)
t0 = math.exp(-0.5 * dsub * leff / lt0)
sceTheta0 = t0 * (1 + 2 * t0)
dT = T / Tnom - 1


def theta(t0):
    if t0 > -34:
        e = math.exp(t0)
        return e * (1 + 2 * e)
    return 1.7139084310000058e-15


def lengthFactor(t):
    return 1 + t if t >= -0.5 else (1 + 3 * t) / (3 + 8 * t)


def threshold(vb, vds):
    xdep = depWidth0 * math.sqrt(phi - vb) / sqrtPhi
    lt = toxFactor * math.sqrt(xdep)
    lt1 = lt * lengthFactor(dvt2 * vb)
    sce = dvt0 * theta(-0.5 * dvt1 * leff / lt1) * (vbi - phi)
    ltw = lt * lengthFactor(dvt2w * vb)
    nw = dvt0w * theta(-0.5 * dvt1w * weff * leff / ltw) * (vbi - phi)
    temp = (kt1 + kt1l / leff + kt2 * vb) * dT
    k3term = (k3 + k3b * vb) * phi * tox / (weff + w0)
    t = eta0 + etab * vb
    if t < 0.0001:
        t = (0.0002 - t) / (3 - 20000 * t)
    dibl = t * sceTheta0 * vds
    return (vth0 + k1 * (math.sqrt(phi - vb) - sqrtPhi) - k2 * vb - sce - nw + k3term
            + k1 * (math.sqrt(1 + nlx / leff) - 1) * sqrtPhi + temp - dibl)


def upper(x, y, c):
    t = y - x - 0.005
    return y - 0.5 * (t + math.sqrt(t * t + c))


def positive(t, d):
    return 0.5 * (t + math.sqrt(t * t + d))


def chain(vgs, vds, ves):
    vesfb = ves - substrateVfb
    vgsEff = vgs
    x0 = -dvbd1 * leff / litl
    vbs0t = phi - 0.5 * qsi / csi + vbsa + dvbd0 * (math.exp(0.5 * x0) + 2 * math.exp(x0)) * (vbi - phi)
    t1 = kb1 / (1 + csiEff / cbox)
    vbs0 = upper(vbs0t - (vbs0t - vesfb) * t1, phi - delp, 0.02)
    t5 = positive(vbs0t - vbs0 - 0.005, 2.5e-05)
    vbs0mos = vbs0 - 0.5 * t5 * (csiEff * t5 / qsiEff)
    vthfd = threshold(vbs0mos, vds)
    t3 = vthfd - vgsEff - 0.02
    s = t3 + math.sqrt(t3 * t3 + 0.0004)
    k1kb3 = cbox * kb3 / cox
    r = math.sqrt(1 + 4 * (k1 * math.sqrt(phi - vbs0mos) + phi - vbs0mos) / (k1 * k1))
    f = 1 / (1 + k1kb3 * r)
    vbs0eff = vbs0 - 0.5 * f * s
    t6 = positive(vbs0t - 0.5 * s - vbs0eff - 0.005, 2.5e-05)
    vbsmos = vbs0eff - 0.5 * t6 * (csiEff * t6 / qsiEff)
    vbseff = upper(vbsmos, phi - delp, 0.02 * (phi - delp))
    return vbs0t, vbs0, vbs0mos, vbs0eff, vbseff


print("phi = %.17g  0.5 qsi/csi = %.17g  k1 = %.17g  k2 = %.17g  vth0 = %.17g" % (phi, 0.5 * qsi / csi, k1, k2, vth0))
print("vgs, Vbs0t, Vbs0, Vbs0mos, Vbs0eff, Vbseff")
for vgs in (0.2, 0.8, 1.6):
    print("{ %.1f, %s }," % (vgs, ", ".join("%.17g" % v for v in chain(vgs, 0.1, 0.0))))
