// GDI: device contexts, drawing, pens, brushes, fonts and text, bitmaps, regions,
// and the bitmap and icon resources (LoadBitmap, LoadIcon, DrawIcon).
//
// Sections:
//   1. Structures        LOGPEN, LOGBRUSH, LOGFONT, TEXTMETRIC, BITMAP, the DIB headers,
//                        LOGPALETTE
//   2. Constants         stock objects, pens, brushes, fonts, text, raster operations,
//                        regions, bitmaps, palettes, icons
//   3. Device contexts   CreateCompatibleDC, DeleteDC, SaveDC, attributes, origins
//   4. Objects           CreatePen .. CreateFont, SelectObject, DeleteObject, GetObject
//   5. Drawing           lines, rectangles, ellipses, pixels, fills and frames
//   6. Text              TextOut, ExtTextOut, extents and metrics
//   7. Bitmaps           CreateBitmap, DIBs, BitBlt, StretchBlt, resources, icons
//   8. Regions and clip  region objects and the DC's clip region
//   9. Palettes          logical palettes on a true-colour display
//
// Coordinates are logical units of the MM_TEXT mapping: pixels, with the window
// and viewport origins applied. Rectangles include left and top and exclude right
// and bottom. Colours are COLORREF 0x00BBGGRR.
//
// Every handle is validated: a null, stale or foreign one gives the classic
// failure result (0, FALSE or null) and touches nothing.
#pragma once

#include "win16/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------
// 1. Structures
// ---------------------------------------------------------------------------

typedef struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width; y is unused
    COLORREF lopnColor;
} LOGPEN;
typedef LOGPEN FAR* LPLOGPEN;

typedef struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    SHORT lbHatch; // HS_* for BS_HATCHED, the bitmap handle's value for BS_PATTERN
} LOGBRUSH;
typedef LOGBRUSH FAR* LPLOGBRUSH;

// The 16-bit structures below keep the classic byte layout (2-byte packing); read
// their 32-bit fields by value, as a reference to one may be misaligned.
#pragma pack(push, 2)

#define LF_FACESIZE 32

// The 16-bit layout: 50 bytes, as GetObject copies it.
typedef struct LOGFONT {
    SHORT lfHeight; // < 0: character height in pixels, > 0: cell height, 0: default
    SHORT lfWidth;
    SHORT lfEscapement; // tenths of a degree, counter-clockwise
    SHORT lfOrientation;
    SHORT lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT;
typedef LOGFONT FAR* LPLOGFONT;
WIN16_LAYOUT_CHECK(sizeof(LOGFONT) == 50);

// The fields TEXTMETRIC and NEWTEXTMETRIC share, in their order.
#define WIN16_TEXTMETRIC_FIELDS                                                                    \
    SHORT tmHeight;                                                                                \
    SHORT tmAscent;                                                                                \
    SHORT tmDescent;                                                                               \
    SHORT tmInternalLeading;                                                                       \
    SHORT tmExternalLeading;                                                                       \
    SHORT tmAveCharWidth;                                                                          \
    SHORT tmMaxCharWidth;                                                                          \
    SHORT tmWeight;                                                                                \
    BYTE tmItalic;                                                                                 \
    BYTE tmUnderlined;                                                                             \
    BYTE tmStruckOut;                                                                              \
    BYTE tmFirstChar;                                                                              \
    BYTE tmLastChar;                                                                               \
    BYTE tmDefaultChar;                                                                            \
    BYTE tmBreakChar;                                                                              \
    BYTE tmPitchAndFamily;                                                                         \
    BYTE tmCharSet;                                                                                \
    SHORT tmOverhang;                                                                              \
    SHORT tmDigitizedAspectX;                                                                      \
    SHORT tmDigitizedAspectY;

typedef struct TEXTMETRIC {
    WIN16_TEXTMETRIC_FIELDS
} TEXTMETRIC;
typedef TEXTMETRIC FAR* LPTEXTMETRIC;

// What EnumFontFamilies tells of an outline font: TEXTMETRIC, then the style
// (NTM_*) and the em square, the cell height and the average width in design
// units. A bitmap font has only the TEXTMETRIC part (the rest is 0).
typedef struct NEWTEXTMETRIC {
    WIN16_TEXTMETRIC_FIELDS
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
} NEWTEXTMETRIC;
typedef NEWTEXTMETRIC FAR* LPNEWTEXTMETRIC;

#define LF_FULLFACESIZE 64

// A font as EnumFontFamilies lists it: "Arial Bold Italic", "Bold Italic".
typedef struct ENUMLOGFONT {
    LOGFONT elfLogFont;
    char elfFullName[LF_FULLFACESIZE];
    char elfStyle[LF_FACESIZE];
} ENUMLOGFONT;
typedef ENUMLOGFONT FAR* LPENUMLOGFONT;

// The 16-bit layout: 14 bytes. bmBits is always 0 here: bitmap bits are read and
// written through GetBitmapBits, SetBitmapBits and SetDIBits.
typedef struct BITMAP {
    SHORT bmType;
    SHORT bmWidth;
    SHORT bmHeight;
    SHORT bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    DWORD bmBits;
} BITMAP;
typedef BITMAP FAR* LPBITMAP;
WIN16_LAYOUT_CHECK(sizeof(BITMAP) == 14);

typedef struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
} RGBTRIPLE;

