// The SDL2 window host: the stage scaled into the window, pointer and keys arriving as SDL
// events, focus, closing, the cursor and the frame pace. The tests that open a window start
// their own Xvfb server and are skipped where it is not installed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "runtime/app/Host.h"
#include "runtime/app/WindowHost.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/time/Clock.h"
#include "tests/runtime/window/Xvfb.h"

using namespace rt;

namespace {

// The tests' screen: smaller than the stage, so the window is the stage shrunk to fit.
constexpr int kScreenW = 1000, kScreenH = 700;

bool xReady(std::string& why) { return testx::Xvfb::ready(kScreenW, kScreenH, why); }

// Trace lines go nowhere, or into *lines.
RuntimeOptions quiet(bool headless = true, std::vector<std::string>* lines = nullptr) {
    RuntimeOptions o;
    o.headless = headless;
    o.traceSink = [lines](std::string_view l) {
        if (lines) lines->emplace_back(l);
    };
    return o;
}

Ref<Sprite> box(double x, double y, double w, double h, uint32_t colour) {
    auto s = make<Sprite>();
    s->graphics().beginFill(colour);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

bool near(uint32_t got, uint32_t want, int tol = 3) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(int((got >> s) & 0xFF) - int((want >> s) & 0xFF)) > tol) return false;
    return true;
}

struct WindowTest : ::testing::Test {
    std::vector<std::string> traced;
    Runtime rt{quiet(true, &traced)};
    std::unique_ptr<Host> host;
    SDL_Window* window = nullptr;
    unsigned id = 0;

    void SetUp() override {
        std::string why;
        if (!xReady(why)) GTEST_SKIP() << why;
        host = makeWindowHost(rt);
        ASSERT_TRUE(host) << "the window did not open: " << SDL_GetError();
        id = windowId(*host);
        window = SDL_GetWindowFromID(id);
        ASSERT_TRUE(window);
    }

    // Runs the host; step(frame) runs in each frame (from 1) and returns true to end the run.
    // Events it pushes arrive with the next frame's input.
    uint64_t run(int maxFrames, std::function<bool(int)> step) {
        int frame = 0;
        rt.stage().on(Event::ENTER_FRAME, "window-test", [&](Event&) {
            if (step(++frame)) rt.requestExit();
        });
        FrameLoop loop(rt, uint64_t(maxFrames));
        host->run(loop);
        rt.stage().off(Event::ENTER_FRAME, "window-test");
        return loop.frames();
    }

    Point windowSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {double(w), double(h)};
    }
    // Where a stage point shows in the window now.
    Point toWindow(Point stagePoint) {
        Point size = windowSize();
        return stageView(rt.stage().scaleMode, rt.stage().align, size.x, size.y).transform(stagePoint);
    }

    void pushButton(Point at, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(at.x);
        e.button.y = int(at.y);
        SDL_PushEvent(&e);
    }
    void pushMotion(Point at) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = int(at.x);
        e.motion.y = int(at.y);
        SDL_PushEvent(&e);
    }
    void pushWindowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = uint8_t(what);
        SDL_PushEvent(&e);
    }
    void pushKey(SDL_Keycode key) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = id;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
    }
};

}  // namespace

TEST(WindowMapping, StageViewFollowsScaleModeAndAlignment) {
    struct Case {
        std::string mode, align;
        double w, h;
        Point topLeft, bottomRight;  // where the stage's corners land in the window
    };
    Case cases[] = {
        {StageScaleMode::EXACT_FIT, "", 640, 600, {0, 0}, {640, 600}},  // stretched both ways
        {StageScaleMode::EXACT_FIT, "TL", 2560, 768, {0, 0}, {2560, 768}},
        {StageScaleMode::SHOW_ALL, "", 640, 600, {0, 108}, {640, 492}},  // letterboxed
        {StageScaleMode::SHOW_ALL, "TL", 640, 600, {0, 0}, {640, 384}},
        {StageScaleMode::SHOW_ALL, "B", 640, 600, {0, 216}, {640, 600}},
        {StageScaleMode::NO_BORDER, "", 640, 600, {-180, 0}, {820, 600}},  // filled and cropped
        {StageScaleMode::NO_SCALE, "", 640, 600, {-320, -84}, {960, 684}},
        {StageScaleMode::NO_SCALE, "TL", 640, 600, {0, 0}, {1280, 768}},
    };
    for (auto& c : cases) {
        Matrix v = stageView(c.mode, c.align, c.w, c.h);
        Point tl = v.transform({0, 0}), br = v.transform({Stage::DESIGN_WIDTH, Stage::DESIGN_HEIGHT});
        EXPECT_NEAR(tl.x, c.topLeft.x, 1e-9) << c.mode << " " << c.align;
        EXPECT_NEAR(tl.y, c.topLeft.y, 1e-9) << c.mode << " " << c.align;
        EXPECT_NEAR(br.x, c.bottomRight.x, 1e-9) << c.mode << " " << c.align;
        EXPECT_NEAR(br.y, c.bottomRight.y, 1e-9) << c.mode << " " << c.align;
    }
    // A window with no area maps nothing away.
    EXPECT_EQ(stageView(StageScaleMode::SHOW_ALL, "", 0, 600), Matrix{});
}

