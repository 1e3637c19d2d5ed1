#pragma once
// A game with the care games plugged in, stopped on one of their frames, and pointer helpers
// in stage coordinates.
#include <string>

#include "care/Register.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/MovieClip.h"
#include "tests/shell/ShellTestSupport.h"

namespace caretest {

struct CareGame : shelltest::Game {
    // The root goes to frame ("horse1" / "person1") once the start-up has reached the title,
    // and waits out the entry delay.
    explicit CareGame(const std::string& frame, int ticksAfterEntry = 20)
        : shelltest::Game(shelltest::noAdverts, [] { game::registerCareClasses(rt::Runtime::current().classes()); }) {
        until(3);
        root->gotoAndStop(frame);
        ticks(ticksAfterEntry);
    }

    rt::Ref<rt::DisplayObject> at(const std::string& path) const {
        rt::Ref<rt::DisplayObject> cur;
        const rt::DisplayObject* parent = root.get();
        size_t start = 0;
        while (true) {
            size_t dot = path.find('.', start);
            cur = rt::child(parent, path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (!cur || dot == std::string::npos) return cur;
            parent = cur.get();
            start = dot + 1;
        }
    }
    rt::MovieClip* clip(const std::string& path) const { return dynamic_cast<rt::MovieClip*>(at(path).get()); }
    int frameOf(const std::string& path) const {
        auto* c = clip(path);
        return c ? c->currentFrame() : 0;
    }
    // The centre of an object in stage coordinates.
    rt::Point centre(const std::string& path) const {
        auto o = at(path);
        if (!o) throw std::runtime_error("no " + path);
        rt::Rectangle b = o->getBounds(&runtime->stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    void down(rt::Point p) { runtime->stage().pointerDown(p.x, p.y); }
    void move(rt::Point p) { runtime->stage().pointerMove(p.x, p.y); }
    void up(rt::Point p) { runtime->stage().pointerUp(p.x, p.y); }
    void press(const std::string& path) { down(centre(path)); }
    // Drags from one object onto another and lets go.
    void dropOn(const std::string& from, rt::Point to) {
        press(from);
        move(to);
        up(to);
    }
    void waitMs(double ms) { ticks(int(ms * 30 / 1000) + 1); }
};

}  // namespace caretest
