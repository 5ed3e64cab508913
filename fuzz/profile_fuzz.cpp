// Fuzz target: arbitrary bytes as a profile (INI) file's text, in memory.
// Every section and key the reader lists must read back; writing one entry
// must read back as written and leave every entry of the other sections as it
// was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "corvane/kernel/profile.h"

namespace {

using corvane::kernel::read_profile_text;
using corvane::kernel::write_profile_text;

std::vector<std::string> split_list(const std::vector<char>& buffer, int length) {
    std::vector<std::string> names;
    for (int at = 0; at < length;) {
        std::string name(buffer.data() + at);
        at += static_cast<int>(name.size()) + 1;
        names.push_back(std::move(name));
    }
    return names;
}

bool is_fuzz_section(const std::string& s) {
    return s.size() == 4 && (s[0] | 0x20) == 'f' && (s[1] | 0x20) == 'u' && (s[2] | 0x20) == 'z' &&
           (s[3] | 0x20) == 'z';
}

struct Entry {
    std::string section, key, value;
};

// Up to 8 sections and 24 keys in all, with their values, in the order read:
// each read walks the whole text, and more would only repeat the same walks.
std::vector<Entry> read_entries(const std::string& text) {
    std::vector<char> buffer(2 * text.size() + 16);
    const int capacity = static_cast<int>(buffer.size());
    std::vector<Entry> entries;
    int n = read_profile_text(text, nullptr, nullptr, "", buffer.data(), capacity);
    std::vector<std::string> sections = split_list(buffer, n);
    if (sections.size() > 8) {
        sections.resize(8);
    }
    std::size_t budget = 24;
    for (const std::string& section : sections) {
        // The section written to changes: its keys would change what the
        // budget leaves for the others.
        if (is_fuzz_section(section)) {
            continue;
        }
        n = read_profile_text(text, section.c_str(), nullptr, "", buffer.data(), capacity);
        std::vector<std::string> keys = split_list(buffer, n);
        if (keys.size() > budget) {
            keys.resize(budget);
        }
        budget -= keys.size();
        for (const std::string& key : keys) {
            // A listed key must be found: a miss gives the default, whichever it is.
            n = read_profile_text(text, section.c_str(), key.c_str(), "\x01", buffer.data(),
                                  capacity);
            if (n == 1 && buffer[0] == '\x01' &&
                read_profile_text(text, section.c_str(), key.c_str(), "\x02", buffer.data(),
                                  capacity) == 1 &&
                buffer[0] == '\x02') {
                std::abort();
            }
            entries.push_back(
                {section, key, std::string(buffer.data(), static_cast<std::size_t>(n))});
        }
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const auto before = read_entries(text);
    write_profile_text(text, "Fuzz", "Key", "Value");
    char value[16];
    if (read_profile_text(text, "fuzz", "key", "", value, sizeof value) != 5 ||
        std::string(value) != "Value") {
        std::abort();
    }
    const auto after = read_entries(text);
    for (const Entry& entry : before) {
        auto found = std::find_if(after.begin(), after.end(), [&](const Entry& e) {
            return e.section == entry.section && e.key == entry.key;
        });
        if (found == after.end() || found->value != entry.value) {
            std::abort();
        }
    }
    return 0;
}
