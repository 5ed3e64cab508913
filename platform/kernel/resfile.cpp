/*
 * Decodes a run of packed resource records from a byte span and encodes records in the same
 * layout: type, name, 16-bit flags, 32-bit data size, then the data, with both numbers low byte
 * first. parse_res walks the bytes with one offset that read_name moves past each field, and it
 * stops at the first malformed record with an offset and message in the ResError. append_res adds
 * one record to the end of the vector it is given. Type and name share one form, either 0xFF and a
 * 16-bit ordinal or text ended by a NUL.
 */
#include "corvane/kernel/resfile.h"

#include <cctype>

namespace corvane::kernel {

ResName ResName::from_ordinal(std::uint16_t ordinal) {
    ResName result;
    result.is_ordinal = true;
    result.ordinal = ordinal;
    return result;
}

ResName ResName::from_name(std::string_view name) {
    ResName result;
    result.is_ordinal = false;
    result.name.reserve(name.size());
    for (char c : name) {
        // toupper is defined only for unsigned char values and EOF, so a negative char has to be
        // cast first.
        result.name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return result;
}

std::string ResName::to_string() const {
    return is_ordinal ? "#" + std::to_string(ordinal) : name;
}

namespace {

// Reads one type or name field at `pos`; on success advances `pos`.
bool read_name(std::span<const std::uint8_t> bytes, std::size_t& pos, ResName& out,
               const char* field, ResError& error) {
    if (pos >= bytes.size()) {
        error = {pos, std::string("resource ") + field + " cut short"};
        return false;
    }
    if (bytes[pos] == 0xFF) {
        if (bytes.size() - pos < 3) {
            error = {pos, std::string("resource ") + field + " ordinal cut short"};
            return false;
        }
        // Low byte first: FF 0A 01 gives 0x0A | 0x01 << 8 = 266, which to_string shows as "#266".
        out = ResName::from_ordinal(
            static_cast<std::uint16_t>(bytes[pos + 1] | (bytes[pos + 2] << 8)));
        pos += 3;
        return true;
    }
    std::size_t end = pos;
    while (end < bytes.size() && bytes[end] != 0) {
        ++end;
    }
    if (end == bytes.size()) {
        error = {pos, std::string("resource ") + field + " has no terminating NUL"};
        return false;
    }
    if (end == pos) {
        error = {pos, std::string("resource ") + field + " is empty"};
        return false;
    }
    out = ResName::from_name(
        std::string_view(reinterpret_cast<const char*>(bytes.data() + pos), end - pos));
    pos = end + 1;
    return true;
}

void append_name(std::vector<std::uint8_t>& out, const ResName& name) {
    if (name.is_ordinal) {
        out.push_back(0xFF);
        out.push_back(static_cast<std::uint8_t>(name.ordinal & 0xFF));
        out.push_back(static_cast<std::uint8_t>(name.ordinal >> 8));
        return;
    }
    out.insert(out.end(), name.name.begin(), name.name.end());
    out.push_back(0);
}

} // namespace

// On failure, entries keeps the records decoded before the bad one. Empty input succeeds with no
// entries.
bool parse_res(std::span<const std::uint8_t> bytes, std::vector<ResEntry>& entries,
               ResError& error) {
    entries.clear();
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        ResEntry entry;
        entry.header_offset = pos;
        if (!read_name(bytes, pos, entry.type, "type", error) ||
            !read_name(bytes, pos, entry.name, "name", error)) {
            return false;
        }
        // read_name leaves pos at most bytes.size(), so this subtraction cannot wrap.
        if (bytes.size() - pos < 6) {
            error = {pos, "resource header cut short (flags and size need 6 bytes)"};
            return false;
        }
        entry.flags = static_cast<std::uint16_t>(bytes[pos] | (bytes[pos + 1] << 8));
        std::uint32_t size = static_cast<std::uint32_t>(bytes[pos + 2]) |
                             static_cast<std::uint32_t>(bytes[pos + 3]) << 8 |
                             static_cast<std::uint32_t>(bytes[pos + 4]) << 16 |
                             static_cast<std::uint32_t>(bytes[pos + 5]) << 24;
        pos += 6;
        // Compared with what is left, because pos + size could wrap where size_t has 32 bits.
        if (size > bytes.size() - pos) {
            error = {pos, "resource data of " + std::to_string(size) +
                              " bytes runs past the end (" + std::to_string(bytes.size() - pos) +
                              " left)"};
            return false;
        }
        // subspan copies nothing: it views the caller's buffer, which must outlive any use of the
        // view.
        entry.data = bytes.subspan(pos, size);
        pos += size;
        entries.push_back(std::move(entry));
    }
    return true;
}

void append_res(std::vector<std::uint8_t>& out, const ResName& type, const ResName& name,
                std::uint16_t flags, std::span<const std::uint8_t> data) {
    append_name(out, type);
    append_name(out, name);
    out.push_back(static_cast<std::uint8_t>(flags & 0xFF));
    out.push_back(static_cast<std::uint8_t>(flags >> 8));
    auto size = static_cast<std::uint32_t>(data.size());
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(size >> shift));
    }
    out.insert(out.end(), data.begin(), data.end());
}

} // namespace corvane::kernel
