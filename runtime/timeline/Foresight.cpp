#include "runtime/timeline/Foresight.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

namespace rt {

namespace {

// The keyframe of a child that holds at a frame (the first when none is at or before it).
const ChildDef::Key* keyAt(const ChildDef& d, int frame) {
    if (d.keys.empty()) return nullptr;
    const ChildDef::Key* k = &d.keys.front();
    for (auto& key : d.keys)
        if (key.frame <= frame) k = &key;
    return k;
}

// A child's matrix from its key, as a display object makes it from the key's properties.
Matrix keyMatrix(const ChildDef::Key& k) {
    return Matrix::fromProperties(k.x, k.y, k.scaleX, k.scaleY, wrapDegrees(k.rotation));
}

bool inSpan(const SymbolDef& s, const ChildDef& c, int frame) {
    if (s.kind == "clip" || s.kind == "button") return c.first <= frame && frame <= c.last;
    return c.first == 1;  // a sprite places its frame-1 children once
}

// Whether a clip's frame shows something new: art of its own, a child coming in or moving.
bool changesAt(const SymbolDef& s, int frame) {
    if (s.frameArt.count(frame)) return true;
    for (auto& c : s.children) {
        if (c.first == frame) return true;
        if (frame < c.first || frame > c.last) continue;
        for (auto& k : c.keys)
            if (k.frame == frame) return true;
    }
    return false;
}

// The art a clip shows at a frame (its own, then the frame's; a sprite's only its own), as its
// instances copy it, captions left out: they are text fields beside the art, not part of it.
bool artAt(const SymbolDef& s, int frame, Graphics& g, bool& captions) {
    g = symbolDrawing(s, s.kind == "clip" || s.kind == "button" ? frame : 0, captions);
    return !g.empty();
}

}  // namespace

bool LibraryForesight::adds(const Added& a, const SymbolDef& s, int frame) {
    if (a.symbol != s.name) return false;
    if (a.label.empty()) return true;
    auto label = s.labels.find(a.label);
    return label != s.labels.end() && label->second == frame;
}

void LibraryForesight::addedByCode(const std::string& symbol, const std::string& label, const std::string& child,
                                   const Matrix& m) {
    for (const Added& a : added_)
        if (!a.childOf && a.symbol == symbol && a.label == label && a.child == child && a.m == m) return;
    added_.push_back({symbol, label, child, m, nullptr});
}

void LibraryForesight::addedByCode(const std::string& symbol, ChildOf childOf, const Matrix& m) {
    if (!childOf) return;
    // Told again (a root made anew): the newer word holds.
    for (Added& a : added_)
        if (a.childOf && a.symbol == symbol && a.m == m) {
            a.childOf = std::move(childOf);
            return;
        }
    added_.push_back({symbol, "", "", m, std::move(childOf)});
}

// What went meanwhile is forgotten, and a run that draws nothing ahead keeps only the latest.
// Told again before it was walked: the newer word holds.
void LibraryForesight::tell(std::vector<Resting>& told, const DisplayObject& o, const Matrix& at) {
    std::erase_if(told, [](const Resting& r) { return r.object.expired(); });
    for (Resting& r : told)
        if (r.object.lock().get() == &o) {
            r.at = at;
            return;
        }
    if (told.size() >= TOLD_MOST) told.erase(told.begin());
    if (auto ref = o.self<DisplayObject>()) told.push_back({ref, at});
}

// onWay_ is kept apart from resting_, which walking empties: a figure is on its way until it is
// there. Told while it still stands there (code moves it away next), it is not there yet.
void LibraryForesight::comesToRest(const DisplayObject& o, const Matrix& at) {
    tell(resting_, o, at);
    tell(onWay_, o, at);
}

bool LibraryForesight::onItsWay(const DisplayObject& o) const {
    for (auto it = onWay_.begin(); it != onWay_.end();) {
        auto figure = it->object.lock();
        if (figure && figure->matrix() != it->at) {
            for (const DisplayObject* p = &o; p; p = p->parent())
                if (p == figure.get()) return true;
            ++it;
        } else {
            it = onWay_.erase(it);  // gone, or there: no longer on its way
        }
    }
    return false;
}

namespace {

// Nothing under a matrix that is not finite could be drawn (and a plan's place must compare with
// others).
bool finite(const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return false;
    return true;
}

// Whether an object's content is drawn apart, into a group's picture (or under colours that
// cannot be told): its leaves are not kept on the stage as they are.
bool drawnApart(const DisplayObject& o, bool hasKids) {
    return !o.filters().empty() || o.mask() || !(o.blendMode().empty() || o.blendMode() == BlendMode::NORMAL) ||
           !o.colorTransform().isIdentity() || (hasKids && o.alpha() < 1);
}

bool hasKids(const DisplayObject& o) {
    auto* c = dynamic_cast<const DisplayObjectContainer*>(&o);
    return c && c->numChildren() > 0;
}

}  // namespace

bool LibraryForesight::stageMatrix(const DisplayObject& o, const Matrix& own, Matrix& m) const {
    if (!o.onStage()) return false;
    // Its parents' matrices from the stage down.
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* p = o.parent(); p; p = p->parent()) chain.push_back(p);
    m = view_;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DisplayObject& p = **it;
        if (!p.visible() || !(p.alpha() > 0) || drawnApart(p, true)) return false;
        m = p.matrix().concat(m);
    }
    m = own.concat(m);
    return true;
}

