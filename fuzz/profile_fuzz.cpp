// Fuzz target: arbitrary bytes as a profile (INI) file. Every section and key
// the reader lists must read back; writing one entry must read back as written
// and leave every entry of the other sections as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "win16/kernel.h"

namespace {

// A file of our own, on a memory file system where there is one (writes sync).
const std::string& profile_file() {
    static const std::string path = [] {
        std::string p = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        p += "/profile_fuzz." + std::to_string(getpid()) + ".ini";
        std::atexit([] { std::remove(profile_file().c_str()); });
        return p;
    }();
    return path;
}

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

// Up to 32 sections of up to 32 keys each, with their values.
std::map<std::pair<std::string, std::string>, std::string> read_entries(std::size_t size) {
    const char* file = profile_file().c_str();
    std::vector<char> buffer(2 * size + 16);
    const int capacity = static_cast<int>(buffer.size());
    std::map<std::pair<std::string, std::string>, std::string> entries;
    int n = GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), capacity, file);
    std::vector<std::string> sections = split_list(buffer, n);
    if (sections.size() > 32)
        sections.resize(32);
    for (const std::string& section : sections) {
        n = GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(), capacity, file);
        std::vector<std::string> keys = split_list(buffer, n);
        if (keys.size() > 32)
            keys.resize(32);
        for (const std::string& key : keys) {
            // A listed key must be found: a miss gives the default, whichever it is.
            n = GetPrivateProfileString(section.c_str(), key.c_str(), "\x01", buffer.data(),
                                        capacity, file);
            if (n == 1 && buffer[0] == '\x01' &&
                GetPrivateProfileString(section.c_str(), key.c_str(), "\x02", buffer.data(),
                                        capacity, file) == 1 &&
                buffer[0] == '\x02')
                std::abort();
            entries[{section, key}] = std::string(buffer.data(), static_cast<std::size_t>(n));
        }
    }
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* file = profile_file().c_str();
    std::FILE* out = std::fopen(file, "wb");
    if (!out)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, out);
    std::fclose(out);

    const auto before = read_entries(size);
    if (!WritePrivateProfileString("Fuzz", "Key", "Value", file))
        std::abort();
    char value[16];
    if (GetPrivateProfileString("fuzz", "key", "", value, sizeof value, file) != 5 ||
        std::string(value) != "Value")
        std::abort();
    const auto after = read_entries(size + 32);
    for (const auto& [name, text] : before) {
        if (is_fuzz_section(name.first))
            continue;
        auto found = after.find(name);
        if (found == after.end() || found->second != text)
            std::abort();
    }
    return 0;
}