typedef struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // positive: rows bottom-up; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;
typedef BITMAPINFOHEADER FAR* LPBITMAPINFOHEADER;
WIN16_LAYOUT_CHECK(sizeof(BITMAPINFOHEADER) == 40);

typedef struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO;
typedef BITMAPINFO FAR* LPBITMAPINFO;

typedef struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
} BITMAPCOREHEADER;
WIN16_LAYOUT_CHECK(sizeof(BITMAPCOREHEADER) == 12);

typedef struct BITMAPFILEHEADER {
    WORD bfType; // 'BM'
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER;
WIN16_LAYOUT_CHECK(sizeof(BITMAPFILEHEADER) == 14);

typedef struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags; // PC_*
} PALETTEENTRY;
typedef PALETTEENTRY FAR* LPPALETTEENTRY;

typedef struct LOGPALETTE {
    WORD palVersion; // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE;
typedef LOGPALETTE FAR* LPLOGPALETTE;

#pragma pack(pop)

// ---------------------------------------------------------------------------
// 2. Constants
// ---------------------------------------------------------------------------

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// Pen styles
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// Brush styles and hatches
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// Binary raster operations (SetROP2)
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations (BitBlt, PatBlt, StretchBlt)
#define SRCCOPY 0x00CC0020L
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY 0x00C000CAL
#define MERGEPAINT 0x00BB0226L
#define PATCOPY 0x00F00021L
#define PATPAINT 0x00FB0A09L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

// StretchBlt modes
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR

// Polygon fill modes
#define ALTERNATE 1
#define WINDING 2

// ExtFloodFill types
#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1

// Mapping modes: only MM_TEXT is supported
#define MM_TEXT 1

// Font weights
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_ULTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_ULTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900

// Character sets
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define OEM_CHARSET 255

// Precision and quality
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

// Pitch and family
#define DEFAULT_PITCH 0x00
#define FIXED_PITCH 0x01
#define VARIABLE_PITCH 0x02
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// Font types of the font enumeration calls
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// NEWTEXTMETRIC ntmFlags
#define NTM_ITALIC 0x00000001L
#define NTM_BOLD 0x00000020L
#define NTM_REGULAR 0x00000040L

// TEXTMETRIC tmPitchAndFamily bits (TMPF_FIXED_PITCH set means variable pitch)
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// Text alignment
#define TA_NOUPDATECP 0x0000
#define TA_UPDATECP 0x0001
#define TA_LEFT 0x0000
#define TA_RIGHT 0x0002
#define TA_CENTER 0x0006
#define TA_TOP 0x0000
#define TA_BOTTOM 0x0008
#define TA_BASELINE 0x0018

// ExtTextOut options
#define ETO_GRAYED 0x0001
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Region results and CombineRgn modes
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// CreateDIBitmap and SetDIBits
#define CBM_INIT 0x00000004L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L

// Invalid colour (GetPixel outside the clip region, SetPixel failing)
#define CLR_INVALID 0xFFFFFFFF

// Palette-relative colours: PALETTEINDEX takes that entry of the DC's palette
// (the default palette's twenty colours until one is selected); PALETTERGB is
// the plain colour on a true-colour display.
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))

