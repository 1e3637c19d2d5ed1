// The whole game in a window, on X servers of several screen sizes without a window manager (as
// a tester or CI has them). The game asks for full screen as it starts; nothing grants it, so it
// stays in its window. What the X server shows in that window must be the headless picture of
// the same frame scaled to the window, before and after the window is resized, and a press where
// a button is drawn must reach that button. Once more under a window manager that grants full
// screen: the same on the whole screen, and in the window again after F11.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameClasses.h"
#include "runtime/app/App.h"
#include "runtime/app/Host.h"
#include "runtime/app/WindowHost.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/render/Renderer.h"
#include "runtime/timeline/MovieClip.h"
#include "shell/Register.h"
#include "tests/runtime/window/Xvfb.h"
#include "tests/support/TestSupport.h"

// Last: Xlib's macros (None, Bool, Status...) must not reach the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// Runs the test's own steps in place of the frame loop, with the window host doing the frames.
class Probe : public rt::Host {
public:
    Probe(rt::Runtime& rt, std::unique_ptr<rt::Host> inner, std::function<void(Probe&)> steps)
        : rt_(rt), inner_(std::move(inner)), steps_(std::move(steps)) {}
    void run(rt::FrameLoop&) override { steps_(*this); }

    rt::Runtime& runtime() { return rt_; }
    const rt::Host& host() const { return *inner_; }
    void frames(int n) {
        rt::FrameLoop loop(rt_, uint64_t(n));
        inner_->run(loop);
    }
    // Frames until done() holds, for at most `seconds` of wall time.
    bool until(const std::function<bool()>& done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }

private:
    rt::Runtime& rt_;
    std::unique_ptr<rt::Host> inner_;
    std::function<void(Probe&)> steps_;
};

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;  // x, y: on the screen
};

// The X server's own geometry of a window, from the test's connection.
Geometry geometry(Display* dpy, Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(dpy, w, &a);
    Window child;
    Geometry g;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &g.x, &g.y, &child);
    g.w = a.width, g.h = a.height;
    return g;
}

// What the X server shows in the window, as 0xRRGGBB.
std::vector<uint32_t> grab(Display* dpy, Window w, const Geometry& g) {
    std::vector<uint32_t> px;
    XImage* img = XGetImage(dpy, w, 0, 0, unsigned(g.w), unsigned(g.h), AllPlanes, ZPixmap);
    if (!img) return px;
    px.resize(size_t(g.w) * g.h);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) px[size_t(y) * g.w + x] = uint32_t(XGetPixel(img, x, y)) & 0xFFFFFF;
    XDestroyImage(img);
    return px;
}

// The headless picture of the stage (what --screenshot writes) placed into a w x h window as the
// stage's scale mode and alignment place it, black around it.
std::vector<uint32_t> headlessScaled(rt::Stage& stage, int w, int h) {
    auto headless = rt::renderToBitmap(stage);
    cairo_surface_t* src = rt::surfaceFor(*headless);
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(dst);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    rt::Matrix v = rt::stageView(stage.scaleMode, stage.align, w, h);
    cairo_matrix_t m;
    cairo_matrix_init(&m, v.a, v.b, v.c, v.d, v.tx, v.ty);
    cairo_set_matrix(cr, &m);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, headless->width(), headless->height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(dst);
    std::vector<uint32_t> px(size_t(w) * h);
    const unsigned char* data = cairo_image_surface_get_data(dst);
    const int stride = cairo_image_surface_get_stride(dst);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] =
                reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x] & 0xFFFFFF;
    cairo_surface_destroy(dst);
    cairo_surface_destroy(src);
    return px;
}

