// Drawing wrappers: what they own they delete, what FromHandle gives they
// never delete (counted in the handle table); SelectObject hands back the
// wrapper of the object replaced.
#include "afx_test_app.h"
#include "corvane/kernel/handles.h"

namespace {

using corvane::kernel::HandleKind;

// Counts the open handles of one kind in the kernel's table. The tests compare it with a baseline
// read at their start, so handles that already existed do not disturb the result.
std::size_t live(HandleKind kind) {
    return corvane::kernel::handle_table().live(kind);
}

using GdiWrapperTest = AfxTest;

TEST_F(GdiWrapperTest, WrappersDeleteWhatTheyOwnAndNothingElse) {
    const std::size_t pens = live(HandleKind::Pen);
    const std::size_t fonts = live(HandleKind::Font);
    const std::size_t dcs = live(HandleKind::Dc);
    HPEN hPen;
    {
        CPen pen(PS_SOLID, 1, RGB(140, 140, 140));
        hPen = pen;
        // One more pen than the baseline shows that the constructor created a real handle and did
        // not share an existing one.
        EXPECT_EQ(live(HandleKind::Pen), pens + 1);
        // A temporary for the same handle is the permanent object itself.
        EXPECT_EQ(CPen::FromHandle(hPen), &pen);
    }
    // The closing brace ran the wrapper's destructor, which deleted the handle, so the count is
    // back at the baseline.
    EXPECT_EQ(live(HandleKind::Pen), pens);

    // FromHandle of an object nobody wraps: the temporary goes at idle time,
    // the font stays.
    LOGFONT lf{};
    lf.lfHeight = -13;
    // Made with the plain call, so no wrapper owns this font until Attach below.
    HFONT hFont = ::CreateFontIndirect(&lf);
    CFont* temp = CFont::FromHandle(hFont);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hObject, HGDIOBJ(hFont));
    EXPECT_TRUE(temp->IsKindOf(RUNTIME_CLASS(CFont)));
    // Stands in for idle time here. After it temp points to a deleted wrapper and must not be
    // used, while the font is still counted.
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(live(HandleKind::Font), fonts + 1);

    // Attach takes ownership; Detach gives it back.
    {
        CFont font;
        // The destructor at the end of this block now deletes the font, which brings the count
        // down from fonts + 1 to fonts.
        ASSERT_TRUE(font.Attach(hFont));
    }
    EXPECT_EQ(live(HandleKind::Font), fonts);
    HFONT hKept = ::CreateFontIndirect(&lf);
    {
        CFont font;
        font.Attach(hKept);
        // Detach leaves the wrapper empty, so its destructor deletes nothing and the test has to
        // delete hKept itself.
        EXPECT_EQ(font.Detach(), HGDIOBJ(hKept));
    }
    EXPECT_EQ(live(HandleKind::Font), fonts + 1);
    ::DeleteObject(hKept);

    // A memory DC made or attached by a CDC goes with it; one from FromHandle stays.
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_EQ(live(HandleKind::Dc), dcs + 1);
    }
    EXPECT_EQ(live(HandleKind::Dc), dcs);
    HDC hDC = ::CreateCompatibleDC(HDC());
    // The returned pointer is ignored: what matters is that a temporary wrapper now exists for
    // DeleteTempMap to free.
    CDC::FromHandle(hDC);
    CDC::DeleteTempMap();
    EXPECT_EQ(live(HandleKind::Dc), dcs + 1);
    ::DeleteDC(hDC);
}

