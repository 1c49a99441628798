// The stamp of one BSIM4 instance: the stamp values of one evaluation
// (laid out by the BSIM4v6 stamp enum, already times m) added to the
// right-hand side and, through the element pointers the setup took, to the
// matrix, in the kind's stamp order, under the instance's rgatemod,
// rbodymod, trnqsmod and its model's rdsmod. The serial BSIM4v5 load calls
// it right after each evaluation with the values on its stack.
#pragma once

#include "devices/bsim4/bsim4v6/bsim4v6_stamps.h"
#include "devices/bsim4/common/b4_elements.h"
#include "maths/sparse/sparse.h"

// True when the values from `first` on, `count` of them, are all zero (of
// either sign). Adding or subtracting such a value leaves an element as it
// was: the matrix starts at +0 and a sum of stamps in round-to-nearest is
// never -0, so skipping them changes no bit.
inline bool B4stampZero(const double* v, int first, int count)
{
    bool zero = true;
    for (int k = 0; k < count; k++)
        zero &= v[first + k] == 0.0;
    return zero;
}

// The gate-induced drain and source leakage rows.
template <typename Add, typename Sub> void B4stampLeakage(Add add, Sub sub, const double* v)
{
    add(B4_DP_DP, v[B4V6_IDL_DP_DP]);
    add(B4_DP_GP, v[B4V6_IDL_DP_GP]);
    sub(B4_DP_SP, v[B4V6_IDL_DP_SP]);
    add(B4_DP_BP, v[B4V6_IDL_DP_BP]);
    sub(B4_BP_DP, v[B4V6_IDL_BP_DP]);
    sub(B4_BP_GP, v[B4V6_IDL_BP_GP]);
    add(B4_BP_SP, v[B4V6_IDL_BP_SP]);
    sub(B4_BP_BP, v[B4V6_IDL_BP_BP]);
    sub(B4_SP_DP, v[B4V6_ISL_SP_DP]);
    add(B4_SP_GP, v[B4V6_ISL_SP_GP]);
    add(B4_SP_SP, v[B4V6_ISL_SP_SP]);
    add(B4_SP_BP, v[B4V6_ISL_SP_BP]);
    add(B4_BP_DP, v[B4V6_ISL_BP_DP]);
    sub(B4_BP_GP, v[B4V6_ISL_BP_GP]);
    sub(B4_BP_SP, v[B4V6_ISL_BP_SP]);
    sub(B4_BP_BP, v[B4V6_ISL_BP_BP]);
}

