#include "runtime/timeline/MovieClip.h"

#include <algorithm>
#include <deque>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/media/Sound.h"
#include "runtime/timeline/Library.h"

namespace rt {

namespace {
// Per-runtime bookkeeping of the timeline.
struct TimelineState {
    uint64_t walk = 0;
    bool walking = false;
    // One reusable snapshot of child lists per tree depth (a deque keeps references stable).
    std::deque<std::vector<Ref<DisplayObject>>> levels;
    // Where clips constructed while a go-to builds its frame are collected.
    std::vector<std::vector<WeakRef<MovieClip>>*> collectors;
    int gotoDepth = 0;          // go-tos running inside one another (frame scripts and actions)
    bool chainStopped = false;  // the nesting went too deep: go-tos do nothing until it unwinds
};

// Frames that go to each other would nest without end; past this the chain stops.
constexpr int kMaxGotoNesting = 200;

TimelineState& timelineState() { return Runtime::current().state<TimelineState>(); }

// The key in force at a frame: the last at or before it, else the first.
int keyAt(const ChildDef& d, int frame) {
    if (d.keys.empty()) return -1;
    int k = 0;
    for (int i = 0; i < int(d.keys.size()); ++i)
        if (d.keys[i].frame <= frame) k = i;
    return k;
}
}  // namespace

MovieClip::MovieClip() {
    kind_ |= kMovieClip;
    if (Runtime::exists()) {
        auto& stack = Runtime::current().constructStack();
        if (!stack.empty()) symbol_ = stack.back().symbol;
    }
    if (symbol_) timelineChildren_.resize(symbol_->children.size());
}

MovieClip::~MovieClip() = default;

std::string MovieClip::className() const { return symbol_ ? symbol_->name : "MovieClip"; }

void MovieClip::afterConstruct() {
    Sprite::afterConstruct();
    if (built_) return;
    built_ = true;
    if (symbol_ && symbol_->kind == "button") {
        // A button shows its first frame until code moves it.
        playing_ = false;
        buttonMode = true;
    }
    auto& rt = Runtime::current();
    pendingFrameOne_ = true;
    rt.addPendingFrameScript(this);
    auto& st = timelineState();
    if (!st.collectors.empty()) st.collectors.back()->push_back(self<MovieClip>());
    if (!symbol_) return;
    updateArt(1, true);
    updateChildren(1, generation_);
}

int MovieClip::totalFrames() const { return symbol_ ? symbol_->totalFrames : 1; }

std::string MovieClip::currentLabel() const {
    if (!symbol_) return {};
    const std::string* best = nullptr;
    int bestFrame = 0;
    for (auto& [name, frame] : symbol_->labels) {
        if (frame <= currentFrame_ && frame > bestFrame) {
            best = &name;
            bestFrame = frame;
        }
    }
    return best ? *best : std::string();
}

std::string MovieClip::currentFrameLabel() const {
    if (!symbol_) return {};
    for (auto& [name, frame] : symbol_->labels)
        if (frame == currentFrame_) return name;
    return {};
}

std::vector<FrameLabel> MovieClip::currentLabels() const {
    std::vector<FrameLabel> out;
    if (!symbol_) return out;
    for (auto& [name, frame] : symbol_->labels) out.push_back({name, frame});
    std::stable_sort(out.begin(), out.end(), [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
    return out;
}

int MovieClip::frameOfLabel(const std::string& label) const {
    if (!symbol_) return 0;
    auto it = symbol_->labels.find(label);
    return it == symbol_->labels.end() ? 0 : it->second;
}

void MovieClip::play() { playing_ = true; }
void MovieClip::stop() { playing_ = false; }

int MovieClip::resolveFrame(const Value& v) const {
    if (v.isString()) {
        const std::string& s = v.str();
        if (int f = frameOfLabel(s)) return f;
        // No label of that name: a text that is a whole number names that frame ("3" is frame 3).
        if (!s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), ::isdigit)) return resolveFrame(Value(std::stoi(s)));
        throw ArgumentError("Frame label " + s + " not found in " + className());
    }
    if (v.isNumber()) {
        double d = v.toNumber();
        if (!(d >= 1)) throw ArgumentError("Frame " + v.toString() + " is out of range in " + className());
        return d >= totalFrames() ? totalFrames() : int(d);
    }
    throw ArgumentError("A frame number or label is needed, not " + v.toString());
}

void MovieClip::gotoAndPlay(int frame) { gotoFrame(resolveFrame(Value(frame)), true); }
void MovieClip::gotoAndStop(int frame) { gotoFrame(resolveFrame(Value(frame)), false); }
void MovieClip::gotoAndPlay(const std::string& label) { gotoFrame(resolveFrame(Value(label)), true); }
void MovieClip::gotoAndStop(const std::string& label) { gotoFrame(resolveFrame(Value(label)), false); }
void MovieClip::gotoAndPlay(const char* label) { gotoAndPlay(std::string(label)); }
void MovieClip::gotoAndStop(const char* label) { gotoAndStop(std::string(label)); }
void MovieClip::gotoAndPlay(const Value& frameOrLabel) { gotoFrame(resolveFrame(frameOrLabel), true); }
void MovieClip::gotoAndStop(const Value& frameOrLabel) { gotoFrame(resolveFrame(frameOrLabel), false); }
void MovieClip::nextFrame() { gotoFrame(std::min(currentFrame_ + 1, totalFrames()), false); }
void MovieClip::prevFrame() { gotoFrame(std::max(currentFrame_ - 1, 1), false); }

void MovieClip::addFrameScript(int frame, std::function<void()> fn) {
    if (frame < 1 || frame > totalFrames()) return;  // a frame the clip does not have takes no script
    if (int(scripts_.size()) <= frame) scripts_.resize(frame + 1);
    scripts_[frame] = fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
}

void MovieClip::gotoFrame(int frame, bool play) {
    auto& st = timelineState();
    if (st.chainStopped) return;
    if (st.gotoDepth >= kMaxGotoNesting) {
        st.chainStopped = true;  // one error for the whole chain
        throw RangeError("go-tos nested deeper than " + std::to_string(kMaxGotoNesting) + " (frame " +
                         std::to_string(frame) + " of " + className() + "); the chain stops here");
    }
    ++st.gotoDepth;
    struct Unnest {
        TimelineState& st;
        ~Unnest() {
            if (--st.gotoDepth == 0) st.chainStopped = false;
        }
    } unnest{st};
    Ref<Object> hold = self();
    playing_ = play;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame == currentFrame_) {
        if (frame == 1 && pendingFrameOne_) runPendingFrameOne();
        return;
    }
    pendingFrameOne_ = false;   // a go-to elsewhere drops the waiting frame-1 script
    enteredThisTick_ = false;   // and this frame's script runs here, not in the frame-script phase
    Collector constructed;
    enterFrame(frame, &constructed);
    if (currentFrame_ != frame) return;  // a handler of the arrival already went elsewhere
    runFrame(frame);
    for (auto& w : constructed)
        if (auto clip = w.lock()) clip->runPendingFrameOne();
}

