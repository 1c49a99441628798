// The codemodel command and the loader of code-model libraries.
#include "mavric/cm_loader.h"

#include "mavric/evt_types.h"

#include "circuit/util/errors.h"
#include "circuit/util/memory.h"
#include "circuit/util/wordlist.h"
#include "frontend/cmdlang/lexer.h"
#include "frontend/cmdlang/words.h"
#include "frontend/startup/startup.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <unistd.h>

namespace {

// Every code-model instance record has this size, whatever the library.
const int cm_instance_size = sizeof(mif_instance);

// What the five exports give.
struct CmLibraryTables {
    int deviceCount = 0;
    DeviceDescriptor** devices = nullptr;
    const cm_core_interface** interfaceSlot = nullptr;
    int nodeTypeCount = 0;
    node_type_desc** nodeTypes = nullptr;
};

// Calls the five exports in their order.
CmLibraryTables cm_call_exports(const cm_library_exports& exports)
{
    CmLibraryTables tables;
    const int* deviceCount = exports.deviceCount();
    tables.deviceCount = deviceCount && *deviceCount > 0 ? *deviceCount : 0;
    tables.devices = exports.devices();
    tables.interfaceSlot = exports.interfaceSlot();
    const int* nodeTypeCount = exports.nodeTypeCount();
    tables.nodeTypeCount = nodeTypeCount && *nodeTypeCount > 0 ? *nodeTypeCount : 0;
    tables.nodeTypes = exports.nodeTypes();
    return tables;
}

// Step 2: all five exports, or none. The loader's text of the first
// missing one goes to the standard output.
bool cm_find_exports(void* handle, cm_library_exports* exports)
{
    const char* const names[] = { "CMdevNum", "CMdevs", "CMgetCoreItfPtr", "CMudnNum", "CMudns" };
    void* found[5] = {};
    for (int i = 0; i < 5; i++) {
        dlerror();
        found[i] = dlsym(handle, names[i]);
        if (!found[i]) {
            const char* text = dlerror();
            std::printf("%s\n", text ? text : names[i]);
            return false;
        }
    }
    *exports = { reinterpret_cast<cm_count_export>(found[0]), reinterpret_cast<cm_devices_export>(found[1]),
                 reinterpret_cast<cm_interface_slot_export>(found[2]), reinterpret_cast<cm_count_export>(found[3]),
                 reinterpret_cast<cm_node_types_export>(found[4]) };
    return true;
}

// A descriptor whose model record cannot hold a code-model model, or that
// has no model function, would overflow or call null: refuse the library.
bool cm_check_devices(const CmLibraryTables& tables)
{
    if (tables.deviceCount > 0 && !tables.devices)
        return false;
    for (int i = 0; i < tables.deviceCount; i++) {
        const DeviceDescriptor* kind = tables.devices[i];
        const char* name = kind && kind->deviceName ? kind->deviceName : "(null)";
        int size = kind && kind->modelSize ? *kind->modelSize : 0;
        if (size < int(sizeof(mif_model))) {
            std::fprintf(cp_cur_err, "Error: code model %s: model size %d is below %d\n", name, size,
                         int(sizeof(mif_model)));
            return false;
        }
        if (!kind->codeModelFunction) {
            std::fprintf(cp_cur_err, "Error: code model %s: no model function\n", name);
            return false;
        }
    }
    return tables.nodeTypeCount == 0 || tables.nodeTypes;
}

bool cm_file_exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Whether the program headers of an ELF file of one class, and every
// segment they load, lie within the file's size.
template <typename Header, typename Segment>
bool cm_segments_within(std::FILE* file, long size)
{
    Header header {};
    if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(&header, sizeof header, 1, file) != 1)
        return false;
    if (header.e_phnum == 0)
        return true;
    const unsigned long long bytes = static_cast<unsigned long long>(size);
    const unsigned long long table = header.e_phoff;
    const unsigned long long tableSize = static_cast<unsigned long long>(header.e_phnum) * sizeof(Segment);
    if (header.e_phentsize != sizeof(Segment) || table > bytes || tableSize > bytes - table)
        return false;
    if (std::fseek(file, static_cast<long>(table), SEEK_SET) != 0)
        return false;
    for (unsigned i = 0; i < header.e_phnum; i++) {
        Segment segment {};
        if (std::fread(&segment, sizeof segment, 1, file) != 1)
            return false;
        if (segment.p_type != PT_LOAD)
            continue;
        const unsigned long long offset = segment.p_offset;
        const unsigned long long bytes = static_cast<unsigned long long>(size);
        if (offset > bytes || segment.p_filesz > bytes - offset)
            return false;
    }
    return true;
}

