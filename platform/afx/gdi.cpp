// The drawing wrappers: GDI objects, device contexts and menus.
//
// Sections:
//   [GDI objects]      CGdiObject and its kinds, their handle map
//   [Device contexts]  CDC, CPaintDC, CClientDC, CWindowDC
//   [Menus]            CMenu
#include "corvane/kernel/handles.h"
#include "internal.h"

using corvane::afx::dc_map;
using corvane::afx::gdi_map;
using corvane::afx::is_null;
using corvane::afx::menu_map;
using corvane::kernel::HandleKind;

// Wraps GDI objects, device contexts and menus in C++ objects. Each of the three families has a
// handle map that leads from a platform handle back to its wrapper: either the permanent one that
// was attached, or a temporary one made on demand and dropped by DeleteTempMap. Wrappers filled by
// a Create or Load method own their handle and free it in the destructor, unless Detach has handed
// it back. The window and paint contexts instead return their DC to the window they got it from.
// Many of the remaining methods pass the stored handle straight to the platform function of the
// same name.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)
IMPLEMENT_DYNCREATE(CMenu, CObject)

// ---------------------------------------------------------------------------
// [GDI objects]

namespace {

// The wrapper class that suits a handle of this kind.
CRuntimeClass* class_for(WORD handle) {
    // The cases here must match those in make_gdi_wrapper, because FromHandle gives the map this
    // class together with the handle. A kind with no wrapper of its own falls back to the base
    // class.
    switch (corvane::kernel::handle_table().kind_of(handle)) {
    case HandleKind::Pen:
        return RUNTIME_CLASS(CPen);
    case HandleKind::Brush:
        return RUNTIME_CLASS(CBrush);
    case HandleKind::Font:
        return RUNTIME_CLASS(CFont);
    case HandleKind::Bitmap:
        return RUNTIME_CLASS(CBitmap);
    case HandleKind::Region:
        return RUNTIME_CLASS(CRgn);
    case HandleKind::Palette:
        return RUNTIME_CLASS(CPalette);
    default:
        return RUNTIME_CLASS(CGdiObject);
    }
}

// The concrete class matters: CPen::FromHandle and its siblings cast the result without checking
// it.
CObject* make_gdi_wrapper(WORD handle) {
    CGdiObject* object;
    switch (corvane::kernel::handle_table().kind_of(handle)) {
    case HandleKind::Pen:
        object = new CPen;
        break;
    case HandleKind::Brush:
        object = new CBrush;
        break;
    case HandleKind::Font:
        object = new CFont;
        break;
    case HandleKind::Bitmap:
        object = new CBitmap;
        break;
    case HandleKind::Region:
        object = new CRgn;
        break;
    case HandleKind::Palette:
        object = new CPalette;
        break;
    default:
        object = new CGdiObject;
        break;
    }
    // Set directly, since Attach would enter the wrapper in the map as a permanent one.
    object->m_hObject = HGDIOBJ(handle);
    return object;
}

} // namespace

namespace corvane::afx {

// The first function makes a temporary wrapper, the second empties one. Emptying matters because
// the destructor deletes whatever handle it still finds, and a temporary wrapper does not own its
// handle. The map is built on first use, so it does not depend on the order in which files are
// initialized.
HandleMap& gdi_map() {
    static HandleMap map(make_gdi_wrapper, [](CObject* object) {
        static_cast<CGdiObject*>(object)->m_hObject = HGDIOBJ();
    });
    return map;
}

} // namespace corvane::afx

CGdiObject::~CGdiObject() {
    // Does nothing if the handle was already deleted or detached.
    DeleteObject();
}

HGDIOBJ CGdiObject::GetSafeHandle() const {
    return is_null(this) ? HGDIOBJ() : m_hObject;
}

// The result may be a temporary wrapper, so use it at once and do not keep it past the next
// DeleteTempMap.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    WORD handle = static_cast<WORD>(hObject);
    return static_cast<CGdiObject*>(gdi_map().from_handle(handle, class_for(handle)));
}

