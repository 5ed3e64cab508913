// Version resources (type 16) in their 16-bit layout, read back.
//
// A node is its byte count (a word, its children included), its value's byte
// count (a word), its key (NUL-terminated) and then its value and each child,
// every one of them starting on a 4-byte boundary of the resource. The root is
// "VS_VERSION_INFO", whose value is the fixed part below; beneath it blocks
// such as "StringFileInfo" \ "040904E4" \ "CompanyName".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::kernel {

struct VersionNode {
    std::string path; // the keys from the root's child down, each after a '\', as "\StringFileInfo"
    std::span<const std::uint8_t> value;
};

struct FixedFileInfo {
    std::uint32_t signature = 0; // 0xFEEF04BD
    std::uint32_t struct_version = 0;
    std::uint32_t file_version_ms = 0, file_version_ls = 0;
    std::uint32_t product_version_ms = 0, product_version_ls = 0;
    std::uint32_t file_flags_mask = 0, file_flags = 0, file_os = 0, file_type = 0, file_subtype = 0;
    std::uint32_t file_date_ms = 0, file_date_ls = 0;
};

// Every node below the root, depth first in the order written. False, with
// `error` saying where, when the resource is damaged; nothing outside `data`
// is read.
bool read_version_nodes(std::span<const std::uint8_t> data, std::vector<VersionNode>& nodes,
                        std::string& error);

// The root's fixed part; false when the resource has none or is damaged.
bool read_fixed_file_info(std::span<const std::uint8_t> data, FixedFileInfo& info);

// The value at `path` ("\StringFileInfo\040904E4\CompanyName"; keys match
// without regard to case), as a string up to its NUL; false when absent.
bool query_version_string(std::span<const std::uint8_t> data, std::string_view path,
                          std::string& value);

} // namespace corvane::kernel
