/*
 * Plays the game with random input from a seeded generator, one step per tick, and fails the run
 * when the game stops offering a way on, repeats an error or cannot be drawn. Each step reads the
 * new trace lines first, then carries on with whatever is under way: time in the background, an
 * advert, a drag or a pause; when nothing is, it makes a new move. Every fifth active tick the
 * visible tree is boiled down to a fingerprint and a list of tappable things, which feed both the
 * choice of moves and the stuck checks. beginSession must come before each run, while the tick
 * budget and the tallies carry on across runs.
 */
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
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/MovieClip.h"

namespace soak {

namespace {

// The stage's design size bounds both the random points and the part of an object that counts as
// tappable.
constexpr double W = rt::Stage::DESIGN_WIDTH, H = rt::Stage::DESIGN_HEIGHT;

// 64-bit FNV-1a, so that a screen's fingerprint stays small however large its tree.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void add(std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        // Closes each string with a byte that UTF-8 text does not contain, so that "ab" then "c"
        // hashes differently from "a" then "bc".
        h = (h ^ 0xff) * 1099511628211ull;
    }
};

// Names the runtime makes up for unnamed instances ("instance12") count by position only: they
// change whenever an object is made again, which is no change of the screen.
std::string childName(const rt::DisplayObject& o, size_t index) {
    const std::string& n = o.name();
    // The prefix is eight characters long, so the size test asks for at least one digit after it.
    // As the fourth child, "instance12" becomes "[3]", while plain "instance" and "instanceA" stay
    // as names.
    bool madeUp = n.rfind("instance", 0) == 0 && n.size() > 8 &&
                  std::all_of(n.begin() + 8, n.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (n.empty() || madeUp) return "[" + std::to_string(index) + "]";
    return n;
}

// Just these three listeners make something tappable; one that listens for nothing but movement or
// hovering does not count.
bool listensForPointer(const rt::DisplayObject& o) {
    return o.hasEventListener(rt::MouseEvent::CLICK) || o.hasEventListener(rt::MouseEvent::MOUSE_DOWN) ||
           o.hasEventListener(rt::MouseEvent::MOUSE_UP);
}

// A press usually lands on some inner child, so a target counts for o when o is the target itself
// or any of its ancestors. A null target gives false.
bool within(const rt::DisplayObject* target, const rt::DisplayObject* o) {
    for (const rt::DisplayObject* p = target; p; p = p->parent())
        if (p == o) return true;
    return false;
}

// Game time at 30 ticks a second: 2730 ticks are 91 seconds and read "1:31". The minutes are not
// wrapped into hours.
std::string minutes(uint64_t ticks) {
    uint64_t s = ticks / 30;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llu:%02llu", (unsigned long long)(s / 60), (unsigned long long)(s % 60));
    return buf;
}

}  // namespace

Monkey::Monkey(uint64_t seed, uint64_t totalTicks, Tunables t) : rng_(seed), totalTicks_(totalTicks), tun_(t) {}

// The registered command holds this object's address, so the Monkey must outlive the command's
// use. The command goes on for as long as step returns true.
void Monkey::registerCommand() {
    rt::registerScriptCommand("soak", [this](rt::ScriptContext& ctx, const std::vector<std::string>&,
                                             const std::string&) {
        ctx.runWhile([this, &ctx] { return step(ctx); });
    });
}

// Clears what belongs to one run. ticksDone_, the generator and the tallies of inputs, errors and
// screens are left alone, so a restarted game continues the same soak.
void Monkey::beginSession() {
    ++sessions_;
    // The count refers to the runtime's trace list, which begins anew with a new runtime; an old
    // count would skip the first lines.
    traceSeen_ = 0;
    errorStreak_ = 0;
    lastError_.clear();
    idle_ = 0;
    inactive_ = 0;
    killWhenBack_ = killed_ = false;
    advertAt_ = 0;
    drag_ = {};
    targets_.clear();
    screen_.clear();
    screenName_.clear();
    screenSince_ = inputsOnScreen_ = 0;
    activeTicks_ = 0;
    nothing_ = false;
    nothingSince_ = 0;
    // tapsOnScreen_ points into this map, so the two are reset together, or the pointer would be
    // left dangling.
    seen_.clear();
    tapsOnScreen_ = nullptr;
    // The network move flips this flag and sends the result, so it has to start in the state the
    // run is assumed to start in.
    networkOn_ = true;
}

