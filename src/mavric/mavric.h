// The code-model layer: code-model libraries, their device kinds and the
// services their models use. mavric_init, called by the program before the
// system script runs, makes the node-type table and fills the hooks
// through which the lower libraries reach the layer (the A-card parser of
// the deck reader, the codemodel command of the command table).
#pragma once

void mavric_init();

// Loads the code-model libraries shipped with the program by their full
// installed path (start-up, before the system script runs).
void mavric_load_own_libraries();

// Empties the hooks and the node-type table (tests).
void mavric_reset();
