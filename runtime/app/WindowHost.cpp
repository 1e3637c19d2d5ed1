#include "runtime/app/WindowHost.h"

#include <SDL.h>
#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

#include "runtime/app/Host.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/render/Pictures.h"
#include "runtime/render/Renderer.h"
#include "runtime/time/Clock.h"

// Last: Xlib's macros (None, Bool, Status...) must not reach the headers above.
#include <SDL_syswm.h>

namespace rt {

Matrix stageView(const std::string& scaleMode, const std::string& align, double w, double h) {
    const double sw = Stage::DESIGN_WIDTH, sh = Stage::DESIGN_HEIGHT;
    if (!(w > 0) || !(h > 0)) return {};
    double sx = 1, sy = 1;
    if (scaleMode == StageScaleMode::EXACT_FIT) {
        return {w / sw, 0, 0, h / sh, 0, 0};
    } else if (scaleMode == StageScaleMode::NO_SCALE) {
        sx = sy = 1;
    } else if (scaleMode == StageScaleMode::NO_BORDER) {
        sx = sy = std::max(w / sw, h / sh);
    } else {  // showAll
        sx = sy = std::min(w / sw, h / sh);
    }
    double freeX = w - sw * sx, freeY = h - sh * sy;
    auto has = [&](char c) { return align.find(c) != std::string::npos; };
    double ox = has('L') ? 0 : has('R') ? freeX : freeX / 2;
    double oy = has('T') ? 0 : has('B') ? freeY : freeY / 2;
    return {sx, 0, 0, sy, std::round(ox), std::round(oy)};
}

unsigned desktopKeyCode(int k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return Keyboard::BACK;
        case SDLK_F1:
        case SDLK_MENU:
        case SDLK_APPLICATION: return Keyboard::MENU;
        case SDLK_F3:
        case SDLK_AC_SEARCH: return Keyboard::SEARCH;
        case SDLK_F11: return 0;  // the window host's own full-screen key
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Keyboard::ENTER;
        case SDLK_SPACE: return Keyboard::SPACE;
        case SDLK_TAB: return 9;
        case SDLK_LEFT: return Keyboard::LEFT;
        case SDLK_UP: return Keyboard::UP;
        case SDLK_RIGHT: return Keyboard::RIGHT;
        case SDLK_DOWN: return Keyboard::DOWN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return 17;
        case SDLK_LALT:
        case SDLK_RALT: return 18;
        case SDLK_DELETE: return 46;
        case SDLK_HOME: return 36;
        case SDLK_END: return 35;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        default: break;
    }
    if (k >= SDLK_a && k <= SDLK_z) return unsigned('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return unsigned(k);
    if (k >= SDLK_F2 && k <= SDLK_F12) return 113 + unsigned(k - SDLK_F2);  // F1 is Menu
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + unsigned(k - SDLK_KP_1);
    if (k == SDLK_KP_0) return 96;
    return 0;
}

namespace {

// The window's size as the X server has it. SDL takes a full-screen request as granted before a
// window manager answers it, and keeps the screen's size when none does (an X server without a
// window manager) while the window keeps its own: the server's answer is the size to draw for.
// False off X11.
bool x11WindowSize(SDL_Window* win, int& w, int& h) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(win, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
    using GetGeometry =
        Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
    // Mapped already: SDL's X11 video uses it.
    static const auto getGeometry = [] {
        void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        return lib ? reinterpret_cast<GetGeometry>(dlsym(lib, "XGetGeometry")) : nullptr;
    }();
    Window root;
    int x = 0, y = 0;
    unsigned gw = 0, gh = 0, border = 0, depth = 0;
    if (!getGeometry ||
        !getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &gw, &gh, &border, &depth))
        return false;
    w = int(gw), h = int(gh);
    return true;
}

unsigned charCodeFor(const SDL_Keysym& ks) {
    int k = ks.sym;
    bool shift = (ks.mod & KMOD_SHIFT) != 0;
    if (k >= SDLK_a && k <= SDLK_z) return unsigned(shift ? 'A' + (k - SDLK_a) : k);
    if (k >= 32 && k < 127) return unsigned(k);
    if (k == SDLK_RETURN) return 13;
    return 0;
}

class WindowHost : public Host {
public:
    WindowHost(SDL_Window* w, SDL_Renderer* r) : win_(w), ren_(r) { readSize(); }
    ~WindowHost() override {
        if (surface_) cairo_surface_destroy(surface_);
        if (tex_) SDL_DestroyTexture(tex_);
        if (hand_) SDL_FreeCursor(hand_);
        if (arrow_) SDL_FreeCursor(arrow_);
        SDL_DestroyRenderer(ren_);
        SDL_DestroyWindow(win_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void run(FrameLoop& loop) override {
        using clock = std::chrono::steady_clock;
        Runtime& rt = loop.runtime();
        if (!hand_) hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        if (!arrow_) arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        // The wall clock counts from the host's first run: a later run goes on from there.
        if (!start_) start_ = clock::now();
        const auto start = *start_;
        auto next = clock::now();
        while (loop.beforeTick()) {
            pump(rt);
            if (!rt.headless())
                rt.clock().advanceTo(std::chrono::duration<double, std::milli>(clock::now() - start).count());
            loop.tick();
            followDisplayState(rt);
            present(rt);
            updateCursor(rt);
            auto frame = std::chrono::microseconds(int64_t(1e6 / std::max(1.0, rt.stage().frameRate())));
            next += frame;
            auto now = clock::now();
            if (next < now - 5 * frame) next = now;  // after a long stall, do not race to catch up
            // The wait draws the art of what may come next, so that a new screen's first frame
            // finds its pictures drawn.
            renderAhead(rt.stage(), aheadUntil(steadyNs(now), steadyNs(next)));
            std::this_thread::sleep_until(next);
        }
    }

  private:
    // How long a window manager has to answer a full-screen change.
    static constexpr std::chrono::milliseconds kSettle{250};

    // Window coordinates to stage coordinates, through the size the window has.
    Point toStage(Runtime& rt, double wx, double wy) {
        Matrix v = stageView(rt.stage().scaleMode, rt.stage().align, winW_, winH_);
        return v.inverted().transform({wx, wy});
    }

    void readSize() {
        int w = 0, h = 0;
        if (!x11WindowSize(win_, w, h)) SDL_GetWindowSize(win_, &w, &h);
        winW_ = w, winH_ = h;
    }
    // Whether SDL, and so its renderer, takes the window for the size it has.
    bool sdlAgrees() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(win_, &w, &h);
        return w == winW_ && h == winH_;
    }
    bool fullScreen() const {
        return (SDL_GetWindowFlags(win_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    }

    void pump(Runtime& rt) {
        SDL_Event e;
        // Closing the last window sends both a window close and a quit: one EXITING for the two.
        bool quitPosted = false;
        auto quit = [&] {
            if (quitPosted) return;
            quitPosted = true;
            rt.postInput([] { platform::app().quit(); });
        };
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit(); break;
                case SDL_WINDOWEVENT:
                    readSize();  // before the presses that follow it
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                        rt.postInput([] { platform::app().deactivate(); });
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                        rt.postInput([] { platform::app().activate(); });
                    else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                        quit();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    Point p = toStage(rt, e.button.x, e.button.y);
                    bool down = e.type == SDL_MOUSEBUTTONDOWN;
                    rt.postInput([&rt, p, down] {
                        if (down) rt.stage().pointerDown(p.x, p.y);
                        else rt.stage().pointerUp(p.x, p.y);
                    });
                    break;
                }
                case SDL_MOUSEMOTION: {
                    Point p = toStage(rt, e.motion.x, e.motion.y);
                    rt.postInput([&rt, p] { rt.stage().pointerMove(p.x, p.y); });
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.keysym.sym == SDLK_F11) {
                        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                            fullScreenRefused_ = false;  // the player asks: the screen is asked again
                            auto& mode = rt.stage().displayState;
                            mode = mode == StageDisplayState::NORMAL ? StageDisplayState::FULL_SCREEN_INTERACTIVE
                                                                     : StageDisplayState::NORMAL;
                        }
                        break;
                    }
                    unsigned code = desktopKeyCode(e.key.keysym.sym);
                    if (!code) break;
                    bool device = code == Keyboard::BACK || code == Keyboard::MENU || code == Keyboard::SEARCH;
                    bool down = e.type == SDL_KEYDOWN;
                    if (device) {
                        // A device key is one press; its repeats and its release send nothing more.
                        if (down && !e.key.repeat) rt.postInput([code] { platform::deviceKey(code); });
                        break;
                    }
                    unsigned ch = charCodeFor(e.key.keysym);
                    rt.postInput([&rt, code, ch, down] {
                        if (down) rt.stage().keyDown(code, ch);
                        else rt.stage().keyUp(code, ch);
                    });
                    break;
                }
                default: break;
            }
        }
    }

    void present(Runtime& rt) {
        // SDL's renderer would draw for another size: the window keeps its last frame.
        if (!sdlAgrees()) return;
        int pw = 0, ph = 0, ww = winW_, wh = winH_;
        if (SDL_GetRendererOutputSize(ren_, &pw, &ph) != 0 || pw <= 0 || ph <= 0) return;
        if (pw != texW_ || ph != texH_) {
            if (tex_) SDL_DestroyTexture(tex_);
            if (surface_) cairo_surface_destroy(surface_);
            tex_ = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
            surface_ = render::frameSurface(pw, ph);
            texW_ = pw, texH_ = ph;
        }
        if (!tex_ || !surface_ || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return;
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, 0, 0, 0);  // the letterbox
        cairo_paint(cr);
        Matrix view = stageView(rt.stage().scaleMode, rt.stage().align, ww, wh);
        // High-density displays have more pixels than window units.
        double kx = ww > 0 ? double(pw) / ww : 1, ky = wh > 0 ? double(ph) / wh : 1;
        view = view.concat(Matrix{kx, 0, 0, ky, 0, 0});
        renderStage(cr, rt.stage(), view);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
        SDL_UpdateTexture(tex_, nullptr, cairo_image_surface_get_data(surface_), cairo_image_surface_get_stride(surface_));
        SDL_RenderClear(ren_);
        SDL_RenderCopy(ren_, tex_, nullptr, nullptr);
        SDL_RenderPresent(ren_);
    }

    // The stage's display state decides between the window and the whole screen. A change is
    // done once the window has the size SDL expects for it; a full screen the window does not get
    // within the grace was not granted: the window comes back and the display state says normal.
    // The game's own later requests are then answered at once; F11 asks the screen again.
    void followDisplayState(Runtime& rt) {
        auto now = std::chrono::steady_clock::now();
        auto& state = rt.stage().displayState;
        bool want = state != StageDisplayState::NORMAL;
        if (want && fullScreenRefused_ && !fullScreen()) {
            state = StageDisplayState::NORMAL;
            want = false;
        }
        if (want != fullScreen()) {
            SDL_SetWindowFullscreen(win_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            settleBy_ = now + kSettle;
        }
        if (settleBy_) readSize();
        if (sdlAgrees()) {
            settleBy_.reset();
            return;
        }
        if (!settleBy_) settleBy_ = now + kSettle;
        if (now < *settleBy_) return;
        settleBy_.reset();
        if (fullScreen()) {
            SDL_SetWindowFullscreen(win_, 0);
            fullScreenRefused_ = true;
            state = StageDisplayState::NORMAL;
            rt.trace("@window full screen was not granted; staying in a window");
            readSize();
        }
        // SDL keeps the size it expected (after a refused full screen, the screen's): told the
        // size the window has, its renderer draws for that.
        if (!sdlAgrees()) SDL_SetWindowSize(win_, winW_, winH_);
    }

  public:
    unsigned id() const { return SDL_GetWindowID(win_); }
    std::shared_ptr<BitmapData> picture() const {
        if (!surface_ || texW_ <= 0 || texH_ <= 0) return nullptr;
        auto bd = std::make_shared<BitmapData>(texW_, texH_, true, 0);
        const unsigned char* src = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < texH_; ++y)
            std::memcpy(bd->data() + size_t(y) * texW_, src + size_t(y) * stride, size_t(texW_) * 4);
        bd->touch();
        return bd;
    }

