// Extensions of the framework. The classic application skeleton includes this
// header after afxwin.h; the classes it relies on are those of afxwin.h and
// afxdlgs.h.
#pragma once

#include "afxwin.h"
#include "afxdlgs.h"