TEST(WindowMapping, DesktopKeysForTheDeviceKeys) {
    struct Case {
        SDL_Keycode key;
        unsigned code;
    };
    Case cases[] = {
        {SDLK_ESCAPE, Keyboard::BACK}, {SDLK_BACKSPACE, Keyboard::BACK}, {SDLK_F1, Keyboard::MENU},
        {SDLK_MENU, Keyboard::MENU},   {SDLK_F3, Keyboard::SEARCH},      {SDLK_a, 65},
        {SDLK_7, 55},                  {SDLK_F2, 113},                   {SDLK_RETURN, Keyboard::ENTER},
        {SDLK_F11, 0},                 {SDLK_CAPSLOCK, 0},
    };
    for (auto& c : cases) EXPECT_EQ(desktopKeyCode(c.key), c.code) << SDL_GetKeyName(c.key);
}

TEST_F(WindowTest, TapThroughTheWindowReachesTheButton) {
    auto button = box(300, 200, 200, 100, 0xE03070);
    button->buttonMode = true;
    rt.stage().addChild(button);
    std::vector<Point> clicks;
    button->on(MouseEvent::CLICK, "tap", [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        clicks.push_back({m.stageX, m.stageY});
    });
    const Point centre{400, 250}, away{50, 50};
    Point pointerOver, at;
    SDL_Cursor *overCursor = nullptr, *awayCursor = nullptr;
    run(90, [&](int frame) {
        if (frame == 2) {
            at = toWindow(centre);
            // A real pointer move: the X server moves the pointer into the window.
            SDL_WarpMouseInWindow(window, int(at.x), int(at.y));
        } else if (frame == 6) {
            pointerOver = rt.stage().pointer();
            overCursor = SDL_GetCursor();
            pushButton(at, true);
            pushButton(at, false);
        } else if (frame == 8) {
            Point a = toWindow(away);
            SDL_WarpMouseInWindow(window, int(a.x), int(a.y));
        } else if (frame == 12) {
            awayCursor = SDL_GetCursor();
            return true;
        }
        return false;
    });
    // The window is the stage shrunk to fit the 1000 x 700 screen.
    Point size = windowSize();
    ASSERT_LT(size.x, Stage::DESIGN_WIDTH);
    double unit = Stage::DESIGN_WIDTH / size.x;  // stage pixels per window pixel
    EXPECT_NEAR(pointerOver.x, centre.x, unit + 0.5);
    EXPECT_NEAR(pointerOver.y, centre.y, unit + 0.5);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0].x, centre.x, unit + 0.5);
    EXPECT_NEAR(clicks[0].y, centre.y, unit + 0.5);
    // The hand over the button, another cursor away from it.
    EXPECT_NE(overCursor, awayCursor);

    // What the window shows: the button where the pointer found it, the white stage around.
    auto shown = shownPicture(*host);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), int(size.x));
    EXPECT_TRUE(near(shown->getPixel32(int(at.x), int(at.y)), 0xFFE03070));
    Point a = toWindow(away);
    EXPECT_TRUE(near(shown->getPixel32(int(a.x), int(a.y)), 0xFFFFFFFF));
}

