// The tab dialog benchmarks of bench_tabdlg (peer_bench.h) done with a GTK 3
// GtkNotebook on an X server (Xvfb, started by scripts/bench-peers.sh): the
// same six pages (controls at the same pixel rectangles in a GtkFixed, the
// same bitmaps and caption colours) and the same generated dialogs of 6 to
// 5,400 tabs. Clicks and keys are put in GDK's event queue as the X server's
// events would be.
//
// `peer_gtk --process N` is the whole-process case instead: a main window and
// N dialogs shown and completely painted, then out. `peer_gtk --shot FILE`
// writes the sample dialog as painted to a PNG, to compare with ours by eye.
#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <cstring>
#include <memory>
#include <string>

#include "peer_bench.h"

namespace {

using peers::Kind;
using peers::Look;

GtkWidget* g_main = nullptr;
std::array<GdkPixbuf*, peers::kPageCount> g_bitmaps{};

// The widget whose next draw is waited for, and whether it came.
GtkWidget* g_target = nullptr;
bool g_painted = false;

gboolean OnDraw(GtkWidget* w, cairo_t*, gpointer) {
    if (w == g_target)
        g_painted = true;
    return FALSE;
}

// Watched for its draws from the start, so that waiting needs no new handler.
void Watch(GtkWidget* w) {
    g_signal_connect(w, "draw", G_CALLBACK(OnDraw), nullptr);
}

void Idle() {
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

gboolean OnTimeout(gpointer timed_out) {
    *static_cast<bool*>(timed_out) = true;
    return G_SOURCE_REMOVE;
}

// Until `w` has been drawn, then until idle; false if it was not drawn
// within five seconds.
bool WaitForDrawOf(GtkWidget* w) {
    g_target = w;
    g_painted = false;
    bool timed_out = false;
    const guint timer = g_timeout_add(5000, OnTimeout, &timed_out);
    while (!g_painted && !timed_out)
        gtk_main_iteration_do(TRUE);
    if (!timed_out)
        g_source_remove(timer);
    Idle();
    g_target = nullptr;
    return g_painted;
}

GtkWidget* MakeControl(const peers::Control& c, GSList** group) {
    GtkWidget* w = nullptr;
    switch (c.kind) {
    case Kind::Radio:
        w = gtk_radio_button_new_with_mnemonic(*group, c.text);
        *group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(w));
        break;
    case Kind::Check:
        w = gtk_check_button_new_with_mnemonic(c.text);
        break;
    case Kind::Push:
    case Kind::DefPush:
        w = gtk_button_new_with_mnemonic(c.text);
        break;
    case Kind::Edit:
        w = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(w), c.text);
        break;
    case Kind::Group:
        w = gtk_frame_new(c.text);
        break;
    case Kind::Label:
    case Kind::Centred:
        // Wrapped at the width it is given, not at its natural width.
        w = gtk_label_new(c.text);
        gtk_label_set_line_wrap(GTK_LABEL(w), TRUE);
        gtk_label_set_max_width_chars(GTK_LABEL(w), 1);
        gtk_label_set_xalign(GTK_LABEL(w), c.kind == Kind::Centred ? 0.5f : 0.0f);
        gtk_label_set_yalign(GTK_LABEL(w), 0.0f);
        if (c.kind == Kind::Centred)
            gtk_label_set_justify(GTK_LABEL(w), GTK_JUSTIFY_CENTER);
        break;
    case Kind::Icon:
        w = gtk_image_new_from_pixbuf(g_bitmaps[0]);
        break;
    case Kind::List: {
        GtkWidget* list = gtk_list_box_new();
        for (const char* item : peers::kListItems)
            gtk_list_box_insert(GTK_LIST_BOX(list), gtk_label_new(item), -1);
        w = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_container_add(GTK_CONTAINER(w), list);
        break;
    }
    }
    const peers::Rect r = peers::Pixels(c);
    gtk_widget_set_size_request(w, r.w, r.h);
    return w;
}

GtkWidget* MakePage(const std::vector<peers::Control>& controls) {
    GtkWidget* page = gtk_fixed_new();
    GSList* group = nullptr;
    for (const peers::Control& c : controls) {
        const peers::Rect r = peers::Pixels(c);
        gtk_fixed_put(GTK_FIXED(page), MakeControl(c, &group), r.x, r.y);
    }
    Watch(page);
    return page;
}