// Palette entry flags
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

// Stock icons for LoadIcon(NULL, ...)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// ---------------------------------------------------------------------------
// 3. Device contexts
// ---------------------------------------------------------------------------

// A memory DC compatible with `hdc` (null: the screen), with a 1 x 1 monochrome
// bitmap selected until the caller selects one.
HDC WINAPI CreateCompatibleDC(HDC hdc);
// The display's driver is "DISPLAY" (any case; the device, port and init data
// are not read): a DC on the whole screen, as GetDC(NULL) gives. An IC answers
// GetDeviceCaps, GetTextMetrics and the other queries but paints nothing. Any
// other driver is a printer's, and none is installed: null.
HDC WINAPI CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                    const void FAR* lpvInitData);
HDC WINAPI CreateIC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput,
                    const void FAR* lpvInitData);
// Memory DCs and those of CreateDC and CreateIC; the DCs of windows are
// released through USER.
BOOL WINAPI DeleteDC(HDC hdc);
// Saves the attributes, selected objects, origins and clip region; returns the
// new save depth (1 for the first), 0 on failure.
int WINAPI SaveDC(HDC hdc);
// -1 restores the last saved state, n > 0 the state saved as depth n.
BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC);

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF cr); // returns the colour replaced
COLORREF WINAPI GetTextColor(HDC hdc);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF cr);
COLORREF WINAPI GetBkColor(HDC hdc);
int WINAPI SetBkMode(HDC hdc, int fnBkMode); // returns the mode replaced, 0 on failure
int WINAPI GetBkMode(HDC hdc);
UINT WINAPI SetTextAlign(HDC hdc, UINT fuAlign);
UINT WINAPI GetTextAlign(HDC hdc);
int WINAPI SetROP2(HDC hdc, int fnDrawMode);
int WINAPI GetROP2(HDC hdc);
int WINAPI SetStretchBltMode(HDC hdc, int fnStretchMode);
int WINAPI GetStretchBltMode(HDC hdc);
int WINAPI SetPolyFillMode(HDC hdc, int fnMode);
int WINAPI GetPolyFillMode(HDC hdc);
int WINAPI SetMapMode(HDC hdc, int fnMapMode); // MM_TEXT only; returns MM_TEXT
int WINAPI GetMapMode(HDC hdc);
// Brush origin, in device pixels of the DC; returned as MAKELONG(x, y).
DWORD WINAPI SetBrushOrg(HDC hdc, int nXOrg, int nYOrg);
DWORD WINAPI GetBrushOrg(HDC hdc);
// Window and viewport origins: device = logical - window origin + viewport origin.
// The Set and Offset calls return the previous origin as MAKELONG(x, y).
DWORD WINAPI SetWindowOrg(HDC hdc, int nXOrigin, int nYOrigin);
DWORD WINAPI GetWindowOrg(HDC hdc);
DWORD WINAPI OffsetWindowOrg(HDC hdc, int nXOffset, int nYOffset);
DWORD WINAPI SetViewportOrg(HDC hdc, int nXOrigin, int nYOrigin);
DWORD WINAPI GetViewportOrg(HDC hdc);
DWORD WINAPI OffsetViewportOrg(HDC hdc, int nXOffset, int nYOffset);
BOOL WINAPI DPtoLP(HDC hdc, POINT FAR* lppt, int cPoints);
BOOL WINAPI LPtoDP(HDC hdc, POINT FAR* lppt, int cPoints);
// Device capabilities: HORZRES, VERTRES, BITSPIXEL, PLANES, LOGPIXELSX/Y, NUMCOLORS,
// RASTERCAPS and the palette's.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
// RASTERCAPS bits. A true-colour display has no RC_PALETTE: SIZEPALETTE and
// NUMRESERVED are 0 and COLORRES 24.
#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000
int WINAPI GetDeviceCaps(HDC hdc, int iCapability);