void CGdiObject::DeleteTempMap() {
    gdi_map().delete_temporaries();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    // Turning down a null handle lets the Create and Load methods pass on the platform's result
    // unchecked: a failed call simply becomes FALSE. A wrapper that already holds a handle must be
    // emptied with DeleteObject or Detach before it is used again.
    if (!hObject || m_hObject) {
        return FALSE;
    }
    m_hObject = hObject;
    gdi_map().set_permanent(static_cast<WORD>(hObject), this);
    return TRUE;
}

// The caller becomes responsible for the returned handle.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ hObject = m_hObject;
    if (hObject) {
        // The entry is removed only if it names this object. Two wrappers can hold the same stock
        // object, and then the entry may belong to the other one.
        if (gdi_map().lookup_permanent(static_cast<WORD>(hObject)) == this) {
            gdi_map().remove_permanent(static_cast<WORD>(hObject));
        }
        m_hObject = HGDIOBJ();
    }
    return hObject;
}

BOOL CGdiObject::DeleteObject() {
    // Detaching first takes the handle out of the map before it is freed, so a new object that
    // gets the same value is not mistaken for this one.
    HGDIOBJ hObject = Detach();
    return hObject ? ::DeleteObject(hObject) : FALSE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return ::GetObject(m_hObject, nCount, lpObject);
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    return Attach(::GetStockObject(nIndex));
}

BOOL CGdiObject::UnrealizeObject() {
    return ::UnrealizeObject(m_hObject);
}

// A constructor cannot return FALSE, so a failure is thrown. Default construction followed by
// CreatePen lets the caller test the result instead.
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    if (!CreatePen(nPenStyle, nWidth, crColor)) {
        AfxThrowResourceException();
    }
}

// The handle must really be a pen, because the cast is not checked. The same holds for the other
// typed FromHandle methods.
CPen* CPen::FromHandle(HPEN hPen) {
    return static_cast<CPen*>(CGdiObject::FromHandle(hPen));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen) {
    return Attach(::CreatePenIndirect(lpLogPen));
}

CBrush::CBrush(COLORREF crColor) {
    // As with CPen, this form throws where the Create method returns FALSE.
    if (!CreateSolidBrush(crColor)) {
        AfxThrowResourceException();
    }
}

CBrush::CBrush(int nIndex, COLORREF crColor) {
    if (!CreateHatchBrush(nIndex, crColor)) {
        AfxThrowResourceException();
    }
}

CBrush* CBrush::FromHandle(HBRUSH hBrush) {
    return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) {
    return Attach(::CreateHatchBrush(nIndex, crColor));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
    return Attach(::CreateBrushIndirect(lpLogBrush));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    return Attach(::CreatePatternBrush(HBITMAP(corvane::afx::hgdi_of(pBitmap))));
}

CFont* CFont::FromHandle(HFONT hFont) {
    return static_cast<CFont*>(CGdiObject::FromHandle(hFont));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    return Attach(::CreateFontIndirect(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                       LPCSTR lpszFacename) {
    return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                               bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                               nQuality, nPitchAndFamily, lpszFacename));
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    return Attach(::LoadBitmap(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    // The id travels as a resource name, so both overloads share one path.
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap) {
    // A null instance asks for the system's own bitmaps, not the program's resources.
    return Attach(::LoadBitmap(HINSTANCE(), MAKEINTRESOURCE(nIDBitmap)));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                           const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* lpBitmap) {
    return Attach(::CreateBitmapIndirect(lpBitmap));
}

// The bitmap takes its colour format from the DC. A fresh memory DC holds a one-pixel monochrome
// bitmap, so pass the window's DC to get a colour bitmap.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(corvane::afx::hdc_of(pDC), nWidth, nHeight));
}

CRgn* CRgn::FromHandle(HRGN hRgn) {
    return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn));
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) {
    return Attach(::CreateRectRgnIndirect(lpRect));
}

// Changes the region in place, so one must have been created before.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
    ::SetRectRgn(*this, x1, y1, x2, y2);
}

