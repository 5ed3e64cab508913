// The SDL2 host: the screen in a real window at an integer scale, the
// window's keyboard, text input and mouse as raw events, a short beep, and the
// desktop's title bar, pointer and clipboard.
//
// SDL2 is opened at run time when the first window is made: a program that
// never shows one (headless runs, tests) maps none of its libraries.
#include <SDL.h>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "corvane/host/host.h"
#include "corvane/kernel/library.h"
#include "win16/user.h"

namespace corvane::host {

namespace {

// Every SDL function the host calls, called through the table below.
#define CORVANE_SDL_FUNCTIONS(X)                                                                   \
    X(SDL_InitSubSystem)                                                                           \
    X(SDL_QuitSubSystem)                                                                           \
    X(SDL_GetError)                                                                                \
    X(SDL_GetCurrentVideoDriver)                                                                   \
    X(SDL_GetDesktopDisplayMode)                                                                   \
    X(SDL_CreateWindow)                                                                            \
    X(SDL_DestroyWindow)                                                                           \
    X(SDL_SetWindowTitle)                                                                          \
    X(SDL_SetWindowIcon)                                                                           \
    X(SDL_CreateRenderer)                                                                          \
    X(SDL_DestroyRenderer)                                                                         \
    X(SDL_CreateTexture)                                                                           \
    X(SDL_DestroyTexture)                                                                          \
    X(SDL_UpdateTexture)                                                                           \
    X(SDL_RenderClear)                                                                             \
    X(SDL_RenderCopy)                                                                              \
    X(SDL_RenderPresent)                                                                           \
    X(SDL_CreateRGBSurfaceWithFormatFrom)                                                          \
    X(SDL_FreeSurface)                                                                             \
    X(SDL_PollEvent)                                                                               \
    X(SDL_WaitEvent)                                                                               \
    X(SDL_WaitEventTimeout)                                                                        \
    X(SDL_GetModState)                                                                             \
    X(SDL_StartTextInput)                                                                          \
    X(SDL_ShowCursor)                                                                              \
    X(SDL_CreateSystemCursor)                                                                      \
    X(SDL_CreateColorCursor)                                                                       \
    X(SDL_SetCursor)                                                                               \
    X(SDL_FreeCursor)                                                                              \
    X(SDL_HasClipboardText)                                                                        \
    X(SDL_GetClipboardText)                                                                        \
    X(SDL_SetClipboardText)                                                                        \
    X(SDL_free)                                                                                    \
    X(SDL_OpenAudioDevice)                                                                         \
    X(SDL_CloseAudioDevice)                                                                        \
    X(SDL_PauseAudioDevice)                                                                        \
    X(SDL_QueueAudio)

// One pointer for each name in the list, with the type and name of the SDL function. decltype only
// asks for the type, so nothing here makes the program link to SDL. A name added to the list gets
// its slot here and its lookup in load_sdl.
struct Sdl {
#define CORVANE_SDL_SLOT(f) decltype(&::f) f = nullptr;
    CORVANE_SDL_FUNCTIONS(CORVANE_SDL_SLOT)
#undef CORVANE_SDL_SLOT
};

// The library's functions, opened once; null, with `error` set, without it.
const Sdl* load_sdl(std::string& error) {
    // Both statics stand before `loaded`, whose initialiser fills them.
    static Sdl sdl;
    static std::string failure;
    // Runs at the first call only. A failure is remembered like a success: later calls don't try
    // again but hand out the same message.
    static const bool loaded = [] {
#define CORVANE_SDL_SYMBOL(f) kernel::library_symbol(#f, sdl.f),
        // Each list entry expands to its name as a string and its slot, such as
        // library_symbol("SDL_PollEvent", sdl.SDL_PollEvent), followed by a comma; a braced list
        // allows the last one.
        return kernel::open_library("libSDL2-2.0.so.0", {CORVANE_SDL_FUNCTIONS(CORVANE_SDL_SYMBOL)},
                                    failure);
#undef CORVANE_SDL_SYMBOL
    }();
    if (!loaded) {
        error = failure;
    }
    return loaded ? &sdl : nullptr;
}

#undef CORVANE_SDL_FUNCTIONS

// SDL key codes to virtual keys (US layout).
unsigned virtual_key(const SDL_Keysym& k) {
    const SDL_Keycode c = k.sym;
    // SDL's letter codes are lower-case ASCII, while virtual keys use the capitals: SDLK_c is 2
    // past SDLK_a and gives 'C'.
    if (c >= SDLK_a && c <= SDLK_z) {
        return 'A' + static_cast<unsigned>(c - SDLK_a);
    }
    if (c >= SDLK_0 && c <= SDLK_9) {
        return '0' + static_cast<unsigned>(c - SDLK_0);
    }
    // Both ranges run without a gap, so F5 is VK_F1 + 4. SDL's codes for F13 and up don't follow
    // F12; those keys end in the default below.
    if (c >= SDLK_F1 && c <= SDLK_F12) {
        return VK_F1 + static_cast<unsigned>(c - SDLK_F1);
    }
    switch (c) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    // Left and right become one virtual key here, so poll asks SDL for the modifier state when it
    // must tell the two Alts apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    // The modifiers in the keysym are not looked at, so a keypad digit gives its VK_NUMPAD code
    // whatever the state of Num Lock.
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_1:
        return VK_NUMPAD1;
    case SDLK_KP_2:
        return VK_NUMPAD2;
    case SDLK_KP_3:
        return VK_NUMPAD3;
    case SDLK_KP_4:
        return VK_NUMPAD4;
    case SDLK_KP_5:
        return VK_NUMPAD5;
    case SDLK_KP_6:
        return VK_NUMPAD6;
    case SDLK_KP_7:
        return VK_NUMPAD7;
    case SDLK_KP_8:
        return VK_NUMPAD8;
    case SDLK_KP_9:
        return VK_NUMPAD9;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    // The VK_OEM codes name keys by their place on a US keyboard, and the cases match the
    // unshifted character there: VK_OEM_1 is the semicolon key.
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    default:
        // 0 means no virtual key, and poll then drops the key event. A character such a key types
        // can still arrive as text input.
        return 0;
    }
}

// The desktop's pointer for each of ours but Hidden and Image.
SDL_SystemCursor system_cursor(Pointer p) {
    switch (p) {
    case Pointer::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case Pointer::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case Pointer::Cross:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case Pointer::SizeNWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case Pointer::SizeNESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case Pointer::SizeWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case Pointer::SizeNS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case Pointer::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case Pointer::No:
        return SDL_SYSTEM_CURSOR_NO;
    default:
        return SDL_SYSTEM_CURSOR_ARROW; // the up arrow has no desktop pointer of its own
    }
}

// Set when the X server went away under the program (it was shut down, or the
// session ended): the window and renderer went with it, so the host's
// teardown must not talk to it, or Xlib waits for the server for ever.
bool g_display_lost = false;

// Xlib's handler of a lost connection; Xlib ends the process if it returns.
[[noreturn]] int display_lost(void*) {
    // Must come before std::exit, which runs the destructors of static objects: a host destroyed
    // from there has to find the flag set.
    g_display_lost = true;
    std::fputs("corvane: the display closed; the program ends\n", stderr);
    std::exit(1);
}

// Has Xlib call display_lost when the X server goes away; its own handler
// ends the process from inside the event read, and the host's teardown at
// exit then waits for an answer that never comes.
void watch_x_connection() {
    using Handler = int (*)(void*);
    // Spelled with void* for the display, so Xlib's header isn't needed.
    static Handler (*set_handler)(Handler) = nullptr;
    std::string error;
    // When the library or the symbol is missing, the message is dropped and Xlib keeps its own
    // handler; opening the window goes on all the same.
    if (kernel::open_library("libX11.so.6",
                             {kernel::library_symbol("XSetIOErrorHandler", set_handler)}, error)) {
        set_handler(display_lost);
    }
}

// Owns the window and all that hangs on it. A host is usable only after open has succeeded, which
// create_sdl_host sees to; the members start out null or false, so the destructor can tell how far
// open came.
class SdlHost final : public Host {
public:
    // Only a reference is kept: the table is the static one in load_sdl, which lives until the
    // program ends.
    explicit SdlHost(const Sdl& sdl) : sdl_(sdl) {}

