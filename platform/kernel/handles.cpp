/*
 * Hands out 16-bit handles as indexes into slots_, while free_ queues released indexes and live_
 * counts entries per kind. Adding and removing keep the three in step. Objects are held as bare
 * pointers and never deleted here.
 */
#include "corvane/kernel/handles.h"

namespace corvane::kernel {

std::uint16_t HandleTable::add(HandleKind kind, void* object) {
    // Never-used plus freed slots: a new table has 65536 - 1 + 0 = 65535, and ordinary callers are
    // refused once 64 remain.
    const std::size_t left = max_handle + 1 - slots_.size() + free_.size();
    if (left == 0 || (left <= reserve && reserve_users_ == 0)) {
        ++refusals_;
        return 0;
    }
    std::uint16_t handle = 0;
    if (slots_.size() <= max_handle) {
        handle = static_cast<std::uint16_t>(slots_.size());
        slots_.emplace_back();
    } else {
        handle = free_.front();
        free_.pop_front();
    }
    slots_[handle] = Slot{kind, object};
    ++live_[static_cast<std::size_t>(kind)];
    return handle;
}

std::uint16_t HandleTable::add_from(HandleKind kind, void* object, std::uint16_t lowest) {
    // With `lowest` 32 on a new table, 1 to 31 join free_ and add returns 32.
    while (slots_.size() < lowest) {
        free_.push_back(static_cast<std::uint16_t>(slots_.size()));
        slots_.emplace_back();
    }
    return add(kind, object);
}

HandleKind HandleTable::kind_of(std::uint16_t handle) const {
    if (handle == 0 || handle >= slots_.size()) {
        return HandleKind::None;
    }
    return slots_[handle].kind;
}

void* HandleTable::remove(std::uint16_t handle, HandleKind kind) {
    // A repeated remove stops here, so no index enters free_ twice.
    void* object = lookup(handle, kind);
    if (!object) {
        return nullptr;
    }
    slots_[handle] = Slot{};
    --live_[static_cast<std::size_t>(kind)];
    free_.push_back(handle);
    return object;
}

std::size_t HandleTable::live(HandleKind kind) const {
    return live_[static_cast<std::size_t>(kind)];
}

void HandleTable::reset() {
    // Slot 0 must exist, or add would give out 0; refusals_ and reserve_users_ carry over.
    slots_.assign(1, Slot{});
    free_.clear();
    live_.fill(0);
}

namespace detail {

HandleTable* g_handle_table = nullptr;

// Never destroyed: static objects of the layers above may release handles
// while the program ends, after this file's statics would have gone.
HandleTable& make_handle_table() {
    g_handle_table = new HandleTable;
    return *g_handle_table;
}

} // namespace detail

} // namespace corvane::kernel
