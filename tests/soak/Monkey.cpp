#include "tests/soak/Monkey.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "runtime/core/Runtime.h"
#include "runtime/core/ScriptCommands.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/platform/Adverts.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/MovieClip.h"

namespace soak {

namespace {

constexpr double W = rt::Stage::DESIGN_WIDTH, H = rt::Stage::DESIGN_HEIGHT;

// 64-bit FNV-1a, so that a screen's fingerprint stays small however large its tree.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void add(std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xff) * 1099511628211ull;
    }
};

// Names the runtime makes up for unnamed instances ("instance12") count by position only: they
// change whenever an object is made again, which is no change of the screen.
std::string childName(const rt::DisplayObject& o, size_t index) {
    const std::string& n = o.name();
    bool madeUp = n.rfind("instance", 0) == 0 && n.size() > 8 &&
                  std::all_of(n.begin() + 8, n.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (n.empty() || madeUp) return "[" + std::to_string(index) + "]";
    return n;
}

bool listensForPointer(const rt::DisplayObject& o) {
    return o.hasEventListener(rt::MouseEvent::CLICK) || o.hasEventListener(rt::MouseEvent::MOUSE_DOWN) ||
           o.hasEventListener(rt::MouseEvent::MOUSE_UP);
}

bool within(const rt::DisplayObject* target, const rt::DisplayObject* o) {
    for (const rt::DisplayObject* p = target; p; p = p->parent())
        if (p == o) return true;
    return false;
}

std::string minutes(uint64_t ticks) {
    uint64_t s = ticks / 30;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu:%02llu", (unsigned long long)(s / 60), (unsigned long long)(s % 60));
    return buf;
}

}  // namespace

Monkey::Monkey(uint64_t seed, uint64_t totalTicks, Tunables t) : rng_(seed), totalTicks_(totalTicks), tun_(t) {}

void Monkey::registerCommand() {
    rt::registerScriptCommand("soak", [this](rt::ScriptContext& ctx, const std::vector<std::string>&,
                                             const std::string&) {
        ctx.runWhile([this, &ctx] { return step(ctx); });
    });
}

void Monkey::beginSession() {
    ++sessions_;
    traceSeen_ = 0;
    errorStreak_ = 0;
    lastError_.clear();
    idle_ = 0;
    inactive_ = 0;
    advertAt_ = 0;
    drag_ = {};
    targets_.clear();
    screen_.clear();
    screenName_.clear();
    screenSince_ = inputsOnScreen_ = 0;
    activeTicks_ = 0;
    nothing_ = false;
    nothingSince_ = 0;
    seen_.clear();
    tapsOnScreen_ = nullptr;
    networkOn_ = true;
}

void Monkey::fail(const std::string& why) {
    failure_ = why + " (game time " + minutes(ticksDone_) + ", run " + std::to_string(sessions_) + ")";
    throw rt::ScriptFailure("soak: " + failure_);
}

void Monkey::note(const std::string& kind, const std::string& what) {
    ++inputs_[kind];
    rt::trace("[Soak] " + kind + (what.empty() ? "" : " " + what));
}

void Monkey::command(rt::ScriptContext& ctx, const std::string& name, const std::string& arg) {
    const rt::ScriptCommand* c = rt::findScriptCommand(name);
    if (!c) return;
    std::vector<std::string> args;
    if (!arg.empty()) args.push_back(arg);
    (*c)(ctx, args, arg);
}