// ---------------------------------------------------------------------------
// 4. Objects
// ---------------------------------------------------------------------------

HGDIOBJ WINAPI GetStockObject(int fnObject);
HPEN WINAPI CreatePen(int fnPenStyle, int nWidth, COLORREF crColor);
HPEN WINAPI CreatePenIndirect(const LOGPEN FAR* lplgpn);
HBRUSH WINAPI CreateSolidBrush(COLORREF crColor);
HBRUSH WINAPI CreateHatchBrush(int fnStyle, COLORREF crColor);
// An 8 x 8 pattern from the bitmap's top-left corner (copied: the bitmap may be
// deleted afterwards). A monochrome pattern paints its 0 pixels in the text
// colour and its 1 pixels in the background colour.
HBRUSH WINAPI CreatePatternBrush(HBITMAP hbmp);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH FAR* lplb);
// The 8 x 8 pattern from the top-left of a packed DIB (BITMAPINFO and bits) in
// global memory, copied: the block may be freed afterwards. fnColorSpec is
// DIB_RGB_COLORS or DIB_PAL_COLORS, as CreateBrushIndirect takes it in lbColor
// with BS_DIBPATTERN. Null for a bad block or a DIB that cannot be read.
HBRUSH WINAPI CreateDIBPatternBrush(HGLOBAL hglbDIBPacked, UINT fnColorSpec);
HFONT WINAPI CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight,
                        BYTE fbItalic, BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet,
                        BYTE fbOutputPrecision, BYTE fbClipPrecision, BYTE fbQuality,
                        BYTE fbPitchAndFamily, LPCSTR lpszFace);
HFONT WINAPI CreateFontIndirect(const LOGFONT FAR* lplf);
// Returns the object replaced, of the same kind; 0 for a bad handle or when the
// bitmap is selected into another DC. A region becomes the clip region and the
// result is its type (NULLREGION, SIMPLEREGION, COMPLEXREGION) as a handle value.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ hgdiobj);
// Stock objects are never deleted (TRUE, nothing done). A DC that has the object
// selected falls back to its stock default first.
BOOL WINAPI DeleteObject(HGDIOBJ hgdiobj);
// Copies at most cbBuffer bytes of the object's description: LOGPEN, LOGBRUSH,
// LOGFONT (50 bytes), BITMAP (14 bytes) or, for a palette, its entry count (a WORD).
// Returns the bytes copied; with a null buffer, the bytes there are to copy.
int WINAPI GetObject(HGDIOBJ hgdiobj, int cbBuffer, void FAR* lpvObject);
BOOL WINAPI UnrealizeObject(HGDIOBJ hgdiobj);
// The pens (OBJ_PEN: LOGPEN) or brushes (OBJ_BRUSH: LOGBRUSH) the display
// offers: solid, one pixel wide for pens, in each of its sixteen colours,
// black first. Stops when the callback returns 0; returns what the last
// callback returned, 0 for a bad DC, another kind or no callback.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
typedef int(CALLBACK* GOBJENUMPROC)(void FAR* lpLogObject, LPARAM lParam);
int WINAPI EnumObjects(HDC hdc, int nObjectType, GOBJENUMPROC lpObjectFunc, LPARAM lParam);
COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF cr);

// ---------------------------------------------------------------------------
// 5. Drawing
// ---------------------------------------------------------------------------

// MoveTo returns the previous current position as MAKELONG(x, y).
DWORD WINAPI MoveTo(HDC hdc, int nXPos, int nYPos);
BOOL WINAPI MoveToEx(HDC hdc, int nXPos, int nYPos, POINT FAR* lpPoint);
DWORD WINAPI GetCurrentPosition(HDC hdc);
// Paints from the current position up to, but not including, (nXEnd, nYEnd),
// which becomes the current position.
BOOL WINAPI LineTo(HDC hdc, int nXEnd, int nYEnd);
BOOL WINAPI Polyline(HDC hdc, const POINT FAR* lppt, int cPoints);
// Calls the function for each point LineTo would paint from the start towards,
// but not including, the end.
typedef void(CALLBACK* LINEDDAPROC)(int x, int y, LPARAM lParam);
void WINAPI LineDDA(int nXStart, int nYStart, int nXEnd, int nYEnd, LINEDDAPROC lpLineFunc,
                    LPARAM lpData);