// Keeps the reason in failure_ before throwing, so it can still be read once the exception has
// ended the script. It does not return, and callers rely on that.
void Monkey::fail(const std::string& why) {
    failure_ = why + " (game time " + minutes(ticksDone_) + ", run " + std::to_string(sessions_) + ")";
    throw rt::ScriptFailure("soak: " + failure_);
}

void Monkey::note(const std::string& kind, const std::string& what) {
    ++inputs_[kind];
    rt::trace("[Soak] " + kind + (what.empty() ? "" : " " + what));
}

// A command that is not registered is passed over silently, though the caller has already noted
// the input. The argument goes out twice, as a list and as raw text; an empty one gives an empty
// list.
void Monkey::command(rt::ScriptContext& ctx, const std::string& name, const std::string& arg) {
    const rt::ScriptCommand* c = rt::findScriptCommand(name);
    if (!c) return;
    std::vector<std::string> args;
    if (!arg.empty()) args.push_back(arg);
    (*c)(ctx, args, arg);
}

bool Monkey::step(rt::ScriptContext& ctx) {
    if (ticksDone_ >= totalTicks_) return false;
    // Counts every tick, also those in the background or under an advert, since it measures the
    // whole budget. activeTicks_ counts those in the foreground alone, and the screen's timers run
    // on it.
    ++ticksDone_;
    // Comes before the background check, so errors the game raises while inactive are counted too.
    scanTrace(ctx);
    rt::Stage& s = ctx.stage();

    if (inactive_) {
        // An inactive_ of 5 brings the app back on the fifth step from here. That step makes no
        // move of its own; input starts again with the next one.
        if (--inactive_ == 0) {
            if (killWhenBack_) {
                // The system ended the app in the background; it starts again over its data.
                note("kill", "");
                killed_ = true;
                return false;
            }
            note("activate", "");
            command(ctx, "activate");
        }
        return true;
    }
    ++activeTicks_;
    // The remainder 1 makes the very first active tick fill targets_, before act can need it. In
    // between, the list may be up to four active ticks old, so a tap can land where something has
    // just moved away.
    if (activeTicks_ % 5 == 1) watchScreen(ctx);
    // Headless, nothing draws the stage; every few seconds it is drawn as a window would,
    // so that the renderer meets every state the game gets into.
    if (activeTicks_ % 150 == 0) {
        try {
            rt::renderToBitmap(s);
        } catch (const std::exception& e) {
            fail(std::string("drawing the stage failed: ") + e.what());
        }
    }

    // A shown advert covers the game (headless, nothing of it is on the stage): the child
    // watches it a while, then closes it, lets it end, or takes its reward.
    if (rt::platform::ads().showing()) {
        if (!advertAt_) {
            // Answers after 30 to 299 active ticks, about one to ten seconds. Zero stands for no
            // time chosen yet.
            advertAt_ = activeTicks_ + 30 + below(270);
        } else if (activeTicks_ >= advertAt_) {
            static const char* kAnswers[] = {"dismiss", "close", "reward"};
            const char* a = kAnswers[below(3)];
            // If the advert is still showing on the next step, a new time is drawn and another
            // answer follows, so one ignored answer does not hold up the run.
            advertAt_ = 0;
            note("advert", a);
            command(ctx, "ad", a);
        }
        return true;
    }
    // Forgets the time if the advert went away by itself, so that the next advert is not answered
    // at the old one's hour.
    advertAt_ = 0;

    if (drag_.stepsLeft > 0) {
        // Now and then the drag is cut short by Back or by the app going to the background.
        if (chance(0.002)) {
            bool back = chance(0.5);
            note("during the drag", back ? "key back" : "deactivate");
            if (back) {
                command(ctx, "key", "back");
            } else {
                // killWhenBack_ is still false here, because a run that had it set ended on its
                // return. The drag keeps its remaining steps and goes on once the app is active
                // again.
                inactive_ = 5 + below(150);
                command(ctx, "deactivate");
                return true;
            }
        }
        --drag_.stepsLeft;
        // Runs from 1/steps to exactly 1: with four steps it is 0.25, 0.5, 0.75 and 1, so the
        // release falls on the end point.
        double f = 1.0 - double(drag_.stepsLeft) / drag_.steps;
        double x = drag_.x0 + (drag_.x1 - drag_.x0) * f, y = drag_.y0 + (drag_.y1 - drag_.y0) * f;
        rt::absorb([&] { s.pointerMove(x, y); });
        // The release has its own absorb, so it is sent even if a handler failed during the move.
        if (drag_.stepsLeft == 0) rt::absorb([&] { s.pointerUp(x, y); });
        return true;
    }
    // Reached only when no drag is under way, so the pause chosen together with a drag begins
    // after its release.
    if (idle_ > 0) {
        --idle_;
        return true;
    }
    act(ctx);
    return true;
}