bool Monkey::step(rt::ScriptContext& ctx) {
    if (ticksDone_ >= totalTicks_) return false;
    ++ticksDone_;
    scanTrace(ctx);
    rt::Stage& s = ctx.stage();

    if (inactive_) {
        if (--inactive_ == 0) {
            note("activate", "");
            command(ctx, "activate");
        }
        return true;
    }
    ++activeTicks_;
    if (activeTicks_ % 5 == 1) watchScreen(ctx);

    // A shown advert covers the game (headless, nothing of it is on the stage): the child
    // watches it a while, then closes it, lets it end, or takes its reward.
    if (rt::platform::ads().showing()) {
        if (!advertAt_) {
            advertAt_ = activeTicks_ + 30 + below(270);
        } else if (activeTicks_ >= advertAt_) {
            static const char* kAnswers[] = {"dismiss", "close", "reward"};
            const char* a = kAnswers[below(3)];
            advertAt_ = 0;
            note("advert", a);
            command(ctx, "ad", a);
        }
        return true;
    }
    advertAt_ = 0;

    if (drag_.stepsLeft > 0) {
        --drag_.stepsLeft;
        double f = 1.0 - double(drag_.stepsLeft) / drag_.steps;
        double x = drag_.x0 + (drag_.x1 - drag_.x0) * f, y = drag_.y0 + (drag_.y1 - drag_.y0) * f;
        rt::absorb([&] { s.pointerMove(x, y); });
        if (drag_.stepsLeft == 0) rt::absorb([&] { s.pointerUp(x, y); });
        return true;
    }
    if (idle_ > 0) {
        --idle_;
        return true;
    }
    act(ctx);
    return true;
}

void Monkey::scanTrace(rt::ScriptContext& ctx) {
    const auto& lines = ctx.runtime().traceLines();
    // The runtime drops its oldest TRACE_KEPT lines at once when it holds twice that many.
    if (lines.size() < traceSeen_) traceSeen_ = traceSeen_ > rt::Runtime::TRACE_KEPT ? traceSeen_ - rt::Runtime::TRACE_KEPT : 0;
    bool error = false;
    for (size_t i = traceSeen_; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("@error", 0) != 0) continue;
        error = true;
        ++errors_[l.substr(0, 300)];
        lastError_ = l;
    }
    traceSeen_ = lines.size();
    errorStreak_ = error ? errorStreak_ + 1 : 0;
    if (errorStreak_ >= tun_.errorStreakTicks)
        fail("an absorbed error repeats every frame (" + std::to_string(errorStreak_) +
             " frames in a row), the last: " + lastError_);
}

std::string Monkey::fingerprint(rt::Stage& stage, std::string& shortName) {
    Hash h;
    std::vector<std::string> parts;
    std::function<void(const rt::DisplayObject&, const std::string&, int)> walk =
        [&](const rt::DisplayObject& o, const std::string& path, int depth) {
            if (!o.visible()) return;
            h.add(path);
            bool descend = o.isContainer();
            if (o.isMovieClip()) {
                const auto& mc = static_cast<const rt::MovieClip&>(o);
                int frames = mc.totalFrames();
                if (frames > 1 && mc.isPlaying()) {
                    // An animation: its frames and what comes and goes with them are no change.
                    h.add("~");
                    descend = false;
                } else if (frames > 1) {
                    h.add(std::to_string(mc.currentFrame()));
                    if (depth <= 3 && parts.size() < 4) {
                        std::string label = mc.currentFrameLabel();
                        parts.push_back(path + "@" + (label.empty() ? std::to_string(mc.currentFrame()) : label));
                    }
                }
            } else if (auto* tf = dynamic_cast<const rt::TextField*>(&o)) {
                h.add(tf->text());
            }
            if (!descend) return;
            const auto& kids = static_cast<const rt::DisplayObjectContainer&>(o).children();
            for (size_t i = 0; i < kids.size(); ++i)
                walk(*kids[i], path + "." + childName(*kids[i], i), depth + 1);
        };
    const auto& top = stage.children();
    for (size_t i = 0; i < top.size(); ++i)
        walk(*top[i], i == 0 ? std::string("root") : "stage." + childName(*top[i], i), 0);
    shortName.clear();
    for (const auto& p : parts) shortName += (shortName.empty() ? "" : " ") + p;
    if (shortName.empty()) shortName = "(no stopped clip)";
    return std::to_string(h.h);
}

