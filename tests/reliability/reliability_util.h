// Helpers of the reliability tests: the headless platform, a snapshot of
// everything the platform accounts for, and the sample's compiled resources.
#pragma once

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "corvane/gdi/state.h"
#include "corvane/kernel/resfile.h"
#include "corvane/kernel/state.h"
#include "corvane/user/state.h"

namespace reliability {

// The headless platform, started once per test program.
void start_platform();

// The headless platform and the application object of the program, started
// as AfxWinMain starts them, up to the first idle moment; false on a failure.
bool start_application(const char* program);

// Live windows, GDI objects by kind, global blocks, loaded resources, hooks,
// handles of every kind and modules, at one moment.
struct Counts {
    corvane::kernel::KernelCounts kernel;
    corvane::user::UserCounts user;
    corvane::gdi::GdiCounts gdi;
    bool operator==(const Counts&) const = default;
};
Counts counts_now();
std::ostream& operator<<(std::ostream& os, const Counts& c);
std::string to_string(const Counts& c);

// One resource of a .res image, with its own copy of the bytes.
struct Resource {
    corvane::kernel::ResName type;
    corvane::kernel::ResName name;
    std::uint16_t flags = 0;
    std::vector<std::uint8_t> data;

    // The name as the loaders take it: MAKEINTRESOURCE(n) or the text.
    LPCSTR id() const;
    std::string label() const; // "#5 ABOUT_DIALOG"
};

// Every resource of the sample application, compiled from crvn_sam.rc by
// this build.
const std::vector<Resource>& sample_resources();

// A module of every resource given, in a .res image of its own; null when the
// kernel refuses the image.
HINSTANCE register_resources(const std::vector<Resource>& resources);

} // namespace reliability
