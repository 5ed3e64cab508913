/*
 * Turns the bytes of a menu template or an accelerator table into plain records, without creating
 * any menu. Both parsers take their fields in order from a TemplateReader, and a read that fails
 * ends the parse. A popup's items are read right after its text, by the same routine one level
 * deeper. The output is cleared at the start and again on failure, so a caller gets a whole result
 * or an empty one.
 */
#include "menutemplate.h"

#include "template_reader.h"

namespace corvane::user {

namespace {

constexpr std::uint16_t kPopup = 0x0010;
constexpr std::uint16_t kEnd = 0x0080;

// Reads one level up to and including its MF_END item.
bool read_level(TemplateReader& in, std::vector<MenuItemTemplate>& out, int depth,
                std::string& what) {
    // The top level counts as 1, so 16 levels are accepted and a 17th is refused.
    if (depth > kMaxMenuDepth) {
        what = "popups nest too deep";
        return false;
    }
    for (;;) {
        MenuItemTemplate item;
        std::uint16_t flags = 0;
        if (!in.u16(flags)) {
            what = "item flags run past the end of the template";
            return false;
        }
        // A popup has no command word; reading one would shift everything after it.
        if (!(flags & kPopup) && !in.u16(item.id)) {
            what = "item command runs past the end of the template";
            return false;
        }
        if (!in.string(item.text)) {
            what = "item text runs past the end of the template";
            return false;
        }
        // The record loses the end mark, but the local `flags` keeps it, because the level may end
        // only after a popup's children are read.
        item.flags = static_cast<std::uint16_t>(flags & ~kEnd);
        if ((flags & kPopup) && !read_level(in, item.children, depth + 1, what)) {
            return false;
        }
        out.push_back(std::move(item));
        if (flags & kEnd) {
            return true;
        }
    }
}

} // namespace

bool parse_menu_template(std::span<const std::uint8_t> bytes, std::vector<MenuItemTemplate>& out,
                         std::string* error) {
    out.clear();
    TemplateReader in(bytes);
    std::uint16_t version = 0, offset = 0;
    std::string what;
    if (!in.u16(version) || !in.u16(offset)) {
        what = "header runs past the end of the template";
    } else if (version != 0) {
        what = "unknown menu template version";
    } else if (!in.skip(offset)) {
        what = "item offset lies past the end of the template";
    } else if (read_level(in, out, 1, what)) {
        return true;
    }
    if (error) {
        *error = what;
    }
    out.clear();
    return false;
}

bool parse_accelerators(std::span<const std::uint8_t> bytes, std::vector<AccelEntry>& out) {
    out.clear();
    TemplateReader in(bytes);
    for (;;) {
        AccelEntry e;
        if (!in.u8(e.flags) || !in.u16(e.key) || !in.u16(e.cmd)) {
            out.clear(); // no entry carries the last mark: the table was cut
            return false;
        }
        // Taken before the mask removes it: 0x81 is stored as 0x01 and ends the table.
        const bool last = e.flags & 0x80;
        e.flags &= 0x7F;
        out.push_back(e);
        if (last) {
            return true;
        }
    }
}

} // namespace corvane::user
