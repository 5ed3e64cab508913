// The framework's state and its handle maps; CRect's computed members.
#include <algorithm>
#include <cstring>

#include "corvane/kernel/handles.h"
#include "internal.h"

namespace corvane::afx {

HandleMap::~HandleMap() {
    delete_temporaries();
}

// A permanent wrapper wins whatever its class is; `cls` only decides whether a temporary can be
// used again. A temporary returned here belongs to the map and may be gone after the next idle
// clean-up, so callers must not keep or delete it.
CObject* HandleMap::from_handle(WORD handle, const CRuntimeClass* cls) {
    if (handle == 0) {
        return nullptr;
    }
    if (CObject* object = lookup_permanent(handle)) {
        return object;
    }
    auto it = temporary_.find(handle);
    if (it != temporary_.end()) {
        // The class must match exactly; a temporary of a derived class is replaced too.
        if (it->second->GetRuntimeClass() == cls) {
            return it->second;
        }
        // The order matters: the wrapper lets go of the handle first, so that its destructor does
        // not act on a handle that may now name something else.
        release_(it->second);
        delete it->second;
        temporary_.erase(it);
    }
    CObject* object = make_(handle);
    temporary_.emplace(handle, object);
    return object;
}

CObject* HandleMap::lookup_permanent(WORD handle) const {
    auto it = permanent_.find(handle);
    return it == permanent_.end() ? nullptr : it->second;
}

CObject* HandleMap::lookup_temporary(WORD handle) const {
    auto it = temporary_.find(handle);
    return it == temporary_.end() ? nullptr : it->second;
}

void HandleMap::set_permanent(WORD handle, CObject* object) {
    permanent_[handle] = object;
}

void HandleMap::remove_permanent(WORD handle) {
    permanent_.erase(handle);
}

void HandleMap::delete_temporaries() {
    // The map is emptied before any wrapper is deleted, so a release or destructor that comes back
    // to this map neither finds a dying object nor disturbs the loop.
    auto temporaries = std::move(temporary_);
    temporary_.clear();
    for (auto& [handle, object] : temporaries) {
        release_(object);
        delete object;
    }
}

State& state() {
    static State s;
    return s;
}

// Remembers the table's count of refusals; ran_out compares it with the count at that later
// moment.
CreationWatch::CreationWatch() : refusals_(kernel::handle_table().refusals()) {}

bool CreationWatch::ran_out() const {
    return kernel::handle_table().refusals() != refusals_;
}

BOOL CreationWatch::done(BOOL made) const {
    State& s = state();
    if (made) {
        s.memory_told = false;
    } else if (!s.memory_told && ran_out()) {
        // Set before the box is shown, so a creation that fails while the box is being made does
        // not ask for another box.
        s.memory_told = true;
        // Must stay in scope until AfxMessageBox returns, since the box itself needs handles from
        // the full table.
        kernel::HandleReserve reserve;
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC, MB_OK | MB_ICONSTOP);
    }
    return made;
}

void reset_afx() {
    delete_temp_maps();
    for (HandleMap* map : {&window_map(), &dc_map(), &gdi_map(), &menu_map()}) {
        // Permanent wrappers belong to their users, so they are dropped from the maps without
        // being deleted.
        map->forget_permanents();
    }
    State& s = state();
    s.pending_window = nullptr;
    s.messages.clear();
    s.super_procs.clear();
    s.registered_classes.clear();
    s.memory_told = false;
}

void delete_temp_maps() {
    CGdiObject::DeleteTempMap();
    CDC::DeleteTempMap();
    CMenu::DeleteTempMap();
    CWnd::DeleteTempMap();
}

} // namespace corvane::afx

void CRect::NormalizeRect() {
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
}

// The result is worked out in `r` before this object changes, so either argument may be this
// rectangle. For example, (0,0,10,10) and (5,5,20,20) give (5,5,10,10). Rectangles that only
// touch, such as 0 to 10 and 10 to 20, have left equal to right and count as not meeting.
BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    RECT r{std::max(lpRect1->left, lpRect2->left), std::max(lpRect1->top, lpRect2->top),
           std::min(lpRect1->right, lpRect2->right), std::min(lpRect1->bottom, lpRect2->bottom)};
    if (r.left >= r.right || r.top >= r.bottom) {
        SetRectEmpty();
        return FALSE;
    }
    CopyRect(&r);
    return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
    // Copies, because either argument may be this rectangle. An empty one adds nothing: (0,0,0,0)
    // joined with (5,5,9,9) is (5,5,9,9), not (0,0,9,9).
    CRect a(lpRect1), b(lpRect2);
    if (a.IsRectEmpty() && b.IsRectEmpty()) {
        SetRectEmpty();
        return FALSE;
    }
    if (a.IsRectEmpty()) {
        CopyRect(&b);
    } else if (b.IsRectEmpty()) {
        CopyRect(&a);
    } else {
        SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
    }
    return TRUE;
}