// Filled with the brush (ALTERNATE or WINDING) and outlined with the pen.
BOOL WINAPI Polygon(HDC hdc, const POINT FAR* lppt, int cPoints);
// nCount closed polygons of lpPolyCounts[i] points each, filled as one shape
// (where they overlap, by the fill mode) and each outlined with the pen.
BOOL WINAPI PolyPolygon(HDC hdc, const POINT FAR* lppt, const int FAR* lpPolyCounts, int nCount);
// Outline in the pen, interior in the brush, inside left..right-1, top..bottom-1.
BOOL WINAPI Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
BOOL WINAPI Ellipse(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
// Corners rounded by quarter ellipses nWidth x nHeight (at most the box);
// a square corner when either is below 1.
BOOL WINAPI RoundRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                      int nWidth, int nHeight);
// Part of the ellipse of the box, counter-clockwise from where the line from its
// centre through (nXStartArc, nYStartArc) meets it to where the line through
// (nXEndArc, nYEndArc) does; the whole ellipse when the two lines are the same.
// Arc draws that part of the ellipse's outline in the pen; Pie fills the sector
// it spans and Chord the segment it cuts off, outlined in the pen as Ellipse is.
BOOL WINAPI Arc(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                int nXStartArc, int nYStartArc, int nXEndArc, int nYEndArc);
BOOL WINAPI Pie(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                int nXStartArc, int nYStartArc, int nXEndArc, int nYEndArc);
BOOL WINAPI Chord(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                  int nXStartArc, int nYStartArc, int nXEndArc, int nYEndArc);
COLORREF WINAPI SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref);
COLORREF WINAPI GetPixel(HDC hdc, int nXPos, int nYPos);
// Fills with the brush, from the start point, the area bounded by crColor
// (FLOODFILLBORDER) or of the colour crColor (FLOODFILLSURFACE), within the clip.
// FALSE when the start point is outside the clip or not in such an area.
BOOL WINAPI FloodFill(HDC hdc, int nXStart, int nYStart, COLORREF crColor);
BOOL WINAPI ExtFloodFill(HDC hdc, int nXStart, int nYStart, COLORREF crColor, UINT fuFillType);

int WINAPI FillRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr);
// A one-pixel border inside the rectangle, in the brush.
int WINAPI FrameRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr);
void WINAPI InvertRect(HDC hdc, const RECT FAR* lprc);
// A dotted border inside the rectangle: every other pixel inverted, so that
// drawing it again removes it.
void WINAPI DrawFocusRect(HDC hdc, const RECT FAR* lprc);
BOOL WINAPI PatBlt(HDC hdc, int nXLeft, int nYLeft, int nWidth, int nHeight, DWORD fdwRop);

// ---------------------------------------------------------------------------
// 6. Text
// ---------------------------------------------------------------------------

// Characters are the ANSI (Windows-1252) code page.
BOOL WINAPI TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString);
BOOL WINAPI ExtTextOut(HDC hdc, int nXStart, int nYStart, UINT fuOptions, const RECT FAR* lprc,
                       LPCSTR lpszString, UINT cbString, int FAR* lpDx);
// Width in the low word, height in the high word.
DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString);
BOOL WINAPI GetTextExtentPoint(HDC hdc, LPCSTR lpszString, int cbString, SIZE FAR* lpSize);
BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC FAR* lptm);
// Copies the face name (cut to cbBuffer - 1 characters); returns its length.
int WINAPI GetTextFace(HDC hdc, int cbBuffer, LPSTR lpszFace);
// The fonts of the faces the platform has, to the callback with its LOGFONT,
// metrics and font type (RASTER_FONTTYPE, TRUETYPE_FONTTYPE). A null face
// lists each face once, at its default size; a face name (or one the mapper
// takes for it) lists each size of a bitmap face, each style of an outline
// face. The listing stops when the callback returns 0. Returns what the last
// callback returned: 1 when none was called, 0 for a bad DC or no callback.
typedef int(CALLBACK* OLDFONTENUMPROC)(const LOGFONT FAR* lplf, const TEXTMETRIC FAR* lptm,
                                       int nFontType, LPARAM lParam);