template <class H> void B4stampInstance(const H* h, const double* v, int rdsmod, double* rhs)
{
    SparseElement* const* el = h->elements;
    const int* t = h->header.terminalNodes; // drain, gate, source, bulk
    auto add = [el](int element, double value) { el[element]->Re += value; };
    auto sub = [el](int element, double value) { el[element]->Re -= value; };

    rhs[h->dNodePrime] += v[B4V6_RHS_DP];
    rhs[h->gNodePrime] -= v[B4V6_RHS_GP];
    if (h->rgatemod == 2)
        rhs[t[1]] -= v[B4V6_RHS_G];
    else if (h->rgatemod == 3)
        rhs[h->gNodeMid] -= v[B4V6_RHS_GM];
    if (!h->rbodymod) {
        rhs[h->bNodePrime] += v[B4V6_RHS_BP];
        rhs[h->sNodePrime] += v[B4V6_RHS_SP];
    } else {
        rhs[h->dbNode] -= v[B4V6_RHS_DB];
        rhs[h->bNodePrime] += v[B4V6_RHS_BP];
        rhs[h->sbNode] -= v[B4V6_RHS_SB];
        rhs[h->sNodePrime] += v[B4V6_RHS_SP];
    }
    if (rdsmod) {
        rhs[t[0]] -= v[B4V6_RHS_D];
        rhs[t[2]] += v[B4V6_RHS_S];
    }
    if (h->trnqsmod)
        rhs[h->qNode] += v[B4V6_RHS_Q];

    switch (h->rgatemod) {
    case 1:
        add(B4_G_G, v[B4V6_G_G]);
        sub(B4_GP_G, v[B4V6_GP_G]);
        sub(B4_G_GP, v[B4V6_G_GP]);
        break;
    case 2:
        add(B4_G_G, v[B4V6_G_G]);
        add(B4_G_GP, v[B4V6_G_GP]);
        add(B4_G_DP, v[B4V6_G_DP]);
        add(B4_G_SP, v[B4V6_G_SP]);
        add(B4_G_BP, v[B4V6_G_BP]);
        sub(B4_GP_G, v[B4V6_GP_G]);
        break;
    case 3:
        add(B4_G_G, v[B4V6_G_G]);
        sub(B4_G_GM, v[B4V6_G_GM]);
        sub(B4_GM_G, v[B4V6_GM_G]);
        add(B4_GM_GM, v[B4V6_GM_GM]);
        add(B4_GM_DP, v[B4V6_GM_DP]);
        add(B4_GM_GP, v[B4V6_GM_GP]);
        add(B4_GM_SP, v[B4V6_GM_SP]);
        add(B4_GM_BP, v[B4V6_GM_BP]);
        add(B4_DP_GM, v[B4V6_DP_GM]);
        sub(B4_GP_GM, v[B4V6_GP_GM]);
        add(B4_SP_GM, v[B4V6_SP_GM]);
        add(B4_BP_GM, v[B4V6_BP_GM]);
        break;
    default: break;
    }
    add(B4_GP_GP, v[B4V6_GP_GP]);
    add(B4_GP_DP, v[B4V6_GP_DP]);
    add(B4_GP_SP, v[B4V6_GP_SP]);
    add(B4_GP_BP, v[B4V6_GP_BP]);

    if (rdsmod) {
        add(B4_D_GP, v[B4V6_D_GP]);
        add(B4_D_SP, v[B4V6_D_SP]);
        add(B4_D_BP, v[B4V6_D_BP]);
        add(B4_S_DP, v[B4V6_S_DP]);
        add(B4_S_GP, v[B4V6_S_GP]);
        add(B4_S_BP, v[B4V6_S_BP]);
    }

    add(B4_DP_DP, v[B4V6_DP_DP]);
    sub(B4_DP_D, v[B4V6_DP_D]);
    add(B4_DP_GP, v[B4V6_DP_GP]);
    sub(B4_DP_SP, v[B4V6_DP_SP]);
    sub(B4_DP_BP, v[B4V6_DP_BP]);
    sub(B4_D_DP, v[B4V6_D_DP]);
    add(B4_D_D, v[B4V6_D_D]);
    sub(B4_SP_DP, v[B4V6_SP_DP]);
    add(B4_SP_GP, v[B4V6_SP_GP]);
    add(B4_SP_SP, v[B4V6_SP_SP]);
    sub(B4_SP_S, v[B4V6_SP_S]);
    sub(B4_SP_BP, v[B4V6_SP_BP]);
    sub(B4_S_SP, v[B4V6_S_SP]);
    add(B4_S_S, v[B4V6_S_S]);
    add(B4_BP_DP, v[B4V6_BP_DP]);
    add(B4_BP_GP, v[B4V6_BP_GP]);
    add(B4_BP_SP, v[B4V6_BP_SP]);
    add(B4_BP_BP, v[B4V6_BP_BP]);

    // The gate-induced leakages, zero unless agidl or agisl is on: 16 of a
    // plain instance's 42 additions.
    if (!B4stampZero(v, B4V6_IDL_DP_DP, 16))
        B4stampLeakage(add, sub, v);

    if (h->rbodymod) {
        add(B4_DP_DB, v[B4V6_DP_DB]);
        sub(B4_SP_SB, v[B4V6_SP_SB]);
        add(B4_DB_DP, v[B4V6_DB_DP]);
        add(B4_DB_DB, v[B4V6_DB_DB]);
        sub(B4_DB_BP, v[B4V6_DB_BP]);
        sub(B4_DB_B, v[B4V6_DB_B]);
        sub(B4_BP_DB, v[B4V6_BP_DB]);
        sub(B4_BP_B, v[B4V6_BP_B]);
        sub(B4_BP_SB, v[B4V6_BP_SB]);
        add(B4_BP_BP, v[B4V6_RB_BP_BP]);
        add(B4_SB_SP, v[B4V6_SB_SP]);
        sub(B4_SB_BP, v[B4V6_SB_BP]);
        sub(B4_SB_B, v[B4V6_SB_B]);
        add(B4_SB_SB, v[B4V6_SB_SB]);
        sub(B4_B_DB, v[B4V6_B_DB]);
        sub(B4_B_BP, v[B4V6_B_BP]);
        sub(B4_B_SB, v[B4V6_B_SB]);
        add(B4_B_B, v[B4V6_B_B]);
    }
    if (h->trnqsmod) {
        add(B4_Q_Q, v[B4V6_Q_Q]);
        add(B4_Q_GP, v[B4V6_Q_GP]);
        add(B4_Q_DP, v[B4V6_Q_DP]);
        add(B4_Q_SP, v[B4V6_Q_SP]);
        add(B4_Q_BP, v[B4V6_Q_BP]);
        add(B4_DP_Q, v[B4V6_DP_Q]);
        add(B4_SP_Q, v[B4V6_SP_Q]);
        sub(B4_GP_Q, v[B4V6_GP_Q]);
    }
}
