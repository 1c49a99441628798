// Plots and vectors made by hand for the front-end tests: a command session
// with the constant plot and the plot hooks, and helpers that put a plot of
// named real vectors at the head of the list. Header-only, for the tests
// that link the front end.
#pragma once

#include "support/frontend_session.h"

#include "frontend/vectors/vec_types.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/memory.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The session (which makes the constant plot) that frees every plot when
// it goes.
class VectorSession : public FrontendSession {
public:
    ~VectorSession() { vec_reset(); }
};

// Makes the vector permanent and links it into the plot.
inline vec_record* link_permanent(plot_record* plot, vec_record* v)
{
    v->vr_flags |= VF_PERMANENT;
    v->vr_plot = plot;
    plot_record* saved = plot_cur;
    plot_cur = plot;
    vec_new(v);
    plot_cur = saved;
    return v;
}

// A permanent real vector with the values, linked into the plot.
inline vec_record* add_vector(plot_record* plot, const char* name, std::initializer_list<double> values,
                              int type = SV_VOLTAGE)
{
    vec_record* v = vec_alloc(name, type, false);
    for (double x : values)
        vec_append_real(v, x);
    return link_permanent(plot, v);
}

// A permanent complex vector with the values, linked into the plot.
inline vec_record* add_complex_vector(plot_record* plot, const char* name, std::initializer_list<ComplexValue> values,
                                      int type = SV_VOLTAGE)
{
    vec_record* v = vec_alloc(name, type, true);
    for (ComplexValue z : values)
        vec_append_complex(v, z.real, z.imag);
    return link_permanent(plot, v);
}

// A new plot of that name at the head of the list, made current.
inline plot_record* add_plot(const char* name, const char* title = "test circuit")
{
    plot_record* plot = plot_create(name);
    plot->pl_caption = txt_clone(title);
    plot->pl_label = txt_clone(name);
    plot->pl_timestamp = txt_clone("today");
    plot->pl_link = plot_first;
    plot_first = plot;
    plot_cur = plot;
    return plot;
}

// The names of a vr_link chain in order.
inline std::vector<std::string> chain_names(const vec_record* chain)
{
    std::vector<std::string> names;
    for (; chain; chain = chain->vr_link)
        names.emplace_back(chain->vr_name);
    return names;
}

// The identifier of each vector's plot in a chain.
inline std::vector<std::string> chain_plots(const vec_record* chain)
{
    std::vector<std::string> ids;
    for (; chain; chain = chain->vr_link)
        ids.emplace_back(chain->vr_plot ? chain->vr_plot->pl_id : "");
    return ids;
}

inline std::vector<double> values_of(const vec_record* v)
{
    std::vector<double> out;
    for (int i = 0; v && i < v->vr_length; i++)
        out.push_back(vec_real_at(v, i));
    return out;
}