typedef int(CALLBACK* FONTENUMPROC)(const ENUMLOGFONT FAR* lpelf, const NEWTEXTMETRIC FAR* lpntm,
                                    int nFontType, LPARAM lParam);
int WINAPI EnumFonts(HDC hdc, LPCSTR lpszFace, OLDFONTENUMPROC lpFontFunc, LPARAM lParam);
// The same fonts, each with its full name and style name ("Bold", "Regular").
int WINAPI EnumFontFamilies(HDC hdc, LPCSTR lpszFamily, FONTENUMPROC lpEnumFontFamProc,
                            LPARAM lParam);
// Adds the fonts of a font file (any FreeType reads: bitmap .FON and .FNT,
// TrueType and other outline files), found as named or in the font folders,
// under their face name, for CreateFont and the font lists; a face the
// platform has already keeps its own files. Returns the fonts added, 0 for
// anything else. Adding a file again counts one more use of it.
int WINAPI AddFontResource(LPCSTR lpszFilename);
// Undoes one AddFontResource of the file (its name as given or without its
// folder); the face goes with the last. FALSE when it was not added.
BOOL WINAPI RemoveFontResource(LPCSTR lpszFile);
BOOL WINAPI GetCharWidth(HDC hdc, UINT uFirstChar, UINT uLastChar, int FAR* lpnWidths);
int WINAPI SetTextCharacterExtra(HDC hdc, int nCharExtra);
int WINAPI GetTextCharacterExtra(HDC hdc);
// The next TextOut, ExtTextOut without lpDx and GetTextExtent spread nBreakExtra
// pixels over nBreakCount break characters (the font's tmBreakChar, a space):
// nBreakExtra / nBreakCount each, one more for the first nBreakExtra %
// nBreakCount of a string's breaks. A call with nBreakExtra 0 ends it. Returns 1.
int WINAPI SetTextJustification(HDC hdc, int nBreakExtra, int nBreakCount);

// (a * b) / c rounded to the nearest integer; -1 when c is 0 or the result
// does not fit 16 bits.
int WINAPI MulDiv(int nMultiplicand, int nMultiplier, int nDivisor);

// ---------------------------------------------------------------------------
// 7. Bitmaps
// ---------------------------------------------------------------------------

// cBitsPerPel 1 makes a monochrome bitmap (bits: rows of 16-bit-aligned bytes,
// most significant bit first, 1 = white); 24 and 32 make colour bitmaps whose
// bits are 0xBB 0xGG 0xRR (and a fourth byte for 32) per pixel.
HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT cPlanes, UINT cBitsPerPel,
                            const void FAR* lpvBits);
HBITMAP WINAPI CreateBitmapIndirect(const BITMAP FAR* lpbm);
// Monochrome when `hdc` is a memory DC with a monochrome bitmap selected; a 0 x 0
// request gives a 1 x 1 monochrome bitmap.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight);
HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER FAR* lpbmih, DWORD dwInit,
                              const void FAR* lpvBits, const BITMAPINFO FAR* lpbmi,
                              UINT fnColorUse);
// Scan lines count from the bottom of the DIB; returns the lines set.
int WINAPI SetDIBits(HDC hdc, HBITMAP hbmp, UINT uStartScan, UINT cScanLines,
                     const void FAR* lpvBits, const BITMAPINFO FAR* lpbmi, UINT fuColorUse);
// The bitmap's scan lines from uStartScan (from the bottom) as DIB bits of the
// header's biBitCount (1, 4, 8 or 24; 0: the bitmap's own, 1 or 24), DIB_RGB_COLORS
// only. Fills in the header (size, biSizeImage) and the colour table: black and
// white, the sixteen standard colours, or the default palette's twenty with a
// colour cube and greys between; each pixel takes the nearest entry. With null
// bits only the header and table: returns the bitmap's height. Otherwise the
// lines copied; 0 on failure.
int WINAPI GetDIBits(HDC hdc, HBITMAP hbmp, UINT uStartScan, UINT cScanLines, void FAR* lpvBits,
                     BITMAPINFO FAR* lpbi, UINT uUsage);
