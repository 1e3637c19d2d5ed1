/*
 * Carries one visit of a care scene: it finds clips by path, puts one on the pointer, flies it
 * home, and runs the guide and the effect sounds. begin() opens a run and end() closes it, and the
 * stage listeners, delays and tweens made here are registered with that run. pickUp() fills dummy,
 * the home point and index_var, which endDrag(), the flight home and restoreIndex() read
 * afterwards, so a pick-up must come first. The sound routines live as members on the root and
 * keep their playing channel there, which is how end() can silence them.
 */
#include "care/CareKit.h"

#include <algorithm>

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/media/Sound.h"
#include "runtime/time/Clock.h"

namespace game {

namespace {

// start routine, stop routine (empty: none), sound member, channel member
struct SoundRoutine {
    const char *start, *stop, *sound, *channel;
};
// One row makes a start member and, when the second name is not empty, a stop member; end() also
// walks the rows to silence each channel.
constexpr SoundRoutine kSoundRoutines[] = {
    {"waterstar_fun", "waterstop", "watersound", "myChannelwater"},
    {"soap_snt", "soapsun_final", "soapSound", "myChannelsoap"},
    {"towelstar_fun", "towelstop", "towelSound", "myChanneltowel"},
    {"btn1start", "", "btn1Sound", "myChannelbtn1"},
    {"cutstart", "", "cutSound", "myChannelcut"},
    {"fixstart", "", "fixSound", "myChannelfix"},
    {"lipstart", "lipstop", "lipSound", "myChannellip"},
    {"alarmstart", "alarmstop", "alarmSound", "myChannelalarm"},
    {"alarms2tart", "", "alarm1Sound", "myChannelalarm1"},
    {"combstart", "combstop", "combSound", "myChannelcomb"},
    {"dusbinstart", "dusbinstop", "dusbinSound", "myChanneldusbin"},
    {"spraystart", "spraystop", "spraySound", "myChannelspray"},
    {"hammerstart", "", "hammerSound", "myChannelhammer"},
    {"movestart", "movestop", "moveSound", "myChannelmove"},
    {"teethstart", "teethstop", "teethSound", "myChannelteeth"},
};

}  // namespace

// Reads digits from stemLength to the end: "obj12" with stem 3 gives 1, then 1 * 10 + 2 = 12. A
// name no longer than the stem, or with any other character after it, gives 0, so callers can
// treat 0 as no match.
int numberAfter(const std::string& name, size_t stemLength) {
    if (name.size() <= stemLength) return 0;
    int n = 0;
    for (size_t i = stemLength; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
        // Giving up past a million keeps n * 10 far below the int limit on the next digit.
        if (n > 1000000) return 0;
    }
    return n;
}

CareKit::CareKit(game::Main& r, int f)
    : root(r), frame(f), dummy(&r, "dummy"), posx(&r, "posx"), posy(&r, "posy"), index_var(&r, "index_var") {}

CareKit::~CareKit() = default;

// --- the visit

void CareKit::begin() {
    // A visit still running is closed first, so entering again cannot leave its listeners or drag
    // behind.
    end();
    run_.begin();
    tweens_ = 0;
    holding_ = false;
    dummy = nullptr;
}

void CareKit::end() {
    // Makes a repeated call do nothing, which begin() relies on when no visit is open.
    if (!run_.active()) return;
    // The drag and every flight and slide of the visit stop here, and its listeners and delays.
    if (auto* stage = root.stage())
        if (stage->dragging()) stage->dragging()->stopDrag();
    run_.end();
    holding_ = false;
    dummy = nullptr;
    // Covers the routines that have no stop member too, since it goes by channel and not by
    // routine name.
    for (const auto& r : kSoundRoutines) soundStop(r.channel);
    rt::Mouse::show();
}

// --- scene

rt::Ref<rt::DisplayObject> CareKit::at(const std::string& path) const {
    rt::Ref<rt::DisplayObject> cur;
    const rt::DisplayObject* parent = &root;
    size_t start = 0;
    while (true) {
        // For "leg_panel.dust.c1" the parts are leg_panel, dust and c1, each looked up in the one
        // before; the first missing part ends the walk with null.
        size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        cur = rt::child(parent, part);
        if (!cur || dot == std::string::npos) return cur;
        parent = cur.get();
        start = dot + 1;
    }
}

rt::MovieClip* CareKit::clip(const std::string& path) const {
    return dynamic_cast<rt::MovieClip*>(at(path).get());
}

int CareKit::frameOf(const std::string& path) const {
    auto* c = clip(path);
    return c ? c->currentFrame() : 0;
}

void CareKit::show(const std::string& path, bool visible) const {
    if (auto o = at(path)) o->setVisible(visible);
}

void CareKit::gotoStop(const std::string& path, int f) const {
    if (auto* c = clip(path)) c->gotoAndStop(f);
}

void CareKit::gotoPlay(const std::string& path, int f) const {
    if (auto* c = clip(path)) c->gotoAndPlay(f);
}

void CareKit::advance(const std::string& path) const {
    if (auto* c = clip(path); c && c->currentFrame() < c->totalFrames()) c->nextFrame();
}

void CareKit::setAlpha(const std::string& path, double a) const {
    if (auto o = at(path)) o->setAlpha(a);
}

void CareKit::place(const std::string& path, double x, double y) const {
    if (auto o = at(path)) {
        o->setX(x);
        o->setY(y);
    }
}

bool CareKit::touches(const rt::DisplayObject* a, const rt::DisplayObject* b) {
    return a && b && a->hitTestObject(*b);
}

bool CareKit::touches(const std::string& a, const std::string& b) const {
    return touches(at(a).get(), at(b).get());
}

// --- pointer handling

void CareKit::arm(const rt::Ref<rt::DisplayObject>& obj, const std::string& member) const {
    root.wireMember(obj, rt::MouseEvent::MOUSE_DOWN, member);
}

void CareKit::disarm(const rt::Ref<rt::DisplayObject>& obj, const std::string& member) const {
    if (!obj) return;
    // The id is built from the event type, the member name and the root, so disarming needs the
    // same member name that was armed.
    obj->removeEventListener(rt::MouseEvent::MOUSE_DOWN,
                             rt::ListenerId::keyed(rt::MouseEvent::MOUSE_DOWN + ":" + member, &root));
    if (auto* sprite = dynamic_cast<rt::Sprite*>(obj.get())) sprite->buttonMode = false;
}

void CareKit::onStage(const std::string& type, const std::string& key, std::function<void(rt::Event&)> fn) {
    if (auto* stage = root.stage()) run_.on(stage->self<rt::EventDispatcher>(), type, key, std::move(fn));
}

void CareKit::offStage(const std::string& type, const std::string& key) {
    if (auto* stage = root.stage()) run_.off(stage->self<rt::EventDispatcher>(), type, key);
}

void CareKit::pickUp(const rt::Ref<rt::DisplayObject>& o, bool toPointer) {
    auto* sprite = dynamic_cast<rt::Sprite*>(o.get());
    // Home point and stacking index are in the root's terms, so only a direct child can be picked
    // up; otherwise nothing changes, holding() included.
    if (!sprite || o->parent() != &root) return;
    // A clip still flying home would keep being moved by its tween while dragged.
    rt::Tween::killTweensOf(o.get());
    dummy = o;
    // Saved before the jump to the pointer below, or the pointer's place would become home.
    posx = o->x();
    posy = o->y();
    if (toPointer) {
        o->setX(root.mouseX());
        o->setY(root.mouseY());
    }
    // Has to be read before setChildIndex raises the clip, which would make it numChildren() - 1.
    index_var = root.getChildIndex(o.get());
    sprite->startDrag(true);
    root.setChildIndex(o, root.numChildren() - 1);
    // What is held lets presses through: a second touch reaches Back, not the held clip.
    sprite->setMouseEnabled(false);
    sprite->setMouseChildren(false);
    holding_ = true;
}

void CareKit::endDrag() {
    // Undoes what pickUp() switched off. dummy keeps its clip, so a handler can still reach it
    // after the drop.
    if (auto o = dummy.get())
        if (auto* sprite = dynamic_cast<rt::Sprite*>(o.get())) {
            sprite->stopDrag();
            sprite->setMouseEnabled(true);
            sprite->setMouseChildren(true);
        }
    holding_ = false;
}

void CareKit::restoreIndex(const rt::Ref<rt::DisplayObject>& o) {
    if (!o || o->parent() != &root) return;
    // Children may have gone since the pick-up: an index of 14 with 10 children left is cut to 9.
    root.setChildIndex(o, std::clamp(index_var.get(), 0, root.numChildren() - 1));
}

// --- deferred work

void CareKit::after(double ms, std::function<void()> fn) {
    run_.after(ms, std::move(fn));
}

// A newer tween of o takes its properties over (the tweens' overwrite), so only the newest end runs.
void CareKit::fly(const rt::Ref<rt::DisplayObject>& o, double seconds, double x, double y,
                  std::function<void()> then) {
    rt::TweenOptions opts;
    opts.onComplete = std::move(then);
    // The counter is shared with the guide, so keys run like fly1, guide2, fly3 and no two tweens
    // of a visit meet under one key.
    run_.tween("fly" + std::to_string(++tweens_), o, seconds, {{"x", x}, {"y", y}}, std::move(opts));
}

void CareKit::slide(const std::string& path, double x, double y, std::function<void()> then) {
    fly(at(path), 0.4, x, y, std::move(then));
}

// --- guide

void CareKit::guideIn(int startFrame) {
    auto guide = at("guide_mc");
    if (!guide || !run_.active()) return;
    run_.tween("guide" + std::to_string(++tweens_), guide, 0.6, {{"scaleX", 1}, {"scaleY", 1}, {"alpha", 1}});
    gotoPlay("guide_mc.a", startFrame);
}

void CareKit::guideOut() {
    auto guide = at("guide_mc");
    if (!guide || !run_.active()) return;
    run_.tween("guide" + std::to_string(++tweens_), guide, 0.6,
               {{"scaleX", 0.7}, {"scaleY", 0.7}, {"alpha", 0}});
    gotoStop("guide_mc.a", 1);
}

// --- sounds

namespace {

// A play still running on the routine's channel goes on: one play per routine at a time.
void startEffect(game::Main& root, const std::string& soundMember, const std::string& channelMember) {
    auto current = root.get(channelMember).as<rt::SoundChannel>();
    if (current && current->playing()) return;
    if (auto channel = root.playEffect(root.get(soundMember).as<rt::Sound>())) root.set(channelMember, channel);
}

void stopEffect(game::Main& root, const std::string& channelMember) {
    if (auto current = root.get(channelMember).as<rt::SoundChannel>()) current->stop();
    // end() calls this for every row, so a channel member the root does not have is left alone.
    if (root.hasMember(channelMember)) root.set(channelMember, rt::Value(rt::null));
}

}  // namespace

void CareKit::soundStart(const std::string& soundMember, const std::string& channelMember) const {
    startEffect(root, soundMember, channelMember);
}

void CareKit::soundStop(const std::string& channelMember) const {
    stopEffect(root, channelMember);
}

void CareKit::defineSoundRoutines(game::Main& root) {
    for (const auto& r : kSoundRoutines) {
        std::string sound = r.sound, channel = r.channel;
        // The members outlast this call, so they hold the root by pointer and own copies of the
        // names.
        game::Main* owner = &root;
        root.defineMember(r.start, [owner, sound, channel](const std::vector<rt::Value>&) {
            startEffect(*owner, sound, channel);
            return rt::Value();
        });
        if (*r.stop)
            root.defineMember(r.stop, [owner, channel](const std::vector<rt::Value>&) {
                stopEffect(*owner, channel);
                return rt::Value();
            });
    }
}

}  // namespace game
