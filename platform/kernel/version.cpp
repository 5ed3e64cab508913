/*
 * Reads version resources in the 16-bit layout, a tree of nodes that each hold a size, a value
 * size, a key and a value, followed by child nodes. One recursive walk checks the bounds of the
 * whole tree, and the three public functions are built on it: one lists the nodes by path, one
 * decodes the root's value, one looks up a string by path. Damage anywhere in the tree makes each
 * of them return false.
 */
#include "corvane/kernel/version.h"

#include "corvane/kernel/codepage.h"

namespace corvane::kernel {

namespace {

// The root is at depth 0, so 16 levels below it are accepted. The limit bounds the recursion,
// whose depth the data decides.
constexpr int kMaxDepth = 16;

// Low byte first: 0x34 0x12 gives 0x1234. The caller must have checked that both bytes lie inside
// `d`.
std::uint16_t word_at(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

// Rounds up to a multiple of four: 105 becomes 108 and 108 stays.
std::size_t align4(std::size_t at) {
    return (at + 3) & ~static_cast<std::size_t>(3);
}

// State of one walk. Offsets and alignment count from the start of the resource, not of the node.
// `nodes` may be null when only the root's value is wanted.
struct Walker {
    std::span<const std::uint8_t> data;
    std::vector<VersionNode>* nodes;
    std::span<const std::uint8_t> root_value;
    std::string error;

    // The node at `at`, which must end by `end`; its path is `parent` + its key.
    bool node(std::size_t at, std::size_t end, const std::string& parent, int depth) {
        if (depth > kMaxDepth) {
            return fail(at, "nodes nest too deeply");
        }
        if (at + 4 > end) {
            return fail(at, "node header runs past its parent");
        }
        std::size_t size = word_at(data, at);
        std::size_t value_size = word_at(data, at + 2);
        // Five bytes are the least a node can have: two words and the NUL of an empty key.
        if (size < 5 || at + size > end) {
            return fail(at, "node of " + std::to_string(size) + " bytes does not fit");
        }
        std::size_t node_end = at + size;
        std::size_t key_end = at + 4;
        while (key_end < node_end && data[key_end] != 0) {
            ++key_end;
        }
        if (key_end >= node_end) {
            return fail(at, "key without its NUL");
        }
        std::string key(data.begin() + static_cast<std::ptrdiff_t>(at + 4),
                        data.begin() + static_cast<std::ptrdiff_t>(key_end));
        // A node at 108 with an 11-letter key has its NUL at 123 and its value at 124.
        std::size_t value_at = align4(key_end + 1);
        if (value_at + value_size > node_end) {
            return fail(at, "value of '" + key + "' runs past its node");
        }
        auto value = data.subspan(value_at, value_size);
        // The root's key is left out of the paths, so they begin like "\StringFileInfo".
        std::string path = depth == 0 ? std::string() : parent + "\\" + key;
        if (depth == 0) {
            root_value = value;
        } else if (nodes) {
            nodes->push_back({path, value});
        }
        for (std::size_t child = align4(value_at + value_size); child < node_end;) {
            // With under two bytes left the size cannot be read; 0 stands in, and the call below
            // refuses the node before the loop could step by it.
            std::size_t child_size = child + 2 <= node_end ? word_at(data, child) : 0;
            if (!node(child, node_end, path, depth + 1)) {
                return false;
            }
            child = align4(child + child_size);
        }
        return true;
    }
    bool fail(std::size_t at, const std::string& what) {
        error = "offset " + std::to_string(at) + ": " + what;
        return false;
    }
};

} // namespace

// After a failure `nodes` still holds those listed before the damage.
bool read_version_nodes(std::span<const std::uint8_t> data, std::vector<VersionNode>& nodes,
                        std::string& error) {
    nodes.clear();
    Walker walker{data, &nodes, {}, {}};
    if (!walker.node(0, data.size(), "", 0)) {
        error = walker.error;
        return false;
    }
    return true;
}

// The root's value must hold at least thirteen 32-bit numbers, 52 bytes. `info` is untouched if
// that fails, but already filled in when only the signature is wrong.
bool read_fixed_file_info(std::span<const std::uint8_t> data, FixedFileInfo& info) {
    Walker walker{data, nullptr, {}, {}};
    if (!walker.node(0, data.size(), "", 0) || walker.root_value.size() < 52) {
        return false;
    }
    std::uint32_t v[13];
    for (std::size_t i = 0; i < 13; ++i) {
        v[i] = word_at(walker.root_value, 4 * i) |
               static_cast<std::uint32_t>(word_at(walker.root_value, 4 * i + 2)) << 16;
    }
    info = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]};
    return info.signature == 0xFEEF04BD;
}

// Takes the first node whose path matches and copies its value up to the first NUL, or all of it
// if there is none. `value` is left alone when nothing matches.
bool query_version_string(std::span<const std::uint8_t> data, std::string_view path,
                          std::string& value) {
    std::vector<VersionNode> nodes;
    std::string error;
    if (!read_version_nodes(data, nodes, error)) {
        return false;
    }
    for (const VersionNode& n : nodes) {
        if (!same_letters(n.path, path)) {
            continue;
        }
        value.clear();
        for (std::uint8_t c : n.value) {
            if (c == 0) {
                break;
            }
            value += static_cast<char>(c);
        }
        return true;
    }
    return false;
}

} // namespace corvane::kernel
