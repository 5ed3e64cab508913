// Fuzz target: read and list arbitrary bytes as a .res image.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

#include "corvane/kernel/resfile.h"
#include "corvane/rc16/dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    std::vector<corvane::kernel::ResEntry> entries;
    corvane::kernel::ResError error;
    bool parsed = corvane::kernel::parse_res(bytes, entries, error);
    std::ostringstream listing;
    std::string damage;
    bool listed = corvane::rc16::dump_res(bytes, listing, damage);
    // The listing decodes more than the reader checks, never less.
    if (listed && !parsed) {
        __builtin_trap();
    }
    if (!parsed && error.offset > size) {
        __builtin_trap();
    }
    return 0;
}
