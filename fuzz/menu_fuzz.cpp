// Fuzz target: arbitrary bytes as a menu template and as an accelerator table,
// read with USER's readers. The item tree must stay within the depth limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "menutemplate.h"

namespace {

void check_depth(const std::vector<corvane::user::MenuItemTemplate>& items, int depth) {
    if (!items.empty() && depth > corvane::user::kMaxMenuDepth) {
        std::abort();
    }
    for (const auto& item : items) {
        if (!item.children.empty() && !(item.flags & 0x10)) {
            std::abort(); // only popups have items of their own
        }
        check_depth(item.children, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::vector<corvane::user::MenuItemTemplate> items;
    if (corvane::user::parse_menu_template(bytes, items)) {
        check_depth(items, 1);
    }
    std::vector<corvane::user::AccelEntry> entries;
    if (corvane::user::parse_accelerators(bytes, entries) && entries.size() > size / 5 + 1) {
        std::abort();
    }
    return 0;
}
