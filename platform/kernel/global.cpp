// Global memory: every block is a handle of kind Global in the handle table.
//
// A movable block keeps its address while it is locked and may move only when
// it is resized unlocked or with GMEM_MOVEABLE; a fixed block has no lock
// count. Memory that was not asked to be zeroed is filled with a pattern, so
// a caller that relies on zeroes without GMEM_ZEROINIT sees it at once and
// every run sees the same bytes.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "corvane/kernel/faults.h"
#include "corvane/kernel/handles.h"
#include "corvane/kernel/module.h"
#include "internal.h"
#include "win16/kernel.h"

namespace corvane::kernel {
namespace {

constexpr DWORD max_block_bytes = 16u << 20;
constexpr std::uint8_t fresh_fill = 0xCD;

struct Block {
    std::unique_ptr<std::uint8_t[]> memory; // null while discarded
    DWORD size = 0;
    DWORD capacity = 0;
    std::uint32_t locks = 0;
    bool moveable = false;
    bool discardable = false;
    bool resource = false; // made by LoadResource; freed only by FreeResource
};

struct Memory {
    std::unordered_map<std::uint16_t, std::unique_ptr<Block>> blocks;
    std::map<std::uintptr_t, std::uint16_t> by_address; // block start to handle
};

// Never destroyed: other layers' static objects may free blocks while the program ends.
Memory& memory() {
    static Memory* m = new Memory;
    return *m;
}

std::uintptr_t address_of(const Block* block) {
    return reinterpret_cast<std::uintptr_t>(block->memory.get());
}

Block* find(HGLOBAL handle) {
    return lookup_handle<Block>(handle.value(), HandleKind::Global);
}

void fill_fresh(std::uint8_t* from, std::size_t count, bool zero) {
    std::memset(from, zero ? 0 : fresh_fill, count);
}

HGLOBAL add_block(UINT flags, DWORD bytes, bool resource) {
    bool moveable = (flags & GMEM_MOVEABLE) != 0;
    if (bytes > max_block_bytes || (bytes == 0 && !moveable)) {
        return {};
    }
    auto block = std::make_unique<Block>();
    block->moveable = moveable;
    block->discardable = moveable && (flags & GMEM_DISCARDABLE) != 0;
    block->resource = resource;
    if (bytes > 0) {
        block->memory = std::make_unique<std::uint8_t[]>(bytes);
        block->size = block->capacity = bytes;
        fill_fresh(block->memory.get(), bytes, (flags & GMEM_ZEROINIT) != 0);
    }
    std::uint16_t handle = handle_table().add(HandleKind::Global, block.get());
    if (handle == 0) {
        return {};
    }
    Memory& m = memory();
    if (block->memory) {
        m.by_address[address_of(block.get())] = handle;
    }
    m.blocks.emplace(handle, std::move(block));
    return HGLOBAL(handle);
}

void remove_block(HGLOBAL handle, Block* block) {
    Memory& m = memory();
    if (block->memory) {
        m.by_address.erase(address_of(block));
    }
    handle_table().remove(handle.value(), HandleKind::Global);
    m.blocks.erase(handle.value());
}

// Gives the block new memory of `bytes` bytes, keeping what fits. The new
// memory holds at least one and a half times the old size, so a block grown a
// little at a time (a list of records, one more each time) is copied only now
// and then, not at every step.
void move_block(HGLOBAL handle, Block* block, DWORD bytes, bool zero) {
    const DWORD capacity =
        std::min(max_block_bytes, std::max(bytes, block->size + block->size / 2));
    auto fresh = std::make_unique<std::uint8_t[]>(capacity);
    DWORD kept = std::min(block->size, bytes);
    if (kept > 0) {
        std::memcpy(fresh.get(), block->memory.get(), kept);
    }
    fill_fresh(fresh.get() + kept, bytes - kept, zero);
    Memory& m = memory();
    if (block->memory) {
        m.by_address.erase(address_of(block));
    }
    block->memory = std::move(fresh);
    block->size = bytes;
    block->capacity = capacity;
    m.by_address[address_of(block)] = handle.value();
}

} // namespace

namespace detail {

HGLOBAL new_resource_block(std::span<const std::uint8_t> data) {
    HGLOBAL handle = add_block(GMEM_MOVEABLE, static_cast<DWORD>(data.size()), true);
    if (Block* block = find(handle); block && block->memory) {
        std::memcpy(block->memory.get(), data.data(), data.size());
    }
    return handle;
}

BOOL free_resource_block(HGLOBAL handle) {
    Block* block = find(handle);
    if (!block || !block->resource || block->locks > 0) {
        return TRUE;
    }
    remove_block(handle, block);
    return FALSE;
}

MemoryCounts memory_counts() {
    MemoryCounts counts;
    for (const auto& [handle, block] : memory().blocks) {
        if (block->resource) {
            ++counts.resources;
            counts.resource_bytes += block->size;
        } else {
            ++counts.blocks;
            counts.bytes += block->size;
        }
    }
    return counts;
}

void reset_memory() {
    Memory& m = memory();
    for (const auto& [handle, block] : m.blocks) {
        handle_table().remove(handle, HandleKind::Global);
    }
    m.blocks.clear();
    m.by_address.clear();
}

} // namespace detail
} // namespace corvane::kernel