TEST_F(WindowTest, ExactFitStretchesPictureAndPointerBothWays) {
    rt.stage().scaleMode = StageScaleMode::EXACT_FIT;
    rt.stage().align = StageAlign::TOP_LEFT;
    rt.stage().addChild(box(0, 0, 640, 384, 0xFF0000));  // the stage's top-left quarter
    auto button = box(960, 576, 200, 100, 0x0000FF);
    rt.stage().addChild(button);
    int clicks = 0;
    button->on(MouseEvent::CLICK, "tap", [&](Event&) { ++clicks; });
    SDL_SetWindowSize(window, 640, 600);
    Point pointer, size;
    const Point target{1060, 626};
    run(90, [&](int frame) {
        if (frame == 4) {
            size = windowSize();
            Point at = toWindow(target);
            pushMotion(at);
            pushButton(at, true);
            pushButton(at, false);
        } else if (frame == 6) {
            pointer = rt.stage().pointer();
            return true;
        }
        return false;
    });
    ASSERT_EQ(size.x, 640);
    ASSERT_EQ(size.y, 600);
    // A window pixel is two stage pixels across and 1.28 down.
    EXPECT_NEAR(pointer.x, target.x, 2.01);
    EXPECT_NEAR(pointer.y, target.y, 1.29);
    EXPECT_EQ(clicks, 1);

    auto shown = shownPicture(*host);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->width(), 640);
    ASSERT_EQ(shown->height(), 600);
    struct Sample {
        int x, y;
        uint32_t colour;
    } samples[] = {
        {160, 20, 0xFFFF0000},   // letterboxing would put a black band here
        {310, 290, 0xFFFF0000},  // the quarter ends at half the width and half the height
        {330, 150, 0xFFFFFFFF},
        {160, 310, 0xFFFFFFFF},
        {639, 599, 0xFFFFFFFF},  // the stage reaches every edge of the window
        {530, 489, 0xFF0000FF},
    };
    for (auto& s : samples)
        EXPECT_TRUE(near(shown->getPixel32(s.x, s.y), s.colour))
            << s.x << "," << s.y << ": 0x" << std::hex << shown->getPixel32(s.x, s.y);
}

TEST_F(WindowTest, FocusKeysCursorAndClose) {
    std::vector<std::string> focus, log;
    auto& app = platform::app();
    app.on(Event::DEACTIVATE, "t", [&](Event&) { focus.push_back("deactivate"); });
    app.on(Event::ACTIVATE, "t", [&](Event&) { focus.push_back("activate"); });
    bool allowExit = false;
    app.on(Event::EXITING, "t", [&](Event& e) {
        log.push_back("exiting");
        if (!allowExit) e.preventDefault();  // the first close is refused
    });
    rt.stage().on(KeyboardEvent::KEY_DOWN, "t", [&](Event& e) {
        auto& k = static_cast<KeyboardEvent&>(e);
        log.push_back("key " + std::to_string(k.keyCode));
        if (k.keyCode == Keyboard::BACK) e.preventDefault();  // else Back quits
    });
    // The X server may move the focus itself while windows come and go, so each focus change is
    // checked in the frame after it was sent.
    bool lostSeen = false, gainedSeen = false;
    int hiddenQuery = -1, shownQuery = -1;
    uint64_t frames = run(120, [&](int frame) {
        switch (frame) {
            case 4:
                if (!app.active()) pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            case 5:
                focus.clear();
                pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                break;
            case 6:
                lostSeen = !app.active() && focus == std::vector<std::string>{"deactivate"};
                pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            case 7:
                gainedSeen = app.active() && focus == std::vector<std::string>{"deactivate", "activate"};
                for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_F1, SDLK_F3, SDLK_a}) pushKey(k);
                Mouse::hide();
                break;
            case 9:
                hiddenQuery = SDL_ShowCursor(SDL_QUERY);
                Mouse::show();
                break;
            case 11:
                shownQuery = SDL_ShowCursor(SDL_QUERY);
                // Closing the window: SDL sends the window's close and then a quit.
                pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
                {
                    SDL_Event q{};
                    q.type = SDL_QUIT;
                    SDL_PushEvent(&q);
                }
                break;
            case 15:
                allowExit = true;
                pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
                break;
            default: break;
        }
        return false;
    });
    EXPECT_TRUE(lostSeen) << "focus loss did not deactivate";
    EXPECT_TRUE(gainedSeen) << "focus return did not activate";
    std::vector<std::string> want = {"key " + std::to_string(Keyboard::BACK),
                                     "key " + std::to_string(Keyboard::MENU),
                                     "key " + std::to_string(Keyboard::SEARCH),
                                     "key 65",
                                     "exiting",  // one for the close and the quit together
                                     "exiting"};
    EXPECT_EQ(log, want);
    EXPECT_TRUE(rt.exitRequested());
    EXPECT_LT(frames, 20u);  // the second close ended the run
    EXPECT_EQ(hiddenQuery, SDL_DISABLE);
    EXPECT_EQ(shownQuery, SDL_ENABLE);
}

