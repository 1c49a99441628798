// What the BSIM4 code shared by the kinds (prepare, defaults, size
// records, temperature pass, parameter check, evaluation) needs to know of
// a kind. A kind describes itself once in a traits struct:
//
//   struct BSIM4v6kind : B4kindOf<BSIM4v6instanceLayout, true> {
//       // from B4kindOf (b4_kind_base.h): Model, Instance, Layout, Size,
//       // version (its rows of the family), v6 (the 4.6 forms, else 4.5),
//       // v47 (the 4.7 additions), noise45, eval and instanceTable
//       static constexpr const char* name = "BSIM4v6";
//       static inline char defaultVersion[] = "4.6.4";
//   };
//
// and, where its model table is spelt otherwise than the family's rows,
// modelOverrides (its ids and texts), idsFollowOrder with binnedFirstIds
// (ids numbered in table order) and orderBinned (its binned rows'
// order); b4_tables.h makes its table from them. The shared templates
// read the records by field name and ask given flags by field
// (B4given<K, &B4model::toxe>); where a version lacks a field the template
// tests K::v6 first (if constexpr), so its branch is not compiled for
// that kind.
#pragma once

#include "devices/bsim4/common/b4_constants.h"

// The family's tables and slots on a kind (b4_slots.h).
template <class K> struct B4slots;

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
