// The window tree as JSON, for the script's `tree` command and for tests.
#pragma once

#include <string>
#include <vector>

#include "win16/user.h"

namespace corvane::user {

// Extra fields of one window's JSON object, written by the window's class.
class TreeFields {
public:
    void add_int(const char* name, long value);
    void add_bool(const char* name, bool value);
    void add_string(const char* name, const std::string& value);
    void add_strings(const char* name, const std::vector<std::string>& values);
    const std::string& json() const { return json_; } // ", \"name\": value" pairs

private:
    std::string json_;
};

using TreeFieldsFn = void (*)(HWND hwnd, TreeFields& out);
// Windows of `class_name` (any case) get the fields `fn` adds.
void register_tree_fields(const char* class_name, TreeFieldsFn fn);

// {"beeps": N, "focus": hwnd, "active": hwnd, "windows": [...]}, top-level
// windows topmost first, each with its children in Z-order.
std::string window_tree_json();

// A text as a JSON string literal.
std::string json_string(const std::string& text);

} // namespace corvane::user