void MovieClip::enterFrame(int frame, Collector* constructed) {
    currentFrame_ = frame;
    uint64_t generation = ++generation_;
    if (constructed) {
        auto& st = timelineState();
        st.collectors.push_back(constructed);
        struct Pop {
            TimelineState& st;
            ~Pop() { st.collectors.pop_back(); }
        } pop{st};
        updateArt(frame, false);
        updateChildren(frame, generation);
    } else {
        updateArt(frame, false);
        updateChildren(frame, generation);
    }
    if (onFrameArrived && generation == generation_) {
        auto hook = onFrameArrived;  // the hook may replace itself
        absorb([&] { hook(frame); });
    }
}

void MovieClip::updateChildren(int frame, uint64_t generation) {
    if (!symbol_) return;
    const auto& defs = symbol_->children;
    // Leaving spans first, so that a child coming back is a new object.
    for (size_t i = 0; i < defs.size(); ++i) {
        if (generation != generation_) return;  // a REMOVED handler moved the playhead: it built the frame
        auto& rec = timelineChildren_[i];
        if (!rec.inSpan || (defs[i].first <= frame && frame <= defs[i].last)) continue;
        Ref<DisplayObject> obj = rec.obj.lock();
        forgetRecord(i);
        if (!obj) continue;
        if (auto* clip = dynamic_cast<MovieClip*>(obj.get())) clip->pendingFrameOne_ = false;
        if (obj->parent() == this) removeChild(obj);
    }
    // Children that stay take a new keyframe transform only when the playhead reaches one.
    for (size_t i = 0; i < defs.size(); ++i) {
        auto& rec = timelineChildren_[i];
        if (!rec.inSpan) continue;
        int k = keyAt(defs[i], frame);
        if (k == rec.key) continue;
        Ref<DisplayObject> obj = rec.obj.lock();
        if (!obj || obj->parent() != this) continue;  // code took it elsewhere: it is code's now
        rec.key = k;
        applyKey(*obj, defs[i].keys[size_t(k)]);
    }
    // Children whose span begins, lowest depth first.
    bool ordered = symbol_->childOrder.size() == defs.size();
    for (size_t n = 0; n < defs.size(); ++n) {
        if (generation != generation_) return;
        size_t i = ordered ? size_t(symbol_->childOrder[n]) : n;
        auto& rec = timelineChildren_[i];
        if (rec.inSpan || frame < defs[i].first || frame > defs[i].last) continue;
        constructChild(i, frame);
    }
}