void LibraryForesight::mayShow(const DisplayObject& o, const FramesOf& frames) {
    std::erase_if(mayShow_, [](const MayShow& t) { return t.object.expired(); });
    if (mayShow_.size() >= TOLD_MOST) mayShow_.erase(mayShow_.begin());
    for (MayShow& t : mayShow_)
        if (t.object.lock().get() == &o && t.frames == frames) return;
    if (auto ref = o.self<DisplayObject>()) mayShow_.push_back({ref, frames});
}

void LibraryForesight::restingLeaves(const DisplayObject& o, const Matrix& at, uint64_t planned) {
    Matrix m;
    if (!stageMatrix(o, at, m)) return;
    std::vector<Leaf> found;
    std::function<void(const DisplayObject&, const Matrix&, bool)> visit = [&](const DisplayObject& d,
                                                                               const Matrix& parent, bool top) {
        if (!d.visible() || !(d.alpha() > 0) || d.isMask()) return;
        const bool kids = hasKids(d);
        if (drawnApart(d, kids)) return;
        const Matrix dm = top ? parent : d.matrix().concat(parent);
        const Graphics* g = d.graphicsOrNull();
        if (g && !g->empty()) {
            Leaf leaf{*g, dm, ColorTransform{}, planned};
            // A leaf's alpha goes into its colours.
            if (!kids) leaf.ct.alphaMultiplier = d.alpha();
            found.push_back(std::move(leaf));
        }
        if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&d))
            for (auto& child : c->children()) visit(*child, dm, false);
    };
    visit(o, m, true);
    // On a stack: the first found on top.
    restingTodo_.insert(restingTodo_.end(), std::make_move_iterator(found.rbegin()),
                        std::make_move_iterator(found.rend()));
}

void LibraryForesight::mayGoTo(const DisplayObject& clip, int frame) {
    std::erase_if(goTo_, [&](const GoTo& t) { return t.clip.expired() || t.clip.lock().get() == &clip; });
    auto* mc = dynamic_cast<const MovieClip*>(&clip);
    if (!mc || !mc->symbol() || mc->symbol()->kind != "clip" || frame < 1 || frame > mc->symbol()->totalFrames ||
        frame == mc->currentFrame())
        return;
    if (auto ref = clip.self<DisplayObject>()) {
        goTo_.push_back({ref, frame, mc->currentFrame(), false});
        ++toldFrames_;
    }
}

void LibraryForesight::shownByCode(const std::string& symbol, FrameOf frameOf) {
    if (frameOf)
        shownByCode_[symbol] = std::move(frameOf);
    else
        shownByCode_.erase(symbol);
}

int LibraryForesight::firstFrame(const SymbolDef& s, const std::string* name) const {
    auto it = shownByCode_.find(s.name);
    if (it == shownByCode_.end()) return 1;
    const int f = it->second(name ? *name : std::string());
    return f >= 1 && f <= s.totalFrames ? f : 1;
}