private:
    void updateCursor(Runtime& rt) {
        bool hidden = Mouse::hidden();
        if (hidden != cursorHidden_) {
            SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
            cursorHidden_ = hidden;
        }
        bool hand = rt.stage().handCursor();
        if (hand != handShown_ && hand_ && arrow_) {
            SDL_SetCursor(hand ? hand_ : arrow_);
            handShown_ = hand;
        }
    }

    SDL_Window* win_;
    SDL_Renderer* ren_;
    SDL_Texture* tex_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    int texW_ = 0, texH_ = 0;
    int winW_ = 0, winH_ = 0;  // the size the window has, in window units
    std::optional<std::chrono::steady_clock::time_point>
        settleBy_;  // a change the window has not followed yet
    bool fullScreenRefused_ = false;
    std::optional<std::chrono::steady_clock::time_point> start_;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    bool cursorHidden_ = false, handShown_ = false;
};

}  // namespace

unsigned windowId(const Host& host) {
    auto* w = dynamic_cast<const WindowHost*>(&host);
    return w ? w->id() : 0;
}

std::shared_ptr<BitmapData> shownPicture(const Host& host) {
    auto* w = dynamic_cast<const WindowHost*>(&host);
    return w ? w->picture() : nullptr;
}

std::unique_ptr<Host> makeWindowHost(Runtime& rt) {
    (void)rt;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the frame loop handles SIGINT itself
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    // The design size, shrunk to fit a smaller screen.
    int w = int(Stage::DESIGN_WIDTH), h = int(Stage::DESIGN_HEIGHT);
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        double s = std::min({1.0, mode.w * 0.9 / w, mode.h * 0.9 / h});
        w = int(w * s), h = int(h * s);
    }
    SDL_Window* win = SDL_CreateWindow("Glimmerfoal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* ren = SDL_CreateRenderer(win, -1, 0);
    if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!ren) {
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<WindowHost>(win, ren);
}

}  // namespace rt
