// The window tree as JSON.
#include <cstdio>
#include <map>

#include "corvane/user/tree.h"
#include "corvane/user/window_text.h"
#include "wnd.h"

namespace corvane::user {

namespace {

// Created on first use and never freed, so classes may register during static initialisation. Keys
// are lower-case class names.
std::map<std::string, TreeFieldsFn>& tree_fields() {
    static auto* m = new std::map<std::string, TreeFieldsFn>;
    return *m;
}

std::string lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// Declared ahead because it and write_children call each other.
void write_window(const Window* w, std::string& out, int depth);

// The separator is written before an element, which leaves no trailing comma. An empty list stays
// "[]" on one line; otherwise the closing bracket lines up with the parent at `depth`.
void write_children(const ChildList& list, std::string& out, int depth) {
    out += "[";
    bool first = true;
    for (const Window* c : list) {
        out += first ? "\n" : ",\n";
        first = false;
        write_window(c, out, depth + 1);
    }
    if (!first) {
        out += "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ');
    }
    out += "]";
}

// The object stays open until its children are written, so the fields a class adds land between
// the common ones and "children".
void write_window(const Window* w, std::string& out, int depth) {
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    const RECT r = screen_rect(w);
    char style[16];
    std::snprintf(style, sizeof style, "0x%08X", static_cast<unsigned>(w->style));
    out += pad + "{\"hwnd\": " + std::to_string(w->handle.value());
    out += ", \"class\": " + json_string(w->cls->name);
    // The text as the window reports it: an edit control keeps its own.
    out += ", \"text\": " + json_string(window_text(w->handle));
    // Creation stores an id for child windows alone; others report 0.
    out += ", \"id\": " + std::to_string((w->style & WS_CHILD) ? w->id : 0);
    out += ", \"style\": \"" + std::string(style) + "\"";
    out += ", \"rect\": [" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "]";
    // The window's own style bit: a child of a hidden parent can still say true here.
    out += std::string(", \"visible\": ") + ((w->style & WS_VISIBLE) ? "true" : "false");
    out += std::string(", \"enabled\": ") + ((w->style & WS_DISABLED) ? "false" : "true");
    // What the add_ calls build begins with a comma, so it is appended without a separator, and a
    // class that adds nothing leaves the object well formed.
    auto it = tree_fields().find(lower(w->cls->name));
    if (it != tree_fields().end()) {
        TreeFields f;
        it->second(w->handle, f);
        out += f.json();
    }
    out += ", \"children\": ";
    write_children(w->children, out, depth);
    out += "}";
}

} // namespace

std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                // Bytes beyond ASCII are the ANSI (Latin-1) code page's characters.
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// The leading comma relies on a field always standing before this one in the object.
void TreeFields::add_int(const char* name, long value) {
    json_ += ", " + json_string(name) + ": " + std::to_string(value);
}

void TreeFields::add_bool(const char* name, bool value) {
    json_ += ", " + json_string(name) + (value ? ": true" : ": false");
}

void TreeFields::add_string(const char* name, const std::string& value) {
    json_ += ", " + json_string(name) + ": " + json_string(value);
}

void TreeFields::add_strings(const char* name, const std::vector<std::string>& values) {
    json_ += ", " + json_string(name) + ": [";
    for (std::size_t i = 0; i < values.size(); ++i) {
        json_ += (i ? ", " : "") + json_string(values[i]);
    }
    json_ += "]";
}

// Registering a class again replaces its function; a null name or function is ignored.
void register_tree_fields(const char* class_name, TreeFieldsFn fn) {
    if (class_name && fn) {
        tree_fields()[lower(class_name)] = fn;
    }
}

// Needs a desktop window to exist. The desktop is not listed itself: its children are the
// outermost array, topmost first. Focus and active are 0 when there is none.
std::string window_tree_json() {
    auto& s = state();
    std::string out = "{\"beeps\": " + std::to_string(s.beeps);
    out += ", \"focus\": " + std::to_string(s.focus ? s.focus->handle.value() : 0);
    out += ", \"active\": " + std::to_string(s.active ? s.active->handle.value() : 0);
    out += ", \"windows\": ";
    write_children(s.desktop->children, out, 0);
    out += "}\n";
    return out;
}

} // namespace corvane::user
