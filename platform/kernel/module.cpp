// Modules, their resources and the one task.
//
// The application's module holds the .res images embedded in the executable;
// tests may add modules of their own from in-memory images. A resource found
// with FindResource gets one HRSRC for its module's lifetime; every
// LoadResource makes a private copy in a global block (see global.cpp).
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "corvane/kernel/faults.h"
#include "corvane/kernel/handles.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/resfile.h"
#include "corvane/kernel/trace_switch.h"
#include "internal.h"
#include "win16/kernel.h"

namespace corvane::kernel {
namespace {

// Turns resource images into lists of entries and answers the module and resource calls from them.
// One Modules object holds the application's module, the registered ones and the task handle.
// Lookups by instance go through find_module, which first runs main_module, so the application's
// module exists, has a live handle and has parsed its waiting images before a handle is looked up.
// FindResource turns a name and type into an HRSRC standing for a module and an entry index;
// LoadResource and SizeofResource turn it back through entry_of. LoadString skips the handles and
// reads the entry directly. Nothing here takes a lock.
struct Module;

// The object behind an HRSRC.
struct FoundResource {
    // Compared with the caller's module in entry_of, so an HRSRC works only together with the
    // module it was found in.
    Module* module = nullptr;
    // An index rather than a pointer, because `entries` may grow when a further embedded image is
    // added, which can move its elements.
    std::size_t index = 0; // into Module::entries
    std::uint16_t handle = 0;
};

struct Module {
    std::string name;                // upper-case base name without extension, for GetModuleHandle
    std::string file_name;           // for GetModuleFileName
    // The entries are parsed from this copy, so the caller's bytes need not outlive the call that
    // registers the module.
    std::vector<std::uint8_t> image; // a registered module's own copy of its image
    std::vector<ResEntry> entries;
    // Held by pointer because the handle table keeps each object's address, which must not change
    // when this vector is resized.
    std::vector<std::unique_ptr<FoundResource>> found; // parallel to entries, null until found
    std::uint16_t handle = 0;
};

struct Modules {
    // Only views: the bytes must stay valid at least until main_module parses them.
    std::vector<std::span<const std::uint8_t>> embedded; // not yet parsed into the main module
    std::unique_ptr<Module> main;
    // Held by pointer so that a Module's address, known to the handle table and to
    // FoundResource::module, survives growth of the vector.
    std::vector<std::unique_ptr<Module>> others;
    std::uint16_t task = 0;
};

// Never destroyed, like the handle table: see memory() in global.cpp.
Modules& modules() {
    static Modules* m = new Modules;
    return *m;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// "path/NAME.EXT" to "NAME".
std::string module_name_of(std::string_view path) {
    std::size_t slash = path.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
    }
    std::size_t dot = path.rfind('.');
    // A dot in first place starts the name rather than an extension: ".tool" gives ".TOOL", while
    // "C:\\APPS\\Tool.exe" gives "TOOL".
    if (dot != std::string_view::npos && dot > 0) {
        path = path.substr(0, dot);
    }
    return upper(path);
}

bool add_entries(Module& module, std::span<const std::uint8_t> image) {
    // Parsing fills a separate list, so a damaged image adds nothing and the entries already in
    // the module stay as they were.
    std::vector<ResEntry> entries;
    ResError error;
    if (!parse_res(image, entries, error)) {
        if (&module == modules().main.get()) {
            std::fprintf(stderr, "corvane: embedded resources damaged at byte %zu: %s\n",
                         error.offset, error.what.c_str());
        } else {
            trace_res("register_module: the resources of %s refused at byte %zu: %s",
                      module.file_name.empty() ? "an unnamed module" : module.file_name.c_str(),
                      error.offset, error.what.c_str());
        }
        return false;
    }
    module.entries.insert(module.entries.end(), entries.begin(), entries.end());
    // Keeps `found` the same length as `entries`; the new places are null and existing HRSRC
    // objects keep their indexes.
    module.found.resize(module.entries.size());
    return true;
}

// Creates the application's module on first use, then repairs its handle and takes in waiting
// images on every call. Callers run it for these effects as well as for its result.
Module& main_module() {
    Modules& m = modules();
    if (!m.main) {
        m.main = std::make_unique<Module>();
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        m.main->file_name = ec ? "CORVANE.EXE" : exe.string();
        m.main->name = module_name_of(m.main->file_name);
    }
    // The handle table may have been reset under us: enter the module again.
    if (lookup_handle<Module>(m.main->handle, HandleKind::Instance) != m.main.get()) {
        for (auto& found : m.main->found) {
            found.reset();
        }
        m.main->handle = handle_table().add(HandleKind::Instance, m.main.get());
    }
    for (std::span<const std::uint8_t> image : m.embedded) {
        add_entries(*m.main, image);
    }
    // Clearing the list means each image is tried once; a damaged one is reported a single time
    // and not parsed again.
    m.embedded.clear();
    return *m.main;
}

Module* find_module(HINSTANCE instance) {
    // Called for its effect: the application's own handle must be in the table before the lookup
    // below.
    main_module();
    return lookup_handle<Module>(instance.value(), HandleKind::Instance);
}

void drop_found_handles(Module& module) {
    for (auto& found : module.found) {
        if (found) {
            // The handle leaves the table before its object is freed, so the table is not left
            // pointing at freed memory.
            handle_table().remove(found->handle, HandleKind::Resource);
        }
        found.reset();
    }
}

// A name argument: MAKEINTRESOURCE ordinal, "#123", or a name.
bool to_res_name(LPCSTR arg, ResName& out) {
    if (IS_INTRESOURCE(arg)) {
        auto ordinal = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(arg));
        out = ResName::from_ordinal(ordinal);
        // A null argument also arrives here, as ordinal 0, and is refused.
        return ordinal != 0;
    }
    if (arg[0] == '#' && arg[1] != '\0') {
        std::uint32_t n = 0;
        const char* p = arg + 1;
        // Stopping once n passes 0xFFFF keeps the sum far below 32-bit overflow. "#123" becomes
        // ordinal 123; "#70000", "#12a" and "#0" fail the test below and are looked up as plain
        // names.
        for (; *p >= '0' && *p <= '9' && n <= 0xFFFF; ++p) {
            n = n * 10 + static_cast<std::uint32_t>(*p - '0');
        }
        if (*p == '\0' && n >= 1 && n <= 0xFFFF) {
            out = ResName::from_ordinal(static_cast<std::uint16_t>(n));
            return true;
        }
    }
    if (arg[0] == '\0') {
        return false;
    }
    out = ResName::from_name(arg);
    return true;
}

const ResEntry* find_entry(const Module& module, const ResName& type, const ResName& name) {
    // The first match wins, so among duplicates the entry from the image parsed earlier is used.
    for (const ResEntry& entry : module.entries) {
        if (entry.type == type && entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// The entry behind an HRSRC of this module, else null.
const ResEntry* entry_of(HINSTANCE instance, HRSRC resource) {
    Module* module = find_module(instance);
    auto* found = lookup_handle<FoundResource>(resource.value(), HandleKind::Resource);
    // Refuses a stale module, a stale HRSRC, and a live HRSRC that belongs to another module.
    if (!module || !found || found->module != module) {
        return nullptr;
    }
    return &module->entries[found->index];
}

TraceSwitch g_res_trace("res");

// The classic resource types by name, for the trace.
std::string type_text(LPCSTR type) {
    static const char* const kTypes[] = {nullptr,  "CURSOR", "BITMAP",       "ICON",  "MENU",
                                         "DIALOG", "STRING", "FONTDIR",      "FONT",  "ACCELERATOR",
                                         "RCDATA", nullptr,  "GROUP_CURSOR", nullptr, "GROUP_ICON"};
    const auto ordinal = reinterpret_cast<std::uintptr_t>(type);
    // Ordinals 0, 11 and 13 have no name in the table and fall through, so type 11 is shown as
    // "#11".
    if (IS_INTRESOURCE(type) && ordinal < std::size(kTypes) && kTypes[ordinal]) {
        return kTypes[ordinal];
    }
    if (IS_INTRESOURCE(type) && ordinal == 240) {
        return "DLGINIT";
    }
    return trace_name(type);
}

// The module a trace line names: its file name, or the application.
std::string module_text(const Module* module) {
    if (!module) {
        return "an unknown module";
    }
    return module->file_name.empty() ? "the application" : module->file_name;
}

} // namespace

bool res_trace_enabled() {
    return g_res_trace.enabled();
}

void set_res_trace(bool on) {
    g_res_trace.set(on);
}

void trace_res(const char* format, ...) {
    if (!res_trace_enabled()) {
        return;
    }
    char line[512];
    va_list args;
    va_start(args, format);
    // Text beyond 511 characters is cut; the line is still terminated.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "[res] %s\n", line);
}

std::string trace_name(LPCSTR name) {
    if (!name) {
        return "(null)";
    }
    if (IS_INTRESOURCE(name)) {
        return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    }
    return "\"" + std::string(name) + "\"";
}

std::string trace_resource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    return type_text(type) + " " + trace_name(name) + " in " + module_text(find_module(instance));
}

void trace_refused(const char* call, HINSTANCE instance, LPCSTR name, LPCSTR type,
                   const std::string& reason) {
    // Checked here as well as in trace_res, so that with the trace off the resource is not looked
    // up and no text is built.
    if (res_trace_enabled()) {
        trace_res("%s: %s refused: %s", call, trace_resource(instance, name, type).c_str(),
                  reason.c_str());
    }
}

void register_embedded_resources(std::span<const std::uint8_t> res_image) {
    Modules& m = modules();
    m.embedded.push_back(res_image);
    // Before the main module exists the image just waits in the list; afterwards it is parsed at
    // once, so its resources can be found immediately.
    if (m.main) {
        main_module();
    }
}

HINSTANCE main_instance() {
    return HINSTANCE(main_module().handle);
}

HINSTANCE register_module(std::span<const std::uint8_t> res_image, std::string_view name) {
    main_module();
    auto module = std::make_unique<Module>();
    module->image.assign(res_image.begin(), res_image.end());
    // Set before add_entries, which names the module by it when it refuses the image.
    module->file_name = std::string(name);
    if (!add_entries(*module, module->image)) {
        return {};
    }
    // A module registered without a name can be reached only by its handle, because
    // GetModuleHandle rejects an empty name.
    module->name = name.empty() ? std::string() : module_name_of(name);
    module->handle = handle_table().add(HandleKind::Instance, module.get());
    if (module->handle == 0) {
        return {};
    }
    // Read before the move below, which leaves `module` null.
    HINSTANCE handle(module->handle);
    modules().others.push_back(std::move(module));
    return handle;
}

namespace detail {

HINSTANCE register_system_module(std::string_view file_name) {
    main_module();
    auto module = std::make_unique<Module>();
    module->name = module_name_of(file_name);
    module->file_name = std::string(file_name);
    // The handle must not fall in the low range that LoadLibrary uses for error codes, such as 2;
    // otherwise a caller would take a loaded library for a failure.
    module->handle = handle_table().add_from(HandleKind::Instance, module.get(), HINSTANCE_ERROR);
    if (module->handle == 0) {
        return {};
    }
    HINSTANCE handle(module->handle);
    modules().others.push_back(std::move(module));
    return handle;
}

} // namespace detail

namespace {
void (*g_module_gone)(HINSTANCE) = nullptr;
} // namespace

void set_module_gone_hook(void (*hook)(HINSTANCE)) {
    g_module_gone = hook;
}

// The application's module is not in `others`, so it cannot be removed here and gives false.
// Blocks already made by LoadResource are copies and are not freed with the module.
bool unregister_module(HINSTANCE instance) {
    auto& others = modules().others;
    for (auto it = others.begin(); it != others.end(); ++it) {
        if ((*it)->handle == instance.value() && instance.value() != 0) {
            // The hook runs first, while the handle and its resources can still be looked up. It
            // must not register or unregister modules itself, since `it` points into the vector.
            if (g_module_gone) {
                g_module_gone(instance);
            }
            drop_found_handles(**it);
            handle_table().remove((*it)->handle, HandleKind::Instance);
            others.erase(it);
            return true;
        }
    }
    return false;
}

// A loaded block's bytes, copied out, and the block freed again.
std::vector<std::uint8_t> read_resource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    std::vector<std::uint8_t> out;
    HRSRC res = FindResource(instance, name, type);
    if (!res) {
        return out;
    }
    HGLOBAL mem = LoadResource(instance, res);
    if (!mem) {
        return out;
    }
    if (auto* data = static_cast<const std::uint8_t*>(LockResource(mem))) {
        out.assign(data, data + SizeofResource(instance, res));
    }
    UnlockResource(mem);
    FreeResource(mem);
    return out;
}

// Gives names that differ only in case the same key: "menu" becomes "MENU". Ordinal 12 and the
// string "#12" both give "#12".
std::string resource_key(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    }
    std::string key(name);
    for (char& ch : key) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return key;
}

