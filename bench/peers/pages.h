// What both peer dialogs show: the six pages of the sample's tab dialog and
// the generated page of the scaling benchmarks, control by control, in the
// dialog units of the sample's resources, converted to pixels as our dialog
// manager converts them for MS Sans Serif 8 (7 x 13 base units), so that every
// control gets the pixel rectangle it has in the tab dialog it is measured
// against.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace peers {

// Label is left-aligned text, Centred centred text.
enum class Kind { Radio, Check, Push, DefPush, Edit, Group, Label, Centred, Icon, List };

struct Control {
    Kind kind;
    const char* text;
    int x, y, w, h; // dialog units, from the page's top-left
};

struct Rect {
    int x, y, w, h;
};

// Dialog units to pixels, rounded as the dialog manager rounds them.
inline int Dlu(int v, int num, int den) {
    return (v * num + (v >= 0 ? den / 2 : -den / 2)) / den;
}
inline Rect Pixels(const Control& c) {
    return Rect{Dlu(c.x, 7, 4), Dlu(c.y, 13, 8), Dlu(c.w, 7, 4), Dlu(c.h, 13, 8)};
}

// MS Sans Serif 8 is 11 pixels high; the peers use the sans serif face
// installed with the project's fonts at that size.
constexpr const char* kFontFace = "Liberation Sans";
constexpr int kFontPixels = 11;

// The dialog's client area and, in it, the page area (the tabs lie above it).
constexpr int kClientWidth = 437;
constexpr int kClientHeight = 327;
constexpr Rect kPageArea{15, 58, 404, 257};
// Where each toolkit's tab widget goes: the page area and the strip above it.
constexpr Rect kTabWidget{15, 2, 404, 313};

constexpr int kPageCount = 6;
constexpr int kStartPage = 5; // "About..."

const std::array<const char*, kPageCount> kCaptions = {
    "Radio Buttons", "Check Boxes", "Edit Control", "Demos", "List Box", "About...",
};
const std::array<const char*, kPageCount> kBitmaps = {
    "tabbitmap.bmp", "arrow.bmp", "abc.bmp", "graph.bmp", "draw.bmp", "kor.bmp",
};
// Caption colours as red, green, blue.
constexpr std::array<std::array<int, 3>, kPageCount> kColors = {{
    {0, 0, 255}, {255, 77, 166}, {64, 128, 128}, {0, 54, 108}, {0, 0, 0}, {128, 128, 0},
}};

inline const std::vector<Control>& CommonButtons() {
    static const std::vector<Control> buttons = {
        {Kind::Push, "Cancel", 179, 27, 42, 14},
        {Kind::Push, "Help", 179, 45, 42, 14},
        {Kind::DefPush, "OK", 179, 9, 42, 14},
    };
    return buttons;
}

inline std::vector<Control> WithButtons(std::vector<Control> page) {
    for (const Control& c : CommonButtons())
        page.push_back(c);
    return page;
}

inline const std::array<std::vector<Control>, kPageCount>& SamplePages() {
    static const std::array<std::vector<Control>, kPageCount> pages = {
        WithButtons({
            {Kind::Radio, "&Radio1", 9, 6, 89, 13},
            {Kind::Radio, "R&adio2", 9, 23, 89, 13},
            {Kind::Radio, "Ra&dio3", 9, 40, 89, 13},
        }),
        WithButtons({
            {Kind::Check, "&Check1", 9, 8, 73, 16},
            {Kind::Check, "C&heck2", 9, 24, 73, 16},
            {Kind::Check, "Ch&eck3", 9, 40, 73, 16},
        }),
        WithButtons({
            {Kind::Group, "&Enter Some Text", 6, 10, 121, 32},
            {Kind::Edit, "Sample Text", 13, 22, 108, 15},
            {Kind::Label,
             "This edit control was dynamically subclassed so that it won't accept "
             "numbers-- it'll beep instead",
             6, 49, 122, 28},
        }),
        WithButtons({
            {Kind::Push, "&Another Dialog", 13, 9, 114, 15},
            {Kind::Push, "Disable/ Enable Check Box Tab", 13, 54, 114, 15},
            {Kind::Push, "Change Text On Check Box Tab", 13, 107, 114, 15},
            {Kind::Label, "Bring up another dialog", 13, 27, 125, 8},
            {Kind::Label,
             "Toggle the enabled / disabled state for the tab titled \"Check Boxes\"", 13, 72,
             116, 26},
            {Kind::Label, "Demonstrate changing the title of the Check Boxes tab.", 13, 125, 114,
             19},
        }),
        WithButtons({
            {Kind::List, "", 21, 12, 116, 65},
        }),
        WithButtons({
            {Kind::Group, "Info...", 5, 7, 167, 76},
            {Kind::Icon, "", 10, 23, 18, 20},
            {Kind::Centred, "Sample Application for\nCorvane V4.0", 53, 23, 82, 18},
            {Kind::Centred,
             "Corvane - The Tab Dialog library for Windows and Windows NT.\nFree to use, to "
             "change and to share.",
             34, 51, 126, 26},
        }),
    };
    return pages;
}

const std::array<const char*, 4> kListItems = {"Item 1", "Item 2", "Item 3", "Item 4"};

// The page of every tab of the generated dialogs: ten controls.
inline const std::vector<Control>& GeneratedPage() {
    static const std::vector<Control> page = {
        {Kind::Group, "&Options", 5, 4, 120, 82},
        {Kind::Radio, "&First", 12, 16, 100, 12},
        {Kind::Radio, "&Second", 12, 30, 100, 12},
        {Kind::Check, "&Check", 12, 44, 100, 12},
        {Kind::Edit, "", 12, 62, 100, 14},
        {Kind::Label, "A generated page", 130, 64, 44, 20},
        {Kind::Label, "of ten controls", 130, 78, 44, 10},
        {Kind::Push, "Cancel", 179, 27, 42, 14},
        {Kind::Push, "Help", 179, 45, 42, 14},
        {Kind::DefPush, "OK", 179, 9, 42, 14},
    };
    return page;
}

inline std::string TabCaption(int i) {
    return "Tab " + std::to_string(i + 1);
}

} // namespace peers