std::vector<Monkey::Target> Monkey::targets(rt::Stage& stage) {
    std::vector<Target> out;
    const rt::DisplayObject* root = stage.numChildren() ? stage.children()[0].get() : nullptr;
    std::function<void(rt::DisplayObject&, const std::string&)> walk = [&](rt::DisplayObject& o,
                                                                           const std::string& path) {
        if (!o.visible()) return;
        auto* io = dynamic_cast<rt::InteractiveObject*>(&o);
        auto* sp = dynamic_cast<rt::Sprite*>(&o);
        if (io && io->mouseEnabled() && &o != root && (listensForPointer(o) || (sp && sp->buttonMode))) {
            rt::Rectangle b = o.getBounds(&stage);
            double x0 = std::max(0.0, b.x), y0 = std::max(0.0, b.y);
            double x1 = std::min(W, b.x + b.width), y1 = std::min(H, b.y + b.height);
            if (x1 - x0 >= 1 && y1 - y0 >= 1) {
                // The centre first, then a few points inside: the first the pointer reaches it at.
                for (int k = 0; k < 5; ++k) {
                    double x = k == 0 ? (x0 + x1) / 2 : uniform(x0, x1);
                    double y = k == 0 ? (y0 + y1) / 2 : uniform(y0, y1);
                    auto t = stage.pointerTarget(x, y);
                    if (t && within(t.get(), &o)) {
                        out.push_back({path, x, y});
                        break;
                    }
                }
            }
        }
        if (!o.isContainer()) return;
        auto& c = static_cast<rt::DisplayObjectContainer&>(o);
        if (!c.mouseChildren()) return;
        const auto& kids = c.children();
        for (size_t i = 0; i < kids.size(); ++i) walk(*kids[i], path + "." + childName(*kids[i], i));
    };
    const auto& top = stage.children();
    for (size_t i = 0; i < top.size(); ++i)
        walk(*top[i], i == 0 ? std::string("root") : "stage." + childName(*top[i], i));
    return out;
}

void Monkey::watchScreen(rt::ScriptContext& ctx) {
    rt::Stage& s = ctx.stage();
    std::string name;
    std::string fp = fingerprint(s, name);
    targets_ = targets(s);
    if (fp != screen_) {
        // Only a state not seen within the last minute is a way on: going back and forth
        // between a few (a toggle, a panel opened and closed) is not.
        auto it = seen_.find(fp);
        if (it == seen_.end() || activeTicks_ - it->second.last >= tun_.stuckTicks) {
            screenSince_ = activeTicks_;
            inputsOnScreen_ = 0;
        }
        screen_ = fp;
        screenName_ = name;
        ++screens_[name];
    }
    Seen& here = seen_[fp];
    here.last = activeTicks_;
    tapsOnScreen_ = &here.taps;
    if (seen_.size() > 4096) {
        for (auto i = seen_.begin(); i != seen_.end();)
            i = activeTicks_ - i->second.last >= tun_.stuckTicks && i->first != fp ? seen_.erase(i) : std::next(i);
    }
    if (!targets_.empty()) {
        nothing_ = false;
    } else if (!nothing_) {
        nothing_ = true;
        nothingSince_ = activeTicks_;
    }
    if (nothing_ && activeTicks_ - nothingSince_ >= tun_.stuckTicks)
        fail("no way on: nothing can be tapped on the screen " + screenName_ + " for " +
             minutes(activeTicks_ - nothingSince_) + " of game time");
    if (activeTicks_ - screenSince_ >= tun_.stuckTicks && inputsOnScreen_ >= tun_.minInputsWhenStuck) {
        std::string list;
        for (size_t i = 0; i < targets_.size() && i < 12; ++i) list += (i ? ", " : "") + targets_[i].path;
        if (targets_.size() > 12) list += ", ...";
        if (list.empty()) list = "nothing";
        fail("no way on: nothing new for " + minutes(activeTicks_ - screenSince_) + " of game time while " +
             std::to_string(inputsOnScreen_) + " inputs were given, on the screen " + screenName_ +
             " (tappable: " + list + ")");
    }
}

const Monkey::Target* Monkey::pickTarget(const std::vector<Target>& ts) {
    if (ts.empty()) return nullptr;
    // What this screen has had least is tapped first, so every way on is tried within a minute.
    std::vector<double> w;
    for (const auto& t : ts) {
        double n = tapsOnScreen_ ? (*tapsOnScreen_)[t.path] : 0;
        w.push_back(1.0 / ((1 + n) * (1 + n)));
    }
    std::discrete_distribution<size_t> d(w.begin(), w.end());
    return &ts[d(rng_)];
}

