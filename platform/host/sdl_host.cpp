// The SDL2 host: the screen in a real window at an integer scale, the
// window's keyboard and mouse as raw events, and a short beep.
#include <SDL.h>
#include <cmath>
#include <cstring>
#include <vector>

#include "corvane/host/host.h"
#include "win16/user.h"

namespace corvane::host {

namespace {

// SDL key codes to virtual keys (US layout).
unsigned virtual_key(const SDL_Keysym& k) {
    const SDL_Keycode c = k.sym;
    if (c >= SDLK_a && c <= SDLK_z)
        return 'A' + static_cast<unsigned>(c - SDLK_a);
    if (c >= SDLK_0 && c <= SDLK_9)
        return '0' + static_cast<unsigned>(c - SDLK_0);
    if (c >= SDLK_F1 && c <= SDLK_F12)
        return VK_F1 + static_cast<unsigned>(c - SDLK_F1);
    switch (c) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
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
        return 0;
    }
}

class SdlHost final : public Host {
public:
    bool open(int width, int height, int scale, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        video_ = true;
        // SDL falls back on drivers that show nothing when no server answers:
        // that is no display.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            error =
                std::string("the video driver \"") + (driver ? driver : "") + "\" shows nothing";
            return false;
        }
        if (scale <= 0) {
            SDL_DisplayMode mode;
            scale = 1;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
                while ((scale + 1) * width <= mode.w * 9 / 10 &&
                       (scale + 1) * height <= mode.h * 9 / 10)
                    ++scale;
        }
        scale_ = scale;
        width_ = width;
        height_ = height;
        window_ = SDL_CreateWindow("Corvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width * scale, height * scale, 0);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            error = SDL_GetError();
            return false;
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
        if (!texture_) {
            error = SDL_GetError();
            return false;
        }
        SDL_ShowCursor(SDL_ENABLE);
        return true;
    }

    ~SdlHost() override {
        if (audio_)
            SDL_CloseAudioDevice(audio_);
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (audio_init_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (video_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool has_display() const override { return true; }
    int scale() const override { return scale_; }

    void present(const gdi::Surface& screen) override {
        if (screen.width() != width_ || screen.height() != height_)
            return;
        SDL_UpdateTexture(texture_, nullptr, screen.pixels().data(), width_ * 4);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    bool poll(RawEvent& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                out = RawEvent{};
                out.kind = RawEvent::Kind::Quit;
                return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const unsigned vk = virtual_key(e.key.keysym);
                if (!vk)
                    break;
                out = RawEvent{};
                out.kind = RawEvent::Kind::Key;
                out.vk = vk;
                out.down = e.type == SDL_KEYDOWN; // a repeat is a press while held
                return true;
            }
            case SDL_MOUSEMOTION:
                out = RawEvent{};
                out.kind = RawEvent::Kind::MouseMove;
                out.x = e.motion.x / scale_;
                out.y = e.motion.y / scale_;
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int button = -1;
                if (e.button.button == SDL_BUTTON_LEFT)
                    button = 0;
                else if (e.button.button == SDL_BUTTON_RIGHT)
                    button = 1;
                else if (e.button.button == SDL_BUTTON_MIDDLE)
                    button = 2;
                if (button < 0)
                    break;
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

    void wait(int timeout_ms) override {
        if (timeout_ms < 0)
            SDL_WaitEvent(nullptr);
        else
            SDL_WaitEventTimeout(nullptr, timeout_ms);
    }

    // 80 ms of a soft 800 Hz square wave; silently nothing without audio.
    void beep() override {
        if (!audio_init_) {
            audio_init_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (!audio_init_)
                return;
            SDL_AudioSpec want{};
            want.freq = 22050;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
            if (audio_)
                SDL_PauseAudioDevice(audio_, 0);
        }
        if (!audio_)
            return;
        const int n = spec_.freq * 80 / 1000;
        std::vector<Sint16> samples(static_cast<std::size_t>(n));
        const int period = spec_.freq / 800;
        for (int i = 0; i < n; ++i)
            samples[static_cast<std::size_t>(i)] = (i % period) < period / 2 ? 3000 : -3000;
        SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(n * sizeof(Sint16)));
    }

private:
    bool video_ = false;
    bool audio_init_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    SDL_AudioSpec spec_{};
    int scale_ = 1;
    int width_ = 0;
    int height_ = 0;
};

} // namespace

std::unique_ptr<Host> create_sdl_host(int width, int height, int scale, std::string& error) {
    auto host = std::make_unique<SdlHost>();
    if (!host->open(width, height, scale, error))
        return nullptr;
    return host;
}

} // namespace corvane::host
