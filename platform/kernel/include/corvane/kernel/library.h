// Shared libraries opened at run time, so that a program maps a library only
// when it first uses it (the display host's SDL2, fontconfig).
#pragma once

#include <initializer_list>
#include <string>

namespace corvane::kernel {

// One function of a library and where its address goes.
struct LibrarySymbol {
    const char* name;
    void (**slot)();
};

// Opens the library `soname` and fills every slot. False, with `error` set and
// every slot left null, when the library or one of its functions is missing.
bool open_library(const char* soname, std::initializer_list<LibrarySymbol> symbols,
                  std::string& error);

// The slot of function pointer `fn`, for a LibrarySymbol.
template <class F> void (**library_slot(F*& fn))() {
    return reinterpret_cast<void (**)()>(&fn);
}

} // namespace corvane::kernel
