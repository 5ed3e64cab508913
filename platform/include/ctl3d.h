// The 3D look of dialogs and their controls.
//
// An application registers once with its instance, then asks for automatic
// subclassing: from then on its dialogs take the grey ground and their controls
// the 3D look (sunken edit and list box borders, 3D check boxes and radio
// buttons, chiselled group boxes). Unregistering brings back the flat look.
#pragma once

#include "win16/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define CTL3D_BUTTONS 0x0001
#define CTL3D_LISTBOXES 0x0002
#define CTL3D_EDITS 0x0004
#define CTL3D_COMBOS 0x0008
#define CTL3D_STATICTEXTS 0x0010
#define CTL3D_STATICFRAMES 0x0020
#define CTL3D_ALL 0xFFFF

BOOL WINAPI Ctl3dRegister(HINSTANCE hInstance);
BOOL WINAPI Ctl3dUnregister(HINSTANCE hInstance);
BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE hInstance);
// One dialog or one control by hand, for applications that do not subclass automatically.
BOOL WINAPI Ctl3dSubclassDlg(HWND hwndDlg, WORD grbit);
BOOL WINAPI Ctl3dSubclassCtl(HWND hwnd);
BOOL WINAPI Ctl3dEnabled(void);
WORD WINAPI Ctl3dGetVer(void);
// The 3D ground for a WM_CTLCOLOR, for dialog procedures that answer it themselves.
HBRUSH WINAPI Ctl3dCtlColorEx(UINT wm, WPARAM wParam, LPARAM lParam);
BOOL WINAPI Ctl3dColorChange(void);

#ifdef __cplusplus
}
#endif