namespace detail {

std::size_t module_count() {
    main_module();
    // The 1 is the application's module, which main_module has just made sure of.
    return 1 + modules().others.size();
}

void reset_modules() {
    auto& others = modules().others;
    // Going through unregister_module runs the hook and releases the handles for each module. The
    // loop ends because no module is stored with handle 0, which unregister_module would refuse to
    // remove.
    while (!others.empty()) {
        unregister_module(HINSTANCE(others.back()->handle));
    }
}

} // namespace detail
} // namespace corvane::kernel

using namespace corvane::kernel;

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    Module* module = find_module(instance);
    ResName res_name;
    ResName res_type;
    if (!module || !to_res_name(name, res_name) || !to_res_name(type, res_type)) {
        trace_res("FindResource: no %s %s in %s", type_text(type).c_str(), trace_name(name).c_str(),
                  module_text(module).c_str());
        return {};
    }
    const ResEntry* entry = find_entry(*module, res_type, res_name);
    if (!entry) {
        trace_res("FindResource: no %s %s in %s", type_text(type).c_str(), trace_name(name).c_str(),
                  module_text(module).c_str());
        return {};
    }
    // The entry lies in the module's contiguous vector, so its distance from the start is its
    // index, shared with `found`.
    auto index = static_cast<std::size_t>(entry - module->entries.data());
    // A second search for the same entry returns the same HRSRC. If no handle can be had, nothing
    // is stored and a later call tries again.
    if (!module->found[index]) {
        auto found = std::make_unique<FoundResource>(FoundResource{module, index, 0});
        found->handle = handle_table().add(HandleKind::Resource, found.get());
        if (found->handle == 0) {
            return {};
        }
        module->found[index] = std::move(found);
    }
    return HRSRC(module->found[index]->handle);
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
    // An armed fault point gives the same null handle as a resource that cannot be resolved, so
    // callers exercise their ordinary failure path.
    if (should_fail(FaultPoint::LoadResource)) {
        return {};
    }
    const ResEntry* entry = entry_of(instance, resource);
    return entry ? detail::new_resource_block(entry->data) : HGLOBAL();
}