void Monkey::act(rt::ScriptContext& ctx) {
    rt::Stage& s = ctx.stage();
    auto point = [&](const Target* t, double& x, double& y) {
        if (t) {
            x = t->x;
            y = t->y;
        } else {
            x = uniform(0, W);
            y = uniform(0, H);
        }
    };
    auto tap = [&](double x, double y) {
        rt::absorb([&] { s.pointerDown(x, y); });
        rt::absorb([&] { s.pointerUp(x, y); });
    };
    auto pause = [&](uint64_t lo, uint64_t hi) { idle_ = lo + below(hi - lo + 1); };

    double r = uniform(0, 1);
    if (r < 0.52) {
        const Target* t = pickTarget(targets_);
        double x, y;
        point(t, x, y);
        if (t && tapsOnScreen_) ++(*tapsOnScreen_)[t->path];
        note("tap", (t ? t->path : std::string("(nothing to tap)")) + " " + std::to_string(int(x)) + "," +
                        std::to_string(int(y)));
        tap(x, y);
        ++inputsOnScreen_;
        pause(1, 20);
    } else if (r < 0.60) {
        // Quick taps within one frame on a few things (a child's fast fingers): handlers must
        // cope with a second press before the first one's screen is up.
        int n = int(2 + below(3));
        std::string what;
        for (int i = 0; i < n; ++i) {
            const Target* t = pickTarget(targets_);
            double x, y;
            point(t, x, y);
            if (t && tapsOnScreen_) ++(*tapsOnScreen_)[t->path];
            what += (i ? ", " : "") + (t ? t->path : std::string("anywhere"));
            tap(x, y);
        }
        note("taps", what);
        inputsOnScreen_ += n;
        pause(1, 20);
    } else if (r < 0.65) {
        double x = uniform(0, W), y = uniform(0, H);
        note("tap", "anywhere " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        tap(x, y);
        ++inputsOnScreen_;
        pause(1, 20);
    } else if (r < 0.83) {
        // A drag from something tappable (or anywhere) onto another (or anywhere); a long press
        // when both ends are the same.
        const Target* from = chance(0.75) ? pickTarget(targets_) : nullptr;
        const Target* to = chance(0.5) ? pickTarget(targets_) : nullptr;
        Drag d;
        point(from, d.x0, d.y0);
        if (r < 0.80) {
            point(to, d.x1, d.y1);
        } else {
            d.x1 = d.x0;
            d.y1 = d.y0;
        }
        d.steps = d.stepsLeft = int(3 + below(28));
        if (from && tapsOnScreen_) ++(*tapsOnScreen_)[from->path];
        note("drag", (from ? from->path : std::string("anywhere")) + " " + std::to_string(int(d.x0)) + "," +
                         std::to_string(int(d.y0)) + " -> " + std::to_string(int(d.x1)) + "," +
                         std::to_string(int(d.y1)) + " in " + std::to_string(d.steps) + " frames");
        rt::absorb([&] { s.pointerDown(d.x0, d.y0); });
        drag_ = d;
        ++inputsOnScreen_;
        pause(1, 15);
    } else if (r < 0.836) {
        note("key", "back");
        ++inputsOnScreen_;
        command(ctx, "key", "back");
        pause(1, 30);
    } else if (r < 0.842) {
        note("key", "menu");
        ++inputsOnScreen_;
        command(ctx, "key", "menu");
        pause(1, 30);
    } else if (r < 0.857) {
        inactive_ = 5 + below(150);
        note("deactivate", "for " + std::to_string(inactive_) + " frames");
        command(ctx, "deactivate");
    } else if (r < 0.895) {
        networkOn_ = !networkOn_;
        note("network", networkOn_ ? "on" : "off");
        command(ctx, "network", networkOn_ ? "on" : "off");
    } else if (r < 0.915) {
        static const char* kOutcomes[] = {"fill", "nofill", "fail", "dismiss", "reward", "close"};
        const char* o = kOutcomes[below(6)];
        note("ad", o);
        command(ctx, "ad", o);
    } else {
        note("wait", "");
        pause(30, 120);
    }
}

}  // namespace soak