// Starts where the last scan ended. A list shorter than before means the runtime has dropped its
// oldest lines: if TRACE_KEPT + 10 lines had been seen, the scan goes on from index 10.
void Monkey::scanTrace(rt::ScriptContext& ctx) {
    const auto& lines = ctx.runtime().traceLines();
    // The runtime drops its oldest TRACE_KEPT lines at once when it holds twice that many.
    if (lines.size() < traceSeen_) traceSeen_ = traceSeen_ > rt::Runtime::TRACE_KEPT ? traceSeen_ - rt::Runtime::TRACE_KEPT : 0;
    bool error = false;
    for (size_t i = traceSeen_; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.rfind("@error", 0) != 0) continue;
        error = true;
        // Errors are tallied by their first 300 characters, so long ones that differ only after
        // that share an entry. lastError_ keeps the full line for the failure message.
        ++errors_[l.substr(0, 300)];
        lastError_ = l;
    }
    traceSeen_ = lines.size();
    // The streak counts ticks and not errors: three errors in one tick add one, and a tick without
    // any sets it back to 0. Errors on ticks 1, 2 and 4 give 1, 2, 0, 1.
    errorStreak_ = error ? errorStreak_ + 1 : 0;
    if (errorStreak_ >= tun_.errorStreakTicks)
        fail("an absorbed error repeats every frame (" + std::to_string(errorStreak_) +
             " frames in a row), the last: " + lastError_);
}

