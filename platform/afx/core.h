// What the framework's windowing part takes from its foundation part.
#pragma once

#include "afx.h"

namespace corvane::afx {

// A string of the resource module, else the framework's built-in text of
// that id, else "".
CString load_string(UINT nID);

} // namespace corvane::afx
