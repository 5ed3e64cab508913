// The static control's class.
#pragma once

namespace corvane::user {

void register_static_class();

} // namespace corvane::user