// The result replaces the contents of this region, which must already exist; CreateRectRgn(0, 0,
// 0, 0) is enough to prepare it. Either source may be this region itself.
int CRgn::CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode) {
    return ::CombineRgn(*this, HRGN(corvane::afx::hgdi_of(pRgn1)),
                        HRGN(corvane::afx::hgdi_of(pRgn2)), nCombineMode);
}

int CRgn::OffsetRgn(int x, int y) {
    return ::OffsetRgn(*this, x, y);
}
int CRgn::GetRgnBox(LPRECT lpRect) const {
    return ::GetRgnBox(*this, lpRect);
}
BOOL CRgn::PtInRegion(int x, int y) const {
    return ::PtInRegion(*this, x, y);
}
BOOL CRgn::RectInRegion(LPCRECT lpRect) const {
    return ::RectInRegion(*this, lpRect);
}

CPalette* CPalette::FromHandle(HPALETTE hPalette) {
    return static_cast<CPalette*>(CGdiObject::FromHandle(hPalette));
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) {
    return Attach(::CreatePalette(lpLogPalette));
}

int CPalette::GetEntryCount() {
    WORD count = 0;
    // For a palette the platform writes a single WORD, the number of entries. Zero bytes written
    // means failure and is reported as an empty palette.
    return ::GetObject(m_hObject, sizeof count, &count) ? count : 0;
}
UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                                 LPPALETTEENTRY lpPaletteColors) const {
    return ::GetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                                 LPPALETTEENTRY lpPaletteColors) {
    return ::SetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
}
void CPalette::AnimatePalette(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
    ::AnimatePalette(*this, nStartIndex, nNumEntries, lpPaletteColors);
}
UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const {
    return ::GetNearestPaletteIndex(*this, crColor);
}
BOOL CPalette::ResizePalette(UINT nNumEntries) {
    return ::ResizePalette(*this, nNumEntries);
}

// ---------------------------------------------------------------------------
// [Device contexts]

namespace corvane::afx {

// As in gdi_map, the second function empties the wrapper so that its destructor has no handle left
// to act on.
HandleMap& dc_map() {
    static HandleMap map(
        [](WORD handle) -> CObject* {
            auto* pDC = new CDC;
            // Bypasses Attach, which would mark the DC as owned and have it deleted together with
            // the wrapper. Output and attribute handle are the same here; the two fields exist so
            // that queries can be directed to a different DC than drawing.
            pDC->m_hDC = pDC->m_hAttribDC = HDC(handle);
            return pDC;
        },
        [](CObject* object) {
            auto* pDC = static_cast<CDC*>(object);
            pDC->m_hDC = pDC->m_hAttribDC = HDC();
        });
    return map;
}

} // namespace corvane::afx

// Only a DC taken over by Attach is deleted. The derived window contexts have already detached
// when this runs, and then the second Detach has no effect.
CDC::~CDC() {
    if (owns_dc_) {
        DeleteDC();
    } else {
        Detach();
    }
}

HDC CDC::GetSafeHdc() const {
    return is_null(this) ? HDC() : m_hDC;
}

CDC* CDC::FromHandle(HDC hDC) {
    return static_cast<CDC*>(dc_map().from_handle(static_cast<WORD>(hDC), RUNTIME_CLASS(CDC)));
}

void CDC::DeleteTempMap() {
    dc_map().delete_temporaries();
}

// Ownership comes with the handle: the destructor will delete this DC. One borrowed from a window
// must therefore be detached again before the wrapper goes away.
BOOL CDC::Attach(HDC hDC) {
    if (!hDC || m_hDC) {
        return FALSE;
    }
    m_hDC = m_hAttribDC = hDC;
    dc_map().set_permanent(static_cast<WORD>(hDC), this);
    owns_dc_ = true;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hDC = m_hDC;
    // Temporary wrappers have no permanent entry, and an entry that names another wrapper is left
    // alone.
    if (hDC && dc_map().lookup_permanent(static_cast<WORD>(hDC)) == this) {
        dc_map().remove_permanent(static_cast<WORD>(hDC));
    }
    m_hDC = m_hAttribDC = HDC();
    // Without this a wrapper that had given up its DC would still count as its owner.
    owns_dc_ = false;
    return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    return Attach(::CreateCompatibleDC(corvane::afx::hdc_of(pDC)));
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) {
        return FALSE;
    }
    // The argument is evaluated first, so the map entry and both fields are cleared before the
    // platform frees the DC.
    return ::DeleteDC(Detach());
}

