// Scripts for crvn_sam written as a user's steps, and the screen positions
// those steps click at.
#pragma once

#include <string>

namespace corvane::sample_test {

struct Point {
    int x;
    int y;
};

// Builds a script line by line. Trees and shots wait for the program to be
// idle first, so they show the result of every step before them.
class Script {
public:
    Script& menu(const std::string& path) { return line("menu " + path); }
    Script& key(const std::string& keys) { return line("key " + keys); }
    Script& type(const std::string& text) { return line("type " + text); }
    Script& click(Point p) {
        return line("click " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    Script& tree(const std::string& name) { return wait().line("tree $DIR/" + name); }
    Script& shot(const std::string& name) { return wait().line("shot $DIR/" + name); }
    Script& shotwin(const std::string& name) { return wait().line("shotwin $DIR/" + name); }
    Script& wait() { return line("wait"); }
    // The whole screen painted afresh.
    Script& repaint() { return wait().line("repaint"); }
    Script& quit() { return line("quit"); }
    Script& line(const std::string& text) {
        text_ += text + "\n";
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The Dialog menu's items.
inline const char* const kModalMenu = "Dialog/Bring Up Modal Corvane Dialog...";
inline const char* const kVerticalMenu = "Dialog/Bring Up Vertical-Style Corvane Dialog";
inline const char* const kSquareMenu = "Dialog/Bring Up Corvane Square Tab Dialog";
inline const char* const kModelessMenu = "Dialog/Bring Up Modeless Corvane Dialog";

// The tab indexes of the sample dialogs.
enum SampleTab { kRadioTab, kCheckTab, kEditTab, kDemoTab, kListTab, kAboutTab };

// Positions in the modal sample dialog (horizontal, bevelled or square tabs),
// which opens at the top-left corner of the 640 x 480 screen. Its six tabs
// lie in two rows of three; the row of the current tab is drawn next to the
// page, the other one behind it, shifted 8 pixels to the right.
inline Point modal_tab(int tab, int current_tab) {
    const int column = tab % 3;
    const bool front = tab / 3 == current_tab / 3;
    return {87 + 135 * column + (front ? 0 : 8), front ? 90 : 68};
}

inline constexpr Point kModalOK{369, 126};
inline constexpr Point kModalCancel{369, 155};
inline constexpr Point kModalHelp{369, 184};
inline constexpr Point kCheck1{60, 126};
inline constexpr Point kCheck2{60, 152};
inline constexpr Point kCheck3{60, 178};
inline constexpr Point kRadio2{60, 147};
inline constexpr Point kModalEdit{136, 148};
inline constexpr Point kAnotherDialog{142, 127};
inline constexpr Point kToggleTab{142, 200};
inline constexpr Point kChangeTabText{142, 286};

// A part of the main window that the dialogs leave uncovered.
inline constexpr Point kMainWindowBottom{240, 348};

// The modeless dialog (vertical style) opens at the same corner.
inline constexpr Point kModelessOK{413, 82};
inline constexpr Point kModelessHelp{413, 140};
inline constexpr Point kModelessEdit{180, 104};

} // namespace corvane::sample_test