void MovieClip::constructChild(size_t index, int frame) {
    const ChildDef& d = symbol_->children[index];
    auto& rec = timelineChildren_[index];
    rec.inSpan = true;  // before creating: a failed child is not retried every frame
    // Placed before its constructor runs and before it builds its own frame 1 (in create).
    int key = keyAt(d, frame);
    const ChildDef::Key* at = key >= 0 ? &d.keys[size_t(key)] : nullptr;
    Ref<DisplayObject> obj;
    absorb([&] { obj = Runtime::current().library().create(d.symbol, d.name, at); });
    if (!obj) return;
    if (obj->name() != d.name && !d.name.empty()) obj->setName(d.name);
    rec.key = key;
    rec.obj = obj;
    rec.raw = obj.get();
    recordOf_[rec.raw] = index;
    insertByDepth(obj, d.depth);
}

void MovieClip::forgetRecord(size_t index) {
    auto& rec = timelineChildren_[index];
    if (auto it = recordOf_.find(rec.raw); it != recordOf_.end() && it->second == index) recordOf_.erase(it);
    rec = TimelineChild{};
}

void MovieClip::insertByDepth(const Ref<DisplayObject>& child, int depth) {
    // Above the captions and every timeline child of lower or equal depth; below the rest
    // (code-added children stay on top, as their depths are above the timeline's). Searched from
    // the top, with each child's record found by its address: children built in depth order (a
    // frame's new children always are) stop at the first child looked at, so building n children
    // costs O(n) instead of a pass over every child and record for each one.
    const auto& kids = children();
    int pos = 0;
    for (int i = int(kids.size()) - 1; i >= 0 && pos == 0; --i) {
        const DisplayObject* k = kids[size_t(i)].get();
        bool below = false;
        for (auto& c : captions_)
            if (c.lock().get() == k) below = true;
        if (auto it = recordOf_.find(k); !below && it != recordOf_.end()) {
            const auto& rec = timelineChildren_[it->second];
            below = rec.raw == k && rec.inSpan && !rec.obj.expired() && symbol_->children[it->second].depth <= depth;
        }
        if (below) pos = i + 1;
    }
    insertChild(child, pos);
}

void MovieClip::updateArt(int frame, bool force) {
    if (!symbol_ || (symbol_->art.empty() && symbol_->frameArt.empty())) return;
    auto it = symbol_->frameArt.find(frame);
    int want = it == symbol_->frameArt.end() ? 0 : frame;
    if (!force && want == artFrame_) return;
    artFrame_ = want;
    for (auto& w : captions_)
        if (auto c = w.lock(); c && c->parent() == this) removeChild(c);
    captions_.clear();
    std::vector<Ref<DisplayObject>> captions = drawSymbolArt(graphics(), *symbol_, want);
    for (size_t i = 0; i < captions.size(); ++i) {
        captions_.push_back(captions[i]);
        insertChild(captions[i], int(i));
    }
}

void MovieClip::advance() {
    if (!playing_ || pendingFrameOne_ || !built_) return;  // a new clip shows frame 1 until its script ran
    int total = totalFrames();
    if (total <= 1) return;
    int next = currentFrame_ >= total ? 1 : currentFrame_ + 1;
    // Recorded first: a go-to made by the arrival hook cancels the entry again.
    enteredThisTick_ = true;
    Runtime::current().clipEnteredFrame(this);
    enterFrame(next, nullptr);
}

