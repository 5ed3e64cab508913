// Per-window state of the dialog manager and the controls, keyed by handle.
//
// A control creates its record on WM_NCCREATE and drops it on WM_NCDESTROY.
// Every table is entered in one list so that resetting the platform empties
// them all at once.
#pragma once

#include <memory>
#include <unordered_map>

#include "win16/types.h"

namespace corvane::user {

class ControlTableBase {
public:
    ControlTableBase();
    virtual ~ControlTableBase();
    ControlTableBase(const ControlTableBase&) = delete;
    ControlTableBase& operator=(const ControlTableBase&) = delete;
    virtual void clear() = 0;
};

// Empties every table (platform reset).
void clear_control_tables();

template <class T> class ControlTable : public ControlTableBase {
public:
    T* get(HWND hwnd) const {
        auto it = map_.find(hwnd.value());
        return it == map_.end() ? nullptr : it->second.get();
    }
    T& create(HWND hwnd) {
        auto& slot = map_[hwnd.value()];
        slot = std::make_unique<T>();
        return *slot;
    }
    void erase(HWND hwnd) { map_.erase(hwnd.value()); }
    void clear() override { map_.clear(); }
    std::size_t size() const { return map_.size(); }

private:
    std::unordered_map<WORD, std::unique_ptr<T>> map_;
};

} // namespace corvane::user
