/*
 * Keeps a global array of node-type pointers in step with its count: start-up creates it,
 * libraries extend it, and lookups turn a name into an index. The descriptors are borrowed, so
 * releasing the table frees the array alone.
 */
#include "mavric/evt_types.h"

#include "circuit/util/memory.h"

#include <cstring>

node_type_desc** cm_node_types = nullptr;
int cm_node_type_count = 0;


void cm_node_types_init()
{
    cm_node_types_release();
    cm_node_types = mem_alloc_array<node_type_desc*>(1);
    cm_node_types[0] = &EVTdigitalType;
    cm_node_type_count = 1;
}

void cm_node_types_release()
{
    mem_release(cm_node_types);
    cm_node_types = nullptr;
    cm_node_type_count = 0;
}

void cm_add_node_types(int count, node_type_desc** types)
{
    if (count <= 0)
        return;
    int total = cm_node_type_count + count;
    // The array may move here, but existing indexes stay valid.
    cm_node_types = static_cast<node_type_desc**>(
        mem_realloc(cm_node_types, static_cast<size_t>(total) * sizeof(node_type_desc*)));
    for (int i = 0; i < count; i++)
        cm_node_types[cm_node_type_count + i] = types[i];
    cm_node_type_count = total;
}

int cm_node_type_index(const char* name)
{
    for (int i = 0; name && i < cm_node_type_count; i++) {
        // When two types share a name, the first one added wins.
        if (cm_node_types[i] && cm_node_types[i]->name && std::strcmp(cm_node_types[i]->name, name) == 0)
            return i;
    }
    return -1;
}