void MovieClip::advanceTree(DisplayObjectContainer& root) {
    auto& st = timelineState();
    if (st.walking) return;  // the playheads move once per tick, never from inside their own walk
    st.walking = true;
    uint64_t id = ++st.walk;
    struct Walker {
        TimelineState& st;
        uint64_t id;
        void walk(DisplayObjectContainer& c, size_t depth) {
            if (c.numChildren() == 0) return;
            if (st.levels.size() <= depth) st.levels.resize(depth + 1);
            auto& snap = st.levels[depth];
            // A snapshot of the containers, the only children with playheads under them:
            // advancing builds and removes children.
            snap.clear();
            for (const auto& k : c.children())
                if (k->isContainer()) snap.push_back(k);
            for (size_t i = 0; i < snap.size(); ++i) {
                DisplayObject* k = snap[i].get();
                if (k->parent() != &c) continue;
                if (k->isMovieClip()) {
                    auto* clip = static_cast<MovieClip*>(k);
                    if (clip->lastWalk_ != id) {
                        clip->lastWalk_ = id;
                        if (clip->playing_ && !clip->pendingFrameOne_ && clip->built_ && clip->totalFrames() > 1)
                            absorb([clip] { clip->advance(); });
                    }
                    if (k->parent() == &c) walk(*clip, depth + 1);
                } else if (k->isContainer()) {
                    walk(*static_cast<DisplayObjectContainer*>(k), depth + 1);
                }
            }
            snap.clear();
        }
    } walker{st, id};
    struct Done {
        TimelineState& st;
        ~Done() { st.walking = false; }
    } done{st};
    walker.walk(root, 0);
}

void MovieClip::runEnteredScript() {
    if (!enteredThisTick_) return;
    enteredThisTick_ = false;
    Ref<Object> hold = self();
    runFrame(currentFrame_);
}

void MovieClip::runPendingFrameOne() {
    if (!pendingFrameOne_) return;
    pendingFrameOne_ = false;
    if (currentFrame_ != 1) return;
    Ref<Object> hold = self();
    runFrame(1);
}

void MovieClip::runFrame(int frame) {
    uint64_t generation = generation_;
    if (frame < int(scripts_.size()) && scripts_[size_t(frame)]) {
        auto fn = scripts_[size_t(frame)];  // the script may replace itself
        absorb(*fn);
    }
    if (generation != generation_) return;  // the script went to another frame
    runFrameActions(frame, generation);
}

void MovieClip::runFrameActions(int frame, uint64_t generation) {
    if (!symbol_) return;
    auto it = symbol_->actions.find(frame);
    if (it == symbol_->actions.end()) return;
    for (const FrameAction& a : it->second) {
        if (generation != generation_) return;
        absorb([&] { runAction(a); });
    }
}

void MovieClip::runAction(const FrameAction& a) {
    if (a.kind == "stop") {
        stop();
    } else if (a.kind == "play") {
        play();
    } else if (a.kind == "gotoAndPlay") {
        gotoAndPlay(a.arg);
    } else if (a.kind == "gotoAndStop") {
        gotoAndStop(a.arg);
    } else if (a.kind == "sound") {
        if (auto sound = Sound::fromLibrary(a.arg.toString())) sound->play();  // a missing sound is skipped
    } else if (a.kind == "call") {
        // target: root, parent, stage or this, then child names (or "parent") joined by dots.
        DisplayObject* at = this;
        Ref<Object> hold;
        size_t pos = 0;
        for (bool first = true;; first = false) {
            size_t dot = a.target.find('.', pos);
            std::string part = a.target.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
            DisplayObject* next = nullptr;
            if (first && part == "root") next = root();
            else if (first && part == "stage") next = stage();
            else if (first && part == "this") next = this;
            else if (part == "parent") next = at->parent();
            else next = need(at, part).get();
            if (!next) throw TypeError("call " + a.arg.toString() + ": \"" + a.target + "\" of " + className() + " is null");
            at = next;
            hold = at->self();
            if (dot == std::string::npos) break;
            pos = dot + 1;
        }
        at->call(a.arg.toString(), a.args);
    }
}

bool MovieClip::getProperty(const std::string& prop, Value& out) const {
    if (prop == "currentFrame") out = currentFrame_;
    else if (prop == "totalFrames") out = totalFrames();
    else if (prop == "currentLabel") out = currentLabel();
    else if (prop == "currentFrameLabel") out = currentFrameLabel();
    else if (prop == "isPlaying") out = playing_;
    else if (prop == "enabled") out = enabled;
    else if (prop == "trackAsMenu") out = trackAsMenu;
    else return Sprite::getProperty(prop, out);
    return true;
}

bool MovieClip::setProperty(const std::string& prop, const Value& v) {
    if (prop == "enabled") enabled = v.toBool();
    else if (prop == "trackAsMenu") trackAsMenu = v.toBool();
    else return Sprite::setProperty(prop, v);
    return true;
}

}  // namespace rt