    // Each thing made is stored in its member at once. A failing step can therefore just set
    // `error` and return false, and the destructor releases what came before it.
    bool open(int width, int height, int scale, std::string& error) {
        if (sdl_.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = sdl_.SDL_GetError();
            return false;
        }
        // Set before the next possible return, so that the subsystem is also shut down when a
        // later step fails.
        video_ = true;
        // SDL falls back on drivers that show nothing when no server answers:
        // that is no display.
        const char* driver = sdl_.SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            error =
                std::string("the video driver \"") + (driver ? driver : "") + "\" shows nothing";
            return false;
        }
        // The driver's name is known only after the video subsystem has started, and the handler
        // concerns only a connection made through Xlib.
        if (std::strcmp(driver, "x11") == 0) {
            watch_x_connection();
        }
        // Zero or less asks for an automatic scale: the largest whole one that keeps the window
        // within nine tenths of the first display, both ways. It stays 1 if the display's mode
        // can't be read or even twice the size is too large.
        if (scale <= 0) {
            SDL_DisplayMode mode;
            scale = 1;
            if (sdl_.SDL_GetDesktopDisplayMode(0, &mode) == 0) {
                // For 640x480 on a 1920x1080 desktop the limits are 1728 and 972. Scale 2 needs
                // 1280x960 and fits; scale 3 needs 1920 across and doesn't, so the result is 2.
                while ((scale + 1) * width <= mode.w * 9 / 10 &&
                       (scale + 1) * height <= mode.h * 9 / 10) {
                    ++scale;
                }
            }
        }
        scale_ = scale;
        width_ = width;
        height_ = height;
        // Without flags the window can't be resized by the user, so its size stays the screen's
        // times scale_, as poll's mouse arithmetic expects.
        window_ = sdl_.SDL_CreateWindow("Corvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width * scale, height * scale, 0);
        if (!window_) {
            error = sdl_.SDL_GetError();
            return false;
        }
        renderer_ = sdl_.SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            error = sdl_.SDL_GetError();
            return false;
        }
        // The texture has the unscaled size; show_frame stretches it. RGB888 takes 32 bits a pixel
        // with the top byte unused, hence the 4 bytes a pixel in present.
        texture_ = sdl_.SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!texture_) {
            error = sdl_.SDL_GetError();
            return false;
        }
        sdl_.SDL_ShowCursor(SDL_ENABLE);
        // Turns on the SDL_TEXTINPUT events that poll reports as text; key events alone carry no
        // typed characters.
        sdl_.SDL_StartTextInput();
        return true;
    }

    // Releases whatever open, beep and set_pointer acquired, and tests each member because open
    // may have stopped halfway. After a lost display it releases nothing, as the process is
    // already ending.
    ~SdlHost() override {
        if (g_display_lost) {
            return;
        }
        if (audio_) {
            sdl_.SDL_CloseAudioDevice(audio_);
        }
        // The texture goes before its renderer: destroying the renderer frees its textures, and
        // the pointer held here would then be stale.
        if (texture_) {
            sdl_.SDL_DestroyTexture(texture_);
        }
        if (renderer_) {
            sdl_.SDL_DestroyRenderer(renderer_);
        }
        if (window_) {
            sdl_.SDL_DestroyWindow(window_);
        }
        // Cursors belong to the video subsystem, so they are freed while it still runs.
        for (SDL_Cursor* c : system_cursors_) {
            if (c) {
                sdl_.SDL_FreeCursor(c);
            }
        }
        if (image_cursor_) {
            sdl_.SDL_FreeCursor(image_cursor_);
        }
        // Tested apart from audio_, since the subsystem may have started although no device
        // opened.
        if (audio_init_) {
            sdl_.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        if (video_) {
            sdl_.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool has_display() const override { return true; }
    int scale() const override { return scale_; }

    void present(const gdi::Surface& screen) override {
        // A screen of another size fits neither the texture nor the row length passed below, so
        // the frame is dropped and the last one stays.
        if (screen.width() != width_ || screen.height() != height_) {
            return;
        }
        // SDL copies the pixels into the texture, so show_frame can draw them again later without
        // the surface.
        sdl_.SDL_UpdateTexture(texture_, nullptr, screen.pixels().data(), width_ * 4);
        // Must be set first: show_frame draws nothing until a frame is in the texture.
        presented_ = true;
        show_frame();
    }

    // The last frame again: the desktop lost the window's pixels (it was
    // unmapped, minimised or covered) and asks for them.
    void show_frame() {
        // The window can be exposed before the first present, when the texture's contents are
        // still undefined.
        if (!presented_) {
            return;
        }
        sdl_.SDL_RenderClear(renderer_);
        // Null for both rectangles stretches the whole texture over the whole window, which is
        // where the integer scale is applied.
        sdl_.SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        sdl_.SDL_RenderPresent(renderer_);
    }

    // Hands out one event for each call and returns false, with `out` untouched, once the queue is
    // empty. A `break` leaves only the switch, so an event of no interest makes the loop fetch the
    // next one. Each reported event starts from a fresh RawEvent, so no field of an earlier one is
    // carried over.
    bool poll(RawEvent& out) override {
        SDL_Event e;
        while (sdl_.SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                out = RawEvent{};
                out.kind = RawEvent::Kind::Quit;
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    // Redrawn on the spot and not reported, so an uncovered window gets its
                    // picture back only when poll is called.
                    show_frame();
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const unsigned vk = virtual_key(e.key.keysym);
                if (!vk) {
                    break;
                }
                out = RawEvent{};
                out.kind = RawEvent::Kind::Key;
                out.vk = vk;
                out.down = e.type == SDL_KEYDOWN; // a repeat is a press while held
                return true;
            }
            case SDL_TEXTINPUT: {
                // Alt with a key is a menu's mnemonic, which its key event carries;
                // AltGr (the right Alt) types the layout's third characters.
                const SDL_Keymod mods = sdl_.SDL_GetModState();
                // Left Alt with F is dropped here; if the right Alt or the mode key is held as
                // well, the text goes through.
                if ((mods & KMOD_LALT) && !(mods & (KMOD_RALT | KMOD_MODE))) {
                    break;
                }
                out = RawEvent{};
                out.kind = RawEvent::Kind::Text;
                out.text = e.text.text;
                return true;
            }
            case SDL_MOUSEMOTION:
                out = RawEvent{};
                out.kind = RawEvent::Kind::MouseMove;
                // From window pixels to screen pixels: at scale 3, the window columns 6 to 8 are
                // all screen column 2.
                out.x = e.motion.x / scale_;
                out.y = e.motion.y / scale_;
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL numbers the buttons left, middle, right, while RawEvent counts left 0, right
                // 1, middle 2. Other buttons keep -1 and are dropped.
                int button = -1;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    button = 0;
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    button = 1;
                } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                    button = 2;
                }
                if (button < 0) {
                    break;
                }
                out = RawEvent{};
                out.kind = RawEvent::Kind::MouseButton;
                out.button = button;
                out.down = e.type == SDL_MOUSEBUTTONDOWN;
                out.x = e.button.x / scale_;
                out.y = e.button.y / scale_;
                return true;
            }
            default:
                break;
            }
        }
        return false;
    }

    // A null event pointer leaves the event in the queue for the next poll. A negative timeout
    // waits without limit, and 0 returns at once. The event that ends the wait may be one that
    // poll skips, so a return doesn't promise a RawEvent.
    void wait(int timeout_ms) override {
        if (timeout_ms < 0) {
            sdl_.SDL_WaitEvent(nullptr);
        } else {
            sdl_.SDL_WaitEventTimeout(nullptr, timeout_ms);
        }
    }

    // 80 ms of a soft 800 Hz square wave; silently nothing without audio.
    void beep() override {
        // Audio starts with the first beep. If the subsystem fails to start, audio_init_ stays
        // false and the next beep tries again; if only the device fails to open, it isn't tried
        // again.
        if (!audio_init_) {
            audio_init_ = sdl_.SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (!audio_init_) {
                return;
            }
            // The braces leave the callback null, which SDL_QueueAudio requires.
            SDL_AudioSpec want{};
            want.freq = 22050;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            // The 0 at the end allows no change to the format, so SDL converts for the hardware
            // itself and the samples below can stay 16-bit mono.
            audio_ = sdl_.SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
            if (audio_) {
                // SDL opens a device paused; without this call the queued samples would never
                // play.
                sdl_.SDL_PauseAudioDevice(audio_, 0);
            }
        }
        if (!audio_) {
            return;
        }
        // At 22050 Hz this makes 1764 samples.
        const int n = spec_.freq * 80 / 1000;
        std::vector<Sint16> samples(static_cast<std::size_t>(n));
        // 22050 / 800 is 27 in whole samples, of which 13 are high and 14 low, so the tone is
        // really about 817 Hz.
        const int period = spec_.freq / 800;
        for (int i = 0; i < n; ++i) {
            samples[static_cast<std::size_t>(i)] = (i % period) < period / 2 ? 3000 : -3000;
        }
        // The length is in bytes, 3528 for 1764 samples. SDL copies them, so the vector may go; a
        // beep during another one is queued after it.
        sdl_.SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(n * sizeof(Sint16)));
    }

    void set_title(const std::string& title) override {
        // title_ starts as the name given to SDL_CreateWindow, so even the first comparison is
        // right.
        if (title != title_) {
            title_ = title;
            sdl_.SDL_SetWindowTitle(window_, title.c_str());
        }
    }

    void set_icon(const Image& icon) override {
        // An image that surface_of refuses leaves the present icon in place. SDL keeps its own
        // copy of the icon, so the surface can be freed at once.
        if (SDL_Surface* s = surface_of(icon)) {
            sdl_.SDL_SetWindowIcon(window_, s);
            sdl_.SDL_FreeSurface(s);
        }
    }

    void set_pointer(Pointer pointer, const Image* image, int hot_x, int hot_y) override {
        // Only hides the pointer; the cursor objects are kept, and the next call with another
        // pointer shows it again.
        if (pointer == Pointer::Hidden) {
            sdl_.SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        sdl_.SDL_ShowCursor(SDL_ENABLE);
        SDL_Cursor* cursor = nullptr;
        if (pointer == Pointer::Image && image) {
            // The picture at the window's scale, as the screen under it is.
            Image big;
            big.width = image->width * scale_;
            big.height = image->height * scale_;
            // `big` must live until the SDL cursor is made, because surface_of doesn't copy the
            // pixels.
            big.pixels.resize(static_cast<std::size_t>(big.width) * big.height);
            for (int y = 0; y < big.height; ++y) {
                for (int x = 0; x < big.width; ++x) {
                    // Each pixel becomes a block of scale_ by scale_: at scale 2, column 5 of the
                    // large picture takes column 2 of the small one. The caller's image must hold
                    // width * height pixels.
                    big.pixels[static_cast<std::size_t>(y) * big.width + x] =
                        image->pixels[static_cast<std::size_t>(y / scale_) * image->width +
                                      x / scale_];
                }
            }
            if (SDL_Surface* s = surface_of(big)) {
                // The hot spot grows with the picture, or a click would land beside the point it
                // shows.
                cursor = sdl_.SDL_CreateColorCursor(s, hot_x * scale_, hot_y * scale_);
                sdl_.SDL_FreeSurface(s);
            }
            if (image_cursor_) {
                sdl_.SDL_FreeCursor(image_cursor_);
            }
            // One image cursor is owned at a time. After a failed creation this stores null, so
            // the freed cursor is not freed again by the destructor.
            image_cursor_ = cursor;
        } else {
            // Pointer::Image without an image also comes here and gets the arrow.
            const SDL_SystemCursor id = system_cursor(pointer);
            // A reference to the array's slot, so a cursor made below is kept and used again. If
            // its creation fails the slot stays null, and the next request tries once more.
            SDL_Cursor*& slot = system_cursors_[static_cast<std::size_t>(id)];
            if (!slot) {
                slot = sdl_.SDL_CreateSystemCursor(id);
            }
            cursor = slot;
        }
        // Null after a failed creation; no cursor is set then.
        if (cursor) {
            sdl_.SDL_SetCursor(cursor);
        }
    }

    bool clipboard_text(std::string& out) override {
        if (!sdl_.SDL_HasClipboardText()) {
            return false;
        }
        char* text = sdl_.SDL_GetClipboardText();
        if (!text) {
            return false;
        }
        // Copied into the string before the free. The text comes from SDL's allocator and must go
        // back through SDL_free.
        out = text;
        sdl_.SDL_free(text);
        return true;
    }

    void set_clipboard_text(const std::string& text) override {
        sdl_.SDL_SetClipboardText(text.c_str());
    }

private:
    // A surface over the image's pixels (which must outlive it).
    SDL_Surface* surface_of(const Image& image) {
        // The signs are tested before the cast, which would turn a negative width into a huge
        // size. Null is also what SDL returns on failure, so callers need only one test.
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() < static_cast<std::size_t>(image.width) * image.height) {
            return nullptr;
        }
        // SDL asks for a writable pointer, but the callers here only have the surface read. A row
        // is width * 4 bytes, 128 for a 32-pixel icon, and the top byte of each pixel is its
        // alpha.
        return sdl_.SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint32_t*>(image.pixels.data()), image.width, image.height, 32,
            image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    }

    const Sdl& sdl_;
    bool video_ = false;
    // The audio subsystem is running, which doesn't mean that a device is open.
    bool audio_init_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool presented_ = false; // the texture holds a frame
    // Indexed by SDL_SystemCursor; each entry is null until set_pointer first needs it, and is
    // then owned until the destructor.
    std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> system_cursors_{};
    SDL_Cursor* image_cursor_ = nullptr;
    std::string title_ = "Corvane";
    // 0 means no open device.
    SDL_AudioDeviceID audio_ = 0;
    // The format the device was opened with; beep works out its sample counts from it.
    SDL_AudioSpec spec_{};
    // Window pixels for each screen pixel, at least 1, so poll can divide by it.
    int scale_ = 1;
    // The screen's size before scaling, fixed by open.
    int width_ = 0;
    int height_ = 0;
};

} // namespace

std::unique_ptr<Host> create_sdl_host(int width, int height, int scale, std::string& error) {
    const Sdl* sdl = load_sdl(error);
    if (!sdl) {
        return nullptr;
    }
    auto host = std::make_unique<SdlHost>(*sdl);
    // On failure the unique_ptr destroys the half-opened host, whose destructor undoes the steps
    // that succeeded; `error` already holds open's reason.
    if (!host->open(width, height, scale, error)) {
        return nullptr;
    }
    return host;
}

} // namespace corvane::host