int LibraryForesight::toldFrame(const DisplayObject& clip) const {
    for (const GoTo& t : goTo_)
        if (auto c = std::dynamic_pointer_cast<const MovieClip>(t.clip.lock()); c.get() == &clip)
            return c->currentFrame() == t.from ? t.frame : 0;
    return 0;
}

void LibraryForesight::lookOver(const DisplayObject& stage, const Matrix& view, bool afresh) {
    view_ = view;
    looked_ = true;
    if (afresh) planned_.clear();
    plan(stage, view, 0);
    // Afresh, a told frame is planned again: its pictures may have gone since.
    if (afresh)
        for (GoTo& t : goTo_) t.planned = false;
}

void LibraryForesight::planGoTo() {
    // A told frame holds while its clip shows the frame it showed when told.
    std::erase_if(goTo_, [](const GoTo& t) {
        auto clip = std::dynamic_pointer_cast<const MovieClip>(t.clip.lock());
        return !clip || clip->currentFrame() != t.from;
    });
    for (GoTo& t : goTo_) {
        if (t.planned) continue;
        auto clip = std::dynamic_pointer_cast<const MovieClip>(t.clip.lock());
        t.planned = true;
        // Its matrix to device pixels as a look makes it; nothing of a clip off the stage, drawn
        // apart or under a colour transform.
        Matrix m;
        if (!stageMatrix(*clip, clip->matrix(), m) || !clip->colorTransform().isIdentity() || !finite(m)) continue;
        // Told again, walked again: what code picks in it may have changed since.
        const SymbolDef& s = *clip->symbol();
        planned_.insert({&s, t.frame, t.from, m.a, m.b, m.c, m.d, m.tx, m.ty});
        toldPlanned_ = ++begun_;
        todo_.push_back({&s, t.frame, m, clip->alpha(), 0, true, toldPlanned_});
    }
}

void LibraryForesight::plan(const DisplayObject& o, const Matrix& parent, int depth) {
    if (depth > 12 || !o.colorTransform().isIdentity()) return;
    const Matrix m = o.matrix().concat(parent);
    if (!finite(m)) return;
    // A clip whose frame code picks stays on it: its other frames are not what comes next.
    if (auto* clip = dynamic_cast<const MovieClip*>(&o); clip && clip->symbol() && clip->symbol()->totalFrames > 1 &&
                                                         clip->symbol()->kind == "clip" &&
                                                         !shownByCode_.count(clip->symbol()->name)) {
        const SymbolDef& s = *clip->symbol();
        const int now = clip->currentFrame();
        // The frames after this one, nearest first, then those before, nearest first: the next
        // few, those reachable soonest. Planned again when the clip shows another frame, so that
        // what went since is drawn again for a frame that comes back.
        std::vector<int> frames;
        auto changes = [&](int f) {
            if (changesAt(s, f)) return true;
            for (const Added& a : added_)
                if (!a.label.empty() && adds(a, s, f)) return true;
            return false;
        };
        for (int d = 1; d < s.totalFrames && frames.size() < FRAMES; ++d)
            if (now + d <= s.totalFrames && changes(now + d)) frames.push_back(now + d);
        for (int f = now - 1; f >= 1 && frames.size() < FRAMES; --f)
            if (changes(f)) frames.push_back(f);
        // On a stack: the first to draw goes on last.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            if (planned_.insert({&s, *it, now, m.a, m.b, m.c, m.d, m.tx, m.ty}).second)
                todo_.push_back({&s, *it, m, o.alpha(), 0, it == frames.rend() - 1 && *it > now});
    }
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) plan(*child, m, depth + 1);
}