// Hashes the paths of all that is visible, the frames of stopped clips and the texts. Positions
// are left out, so something that merely moves is the same screen. shortName gets a readable name
// for traces and messages, and it is coarser: different fingerprints can share one.
std::string Monkey::fingerprint(rt::Stage& stage, std::string& shortName) {
    Hash h;
    std::vector<std::string> parts;
    std::function<void(const rt::DisplayObject&, const std::string&, int)> walk =
        [&](const rt::DisplayObject& o, const std::string& path, int depth) {
            // Something hidden drops out with all its children, so opening or closing a panel
            // alters the fingerprint.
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
                    // A stopped clip's frame tells one page from another, so a jump between two
                    // frames counts as a change even if the same children are on both.
                    h.add(std::to_string(mc.currentFrame()));
                    // At most four stopped clips near the top go into the name, which keeps it
                    // short; the hash still takes in the deeper ones.
                    if (depth <= 3 && parts.size() < 4) {
                        std::string label = mc.currentFrameLabel();
                        parts.push_back(path + "@" + (label.empty() ? std::to_string(mc.currentFrame()) : label));
                    }
                }
            } else if (auto* tf = dynamic_cast<const rt::TextField*>(&o)) {
                // Texts count as well, so a changed number or message on an otherwise equal screen
                // is a new state.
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

// Lists what a player could press now, with a point that was tested for each. A thing has to be
// visible, accept the mouse and either listen for presses or be in button mode.
std::vector<Monkey::Target> Monkey::targets(rt::Stage& stage) {
    std::vector<Target> out;
    const rt::DisplayObject* root = stage.numChildren() ? stage.children()[0].get() : nullptr;
    std::function<void(rt::DisplayObject&, const std::string&)> walk = [&](rt::DisplayObject& o,
                                                                           const std::string& path) {
        if (!o.visible()) return;
        auto* io = dynamic_cast<rt::InteractiveObject*>(&o);
        auto* sp = dynamic_cast<rt::Sprite*>(&o);
        // The root itself is left out, though its children are walked. An object with the mouse
        // disabled is not listed either, but its children still are, unless mouseChildren is off.
        if (io && io->mouseEnabled() && &o != root && (listensForPointer(o) || (sp && sp->buttonMode))) {
            rt::Rectangle b = o.getBounds(&stage);
            // Bounds are cut to the visible stage, so a tap point cannot lie outside it; less than
            // one unit left in width or height means there is nothing to press.
            double x0 = std::max(0.0, b.x), y0 = std::max(0.0, b.y);
            double x1 = std::min(W, b.x + b.width), y1 = std::min(H, b.y + b.height);
            if (x1 - x0 >= 1 && y1 - y0 >= 1) {
                // The centre first, then a few points inside: the first the pointer reaches it at.
                for (int k = 0; k < 5; ++k) {
                    double x = k == 0 ? (x0 + x1) / 2 : uniform(x0, x1);
                    double y = k == 0 ? (y0 + y1) / 2 : uniform(y0, y1);
                    // Asks the stage what a press at this point would hit. Something covered by a
                    // dialog fails at all five points and is left out, so tappable here means
                    // reachable.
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
    // The lookup has to come before seen_[fp] below creates the entry, or no state would ever look
    // new. With stuckTicks at 1800, for instance, a state last seen at 1000 and back at 1600
    // leaves the stuck clock running; back at 2800 it restarts it.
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
    // Refreshed on every watch and not just on arrival, so the age is counted from when the state
    // was last on screen.
    here.last = activeTicks_;
    // A pointer into the map's entry, so that entry must not be erased while it is in use; this is
    // why the clean-up below spares fp.
    tapsOnScreen_ = &here.taps;
    // Erasing entries older than stuckTicks does not alter the stuck check, which would treat them
    // as new anyway; all that is lost is their tap counts.
    if (seen_.size() > 4096) {
        for (auto i = seen_.begin(); i != seen_.end();)
            i = activeTicks_ - i->second.last >= tun_.stuckTicks && i->first != fp ? seen_.erase(i) : std::next(i);
    }
    if (!targets_.empty()) {
        nothing_ = false;
    } else if (!nothing_) {
        // Notes when the screen first offered nothing. A single watch that finds a target clears
        // it, so the time measured is unbroken.
        nothing_ = true;
        nothingSince_ = activeTicks_;
    }
    if (nothing_ && activeTicks_ - nothingSince_ >= tun_.stuckTicks)
        fail("no way on: nothing can be tapped on the screen " + screenName_ + " for " +
             minutes(activeTicks_ - nothingSince_) + " of game time");
    // Asks for many inputs as well as much time, because pauses let time pass without anything
    // being tried. The check above needs no such count: with nothing to tap, input could not help.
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

// Returns a pointer into ts, good until targets_ is filled again, or null for an empty list, which
// act turns into a random point.
const Monkey::Target* Monkey::pickTarget(const std::vector<Target>& ts) {
    if (ts.empty()) return nullptr;
    // What this screen has had least is tapped first, so every way on is tried within a minute.
    std::vector<double> w;
    for (const auto& t : ts) {
        double n = tapsOnScreen_ ? (*tapsOnScreen_)[t.path] : 0;
        // Nothing tapped yet weighs 1, one tap 1/4, four taps 1/25. Of two things tapped zero
        // times and once, the first is chosen four times out of five, while the other stays
        // possible.
        w.push_back(1.0 / ((1 + n) * (1 + n)));
    }
    std::discrete_distribution<size_t> d(w.begin(), w.end());
    return &ts[d(rng_)];
}

// Makes one move, chosen by weight. Taps are finished within this call, while a drag or a spell in
// the background is merely begun here and carried on by step.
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
    auto tapped = [&](const Target* t) {
        // Counts by path, on the screen as last watched, so that the next pick there leans towards
        // something else. Random points have no path and are not counted.
        if (t && tapsOnScreen_) ++(*tapsOnScreen_)[t->path];
    };
    auto at = [](double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); };
    // Both ends are included, hence the + 1: pause(1, 20) gives 1 to 20 idle ticks.
    auto pause = [&](uint64_t lo, uint64_t hi) { idle_ = lo + below(hi - lo + 1); };

    enum Move { TAP, TAPS, ANYWHERE, DRAG, PRESS, STRAY, BACK, MENU, OTHER_KEY, DEACTIVATE, NETWORK, AD, PUSH, WAIT, LONG_WAIT };
    // How often each move comes, in thousandths.
    static const std::pair<Move, int> kMoves[] = {
        {TAP, 500}, {TAPS, 80}, {ANYWHERE, 80}, {DRAG, 150}, {PRESS, 30}, {STRAY, 15},
        {BACK, 3},  {MENU, 3},  {OTHER_KEY, 8}, {DEACTIVATE, 15}, {NETWORK, 20}, {AD, 20},
        {PUSH, 5},  {WAIT, 60}, {LONG_WAIT, 5}};
    // The draw is below the table's actual sum, 994 here, so a weight can be changed without
    // adjusting the others.
    int total = 0;
    for (const auto& m : kMoves) total += m.second;
    int r = int(below(uint64_t(total)));
    Move move = WAIT;
    // Takes each weight off r until r falls within one. For r = 590, TAP leaves 90 and TAPS leaves
    // 10, which is below 80, so the move is ANYWHERE.
    for (const auto& m : kMoves) {
        if (r < m.second) {
            move = m.first;
            break;
        }
        r -= m.second;
    }

    switch (move) {
        case TAP: {
            const Target* t = pickTarget(targets_);
            double x, y;
            point(t, x, y);
            tapped(t);
            note("tap", (t ? t->path : std::string("(nothing to tap)")) + " " + at(x, y));
            tap(x, y);
            ++inputsOnScreen_;
            pause(1, 20);
            break;
        }
        case TAPS: {
            // Quick taps within one frame (a child's fast fingers): handlers must cope with a
            // second press before the first one's screen is up. Half the time on one thing.
            int n = int(2 + below(3));
            bool same = chance(0.5);
            const Target* first = pickTarget(targets_);
            std::string what;
            // All two to four taps happen before the next tick, on the list as it was before the
            // first one, so a later tap may aim at something the first has already closed.
            for (int i = 0; i < n; ++i) {
                const Target* t = same || i == 0 ? first : pickTarget(targets_);
                double x, y;
                point(t, x, y);
                tapped(t);
                what += (i ? ", " : "") + (t ? t->path : std::string("anywhere"));
                tap(x, y);
            }
            // Noted after the taps, since the targets are picked along the way; in the trace this
            // line follows whatever the taps themselves wrote.
            note("taps", what);
            inputsOnScreen_ += n;
            pause(1, 20);
            break;
        }
        case ANYWHERE: {
            double x = uniform(0, W), y = uniform(0, H);
            note("tap", "anywhere " + at(x, y));
            tap(x, y);
            ++inputsOnScreen_;
            pause(1, 20);
            break;
        }
        case DRAG:
        case PRESS: {
            // A drag from something tappable (or anywhere) onto another (or anywhere); a long
            // press stays where it began.
            const Target* from = chance(0.75) ? pickTarget(targets_) : nullptr;
            const Target* to = chance(0.5) ? pickTarget(targets_) : nullptr;
            Drag d;
            point(from, d.x0, d.y0);
            if (move == DRAG) {
                point(to, d.x1, d.y1);
            } else {
                d.x1 = d.x0;
                d.y1 = d.y0;
            }
            // From 3 to 30 frames, a tenth of a second to a full second.
            d.steps = d.stepsLeft = int(3 + below(28));
            tapped(from);
            note(move == DRAG ? "drag" : "press", (from ? from->path : std::string("anywhere")) + " " +
                                                     at(d.x0, d.y0) + " -> " + at(d.x1, d.y1) + " in " +
                                                     std::to_string(d.steps) + " frames");
            // Just the press is sent now. step sends the moves and the release over the next
            // ticks; for a long press the moves stay on the same point.
            rt::absorb([&] { s.pointerDown(d.x0, d.y0); });
            drag_ = d;
            ++inputsOnScreen_;
            pause(1, 15);
            break;
        }
        case STRAY: {
            // A press whose release never comes (a finger slid off the screen); the next
            // press follows it.
            const Target* t = pickTarget(targets_);
            double x, y;
            point(t, x, y);
            tapped(t);
            note("stray press", (t ? t->path : std::string("anywhere")) + " " + at(x, y));
            // drag_ is left unset, so step sends no release for this press.
            rt::absorb([&] { s.pointerDown(x, y); });
            ++inputsOnScreen_;
            pause(1, 30);
            break;
        }
        case BACK:
        case MENU:
            note("key", move == BACK ? "back" : "menu");
            ++inputsOnScreen_;
            command(ctx, "key", move == BACK ? "back" : "menu");
            pause(1, 30);
            break;
        case OTHER_KEY: {
            static const unsigned kKeys[] = {13, 32, 37, 38, 39, 40, 65, 77, 90, 48, 57, 9, 27, 46};
            unsigned k = kKeys[below(sizeof kKeys / sizeof kKeys[0])];
            note("key", std::to_string(k));
            ++inputsOnScreen_;
            command(ctx, "key", std::to_string(k));
            pause(1, 30);
            break;
        }
        case DEACTIVATE:
            // Away for 5 to 154 ticks, with one chance in ten of being killed instead of coming
            // back. Like the network, advert and push moves, this does not add to inputsOnScreen_,
            // so it is no evidence of being stuck.
            inactive_ = 5 + below(150);
            killWhenBack_ = chance(0.1);
            note("deactivate", "for " + std::to_string(inactive_) + " frames" + (killWhenBack_ ? ", then killed" : ""));
            command(ctx, "deactivate");
            break;
        case NETWORK:
            // The command takes an explicit state and not a toggle, so the current one is
            // remembered here.
            networkOn_ = !networkOn_;
            note("network", networkOn_ ? "on" : "off");
            command(ctx, "network", networkOn_ ? "on" : "off");
            break;
        case AD: {
            // step answers a showing advert before it gets to act, so these outcomes are sent
            // while none is showing.
            static const char* kOutcomes[] = {"fill", "nofill", "fail", "dismiss", "reward", "close"};
            const char* o = kOutcomes[below(6)];
            note("ad", o);
            command(ctx, "ad", o);
            break;
        }
        case PUSH: {
            // The payloads range from a usable link to a null one, an object without a link, an
            // array, plain text and another scheme, so the receiver meets each of these shapes.
            static const char* kPayloads[] = {R"({"market_url":"https://example.com/store"})",
                                              R"({"market_url":null})", R"({"title":"Hello","body":"A new horse"})",
                                              "[1,2,3]", "not JSON at all", R"({"market_url":"ftp://example.com/app"})"};
            std::string p = kPayloads[below(sizeof kPayloads / sizeof kPayloads[0])];
            note("push", p);
            command(ctx, "push", p);
            break;
        }
        case WAIT:
            note("wait", "");
            // One to four seconds of game time without input.
            pause(30, 120);
            break;
        case LONG_WAIT:
            // Long enough for the game's own timers (house adverts, the rate box) to come.
            note("wait", "long");
            // Ten to forty seconds without input.
            pause(300, 1200);
            break;
    }
}

}  // namespace soak
