// The event node-type table and the registration of event ports.
//
// Event nodes carry values of a node type instead of voltages. The table
// holds the types by index: index 0 is the built-in digital type "d",
// libraries append theirs (cm_add_node_types).
#pragma once

#include "mavric/cm_library.h"

extern node_type_desc** cm_node_types;
extern node_type_desc EVTdigitalType;
extern int cm_node_type_count;

// Makes the table with its built-in entry (start-up; again after a reset).
void cm_node_types_init();
// Releases the table (tests, program end).
void cm_node_types_release();

// Appends the library's node types in order.
void cm_add_node_types(int count, node_type_desc** types);

// The index of the node type named exactly so, or -1.
int cm_node_type_index(const char* name);

// Registers one port of kind 9 or 10 of an A card with the circuit's event
// tables; false with *error set (a text the caller owns) when it cannot.
bool EVTregisterPort(mif_instance* instance, CircuitRecord* circuit, char** error, const char* nodeName,
                     const char* kindText, int connection, int port);
