// Modules: the executable's own module and the resources embedded in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace corvane::kernel {

// Called from the code that the build generates for corvane_add_resources(),
// before main runs: the executable's .res image becomes the resources of the
// application's module. The bytes must outlive the program (they are static).
// Several calls add several images to the one module; each is parsed on first use.
void register_embedded_resources(std::span<const std::uint8_t> res_image);

// The application's module (instance) handle; created on first use.
HINSTANCE main_instance();

// A further module whose resources come from an in-memory .res image (copied),
// as tests build them. Null when the image is damaged. `name` is what
// GetModuleHandle finds it by and GetModuleFileName reports.
HINSTANCE register_module(std::span<const std::uint8_t> res_image, std::string_view name = {});
// Removes a module registered with register_module, with its resource handles;
// copies already loaded from it stay valid until freed. The application's
// module cannot be removed.
bool unregister_module(HINSTANCE instance);
// Told each module's handle just before unregister_module removes it, so that
// what is kept by module (GDI's decoded bitmaps) lets go of it. One hook.
void set_module_gone_hook(void (*hook)(HINSTANCE));

// The bytes of one resource, copied out (empty when there is none).
std::vector<std::uint8_t> read_resource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// A resource name as a key: "#5" for an ordinal, else the name in upper case.
std::string resource_key(LPCSTR name);

// The resource trace: with CORVANE_TRACE=res (a list may name msg as well,
// "msg,res"), every resource that is asked for and not found, every resource
// whose reader refuses its bytes (with the reader's reason), and every window
// that is not created, is told on stderr with the name asked for.
bool res_trace_enabled();
void set_res_trace(bool on);
// One line "[res] ..." on stderr, when the trace is on.
void trace_res(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A resource or class name as the trace shows it: "NAME" quoted, or #12.
std::string trace_name(LPCSTR name);
// A resource as the trace shows it: DIALOG "PAGE" in testmod.dll.
std::string trace_resource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// "[res] CALL: RESOURCE refused: REASON", when the trace is on: a reader
// found the resource's bytes damaged or of a kind it does not take.
void trace_refused(const char* call, HINSTANCE instance, LPCSTR name, LPCSTR type,
                   const std::string& reason);

} // namespace corvane::kernel