// DIB bits straight to a DC, unscaled: (XSrc, YSrc) is the source's lower-left
// corner in the DIB; lpvBits holds only the cScanLines lines from uStartScan, and
// only those are drawn. Returns the lines set.
int WINAPI SetDIBitsToDevice(HDC hdc, int XDest, int YDest, int nWidth, int nHeight, int XSrc,
                             int YSrc, UINT uStartScan, UINT cScanLines, const void FAR* lpvBits,
                             const BITMAPINFO FAR* lpbmi, UINT fuColorUse);
// StretchBlt from DIB bits, the source rectangle's lower-left corner at
// (XSrc, YSrc) of the DIB; the DIB's colours are its own, whatever the DC's text
// and background colours. Returns the source's scan lines, 0 on failure.
int WINAPI StretchDIBits(HDC hdc, int XDest, int YDest, int nDestWidth, int nDestHeight, int XSrc,
                         int YSrc, int nSrcWidth, int nSrcHeight, const void FAR* lpBits,
                         const BITMAPINFO FAR* lpBitsInfo, UINT iUsage, DWORD dwRop);
LONG WINAPI GetBitmapBits(HBITMAP hbm, LONG cbBuffer, void FAR* lpvBits);
LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cBits, const void FAR* lpvBits);
// A size the program keeps with the bitmap, in tenths of a millimetre; the GDI
// does not use it. New bitmaps have 0 x 0. SetBitmapDimension answers the
// previous size and GetBitmapDimension the size, as MAKELONG(cx, cy); 0 for a
// bad handle. The Ex forms answer through lpSize (which Set may leave null)
// and return FALSE for a bad handle.
DWORD WINAPI SetBitmapDimension(HBITMAP hbm, int nWidth, int nHeight);
DWORD WINAPI GetBitmapDimension(HBITMAP hbm);
BOOL WINAPI SetBitmapDimensionEx(HBITMAP hbm, int nX, int nY, SIZE FAR* lpSize);
BOOL WINAPI GetBitmapDimensionEx(HBITMAP hbm, SIZE FAR* lpSize);

// Monochrome sources take the destination's text colour for 0 and background
// colour for 1; colour sources into monochrome give 1 where the pixel equals the
// source DC's background colour.
BOOL WINAPI BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc,
                   int nXSrc, int nYSrc, DWORD dwRop);
// Nearest-pixel scaling; a negative width or height mirrors.
BOOL WINAPI StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                       int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc,
                       int nHeightSrc, DWORD dwRop);

// RT_BITMAP resources (1, 4, 8 and 24 bits per pixel; a two-colour black and
// white DIB loads monochrome). Null when missing or damaged.
HBITMAP WINAPI LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap);
// RT_GROUP_ICON resources: the image nearest 32 x 32 with the most colours.
// With a null instance, the stock icons IDI_*. The same icon comes back for
// the same name; it lives until the GDI is reset (DestroyIcon leaves it).
HICON WINAPI LoadIcon(HINSTANCE hinst, LPCSTR lpszIcon);
// AND mask and XOR image as CreateBitmap takes monochrome and colour bits
// (cBitsPixel 1, 24 or 32).
HICON WINAPI CreateIcon(HINSTANCE hinst, int nWidth, int nHeight, BYTE cPlanes, BYTE cBitsPixel,
                        const void FAR* lpvANDbits, const void FAR* lpvXORbits);
BOOL WINAPI DestroyIcon(HICON hicon);
// The destination ANDed with the mask, then XORed with the image.
BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON hicon);

// ---------------------------------------------------------------------------
// 8. Regions and clip
// ---------------------------------------------------------------------------

