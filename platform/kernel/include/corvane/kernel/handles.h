// The one table behind every 16-bit handle of the platform.
//
// A handle value is an index into this table. Each slot records the kind of
// object it holds, so a handle of one kind passed where another is expected is
// refused, and a freed slot holds nothing, so a stale handle is refused as
// well. Freed slots are reused oldest first and only once every never-used slot
// is taken: a stale value keeps failing for as long as possible. The last
// `reserve` slots are kept back from ordinary callers: the table is full for
// them while only those are left, so the program can still say that it ran out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace corvane::kernel {

enum class HandleKind : std::uint8_t {
    None,
    Global,
    Resource,
    Instance,
    Task,
    Window,
    Menu,
    Accel,
    Icon,
    Cursor,
    Dc,
    Pen,
    Brush,
    Font,
    Bitmap,
    Region,
    Palette,
    Hook,
    Count,
};

class HandleTable {
public:
    // Largest value a handle can take; 0 is never a handle.
    static constexpr std::uint32_t max_handle = 0xFFFF;
    // Slots only a caller inside a HandleReserve can take.
    static constexpr std::uint32_t reserve = 64;

    // Enters an object; returns its handle, or 0 when the table is full.
    std::uint16_t add(HandleKind kind, void* object);
    // The same with a handle of at least `lowest`: never-used values below it
    // join the freed ones (for the values classic callers take as errors).
    std::uint16_t add_from(HandleKind kind, void* object, std::uint16_t lowest);
    // The object behind a live handle of this kind, else null. Inline: every
    // call of the platform that takes a handle comes through here.
    void* lookup(std::uint16_t handle, HandleKind kind) const {
        if (handle == 0 || handle >= slots_.size() || kind == HandleKind::None)
            return nullptr;
        const Slot& slot = slots_[handle];
        return slot.kind == kind ? slot.object : nullptr;
    }
    // The kind of a live handle, or HandleKind::None.
    HandleKind kind_of(std::uint16_t handle) const;
    // Removes a live handle of this kind; returns its object, or null if it was not live.
    void* remove(std::uint16_t handle, HandleKind kind);
    // Live handles of one kind.
    std::size_t live(HandleKind kind) const;
    // Additions refused so far because the table was full.
    std::uint64_t refusals() const { return refusals_; }
    // Forgets every handle (tests start from here).
    void reset();

    // Opens and closes the reserve (HandleReserve does both); nests.
    void open_reserve() { ++reserve_users_; }
    void close_reserve() { --reserve_users_; }

private:
    struct Slot {
        HandleKind kind = HandleKind::None;
        void* object = nullptr;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1); // slot 0 stays empty
    std::deque<std::uint16_t> free_;
    std::array<std::size_t, static_cast<std::size_t>(HandleKind::Count)> live_{};
    int reserve_users_ = 0;
    std::uint64_t refusals_ = 0;
};

namespace detail {
// Null until first use; zero-initialised, so valid before any static constructor runs.
extern HandleTable* g_handle_table;
HandleTable& make_handle_table();
} // namespace detail

// The platform's table.
inline HandleTable& handle_table() {
    return detail::g_handle_table ? *detail::g_handle_table : detail::make_handle_table();
}

// While it lives, the platform's table gives out its reserve as well.
class HandleReserve {
public:
    HandleReserve() { handle_table().open_reserve(); }
    ~HandleReserve() { handle_table().close_reserve(); }
    HandleReserve(const HandleReserve&) = delete;
    HandleReserve& operator=(const HandleReserve&) = delete;
};

// Typed access for the layers: handle_table() with the object's type.
template <class T> T* lookup_handle(std::uint16_t handle, HandleKind kind) {
    return static_cast<T*>(handle_table().lookup(handle, kind));
}

} // namespace corvane::kernel