LPVOID LockResource(HGLOBAL resource) {
    return GlobalLock(resource);
}

BOOL UnlockResource(HGLOBAL resource) {
    return GlobalUnlock(resource);
}

BOOL FreeResource(HGLOBAL resource) {
    return detail::free_resource_block(resource);
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
    const ResEntry* entry = entry_of(instance, resource);
    // 0 stands for an unusable handle as well as for an empty resource.
    return entry ? static_cast<DWORD>(entry->data.size()) : 0;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int buffer_size) {
    if (!buffer || buffer_size <= 0) {
        return 0;
    }
    // Emptied before any lookup, so every failure below leaves the caller a terminated empty
    // string.
    buffer[0] = '\0';
    Module* module = find_module(instance);
    if (!module) {
        return 0;
    }
    // Strings are stored in blocks of sixteen, numbered from 1: id 100 is in block 100 / 16 + 1 =
    // 7, at place 100 % 16 = 4.
    const ResEntry* block =
        find_entry(*module, ResName::from_ordinal(kResString),
                   ResName::from_ordinal(static_cast<std::uint16_t>(id / 16 + 1)));
    if (!block) {
        trace_res("LoadString: no string %u in %s", id, module_text(module).c_str());
        return 0;
    }
    // Sixteen strings, each a length byte and its characters.
    std::span<const std::uint8_t> data = block->data;
    std::size_t at = 0;
    // Steps over the strings before the wanted one, four of them for id 100. The bounds test must
    // precede the read of each length byte, as a block may end early.
    for (UINT i = 0; i < id % 16; ++i) {
        if (at >= data.size()) {
            return 0;
        }
        at += 1 + data[at];
    }
    if (at >= data.size()) {
        return 0;
    }
    std::size_t length = data[at];
    // A length that runs past the block's end is refused as a whole, not shortened to what is
    // there.
    if (at + 1 + length > data.size()) {
        return 0;
    }
    // Leaves room for the NUL: a 10-character string in a buffer of 8 is cut to 7, and 7 is
    // returned. An empty string returns 0, just as a missing one does.
    std::size_t n = std::min(length, static_cast<std::size_t>(buffer_size - 1));
    std::memcpy(buffer, data.data() + at + 1, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

HMODULE GetModuleHandle(LPCSTR module_name) {
    Module& main = main_module();
    if (!module_name) {
        return HMODULE(main.handle);
    }
    std::string wanted = module_name_of(module_name);
    if (wanted.empty()) {
        return {};
    }
    if (wanted == main.name) {
        return HMODULE(main.handle);
    }
    // Searched in order of registration, before the built-in libraries: a registered module hides
    // a built-in one of the same name, and a built-in library loaded earlier is found here instead
    // of being registered twice.
    for (const auto& module : modules().others) {
        if (module->name == wanted) {
            return HMODULE(module->handle);
        }
    }
    return detail::builtin_library(module_name);
}

int GetModuleFileName(HINSTANCE instance, LPSTR file_name, int size) {
    Module* module = find_module(instance);
    if (!module || !file_name || size <= 0) {
        return 0;
    }
    lstrcpyn(file_name, module->file_name.c_str(), size);
    // Measured after copying, so a path cut to fit reports the length actually stored.
    return lstrlen(file_name);
}

HTASK GetCurrentTask() {
    Modules& m = modules();
    // The Modules object itself serves as the task's object. The comparison fails on first use and
    // after the handle table was reset, and either way a new handle is entered.
    if (lookup_handle<Modules>(m.task, HandleKind::Task) != &m) {
        m.task = handle_table().add(HandleKind::Task, &m);
    }
    return HTASK(m.task);
}