bool LibraryForesight::next(Graphics& g, Matrix& m, ColorTransform& ct, bool& nearest, uint64_t& frame) {
    // What the game said comes to rest first: it will be shown, where a planned frame may not.
    while (looked_ && restingTodo_.empty() && !resting_.empty()) {
        Resting r = std::move(resting_.front());
        resting_.erase(resting_.begin());
        if (auto o = r.object.lock()) restingLeaves(*o, r.at, ++begun_);
    }
    if (!restingTodo_.empty()) {
        Leaf& leaf = restingTodo_.back();
        g = std::move(leaf.g);
        m = leaf.m;
        ct = leaf.ct;
        nearest = false;
        frame = leaf.planned;
        restingTodo_.pop_back();
        return true;
    }
    if (library_.unreadCount() != 0) return false;
    // Frames the game may send a figure's children to, on top of the plan: one frame's art.
    while (looked_ && !mayShow_.empty()) {
        MayShow t = std::move(mayShow_.front());
        mayShow_.erase(mayShow_.begin());
        Matrix at;
        const auto figure = std::dynamic_pointer_cast<const DisplayObjectContainer>(t.object.lock());
        if (!figure || !stageMatrix(*figure, figure->matrix(), at)) continue;
        const uint64_t planned = ++begun_;
        for (auto it = t.frames.rbegin(); it != t.frames.rend(); ++it) {
            auto* clip = dynamic_cast<const MovieClip*>(figure->getChildByName(it->first).get());
            // Shown now, it is drawn already.
            if (!clip || !clip->symbol() || clip->currentFrame() == it->second || !clip->visible() ||
                drawnApart(*clip, true))
                continue;
            todo_.push_back({clip->symbol(), it->second, clip->matrix().concat(at), std::min(1.0, clip->alpha()), 1,
                             false, planned});
        }
    }
    if (!goTo_.empty()) planGoTo();
    while (!todo_.empty()) {
        Place p = todo_.back();
        todo_.pop_back();
        if (p.planned == 0) p.planned = ++begun_;
        const SymbolDef& s = *p.symbol;
        if (s.kind == "text" || s.kind == "sound" || s.kind == "bitmap") continue;
        std::vector<const ChildDef*> kids;
        for (auto& c : s.children)
            if (inSpan(s, c, p.frame)) kids.push_back(&c);
        // Its children go on the stack in depth order, the first on last: they come after its art.
        if (p.depth < int(Library::kMaxNesting)) {
            std::stable_sort(kids.begin(), kids.end(), [](auto* a, auto* b) { return a->depth > b->depth; });
            for (const ChildDef* c : kids) {
                const SymbolDef* child = library_.find(c->symbol);
                if (!child) continue;
                Place next{child, firstFrame(*child, &c->name), p.m, 1, p.depth + 1, p.nearest, p.planned, &c->name};
                if (const ChildDef::Key* k = keyAt(*c, p.frame)) {
                    if (!k->visible || !(k->alpha > 0)) continue;
                    next.m = keyMatrix(*k).concat(p.m);
                    next.alpha = std::min(1.0, k->alpha);
                }
                todo_.push_back(next);
            }
            // What game code adds to this frame: its first frames, the first on top.
            for (const Added& a : added_) {
                if (!adds(a, s, p.frame)) continue;
                const SymbolDef* child = nullptr;
                if (!a.childOf) {
                    child = library_.find(a.child);
                } else if (p.name) {
                    const std::string picked = a.childOf(*p.name);
                    if (!picked.empty()) child = library_.find(picked);
                }
                if (!child) continue;
                std::vector<int> frames{firstFrame(*child, nullptr)};
                for (int f = 2; !shownByCode_.count(child->name) && f <= child->totalFrames && frames.size() < ADDED_FRAMES; ++f)
                    if (changesAt(*child, f)) frames.push_back(f);
                for (auto f = frames.rbegin(); f != frames.rend(); ++f)
                    todo_.push_back({child, *f, a.m.concat(p.m), 1, p.depth + 1, p.nearest, p.planned});
            }
        }
        g.clear();
        bool captions = false;
        if (!artAt(s, p.frame, g, captions)) continue;
        // A leaf's alpha goes into its colours; a container's makes it a group, drawn as it is.
        m = p.m;
        nearest = p.nearest;
        frame = p.planned;
        ct = ColorTransform{};
        if (kids.empty() && !captions) ct.alphaMultiplier = p.alpha;
        return true;
    }
    return false;
}

}  // namespace rt