int CDC::SaveDC() {
    return ::SaveDC(m_hDC);
}
BOOL CDC::RestoreDC(int nSavedDC) {
    return ::RestoreDC(m_hDC, nSavedDC);
}
int CDC::GetDeviceCaps(int nIndex) const {
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
    HGDIOBJ hObject = ::GetStockObject(nIndex);
    // The return value is the object that was selected before, not the stock object.
    return hObject ? CGdiObject::FromHandle(::SelectObject(m_hDC, hObject)) : nullptr;
}

// Returns the previous object so the caller can select it again, which should happen before the
// new one is deleted. The pointer may be temporary; null means that the selection failed.
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    HGDIOBJ hOld = ::SelectObject(m_hDC, corvane::afx::hgdi_of(pObject));
    return hOld ? CGdiObject::FromHandle(hOld) : nullptr;
}

CPen* CDC::SelectObject(CPen* pPen) {
    // The platform hands back an object of the same kind as the one selected, which is what makes
    // this cast and those in the next three overloads valid.
    return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pPen)));
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(pBrush)));
}

CFont* CDC::SelectObject(CFont* pFont) {
    return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(pFont)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(pBitmap)));
}

// Regions differ from the other kinds: the DC takes a copy, so the region can be deleted straight
// away, and the result is a region type instead of a previous object.
int CDC::SelectObject(CRgn* pRgn) {
    return ::SelectClipRgn(m_hDC, HRGN(corvane::afx::hgdi_of(pRgn)));
}

// Palettes have their own call, as the general SelectObject does not accept them. The colours take
// effect only after RealizePalette.
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    HPALETTE hOld =
        ::SelectPalette(m_hDC, HPALETTE(corvane::afx::hgdi_of(pPalette)), bForceBackground);
    return hOld ? CPalette::FromHandle(hOld) : nullptr;
}
UINT CDC::RealizePalette() {
    return ::RealizePalette(m_hDC);
}
void CDC::UpdateColors() {
    ::UpdateColors(m_hDC);
}

COLORREF CDC::GetBkColor() const {
    // Queries such as this one go to the attribute DC, while the setters act on the output DC. A
    // setting is read back only as long as both name the same DC.
    return ::GetBkColor(m_hAttribDC);
}
COLORREF CDC::SetBkColor(COLORREF crColor) {
    return ::SetBkColor(m_hDC, crColor);
}
int CDC::GetBkMode() const {
    return ::GetBkMode(m_hAttribDC);
}
int CDC::SetBkMode(int nBkMode) {
    return ::SetBkMode(m_hDC, nBkMode);
}
COLORREF CDC::GetTextColor() const {
    return ::GetTextColor(m_hAttribDC);
}
COLORREF CDC::SetTextColor(COLORREF crColor) {
    return ::SetTextColor(m_hDC, crColor);
}
UINT CDC::GetTextAlign() const {
    return ::GetTextAlign(m_hAttribDC);
}
UINT CDC::SetTextAlign(UINT nFlags) {
    return ::SetTextAlign(m_hDC, nFlags);
}
int CDC::GetROP2() const {
    return ::GetROP2(m_hAttribDC);
}
int CDC::SetROP2(int nDrawMode) {
    return ::SetROP2(m_hDC, nDrawMode);
}

int CDC::SelectClipRgn(CRgn* pRgn) {
    return ::SelectClipRgn(m_hDC, HRGN(corvane::afx::hgdi_of(pRgn)));
}
int CDC::GetClipBox(LPRECT lpRect) const {
    return ::GetClipBox(m_hDC, lpRect);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
}

