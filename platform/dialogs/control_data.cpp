/*
 * Lists the live control tables, which the base class enters and removes, so one call can empty
 * them; the function-local static exists before any global table registers.
 */
#include "control_data.h"

#include <algorithm>
#include <vector>

namespace corvane::user {

namespace {

std::vector<ControlTableBase*>& tables() {
    static std::vector<ControlTableBase*> list;
    return list;
}

} // namespace

ControlTableBase::ControlTableBase() {
    tables().push_back(this);
}

ControlTableBase::~ControlTableBase() {
    auto& list = tables();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void clear_control_tables() {
    for (ControlTableBase* t : tables()) {
        t->clear();
    }
}

} // namespace corvane::user
