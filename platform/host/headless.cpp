// The headless host: no display, no input of its own, no sound.
#include "corvane/host/host.h"

namespace corvane::host {

namespace {

class HeadlessHost final : public Host {
public:
    bool has_display() const override { return false; }
    void present(const gdi::Surface&) override {}
    bool poll(RawEvent&) override { return false; }
    void wait(int) override {}
    void beep() override {}
    int scale() const override { return 1; }
};

} // namespace

std::unique_ptr<Host> create_headless_host() {
    return std::make_unique<HeadlessHost>();
}

} // namespace corvane::host
