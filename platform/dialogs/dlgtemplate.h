// The 3.x binary dialog template, read into a value.
//
// Header, little-endian and packed: style (32 bits), item count (8 bits),
// x, y, cx, cy (16 bits each), menu (0x00, 0xFF and a 16-bit ordinal, or a
// name), class name, caption, and with DS_SETFONT a point size and face name.
// Items follow back to back: x, y, cx, cy, id (16 bits each), style (32 bits),
// class (a byte 0x80..0x85 or a name), text (0xFF and a 16-bit ordinal, or a
// name), then a count byte and that many bytes of creation data.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvane::user {

// A name or an ordinal in a template (menu, item text).
struct TemplateName {
    bool is_ordinal = false;
    std::uint16_t ordinal = 0;
    std::string name;
};

struct DialogItemTemplate {
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    std::uint32_t style = 0;
    std::string class_name; // predefined ordinals come back as "Button", "Edit", ...
    TemplateName text;
    // Where the text starts inside the template: an ordinal text is handed to the
    // control as these bytes (0xFF, low, high), as the classic dialog manager does.
    const std::uint8_t* text_bytes = nullptr;
    // Creation data: the count byte's address inside the template and the bytes after it.
    const std::uint8_t* create_data = nullptr;
    std::uint8_t create_data_size = 0;
};

struct DialogTemplate {
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;      // empty name: no menu
    std::string class_name; // empty: the built-in dialog class
    std::string caption;
    bool has_font = false;
    std::uint16_t point_size = 0;
    std::string face_name;
    std::vector<DialogItemTemplate> items;
};

// The class name of a predefined control class ordinal (0x80 to 0x85), or null.
const char* predefined_class_name(std::uint8_t ordinal);

// Reads a whole template; false when a field would run past the end of `bytes`
// (then `error`, if given, says what was being read). No byte outside `bytes`
// is read. The pointers in the result point into `bytes`.
bool parse_dialog_template(std::span<const std::uint8_t> bytes, DialogTemplate& out,
                           std::string* error = nullptr);

// Writes a template in the same layout (message boxes, file dialogs and tests
// build theirs in memory). Items are counted as they are added.
class DialogTemplateWriter {
public:
    // `face` empty: no DS_SETFONT entry.
    DialogTemplateWriter(std::uint32_t style, int x, int y, int cx, int cy,
                         const std::string& caption, int point_size = 0,
                         const std::string& face = {});
    // A predefined class by its ordinal (0x80 Button ... 0x85 Combobox).
    void item(int x, int y, int cx, int cy, int id, std::uint32_t style, std::uint8_t class_ordinal,
              const std::string& text);
    // A control of a registered class by name.
    void item(int x, int y, int cx, int cy, int id, std::uint32_t style,
              const std::string& class_name, const std::string& text);
    // An icon static's text: the icon by ordinal.
    void icon_item(int x, int y, int cx, int cy, int id, std::uint32_t style, std::uint16_t icon);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    void geometry(int x, int y, int cx, int cy, int id, std::uint32_t style);
    void u8(int v);
    void u16(int v);
    void u32(std::uint32_t v);
    void sz(const std::string& s);

    std::vector<std::uint8_t> bytes_;
};

} // namespace corvane::user