using namespace corvane::kernel;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (should_fail(FaultPoint::GlobalAlloc)) {
        return {};
    }
    return add_block(flags, bytes, false);
}

LPVOID GlobalLock(HGLOBAL mem) {
    Block* block = find(mem);
    if (!block || !block->memory) {
        return nullptr;
    }
    if (block->moveable) {
        ++block->locks;
    }
    return block->memory.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    Block* block = find(mem);
    if (!block || block->locks == 0) {
        return FALSE;
    }
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags) {
    Block* block = find(mem);
    if (!block || block->resource) {
        return {};
    }
    if (flags & GMEM_MODIFY) {
        if (flags & GMEM_MOVEABLE) {
            block->moveable = true;
        }
        block->discardable = block->moveable && (flags & GMEM_DISCARDABLE) != 0;
        return mem;
    }
    if (bytes > max_block_bytes) {
        return {};
    }
    bool zero = (flags & GMEM_ZEROINIT) != 0;
    if (bytes == 0) {
        // Discarding: the handle stays, the memory goes.
        if (!block->moveable || block->locks > 0) {
            return {};
        }
        if (block->memory) {
            memory().by_address.erase(address_of(block));
        }
        block->memory.reset();
        block->size = block->capacity = 0;
        return mem;
    }
    if (bytes <= block->capacity) {
        if (bytes > block->size) {
            fill_fresh(block->memory.get() + block->size, bytes - block->size, zero);
        }
        block->size = bytes;
        return mem;
    }
    bool may_move = (block->moveable && block->locks == 0) || (flags & GMEM_MOVEABLE) != 0;
    if (!may_move || should_fail(FaultPoint::GlobalAlloc)) {
        return {};
    }
    move_block(mem, block, bytes, zero);
    return mem;
}

DWORD GlobalSize(HGLOBAL mem) {
    Block* block = find(mem);
    return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL mem) {
    Block* block = find(mem);
    if (!block) {
        return 0;
    }
    UINT flags = static_cast<UINT>(std::min<std::uint32_t>(block->locks, GMEM_LOCKCOUNT));
    if (block->discardable) {
        flags |= GMEM_DISCARDABLE;
    }
    if (block->moveable && !block->memory) {
        flags |= GMEM_DISCARDED;
    }
    return flags;
}

HGLOBAL GlobalHandle(LPCVOID address) {
    auto p = reinterpret_cast<std::uintptr_t>(address);
    if (p == 0) {
        return {};
    }
    const auto& by_address = memory().by_address;
    auto it = by_address.upper_bound(p);
    if (it == by_address.begin()) {
        return {};
    }
    --it;
    Block* block = find(HGLOBAL(it->second));
    if (!block || p >= it->first + block->size) {
        return {};
    }
    return HGLOBAL(it->second);
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    Block* block = find(mem);
    if (!block || block->resource || block->locks > 0) {
        return mem;
    }
    remove_block(mem, block);
    return {};
}

DWORD GlobalCompact(DWORD) {
    return GetFreeSpace(0);
}

void GlobalFix(HGLOBAL mem) {
    GlobalLock(mem);
}

BOOL GlobalUnfix(HGLOBAL mem) {
    return GlobalUnlock(mem);
}

// The data segment is the instance's, as it was; any other segment is a block.
HGLOBAL LockSegment(UINT segment) {
    if (segment == static_cast<UINT>(-1)) {
        return HGLOBAL(corvane::kernel::main_instance().value());
    }
    HGLOBAL block(static_cast<WORD>(segment));
    return GlobalLock(block) ? block : HGLOBAL();
}

void UnlockSegment(UINT segment) {
    if (segment != static_cast<UINT>(-1)) {
        GlobalUnlock(HGLOBAL(static_cast<WORD>(segment)));
    }
}

void hmemcpy(void FAR* dest, const void FAR* source, LONG bytes) {
    if (dest && source && bytes > 0) {
        std::memmove(dest, source, static_cast<std::size_t>(bytes));
    }
}
