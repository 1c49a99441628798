// Loading code-model libraries: the codemodel command, the loader and the
// registration of a library's device kinds and node types.
//
// cm_load_library (path):
//   1. open the library (a path with "/" as written; a bare name in the
//      working directory, then in cm/ of the library directory), once the
//      file is known to hold every segment the loader maps (a copy cut
//      short is refused before the loader would fault on it);
//   2. look up all five exports (cm_library.h) and check every descriptor
//      (a model record large enough, a model function);
//   3. hand the library the core interface table;
//   4. register its kinds behind the present ones and its node types.
// A failure at steps 1 to 2 registers nothing. A library is never unloaded.
#pragma once

#include "mavric/cm_library.h"

#include <string>

struct WordListNode;

// The one table every library receives.
extern const cm_core_interface cm_core_interface_table;

// codemodel library ...: loads each library in turn; a failure prints
// "Error: Library %s couldn't be loaded!" and goes on with the next.
void com_codemodel(WordListNode* arguments);

// The libraries shipped with the program, loaded as the codemodel command
// loads them but only by their full path in cm/ of the library directory
// (SPICE_LIB_DIR, or the share directory beside the program), never by a
// bare name that a file in the working directory could answer.
void cm_load_own_libraries();

// 0 when the library was loaded and registered, 1 when not.
int cm_load_library(const char* path);

// The five exports of a library.
struct cm_library_exports {
    cm_count_export deviceCount;
    cm_devices_export devices;
    cm_interface_slot_export interfaceSlot;
    cm_count_export nodeTypeCount;
    cm_node_types_export nodeTypes;
};

// Steps 2 to 4 on exports already found (a library linked into the
// program, for one): 0, or 1 after the refusal's line when a descriptor
// cannot be used.
int cm_register_library(const cm_library_exports& exports);

// Appends the kinds behind the present ones, marks them as code-model
// kinds and makes their instance size that of mif_instance. Result 0.
int cm_add_devices(DeviceDescriptor** descriptors, int count);

// The path the loader opens for a library name.
std::string cm_library_path(const char* name);