int CDC::IntersectClipRect(LPCRECT lpRect) {
    // The rectangle overloads forward to the coordinate versions, so lpRect must not be null.
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
    return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
}

int CDC::ExcludeClipRect(LPCRECT lpRect) {
    return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

CPoint CDC::GetCurrentPosition() const {
    return CPoint(::GetCurrentPosition(m_hAttribDC));
}
CPoint CDC::MoveTo(int x, int y) {
    // Returns the position before the move, so a caller can go back to it.
    return CPoint(::MoveTo(m_hDC, x, y));
}
BOOL CDC::LineTo(int x, int y) {
    return ::LineTo(m_hDC, x, y);
}
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) {
    return ::Polyline(m_hDC, lpPoints, nCount);
}
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) {
    return ::Polygon(m_hDC, lpPoints, nCount);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    // The right and bottom edges lie outside the figure: 0, 0, 10, 10 covers the pixels 0 to 9 in
    // each direction when units are pixels.
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Rectangle(LPCRECT lpRect) {
    return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
    return ::Ellipse(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Ellipse(LPCRECT lpRect) {
    return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FillRect(m_hDC, lpRect, HBRUSH(corvane::afx::hgdi_of(pBrush)));
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FrameRect(m_hDC, lpRect, HBRUSH(corvane::afx::hgdi_of(pBrush)));
}

void CDC::InvertRect(LPCRECT lpRect) {
    ::InvertRect(m_hDC, lpRect);
}
// Drawn by inverting, so a second call with the same rectangle removes it again.
void CDC::DrawFocusRect(LPCRECT lpRect) {
    ::DrawFocusRect(m_hDC, lpRect);
}
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    return ::DrawIcon(m_hDC, x, y, hIcon);
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    // Paints with the brush currently selected into this DC, combined as dwRop says.
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, corvane::afx::hdc_of(pSrcDC), xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, corvane::afx::hdc_of(pSrcDC), xSrc, ySrc,
                        nSrcWidth, nSrcHeight, dwRop);
}

COLORREF CDC::GetPixel(int x, int y) const {
    return ::GetPixel(m_hDC, x, y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) {
    return ::SetPixel(m_hDC, x, y, crColor);
}

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) {
    return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
    // The length comes from the string object, so no terminator is searched for.
    return TextOut(x, y, str, str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
    // Measured with the font selected in the attribute DC, so select the font before measuring.
    return CSize(::GetTextExtent(m_hAttribDC, lpszString, nCount));
}

CSize CDC::GetTextExtent(const CString& str) const {
    return GetTextExtent(str, str.GetLength());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const {
    return ::GetTextMetrics(m_hAttribDC, lpMetrics);
}

int CDC::GetTextFace(int nCount, LPSTR lpszFacename) const {
    return ::GetTextFace(m_hAttribDC, nCount, lpszFacename);
}

// To be used only while handling a paint message. If BeginPaint fails, the exception leaves the
// constructor, so this class's destructor does not run and no EndPaint follows.
CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(corvane::afx::hwnd_of(pWnd)) {
    HDC hDC = ::BeginPaint(m_hWnd, &m_ps);
    if (!hDC) {
        AfxThrowResourceException();
    }
    // Attach is avoided on purpose: it would mark the DC as owned, and the base destructor would
    // delete what belongs to the window. The permanent entry still makes FromHandle return this
    // object.
    m_hDC = m_hAttribDC = hDC;
    corvane::afx::dc_map().set_permanent(static_cast<WORD>(hDC), this);
}

CPaintDC::~CPaintDC() {
    // The map forgets the handle before the platform takes it back. The returned value is not
    // needed, because EndPaint finds the DC in m_ps.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(corvane::afx::hwnd_of(pWnd)) {
    HDC hDC = ::GetDC(m_hWnd);
    if (!hDC) {
        AfxThrowResourceException();
    }
    // Entered by hand as in CPaintDC, so the DC is released and not deleted.
    m_hDC = m_hAttribDC = hDC;
    corvane::afx::dc_map().set_permanent(static_cast<WORD>(hDC), this);
}

// Detach does two jobs here: it clears the map entry and supplies the handle to release. The base
// destructor then finds an empty wrapper.
CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(corvane::afx::hwnd_of(pWnd)) {
    // Unlike GetDC, this covers the whole window with caption and borders, and the origin is the
    // window's corner.
    HDC hDC = ::GetWindowDC(m_hWnd);
    if (!hDC) {
        AfxThrowResourceException();
    }
    m_hDC = m_hAttribDC = hDC;
    corvane::afx::dc_map().set_permanent(static_cast<WORD>(hDC), this);
}

CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

// ---------------------------------------------------------------------------
// [Menus]

namespace corvane::afx {

// Emptying a temporary wrapper matters here too, since ~CMenu would destroy a menu that still
// belongs to a window or to another menu.
HandleMap& menu_map() {
    static HandleMap map(
        [](WORD handle) -> CObject* {
            auto* pMenu = new CMenu;
            pMenu->m_hMenu = HMENU(handle);
            return pMenu;
        },
        [](CObject* object) { static_cast<CMenu*>(object)->m_hMenu = HMENU(); });
    return map;
}

} // namespace corvane::afx

// A menu that a window or a parent menu has taken over must be detached first, because its new
// owner destroys it as well.
CMenu::~CMenu() {
    DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const {
    return is_null(this) ? HMENU() : m_hMenu;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    return static_cast<CMenu*>(
        menu_map().from_handle(static_cast<WORD>(hMenu), RUNTIME_CLASS(CMenu)));
}

void CMenu::DeleteTempMap() {
    menu_map().delete_temporaries();
}

BOOL CMenu::Attach(HMENU hMenu) {
    // Follows the same rules as CGdiObject::Attach: a null handle from a failed load gives FALSE,
    // and a wrapper in use is refused.
    if (!hMenu || m_hMenu) {
        return FALSE;
    }
    m_hMenu = hMenu;
    menu_map().set_permanent(static_cast<WORD>(hMenu), this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU hMenu = m_hMenu;
    if (hMenu && menu_map().lookup_permanent(static_cast<WORD>(hMenu)) == this) {
        menu_map().remove_permanent(static_cast<WORD>(hMenu));
    }
    m_hMenu = HMENU();
    return hMenu;
}

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
    return Attach(::LoadMenu(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
    return LoadMenu(MAKEINTRESOURCE(nIDResource));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate) {
    return Attach(::LoadMenuIndirect(lpMenuTemplate));
}

BOOL CMenu::DestroyMenu() {
    // Detached before the call, so the destructor does not destroy the menu a second time.
    HMENU hMenu = Detach();
    return hMenu ? ::DestroyMenu(hMenu) : FALSE;
}

// With MF_POPUP the id argument carries the handle of a submenu. This menu then owns it, so the
// submenu's own wrapper has to be detached.
BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, LPCSTR lpszNewItem) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, LPCSTR lpszNewItem) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, LPCSTR lpszNewItem) {
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

// Also destroys the submenu of a popup item, whereas RemoveMenu only takes it out and leaves it
// for the caller to use again or destroy.
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    // The result is the previous state. The platform's -1 for a missing item turns into the
    // largest UINT, so test for that value and not for a negative one.
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

UINT CMenu::GetMenuItemCount() const {
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // Holds 255 characters and the terminator; a text of 300 characters comes back cut to 255. A
    // result of zero or less gives an empty string.
    char buffer[256];
    int n = ::GetMenuString(m_hMenu, nIDItem, buffer, sizeof buffer, nFlags);
    rString = CString(buffer, n > 0 ? n : 0);
    return rString.GetLength();
}

// The submenu still belongs to this menu. Treat the returned wrapper as temporary and do not
// destroy the menu through it.
CMenu* CMenu::GetSubMenu(int nPos) const {
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    // The zero is an argument the platform reserves. pWnd is the window that receives the menu's
    // messages, including the chosen command.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, corvane::afx::hwnd_of(pWnd), lpRect);
}