// The share of the window's pixels the scaled headless picture does not account for. The two are
// drawn at different scales, so an edge may fall a pixel over and be smoothed differently: a pixel
// is accounted for when each channel is within `tolerance` of the range the scaled picture has
// over the 3 x 3 pixels around it.
double unexplained(const std::vector<uint32_t>& shot, const std::vector<uint32_t>& want, int w, int h,
                   int tolerance = 40) {
    if (shot.size() != size_t(w) * h || want.size() != shot.size()) return 1;
    size_t bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t got = shot[size_t(y) * w + x];
            for (int s = 0; s < 24; s += 8) {
                int lo = 255, hi = 0, v = int((got >> s) & 0xFF);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = std::clamp(x + dx, 0, w - 1), ny = std::clamp(y + dy, 0, h - 1);
                        int c = int((want[size_t(ny) * w + nx] >> s) & 0xFF);
                        lo = std::min(lo, c), hi = std::max(hi, c);
                    }
                if (v < lo - tolerance || v > hi + tolerance) {
                    ++bad;
                    break;
                }
            }
        }
    return double(bad) / double(shot.size());
}

void writePng(const std::vector<uint32_t>& px, int w, int h, const std::filesystem::path& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(data + size_t(y) * stride)[x] = px[size_t(y) * w + x];
    cairo_surface_mark_dirty(s);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// A process has one X server of one screen size: another size is played by a run of this test
// alone, in a process of its own (ctest runs every test so anyway).
void rerunAlone() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    pid_t pid = fork();
    if (pid == 0) {
        execl("/proc/self/exe", "game_window_tests", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = -1;
    ASSERT_GT(pid, 0);
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run on its own X server failed";
}

// A window manager of the least kind, on a connection and thread of its own: it maps and
// configures windows as asked and grants full screen (the _NET_WM_STATE message), giving the
// window the whole screen and its old place back when full screen ends.
class FullScreenManager {
public:
    ~FullScreenManager() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (dpy_) XCloseDisplay(dpy_);
    }
    bool start() {
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) return false;
        state_ = XInternAtom(dpy_, "_NET_WM_STATE", False);
        full_ = XInternAtom(dpy_, "_NET_WM_STATE_FULLSCREEN", False);
        XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(dpy_, False);
        thread_ = std::thread([this] {
            while (!stop_) {
                while (XPending(dpy_)) {
                    XEvent e;
                    XNextEvent(dpy_, &e);
                    handle(e);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        return true;
    }

private:
    void handle(XEvent& e) {
        if (e.type == MapRequest) {
            XMapWindow(dpy_, e.xmaprequest.window);
        } else if (e.type == ConfigureRequest) {
            auto& r = e.xconfigurerequest;
            XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
            XConfigureWindow(dpy_, r.window, unsigned(r.value_mask), &c);
        } else if (e.type == ClientMessage && e.xclient.message_type == state_ &&
                   (Atom(e.xclient.data.l[1]) == full_ || Atom(e.xclient.data.l[2]) == full_)) {
            Window w = e.xclient.window;
            long action = e.xclient.data.l[0];  // 0 remove, 1 add, 2 toggle
            bool isFull = saved_.count(w) > 0;
            bool on = action == 2 ? !isFull : action == 1;
            if (on && !isFull) {
                Geometry g = geometry(dpy_, w);
                saved_[w] = g;
                XMoveResizeWindow(dpy_, w, 0, 0, unsigned(DisplayWidth(dpy_, 0)),
                                  unsigned(DisplayHeight(dpy_, 0)));
                XChangeProperty(dpy_, w, state_, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&full_), 1);
            } else if (!on && isFull) {
                Geometry g = saved_[w];
                saved_.erase(w);
                XMoveResizeWindow(dpy_, w, g.x, g.y, unsigned(g.w), unsigned(g.h));
                XChangeProperty(dpy_, w, state_, XA_ATOM, 32, PropModeReplace, nullptr, 0);
            }
        }
        XFlush(dpy_);
    }

    Display* dpy_ = nullptr;
    Atom state_ = 0, full_ = 0;
    std::map<Window, Geometry> saved_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The game running in its window, for the test's steps.
struct GameInWindow {
    Probe& p;
    rt::Stage& stage;
    rt::Ref<rt::MovieClip> root;
    Display* dpy;          // the test's own connection
    Display* gameDisplay;  // SDL's
    Window window;
    std::filesystem::path data;
    int presses = 0;  // on the sound switch

    Geometry where() const { return geometry(dpy, window); }

    // What the X server shows in the window against the headless picture of the same frame.
    void comparePicture(const std::string& when) {
        XSync(gameDisplay, False);  // the game's last frame has reached the server
        Geometry g = where();
        auto shot = grab(dpy, window, g);
        auto want = headlessScaled(stage, g.w, g.h);
        double share = unexplained(shot, want, g.w, g.h);
        if (share > 0.01) {
            writePng(shot, g.w, g.h, data / (when + "-window.png"));
            writePng(want, g.w, g.h, data / (when + "-headless.png"));
        }
        EXPECT_LT(share, 0.01) << when << ": " << share * 100 << "% of the " << g.w << " x " << g.h
                               << " window differs from the headless picture (both in " << data << ")";
    }

    // A press at the sound switch's drawn place, through the X server as a mouse makes it.
    void pressSwitch(const std::string& when) {
        auto sw = rt::child<rt::DisplayObject>(root.get(), "music_mc");
        ASSERT_TRUE(sw) << when;
        sw->on(rt::MouseEvent::MOUSE_DOWN, "test", [this](rt::Event&) { ++presses; });  // once: same key
        rt::Rectangle b = sw->getBounds(&stage);
        rt::Point centre{b.x + b.width / 2, b.y + b.height / 2};
        Geometry g = where();
        rt::Point at = rt::stageView(stage.scaleMode, stage.align, g.w, g.h).transform(centre);
        int before = presses;
        XTestFakeMotionEvent(dpy, -1, g.x + int(at.x), g.y + int(at.y), 0);
        XTestFakeButtonEvent(dpy, 1, True, 0);
        XTestFakeButtonEvent(dpy, 1, False, 0);
        XFlush(dpy);
        EXPECT_TRUE(p.until([&] { return presses > before; }, 2)) << when << ": the press missed the switch";
        double unit = stage.stageWidth() / g.w + 0.5;  // stage units in a window pixel, and rounding
        EXPECT_NEAR(stage.pointer().x, centre.x, unit) << when;
        EXPECT_NEAR(stage.pointer().y, centre.y, unit) << when;
    }

    void key(KeySym sym) {
        KeyCode code = XKeysymToKeycode(dpy, sym);
        XTestFakeKeyEvent(dpy, code, True, 0);
        XTestFakeKeyEvent(dpy, code, False, 0);
        XFlush(dpy);
    }

    // Frames until the window has that size (at most two seconds), then a few more.
    void waitForSize(int w, int h) {
        p.until(
            [&] {
                Geometry g = where();
                return g.w == w && g.h == h;
            },
            2);
        p.frames(5);
    }
};

// The game from its start to its title in a window on a screenWidth x screenHeight X server,
// then the steps.
void playGame(int screenWidth, int screenHeight, bool windowManager,
              const std::function<void(GameInWindow&)>& steps) {
    std::string why;
    bool otherSize = false;
    if (!testx::Xvfb::ready(screenWidth, screenHeight, why, &otherSize)) {
        if (otherSize) return rerunAlone();
        GTEST_SKIP() << why;
    }
    Display* dpy = XOpenDisplay(nullptr);
    ASSERT_TRUE(dpy) << "no connection to the test's X server";
    FullScreenManager manager;
    if (windowManager) {
        ASSERT_TRUE(manager.start());
    }
    const auto data = testsupport::freshDir("game-window");

    rt::AppOptions options;
    options.dataDir = data.string();
    options.tracePath = (data / "trace.txt").string();
    rt::AppHooks hooks;
    hooks.registerGame = game::registerGameClasses;
    hooks.rootSymbol = game::rootClipSymbol();
    std::ostringstream err;
    hooks.err = &err;
    bool played = false;
    hooks.windowHost = [&](rt::Runtime& rt) -> std::unique_ptr<rt::Host> {
        auto inner = rt::makeWindowHost(rt);
        if (!inner) return nullptr;
        return std::make_unique<Probe>(rt, std::move(inner), [&](Probe& p) {
            played = true;
            rt::Stage& stage = p.runtime().stage();
            auto root = std::dynamic_pointer_cast<rt::MovieClip>(stage.getChildAt(0));
            ASSERT_TRUE(root);
            SDL_Window* window = SDL_GetWindowFromID(rt::windowId(p.host()));
            ASSERT_TRUE(window);
            SDL_SysWMinfo wm;
            SDL_VERSION(&wm.version);
            ASSERT_TRUE(SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11);
            // The title comes about six seconds after the start.
            ASSERT_TRUE(p.until([&] { return root->currentFrame() == 3; }, 60)) << "the title never came";
            p.frames(5);
            GameInWindow game{p, stage, root, dpy, wm.info.x11.display, wm.info.x11.window, data};
            steps(game);
        });
    };
    int status = rt::runApp(options, hooks);
    EXPECT_TRUE(played) << "the game did not open a window: " << err.str();
    EXPECT_EQ(status, 0) << err.str();
    XCloseDisplay(dpy);
}

struct Screen {
    int w, h;
    int windowW, windowH;  // the window the game opens: the stage's size, shrunk to fit 90% of the screen
    int resizedW, resizedH;
};

// No window manager: nothing grants the game's full screen, so it stays in its window.
void playWithoutWindowManager(const Screen& screen) {
    playGame(screen.w, screen.h, false, [&](GameInWindow& game) {
        EXPECT_EQ(game.stage.displayState, rt::StageDisplayState::NORMAL);
        Geometry g = game.where();
        EXPECT_EQ(g.w, screen.windowW);
        EXPECT_EQ(g.h, screen.windowH);
        game.comparePicture("start");
        game.pressSwitch("start");

        // Resized from outside, as a user or a window manager does.
        XResizeWindow(game.dpy, game.window, unsigned(screen.resizedW), unsigned(screen.resizedH));
        XSync(game.dpy, False);
        game.waitForSize(screen.resizedW, screen.resizedH);
        g = game.where();
        EXPECT_EQ(g.w, screen.resizedW);
        EXPECT_EQ(g.h, screen.resizedH);
        game.comparePicture("resized");
        game.pressSwitch("resized");
        EXPECT_EQ(game.presses, 2);
    });
}

}  // namespace

// The window is 1260 x 756, a little smaller than the stage.
TEST(GameWindow, OnAScreenOf1400x900) {
    playWithoutWindowManager({1400, 900, 1260, 756, 1000, 720});
}
// The window has the stage's own size; resized, it is larger than the stage.
TEST(GameWindow, OnAScreenOf1920x1080) {
    playWithoutWindowManager({1920, 1080, 1280, 768, 1600, 800});
}
// A small screen: the window is 900 x 540.
TEST(GameWindow, OnAScreenOf1024x600) {
    playWithoutWindowManager({1024, 600, 900, 540, 700, 500});
}

// A window manager grants full screen: the game fills the screen; F11 leaves it and asks again.
TEST(GameWindow, FullScreenWhereAWindowManagerGrantsIt) {
    playGame(1400, 900, true, [](GameInWindow& game) {
        EXPECT_EQ(game.stage.displayState, rt::StageDisplayState::FULL_SCREEN_INTERACTIVE);
        Geometry g = game.where();
        EXPECT_EQ(g.w, 1400);
        EXPECT_EQ(g.h, 900);
        game.comparePicture("full screen");
        game.pressSwitch("full screen");

        game.key(XK_F11);
        game.waitForSize(1260, 756);
        EXPECT_EQ(game.stage.displayState, rt::StageDisplayState::NORMAL);
        game.comparePicture("after F11");
        game.pressSwitch("after F11");

        game.key(XK_F11);
        game.waitForSize(1400, 900);
        EXPECT_EQ(game.stage.displayState, rt::StageDisplayState::FULL_SCREEN_INTERACTIVE);
        game.comparePicture("after F11 again");
        EXPECT_EQ(game.presses, 2);
    });
}