// Input as the X server would deliver it, put in GDK's queue: an event of the
// pointer or keyboard device, for a window of the dialog's.
GdkEvent* NewEvent(GdkEventType type, GdkWindow* window, bool keyboard) {
    GdkEvent* e = gdk_event_new(type);
    e->any.window = GDK_WINDOW(g_object_ref(window));
    e->any.send_event = FALSE;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
    gdk_event_set_device(e, keyboard ? gdk_seat_get_keyboard(seat) : gdk_seat_get_pointer(seat));
    return e;
}

void Put(GdkEvent* e) {
    gdk_event_put(e);
    gdk_event_free(e);
}

// A window of the main window's with a notebook where our tabs and page are.
class TabDialog {
public:
    explicit TabDialog(Look look) {
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(window_), "Tab Dialog");
        gtk_window_set_transient_for(GTK_WINDOW(window_), GTK_WINDOW(g_main));
        gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
        gtk_widget_set_size_request(window_, peers::kClientWidth, peers::kClientHeight);
        GtkWidget* fixed = gtk_fixed_new();
        gtk_container_add(GTK_CONTAINER(window_), fixed);
        tabs_ = GTK_NOTEBOOK(gtk_notebook_new());
        const peers::Rect& r = peers::kTabWidget;
        gtk_widget_set_size_request(GTK_WIDGET(tabs_), r.w, r.h);
        gtk_fixed_put(GTK_FIXED(fixed), GTK_WIDGET(tabs_), r.x, r.y);
        if (look == Look::Vertical)
            gtk_notebook_set_tab_pos(tabs_, GTK_POS_LEFT);
        if (look == Look::Square)
            gtk_notebook_set_show_border(tabs_, FALSE);
        gtk_notebook_set_scrollable(tabs_, TRUE);
    }
    TabDialog(const TabDialog&) = delete;
    TabDialog& operator=(const TabDialog&) = delete;
    ~TabDialog() {
        gtk_widget_destroy(window_);
        Idle();
    }

    void AddTab(const std::vector<peers::Control>& controls, const std::string& caption,
                int style) {
        const auto& c = peers::kColors[static_cast<std::size_t>(style)];
        char* markup = g_markup_printf_escaped("<span foreground=\"#%02x%02x%02x\">%s</span>", c[0],
                                               c[1], c[2], caption.c_str());
        GtkWidget* label = gtk_label_new(nullptr);
        gtk_label_set_markup(GTK_LABEL(label), markup);
        g_free(markup);
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
        gtk_box_pack_start(GTK_BOX(box),
                           gtk_image_new_from_pixbuf(g_bitmaps[static_cast<std::size_t>(style)]),
                           FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
        gtk_widget_show_all(box);
        gtk_notebook_append_page(tabs_, MakePage(controls), box);
    }

    void SetStart(int tab) { start_ = tab; }

    // Shown on its first page, idle once that is drawn, the notebook focused
    // so that its keys reach it.
    void ShowAndPaint() {
        gtk_widget_show_all(window_);
        gtk_notebook_set_current_page(tabs_, start_);
        IdleAfterPaintOf(start_);
        gtk_widget_grab_focus(GTK_WIDGET(tabs_));
        Idle();
    }

    // GtkNotebook's own key for the next page is Ctrl+Page Down.
    int NextByKey() {
        GdkWindow* w = gtk_widget_get_window(window_);
        GdkKeymapKey* keys = nullptr;
        gint n = 0;
        gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(w)),
                                          GDK_KEY_Page_Down, &keys, &n);
        for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
            GdkEvent* e = NewEvent(type, w, true);
            e->key.keyval = GDK_KEY_Page_Down;
            e->key.state = GDK_CONTROL_MASK;
            e->key.hardware_keycode = n > 0 ? static_cast<guint16>(keys[0].keycode) : 0;
            e->key.time = GDK_CURRENT_TIME;
            Put(e);
        }
        g_free(keys);
        return (Current() + 1) % Count();
    }

    // The next tab, or, where the strip has scrolled it out of sight, the one
    // before the current: clicked in the middle of its label.
    int NextByClick() {
        int target = (Current() + 1) % Count();
        GtkWidget* label = gtk_notebook_get_tab_label(tabs_, Page(target));
        if (!gtk_widget_get_mapped(label)) {
            target = (Current() + Count() - 1) % Count();
            label = gtk_notebook_get_tab_label(tabs_, Page(target));
        }
        GdkWindow* w = TabsWindow();
        GtkAllocation a;
        gtk_widget_get_allocation(label, &a);
        int x = 0;
        int y = 0;
        gtk_widget_translate_coordinates(label, GTK_WIDGET(tabs_), a.width / 2, a.height / 2, &x,
                                         &y);
        GtkAllocation nb;
        gtk_widget_get_allocation(GTK_WIDGET(tabs_), &nb);
        int wx = 0;
        int wy = 0;
        gdk_window_get_position(w, &wx, &wy); // the input window within the dialog
        for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
            GdkEvent* e = NewEvent(type, w, false);
            e->button.x = x + nb.x - wx;
            e->button.y = y + nb.y - wy;
            e->button.button = 1;
            e->button.time = GDK_CURRENT_TIME;
            Put(e);
        }
        return target;
    }

    bool IdleAfterPaintOf(int tab) { return WaitForDrawOf(Page(tab)); }
    int Current() { return gtk_notebook_get_current_page(tabs_); }
    GtkWidget* Window() { return window_; }

