// Helpers of the tab dialog library's tests: hand-made dialog templates as
// bytes, in-memory modules holding them, and the headless platform.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tabtest {

// Builds a 3.x DIALOG template byte by byte.
class TemplateBytes {
public:
    TemplateBytes& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    TemplateBytes& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    TemplateBytes& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    TemplateBytes& str(const char* s) {
        for (; *s != '\0'; ++s) {
            u8(static_cast<std::uint8_t>(*s));
        }
        return u8(0);
    }
    // Style, item count, position and size; the menu, class, caption and
    // font fields follow with the calls below.
    TemplateBytes& header(std::uint32_t style, std::uint8_t items) {
        return u32(style).u8(items).u16(0).u16(0).u16(100).u16(50);
    }
    // x, y, cx, cy, id and style of an item; its class, text and creation data follow.
    TemplateBytes& item(int x, int y, int cx, int cy, std::uint16_t id, std::uint32_t style) {
        return u16(static_cast<std::uint16_t>(x))
            .u16(static_cast<std::uint16_t>(y))
            .u16(static_cast<std::uint16_t>(cx))
            .u16(static_cast<std::uint16_t>(cy))
            .u16(id)
            .u32(style);
    }
    // A push button of the predefined Button class with no creation data.
    TemplateBytes& button(int x, int y, std::uint16_t id, const char* text) {
        return item(x, y, 40, 14, id, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON)
            .u8(0x80)
            .str(text)
            .u8(0);
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// A module whose DIALOG resources are the given templates, by name.
HINSTANCE
RegisterTemplates(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& templates);

// The headless platform, started once per test program.
void StartPlatform();

} // namespace tabtest
