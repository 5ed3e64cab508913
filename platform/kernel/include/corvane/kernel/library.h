// Shared libraries opened at run time, so that a program maps a library only
// when it first uses it (the display host's SDL2, fontconfig).
#pragma once

#include <initializer_list>
#include <string>

namespace corvane::kernel {

// One function of a library and where its address goes: `store` writes an
// address into `slot` as the function pointer type that slot has.
struct LibrarySymbol {
    const char* name;
    void* slot;
    void (*store)(void* slot, void* address);
};

// The symbol `name` for the function pointer `fn`.
template <class F> LibrarySymbol library_symbol(const char* name, F*& fn) {
    return {name, &fn, [](void* slot, void* address) {
                *static_cast<F**>(slot) = reinterpret_cast<F*>(address);
            }};
}

// Opens the library `soname` and fills every slot. False, with `error` set and
// every slot left null, when the library or one of its functions is missing.
bool open_library(const char* soname, std::initializer_list<LibrarySymbol> symbols,
                  std::string& error);

} // namespace corvane::kernel