private:
    GtkWidget* Page(int i) { return gtk_notebook_get_nth_page(tabs_, i); }
    int Count() { return gtk_notebook_get_n_pages(tabs_); }

    // The input window of the notebook, where its tabs take clicks.
    GdkWindow* TabsWindow() {
        GdkWindow* found = nullptr;
        GList* children = gdk_window_get_children(gtk_widget_get_window(window_));
        for (GList* l = children; l; l = l->next) {
            gpointer owner = nullptr;
            gdk_window_get_user_data(GDK_WINDOW(l->data), &owner);
            if (owner == tabs_)
                found = GDK_WINDOW(l->data);
        }
        g_list_free(children);
        return found;
    }

    GtkWidget* window_ = nullptr;
    GtkNotebook* tabs_ = nullptr;
    int start_ = 0;
};

// The main window as the sample's: a menu bar of its four menus.
void MakeMainWindow() {
    g_main = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(g_main), "Peer Sample");
    gtk_window_set_default_size(GTK_WINDOW(g_main), 640, 480);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* bar = gtk_menu_bar_new();
    for (const char* menu : {"_File", "_Edit", "_Dialog", "_Help"}) {
        GtkWidget* item = gtk_menu_item_new_with_mnemonic(menu);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), gtk_menu_new());
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
    }
    gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(g_main), box);
    Watch(g_main);
    gtk_widget_show_all(g_main);
    WaitForDrawOf(g_main);
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    g_object_set(gtk_settings_get_default(), "gtk-font-name",
                 (std::string(peers::kFontFace) + " " + std::to_string(peers::kFontPixels) + "px")
                     .c_str(),
                 nullptr);
    for (int i = 0; i < peers::kPageCount; ++i) {
        const std::string path =
            std::string(PEERS_BITMAP_DIR "/") + peers::kBitmaps[static_cast<std::size_t>(i)];
        g_bitmaps[static_cast<std::size_t>(i)] = gdk_pixbuf_new_from_file(path.c_str(), nullptr);
    }
    MakeMainWindow();
    int rc = 0;
    if (argc == 3 && std::strcmp(argv[1], "--shot") == 0) {
        auto d = peers::Sample<TabDialog>(Look::Bevelled);
        d->ShowAndPaint();
        GdkWindow* w = gtk_widget_get_window(d->Window());
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(w, 0, 0, gdk_window_get_width(w),
                                                     gdk_window_get_height(w));
        rc = shot && gdk_pixbuf_save(shot, argv[2], "png", nullptr, nullptr) ? 0 : 1;
        if (shot)
            g_object_unref(shot);
    } else {
        rc = peers::Run<TabDialog>(argc, argv);
    }
    gtk_widget_destroy(g_main);
    return rc;
}