TEST_F(GdiWrapperTest, SelectObjectReturnsTheWrapperOfTheObjectReplaced) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    LOGFONT lf{};
    lf.lfHeight = -13;
    CFont first, second;
    ASSERT_TRUE(first.CreateFontIndirect(&lf));
    lf.lfWeight = FW_BOLD;
    ASSERT_TRUE(second.CreateFontIndirect(&lf));

    // A new memory DC holds the stock system font, which none of the wrappers here owns, so a
    // wrapper other than first must come back.
    CFont* original = dc.SelectObject(&first);
    ASSERT_NE(original, nullptr);
    EXPECT_NE(original, &first);
    EXPECT_EQ(original->m_hObject, ::GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.SelectObject(&second), &first); // the permanent wrapper, not a copy
    // The fonts are declared after dc and so are destroyed before it. Putting the original back
    // first means neither is still selected when it is deleted.
    EXPECT_EQ(dc.SelectObject(original), &second);

    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    ASSERT_NE(oldPen, nullptr);
    EXPECT_TRUE(oldPen->IsKindOf(RUNTIME_CLASS(CPen)));
    // A stock object can be of several kinds, so the result is typed as the common base. It is
    // still the address of pen, the object just replaced.
    CGdiObject* replaced = dc.SelectStockObject(BLACK_PEN);
    EXPECT_EQ(replaced, &pen);
    dc.SelectObject(oldPen);

    // Setters return the value they replace: black is the default of a new DC, then the red set
    // here comes back from the next call.
    EXPECT_EQ(dc.SetTextColor(RGB(255, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(dc.SetTextColor(RGB(0, 0, 255)), RGB(255, 0, 0));
    CPoint previous = dc.MoveTo(5, 7);
    EXPECT_EQ(previous, CPoint(0, 0));
    EXPECT_EQ(dc.MoveTo(1, 1), CPoint(5, 7));
}

TEST_F(GdiWrapperTest, PalettesWrapTheirEntriesAndSelectIntoTheDc) {
    // Has the layout of LOGPALETTE, whose own entry array is declared with one element, with room
    // for three. The count has to agree with the array.
    struct {
        WORD version = 0x300, count = 3;
        PALETTEENTRY entries[3] = {{255, 0, 0, 0}, {0, 0, 255, PC_RESERVED}, {40, 40, 40, 0}};
    } log;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap colour;
    ASSERT_TRUE(colour.CreateBitmap(1, 1, 1, 32, nullptr));
    // The bitmap first selected into a memory DC is monochrome. The 32-bit one replaces it so that
    // the green looked up below can be represented.
    CBitmap* mono = dc.SelectObject(&colour);
    const std::size_t palettes = live(HandleKind::Palette);
    {
        CPalette palette;
        ASSERT_TRUE(palette.CreatePalette(reinterpret_cast<LPLOGPALETTE>(&log)));
        EXPECT_EQ(live(HandleKind::Palette), palettes + 1);
        EXPECT_EQ(palette.GetEntryCount(), 3);
        // By squared channel differences entry 1 is nearest: 10² + 55² = 3125, against 100025 for
        // entry 0 and 28100 for entry 2.
        EXPECT_EQ(palette.GetNearestPaletteIndex(RGB(10, 0, 200)), 1u);
        PALETTEENTRY green{0, 255, 0, 0};
        palette.AnimatePalette(0, 1, &green); // entry 0 is not PC_RESERVED
        // Returns the number of entries changed. Entry 2 becomes green, which GetPaletteEntries
        // and the PALETTEINDEX(2) lookup below both rely on.
        EXPECT_EQ(palette.SetPaletteEntries(2, 1, &green), 1u);
        PALETTEENTRY got[3] = {};
        EXPECT_EQ(palette.GetPaletteEntries(0, 3, got), 3u);
        EXPECT_EQ(got[0].peRed, 255);
        EXPECT_EQ(got[2].peGreen, 255);
        EXPECT_TRUE(palette.ResizePalette(5));
        EXPECT_EQ(palette.GetEntryCount(), 5);

        CPalette* original = dc.SelectPalette(&palette, FALSE);
        ASSERT_NE(original, nullptr);
        EXPECT_TRUE(original->IsKindOf(RUNTIME_CLASS(CPalette)));
        EXPECT_EQ(original->m_hObject, ::GetStockObject(DEFAULT_PALETTE));
        EXPECT_EQ(dc.RealizePalette(), 0u);
        dc.UpdateColors();
        EXPECT_EQ(::GetNearestColor(dc.GetSafeHdc(), PALETTEINDEX(2)), RGB(0, 255, 0));
        // Deselects the palette before its block ends, so it is not deleted while the DC still
        // uses it.
        EXPECT_EQ(dc.SelectPalette(original, FALSE), &palette);
        EXPECT_EQ(CPalette::FromHandle(palette), &palette);
    }
    EXPECT_EQ(live(HandleKind::Palette), palettes);
    CPalette none;
    EXPECT_FALSE(none.CreatePalette(nullptr));
    EXPECT_EQ(dc.SelectPalette(&none, FALSE), nullptr);
    // colour is destroyed before dc, so the first bitmap goes back in beforehand.
    dc.SelectObject(mono);
}

TEST(Geometry, RectanglesHaveTheirRightAndBottomEdgesOutside) {
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    // The rectangle covers x 10 to 29 and y 20 to 59, so its top left corner is inside while x =
    // 30 and y = 60 are outside.
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 59)));
    EXPECT_FALSE(r.PtInRect(CPoint(29, 60)));
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));

    CRect a(0, 0, 10, 10), b(5, 5, 20, 20), c(30, 30, 40, 40);
    // The intersection takes the larger left and top and the smaller right and bottom; the union
    // does the reverse.
    EXPECT_EQ(a & b, CRect(5, 5, 10, 10));
    EXPECT_EQ(a | b, CRect(0, 0, 20, 20));
    EXPECT_TRUE((a & c).IsRectEmpty());
    EXPECT_EQ(a | CRect(), a); // an empty rectangle adds nothing
    CRect d = a + CPoint(3, 4);
    EXPECT_EQ(d, CRect(3, 4, 13, 14));
    // Moves the edges outward, 1 sideways and 2 up and down: (3-1, 4-2, 13+1, 14+2).
    d.InflateRect(1, 2);
    EXPECT_EQ(d, CRect(2, 2, 14, 16));
    CRect flipped(10, 10, 0, 0);
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(0, 0, 10, 10));
    // The low word becomes cx and the high word cy, both read as signed 16-bit values, so 0xFFFF
    // gives -1.
    EXPECT_EQ(CSize(DWORD(MAKELONG(12, 0xFFFF))), CSize(12, -1));
    LPCRECT p = r;
    EXPECT_EQ(p->left, 10);
}

} // namespace