HRGN WINAPI CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
HRGN WINAPI CreateRectRgnIndirect(const RECT FAR* lprc);
// The pixels Ellipse and RoundRect paint for the same box, outline included, and
// those Polygon fills (pixel centres inside); coordinates are 16-bit.
HRGN WINAPI CreateEllipticRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
HRGN WINAPI CreateEllipticRgnIndirect(const RECT FAR* lprc);
HRGN WINAPI CreateRoundRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                               int nWidthEllipse, int nHeightEllipse);
// fnPolyFillMode ALTERNATE or WINDING; null for fewer than two points.
HRGN WINAPI CreatePolygonRgn(const POINT FAR* lppt, int cPoints, int fnPolyFillMode);
HRGN WINAPI CreatePolyPolygonRgn(const POINT FAR* lppt, const int FAR* lpPolyCounts, int nCount,
                                 int fnPolyFillMode);
void WINAPI SetRectRgn(HRGN hrgn, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
// hrgnDest = hrgnSrc1 op hrgnSrc2; returns the result's type or ERROR.
int WINAPI CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int fnCombineMode);
int WINAPI OffsetRgn(HRGN hrgn, int nXOffset, int nYOffset);
int WINAPI GetRgnBox(HRGN hrgn, RECT FAR* lprc);
BOOL WINAPI EqualRgn(HRGN hrgnSrc1, HRGN hrgnSrc2);
BOOL WINAPI PtInRegion(HRGN hrgn, int nXPos, int nYPos);
BOOL WINAPI RectInRegion(HRGN hrgn, const RECT FAR* lprc);
BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);
BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn);
BOOL WINAPI InvertRgn(HDC hdc, HRGN hrgn);
BOOL WINAPI FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int nWidth, int nHeight);

// The DC's own clip region, in device coordinates, within what the window
// manager lets the DC paint. A null region removes it.
int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn);
int WINAPI IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
int WINAPI ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
int WINAPI OffsetClipRgn(HDC hdc, int nXOffset, int nYOffset);
// The bounds of what the DC may paint, in logical coordinates.
int WINAPI GetClipBox(HDC hdc, RECT FAR* lprc);
BOOL WINAPI PtVisible(HDC hdc, int nXPos, int nYPos);
BOOL WINAPI RectVisible(HDC hdc, const RECT FAR* lprc);

// ---------------------------------------------------------------------------
// 9. Palettes
// ---------------------------------------------------------------------------
// The display is true colour: a logical palette is a table of colours that
// PALETTEINDEX reads in the DC it is selected into, and realising it maps
// nothing, as there is no system palette.

// palVersion 0x300 and at least one entry; null otherwise.
HPALETTE WINAPI CreatePalette(const LOGPALETTE FAR* lplgpl);
// Returns the palette replaced (the stock DEFAULT_PALETTE in a new DC), null
// for a bad handle.
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hpal, BOOL bForceBackground);
// The entries mapped into the system palette: 0 here.
UINT WINAPI RealizePalette(HDC hdc);
// Copy at most nEntries from iStart; return the entries copied (0 on failure).
// A null buffer to GetPaletteEntries gives the palette's size. The stock
// palette cannot be changed.
UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT nEntries, PALETTEENTRY FAR* lppe);
UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT iStart, UINT nEntries,
                              const PALETTEENTRY FAR* lppe);
// The entry nearest the colour (by the sum of squared differences), 0xFFFF for
// a bad handle.
UINT WINAPI GetNearestPaletteIndex(HPALETTE hpal, COLORREF crColor);
// Replaces the entries from iStart that are PC_RESERVED, the others kept; what
// is drawn does not change on a true-colour display.
void WINAPI AnimatePalette(HPALETTE hpal, UINT iStart, UINT nEntries, const PALETTEENTRY FAR* lppe);
// New entries are black.
BOOL WINAPI ResizePalette(HPALETTE hpal, UINT nEntries);
// The system palette: a true-colour display has none, so 0 and nothing copied.
UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT nEntries, PALETTEENTRY FAR* lppe);
// Nothing to recolour on a true-colour display; 0 only for a bad DC.
int WINAPI UpdateColors(HDC hdc);

#ifdef __cplusplus
}
#endif
