// Libraries opened at run time. A library once opened stays open for the rest
// of the program: its functions may be called from anywhere until exit.
#include <dlfcn.h>

#include "corvane/kernel/library.h"

namespace corvane::kernel {

bool open_library(const char* soname, std::initializer_list<LibrarySymbol> symbols,
                  std::string& error) {
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        error = why ? why : soname;
        return false;
    }
    for (const LibrarySymbol& s : symbols) {
        void* address = dlsym(lib, s.name);
        if (!address) {
            error = std::string(soname) + " has no " + s.name;
            for (const LibrarySymbol& t : symbols) {
                t.store(t.slot, nullptr);
            }
            dlclose(lib);
            return false;
        }
        s.store(s.slot, address);
    }
    return true;
}

} // namespace corvane::kernel