// The test's X server has no window manager: nothing grants full screen (the game's window
// tests also play it where a window manager does).
TEST_F(WindowTest, FullScreenNotGrantedFallsBackToTheWindow) {
    const std::string refused = "@window full screen was not granted; staying in a window";
    auto refusals = [&] { return std::count(traced.begin(), traced.end(), refused); };
    const Point size = windowSize();
    rt.stage().displayState = StageDisplayState::FULL_SCREEN_INTERACTIVE;
    int backAt = 0, askedAgainAt = 0, f11At = 0, backAgainAt = 0;
    bool answeredAtOnce = false, f11Asked = false;
    Point sizeWhenBack, sizeInTheEnd;
    run(300, [&](int frame) {
        auto& state = rt.stage().displayState;
        if (!backAt && state == StageDisplayState::NORMAL) {
            backAt = frame;
            sizeWhenBack = windowSize();
            state = StageDisplayState::FULL_SCREEN_INTERACTIVE;  // the game asks again
            askedAgainAt = frame;
        } else if (askedAgainAt && frame == askedAgainAt + 1) {
            answeredAtOnce = state == StageDisplayState::NORMAL && refusals() == 1;
            pushKey(SDLK_F11);  // the player asks
            f11At = frame;
        } else if (f11At && frame == f11At + 1) {
            f11Asked = state == StageDisplayState::FULL_SCREEN_INTERACTIVE;
        } else if (f11At && frame > f11At + 1 && state == StageDisplayState::NORMAL) {
            backAgainAt = frame;
            sizeInTheEnd = windowSize();
            return true;
        }
        return false;
    });
    ASSERT_GT(backAt, 0) << "the display state never came back to normal";
    EXPECT_EQ(sizeWhenBack.x, size.x);  // SDL has the window's own size again
    EXPECT_EQ(sizeWhenBack.y, size.y);
    EXPECT_TRUE(answeredAtOnce) << "the game's second request asked the screen again";
    EXPECT_TRUE(f11Asked);
    ASSERT_GT(backAgainAt, 0) << "F11's request was never answered";
    EXPECT_EQ(refusals(), 2);
    EXPECT_EQ(sizeInTheEnd.x, size.x);
    EXPECT_EQ(sizeInTheEnd.y, size.y);
    // The picture is drawn for the window.
    auto shown = shownPicture(*host);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), int(size.x));
    EXPECT_EQ(shown->height(), int(size.y));
}

TEST(WindowPace, WallClockRuntimeKeepsThirtyFramesASecond) {
    std::string why;
    if (!xReady(why)) GTEST_SKIP() << why;
    Runtime rt{quiet(false)};
    auto host = makeWindowHost(rt);
    ASSERT_TRUE(host) << SDL_GetError();
    auto start = std::chrono::steady_clock::now();
    FrameLoop loop(rt, 15);
    host->run(loop);
    double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Paced, never early: 15 frames span at least 14 frame times, and the game's clock follows the wall clock.
    EXPECT_GE(elapsed, 14 * 1000.0 / 30 - 1);
    EXPECT_GE(rt.clock().now(), 14 * 1000.0 / 30 - 5);
    EXPECT_LE(rt.clock().now(), elapsed);

    // Run again, the clock goes on from the first run's start (a host run frame by frame, as the
    // game's window tests run it, keeps time).
    for (int i = 0; i < 15; ++i) {
        FrameLoop one(rt, 1);
        host->run(one);
    }
    elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(rt.clock().now(), 29 * 1000.0 / 30 - 5);
    EXPECT_LE(rt.clock().now(), elapsed);
}
