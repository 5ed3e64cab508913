// Headers every source of the sample includes: the framework, the 3D look,
// the tab dialog library and the sample's resource ids.
#pragma once

#include <afxwin.h>
#include <ctl3d.h>

#include "tabdlg.h"

#include "res/resource.h"
