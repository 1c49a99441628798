// A vector session for the expression tests: the command output and the
// error streams (current and standard, which the command loop restores) go
// to temporary files the test reads back, and helpers
// parse and evaluate a text and copy the value out before the tree (and
// with it the leaf vectors) is released.
#pragma once

#include "support/vector_plots.h"

#include "frontend/cmdlang/words.h"
#include "frontend/expr/expr.h"
#include "frontend/vectors/vectors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

struct ExprValue {
    bool ok = false;
    bool complex = false;
    std::string name;
    int type = 0;
    int numdims = 0;
    std::vector<int> dims;
    std::vector<double> re;
    std::vector<double> im;
};

class ExprTest : public ::testing::Test {
protected:
    ExprTest()
    {
        errors_ = std::tmpfile();
        cp_std_err = cp_cur_err = errors_;
    }
    ~ExprTest() override
    {
        vec_gc();
        cp_std_err = cp_cur_err = stderr;
        std::fclose(errors_);
    }

    // Everything written to the error stream so far; the file is emptied.
    std::string errors()
    {
        std::string text = take_temporary_text(&errors_);
        cp_std_err = cp_cur_err = errors_;
        return text;
    }

    // Parses the text and evaluates its first tree.
    ExprValue eval(const std::string& text)
    {
        ExprValue out;
        const char* cursor = text.c_str();
        expr_node* tree = nullptr;
        if (PPparse_expr(&cursor, &tree) != 0 || !tree)
            return out;
        if (vec_record* v = ft_evaluate(tree))
            out = copy_of(v);
        expr_node_free(tree);
        vec_gc();
        return out;
    }

    static ExprValue copy_of(const vec_record* v)
    {
        ExprValue out;
        out.ok = true;
        out.complex = !(v->vr_flags & VF_REAL);
        out.name = v->vr_name;
        out.type = v->vr_type;
        out.numdims = v->vr_numdims;
        for (int d = 0; d < v->vr_numdims && d < VEC_MAXDIMS; d++)
            out.dims.push_back(v->vr_dims[d]);
        for (int i = 0; i < v->vr_length; i++) {
            out.re.push_back(out.complex ? v->vr_complex[i].real : v->vr_real[i]);
            out.im.push_back(out.complex ? v->vr_complex[i].imag : 0.0);
        }
        return out;
    }

    // The transient of vin 1 0 pwl(0 4 1m 8), R1 1 2 1k, R2 2 0 3k at the
    // points 0, 0.25m, ..., 1m: v(1) = 4 + 4000 t, v(2) = 3/4 of it
    // = 3 + 3000 t, and the source current -(v(1)) / 4k = -(1m + t).
    plot_record* pwl_plot()
    {
        plot_record* plot = add_plot("Transient Analysis", "pwl divider");
        std::vector<double> t { 0, 0.25e-3, 0.5e-3, 0.75e-3, 1e-3 };
        vec_record* time = vec_alloc("time", SV_TIME, false);
        vec_record* v1 = vec_alloc("v(1)", SV_VOLTAGE, false);
        vec_record* v2 = vec_alloc("v(2)", SV_VOLTAGE, false);
        vec_record* i1 = vec_alloc("vin#branch", SV_CURRENT, false);
        for (double x : t) {
            vec_append_real(time, x);
            vec_append_real(v1, 4 + 4000 * x);
            vec_append_real(v2, 3 + 3000 * x);
            vec_append_real(i1, -(1e-3 + x));
        }
        for (vec_record* v : { time, v1, v2, i1 }) {
            v->vr_flags |= VF_PERMANENT;
            v->vr_plot = plot;
            vec_new(v);
        }
        plot->pl_printscale = 1;
        return plot;
    }

    VectorSession session_;

private:
    FILE* errors_ = nullptr;
};
