// What the BSIM4 code shared by the 4.5 and 4.6 kinds (prepare, size
// records, temperature pass, parameter check) needs to know of a kind. A
// kind describes itself once in a traits struct:
//
//   struct BSIM4v6kind {
//       using Model = BSIM4v6model; using Instance = BSIM4v6instance;
//       using Size = BSIM4v6sizeParams;
//       static constexpr bool v6 = true;          // the 4.6 forms, else 4.5
//       static constexpr bool v47 = false;        // the 4.7 additions (the BSIM4 kind)
//       static constexpr const char* name = "BSIM4v6";
//       static constexpr B4ModelBits modelBits { ... };     // its given bits
//       static constexpr B4InstanceBits instanceBits { ... };
//       static constexpr const DevBinnedField<Model, Size>* binned; int binnedCount;
//       static const int* binnedIndex;            // each binned value's coefficient index
//       static void modelDefaults(Model*, double circuitTnom);
//       static int checkModel(Model*, Instance*, CircuitRecord*);
//   };
//
// The shared templates read the records by field name, so the two kinds'
// records name their fields alike; where the 4.5 kind lacks a field the
// template tests K::v6 first (if constexpr), so its branch is not compiled
// for that kind.
#pragma once

// The physical constants of the BSIM4 kinds' temperature pass and check.
inline constexpr double B4_KB_Q = 8.617087e-5;      // Boltzmann constant over charge, V/K
inline constexpr double B4_EPS0 = 8.85418e-12;      // F/m
inline constexpr double B4_EPSSI = 1.03594e-10;     // F/m
inline constexpr double B4_CHARGE = 1.60219e-19;    // C
inline constexpr double B4_MAX_EXP = 5.834617425e14;
inline constexpr double B4_MIN_EXP = 1.713908431e-15;
inline constexpr double B4_EXP_THRESHOLD = 34.0;
inline constexpr double B4_PI = 3.141592654;        // the model's own value of pi
inline constexpr double B4_VT_REF = 0.02586418638455146; // thermal voltage at 300.15 K

// The model given bits the shared code tests (each kind's own numbers;
// -1 where the kind has no such parameter).
struct B4ModelBits {
    int toxe, toxp, dtox, cgdo, cgso, cgbo, dlc;
    int ndep, gamma1, gamma2, k1, k2, nsub, xt, vbx, vfb, vth0, phig;
    int vtl, lambda, pigcd, wlod;
    int rbps0, rbpd0, rbsbx0, rbsby0, rbdbx0, rbdby0;
    int njtsd, njtsswd, njtsswgd;
};

// The instance given bits (both kinds number them alike).
struct B4InstanceBits {
    int nrd, nrs, rbdb, rbsb, rbpb, rbps, rbpd, xgw, ngcon, rbodymod, rgatemod, geomod, trnqsmod, acnqsmod;
    int sd, icvds, icvgs, icvbs, ps, pd, as, ad, sca, scb, scc, sc;
};

// The contact distances of a model's layout, dmcg - dmcgt, dmci and
// dmdg - dmcgt, as the geometry routines take them.
struct B4Distances {
    double dmcg, dmci, dmdg;
};

template <class M> B4Distances B4modelDistances(const M* m)
{
    return B4Distances { m->dmcg - m->dmcgt, m->dmci, m->dmdg - m->dmcgt };
}

// The BSIM4v4 kind (releases 4.2.1 to 4.4.0, one per model card by its
// versionCode) says so with `static constexpr bool v4 = true`; the shared
// steps test it (if constexpr) before a branch of those releases. A kind
// without the member is not it, so the other kinds' traits need no line.
template <class K> inline constexpr bool B4isV4 = requires { requires K::v4; };
