// Fuzz target: arbitrary bytes as a 3.x dialog template, read with the dialog
// manager's template reader. Every field it reports must lie inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "dlgtemplate.h"

namespace {

void check_inside(const std::uint8_t* p, const std::uint8_t* begin, std::size_t size) {
    if (p < begin || p >= begin + size) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    corvane::user::DialogTemplate t;
    if (!corvane::user::parse_dialog_template(std::span<const std::uint8_t>(data, size), t)) {
        return 0;
    }
    for (const auto& item : t.items) {
        check_inside(item.text_bytes, data, size);
        check_inside(item.create_data, data, size);
        if (item.create_data + 1 + item.create_data_size > data + size) {
            std::abort();
        }
    }
    return 0;
}