// The loader maps a library's segments from the file; one that reaches
// beyond its end (a copy cut short) would fault on first touch, inside
// the loader. A file that is not ELF of this machine's class is left to
// the loader, which refuses it with its own text. False, with the line on
// the standard output, when the file is cut short.
bool cm_library_file_whole(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return true;
    unsigned char ident[EI_NIDENT] = {};
    bool whole = true;
    if (std::fread(ident, sizeof ident, 1, file) == 1 && std::memcmp(ident, ELFMAG, SELFMAG) == 0
        && std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (ident[EI_CLASS] == ELFCLASS64)
            whole = cm_segments_within<Elf64_Ehdr, Elf64_Phdr>(file, size);
        else if (ident[EI_CLASS] == ELFCLASS32)
            whole = cm_segments_within<Elf32_Ehdr, Elf32_Phdr>(file, size);
    }
    std::fclose(file);
    if (!whole)
        std::printf("%s: file is truncated: a loadable segment lies beyond its end\n", path.c_str());
    return whole;
}

} // namespace

std::string cm_library_path(const char* name)
{
    std::string text = name;
    if (text.find('/') != std::string::npos)
        return text;
    std::string here = "./" + text;
    if (cm_file_exists(here))
        return here;
    std::string directory = ft_lib_dir && *ft_lib_dir ? ft_lib_dir : ".";
    return directory + "/cm/" + text;
}

int cm_add_devices(DeviceDescriptor** descriptors, int count)
{
    if (count <= 0)
        return 0;
    for (int i = 0; i < count; i++)
        descriptors[i]->instanceSize = &cm_instance_size;
    DEVlistAppendCodeModels(descriptors, count);
    return 0;
}

int cm_register_library(const cm_library_exports& exports)
{
    CmLibraryTables tables = cm_call_exports(exports);
    if (!cm_check_devices(tables))
        return 1;
    if (tables.interfaceSlot)
        *tables.interfaceSlot = &cm_core_interface_table;
    cm_add_devices(tables.devices, tables.deviceCount);
    cm_add_node_types(tables.nodeTypeCount, tables.nodeTypes);
    return 0;
}

int cm_load_library(const char* path)
{
    std::string file = cm_library_path(path);
    if (!cm_library_file_whole(file))
        return 1;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* text = dlerror();
        std::printf("%s\n", text ? text : file.c_str());
        return 1;
    }
    cm_library_exports exports {};
    if (!cm_find_exports(handle, &exports) || cm_register_library(exports)) {
        // Nothing of it was registered, so nothing refers to it.
        dlclose(handle);
        return 1;
    }
    return 0;
}

void com_codemodel(WordListNode* arguments)
{
    for (WordListNode* word = arguments; word; word = word->next) {
        if (!word->word)
            continue;
        // A path in double quotes (one holding blanks) names the file
        // without them, as one in single quotes does.
        char* path = cp_strip_quotes(word->word);
        if (cm_load_library(path)) {
            std::fprintf(cp_cur_err, "Error: Library %s couldn't be loaded!\n", path);
            run_error_count();
        }
        mem_release(path);
    }
}

void cm_load_own_libraries()
{
    static const char* const shipped[] = { "rewrite.cm" };
    if (!ft_lib_dir || !*ft_lib_dir)
        return;
    std::string directory = ft_lib_dir;
    for (const char* name : shipped) {
        std::string path = directory + "/cm/" + name;
        if (cm_load_library(path.c_str())) {
            std::fprintf(cp_cur_err, "Error: Library %s couldn't be loaded!\n", path.c_str());
            run_error_count();
        }
    }
}
