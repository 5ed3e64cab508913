// Libraries loaded by name. The system's own libraries are built into the
// platform: loading one registers a module of that name (without resources)
// the first time, and its procedures are the program's own exported symbols.
// No other library can be loaded.
#include <array>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <strings.h>

#include "corvane/kernel/module.h"
#include "internal.h"
#include "win16/kernel.h"

namespace corvane::kernel::detail {

namespace {

constexpr std::array<const char*, 6> builtin_libraries = {"KERNEL",  "USER",  "GDI",
                                                          "COMMDLG", "CTL3D", "CTL3DV2"};

// "C:\\WINDOWS\\SYSTEM\\CTL3D.DLL" to "CTL3D"; empty when it is no built-in library.
std::string builtin_name(LPCSTR name) {
    std::string_view base(name);
    std::size_t slash = base.find_last_of("/\\:");
    if (slash != std::string_view::npos) {
        base.remove_prefix(slash + 1);
    }
    std::size_t dot = base.rfind('.');
    if (dot != std::string_view::npos) {
        base = base.substr(0, dot);
    }
    for (const char* lib : builtin_libraries) {
        if (base.size() == std::strlen(lib) && strncasecmp(base.data(), lib, base.size()) == 0) {
            return lib;
        }
    }
    return {};
}

} // namespace

HINSTANCE builtin_library(LPCSTR name) {
    std::string lib = builtin_name(name);
    if (lib.empty()) {
        return {};
    }
    bool exe = lib == "KERNEL" || lib == "USER" || lib == "GDI";
    return register_system_module(lib + (exe ? ".EXE" : ".DLL"));
}

} // namespace corvane::kernel::detail

HINSTANCE LoadLibrary(LPCSTR lib_file_name) {
    if (!lib_file_name) {
        return HINSTANCE(static_cast<WORD>(2));
    }
    if (HMODULE known = GetModuleHandle(lib_file_name)) {
        return known;
    }
    return HINSTANCE(static_cast<WORD>(2));
}

void FreeLibrary(HINSTANCE) {}

// No other program can be started here: every program file is missing. A
// built-in library loads as LoadLibrary loads it.
HINSTANCE LoadModule(LPCSTR module_name, LPVOID) {
    if (module_name && !corvane::kernel::detail::builtin_name(module_name).empty()) {
        return GetModuleHandle(module_name);
    }
    return HINSTANCE(static_cast<WORD>(2));
}

UINT WinExec(LPCSTR, UINT) {
    return 2;
}

FARPROC GetProcAddress(HINSTANCE instance, LPCSTR proc_name) {
    char file[OFS_MAXPATHNAME];
    if (!proc_name || IS_INTRESOURCE(proc_name) || instance == corvane::kernel::main_instance() ||
        !GetModuleFileName(instance, file, sizeof file) ||
        corvane::kernel::detail::builtin_name(file).empty()) {
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(dlsym(RTLD_DEFAULT, proc_name));
}

int GetInstanceData(HINSTANCE, BYTE NEAR*, int) {
    return 0;
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}

void FreeProcInstance(FARPROC) {}
