// The graph database (16 buckets by identifier) and the graph context: the
// current graph and the stack of graphs saved while another one is drawn.
#include "frontend/plotting/graph.h"

#include "frontend/breaks/breakpoints.h"
#include "frontend/vars/variables.h"
#include "frontend/vectors/vectors.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"

#include <vector>

graph_record* gr_current = nullptr;

namespace {

enum : int { GRAPH_BUCKETS = 16 };
graph_record* graphBuckets[GRAPH_BUCKETS] = {};
int graphNextId = 1;
// Saved graphs by identifier (0: none), newest last, so that a graph
// destroyed while it is saved is simply not found again.
std::vector<int> graphContext;

// A vector the graph owns: it is linked into no plot.
void graph_free_vector(vec_record* v)
{
    mem_release(v->vr_name);
    mem_release(v->vr_real);
    mem_release(v->vr_complex);
    mem_release(v);
}

void graph_free(graph_record* graph)
{
    for (graph_curve* c = graph->curves; c;) {
        graph_curve* next = c->next;
        if (c->owned)
            graph_free_vector(c->vector);
        mem_release(c);
        c = next;
    }
    mem_release(graph->plot_name);
    mem_release(graph->command_text);
    mem_release(graph->device_data);
    mem_release(graph->ticlist);
    mem_release(graph->grid.xlabel);
    mem_release(graph->grid.ylabel);
    mem_release(graph);
}

} // namespace

graph_record* graph_new()
{
    auto* graph = static_cast<graph_record*>(mem_alloc(sizeof(graph_record)));
    graph->graph_id = graphNextId++;
    graph->degree = 1;
    graph->current_linestyle = -1;
    graph_record*& bucket = graphBuckets[graph->graph_id % GRAPH_BUCKETS];
    graph->bucket_next = bucket;
    bucket = graph;
    return graph;
}

graph_record* graph_find(int id)
{
    for (graph_record* g = graphBuckets[((id % GRAPH_BUCKETS) + GRAPH_BUCKETS) % GRAPH_BUCKETS]; g;
         g = g->bucket_next) {
        if (g->graph_id == id)
            return g;
    }
    return nullptr;
}

int graph_destroy(int id)
{
    for (db_record* d = db_list; d; d = d->dr_next) {
        if (d->dr_graph != id)
            continue;
        if (d->dr_kind == DB_IPLOT || d->dr_kind == DB_IPLOTALL) {
            // A live incremental plot: its graph goes when the run ends.
            d->dr_kind = DB_DEADIPLOT;
            return 0;
        }
        break;
    }
    graph_record** link = &graphBuckets[((id % GRAPH_BUCKETS) + GRAPH_BUCKETS) % GRAPH_BUCKETS];
    while (*link && (*link)->graph_id != id)
        link = &(*link)->bucket_next;
    if (!*link) {
        report_internal_error("tried to destroy non-existent graph");
        return 0;
    }
    graph_record* graph = *link;
    *link = graph->bucket_next;
    if (gr_current == graph)
        gr_current = nullptr;
    graph_free(graph);
    return 1;
}

void graph_push_context(graph_record* graph)
{
    graphContext.push_back(gr_current ? gr_current->graph_id : 0);
    gr_current = graph;
}

void graph_pop_context()
{
    if (graphContext.empty())
        return;
    int id = graphContext.back();
    graphContext.pop_back();
    gr_current = id ? graph_find(id) : nullptr;
}

void graph_reset()
{
    for (graph_record*& bucket : graphBuckets) {
        while (bucket) {
            graph_record* next = bucket->bucket_next;
            graph_free(bucket);
            bucket = next;
        }
    }
    graphNextId = 1;
    graphContext.clear();
    gr_current = nullptr;
}
