// Start-up state, the environment settings and the initialisation files.
#include "frontend/startup/startup.h"

#include "frontend/deck/source.h"
#include "frontend/vars/variables.h"

#include "circuit/siminterface.h"
#include "circuit/util/memory.h"
#include "circuit/util/paths.h"
#include "circuit/util/text.h"
#include "circuit/util/wordlist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int ft_batch_mode = 0;
int ft_server_mode = 0;
int ft_pipe_mode = 0;
int ft_rawfile_requested = 0;
int cp_interactive_input = 1;
int cp_no_completion = 0;
int ft_interrupt_pending = 0;
int ft_run_in_progress = 0;
int ft_main_entries = 0;

char* ft_lib_dir = nullptr;
char* ft_news_file = nullptr;
char* ft_help_dir = nullptr;
char* ft_scripts_dir = nullptr;
char* ft_input_dir = nullptr;
char* ft_bug_address = nullptr;
char* ft_editor = nullptr;
int ft_ascii_rawfile = 0;

namespace {

const char* const default_bug_address = "the zarnell issue tracker";
const char* const default_editor = "vi";

char* env_copy_or(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    return txt_clone(value ? value : fallback);
}

} // namespace

const char* ft_simulator_name()
{
    return activeSimulator && activeSimulator->simulatorName ? activeSimulator->simulatorName : "zarnell";
}

const char* ft_simulator_version()
{
    return activeSimulator && activeSimulator->version ? activeSimulator->version : "23";
}

void ft_env_path(const char* variable, const char* directory, const char* leaf, char** result)
{
    mem_release(*result);
    if (const char* value = std::getenv(variable)) {
        *result = txt_clone(value);
        return;
    }
    std::string path = directory ? directory : "";
    path += "/";
    path += leaf;
    *result = txt_clone(path.c_str());
}

void ft_env_init(const char* programPath)
{
    ft_env_free();
    std::string programDir = path_dir_part(programPath ? programPath : ".");
    std::string lib = programDir + "/../share/zarnell";
    ft_lib_dir = env_copy_or("SPICE_LIB_DIR", lib.c_str());
    ft_env_path("SPICE_NEWS", ft_lib_dir, "news", &ft_news_file);
    ft_env_path("SPICE_HELP_DIR", ft_lib_dir, "helpdir", &ft_help_dir);
    ft_env_path("SPICE_SCRIPTS", ft_lib_dir, "scripts", &ft_scripts_dir);
    ft_env_path("ZARNELL_INPUT_DIR", programDir.c_str(), "input", &ft_input_dir);
    ft_bug_address = env_copy_or("SPICE_BUGADDR", default_bug_address);
    ft_editor = env_copy_or("SPICE_EDITOR", default_editor);
    if (const char* ascii = std::getenv("SPICE_ASCIIRAWFILE"))
        ft_ascii_rawfile = std::atoi(ascii);
}

void ft_env_free()
{
    for (char** text : { &ft_lib_dir, &ft_news_file, &ft_help_dir, &ft_scripts_dir, &ft_input_dir, &ft_bug_address,
                         &ft_editor }) {
        mem_release(*text);
        *text = nullptr;
    }
}

void ft_copy_stream(FILE* source, FILE* destination)
{
    char block[512];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, source)) > 0)
        std::fwrite(block, 1, n, destination);
}

int ft_source_init_file(const char* directory, const char* name)
{
    if (!name || !*name)
        return 0;
    std::string path = directory && *directory ? std::string(directory) + "/" + name : std::string(name);
    FILE* test = std::fopen(path.c_str(), "r");
    if (!test)
        return 0;
    std::fclose(test);
    auto* words = static_cast<WordListNode*>(mem_alloc(sizeof(WordListNode)));
    words->word = txt_clone(path.c_str());
    com_source(words);
    wordlist_free(words);
    return 1;
}

int cp_compat_mode()
{
    char mode[32];
    if (!cp_getvar("znbehavior", CP_TEXT, mode, sizeof mode))
        return 0;
    if (txt_equal_nocase(mode, "all"))
        return 3;
    if (txt_equal_nocase(mode, "hs"))
        return 1;
    if (txt_equal_nocase(mode, "spice3"))
        return 2;
    return 0;
}

void ft_startup_reset()
{
    ft_batch_mode = ft_server_mode = ft_pipe_mode = ft_rawfile_requested = 0;
    cp_interactive_input = 1;
    cp_no_completion = 0;
    ft_interrupt_pending = ft_run_in_progress = 0;
    ft_main_entries = 0;
    ft_env_free();
    ft_ascii_rawfile = 0;
}
