#pragma once
// What both care games share: the run of one visit of the game's root frame (a StepRun: every
// listener, delay and tween of the visit dies with it), the scene lookup by instance path, the box touch
// test, picking a clip up onto the pointer, the guide, the flights home and the effect-sound
// routines with their channels. The games' handlers stay root members (the scene's clips call
// them by name); this kit only carries the plumbing they have in common.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/Event.h"
#include "runtime/timeline/MovieClip.h"
#include "runtime/tween/Tween.h"
#include "services/bus/StepRun.h"
#include "shell/Main.h"

namespace game {

class CareKit {
  public:
    CareKit(game::Main& root, int frame);
    CareKit(const CareKit&) = delete;
    CareKit& operator=(const CareKit&) = delete;
    ~CareKit();

    game::Main& root;
    const int frame;  // the game's root frame

    // Run state shared by the games' tool handling.
    game::Member<rt::Ref<rt::DisplayObject>> dummy;  // the clip on the pointer or flying home
    game::Member<double> posx, posy;                 // its home point
    game::Member<int> index_var;                     // its stacking index before it was raised

    // --- the visit: begun on each entry of the frame, ended when the root shows another frame
    void begin();
    void end();
    bool active() const { return run_.active(); }

    // --- scene
    // A root child or a dotted path below one ("leg_panel.dust.c1"); null when missing.
    rt::Ref<rt::DisplayObject> at(const std::string& path) const;
    rt::MovieClip* clip(const std::string& path) const;
    int frameOf(const std::string& path) const;  // 0 when missing
    void show(const std::string& path, bool visible = true) const;
    void hide(const std::string& path) const { show(path, false); }
    void gotoStop(const std::string& path, int f) const;
    void gotoPlay(const std::string& path, int f) const;
    void advance(const std::string& path) const;  // one frame on; at the last frame it stays
    void setAlpha(const std::string& path, double a) const;
    void place(const std::string& path, double x, double y) const;
    // Bounding boxes in stage coordinates overlap; false when either is missing.
    static bool touches(const rt::DisplayObject* a, const rt::DisplayObject* b);
    bool touches(const std::string& a, const std::string& b) const;

    // --- pointer handling
    // A press on obj calls the root member; arming twice adds nothing.
    void arm(const rt::Ref<rt::DisplayObject>& obj, const std::string& member) const;
    void disarm(const rt::Ref<rt::DisplayObject>& obj, const std::string& member) const;
    void arm(const std::string& path, const std::string& member) const { arm(at(path), member); }
    void disarm(const std::string& path, const std::string& member) const { disarm(at(path), member); }
    // A stage listener of this visit, by key: one per key and type.
    void onStage(const std::string& type, const std::string& key, std::function<void(rt::Event&)> fn);
    void offStage(const std::string& type, const std::string& key);
    // The clip goes on the pointer, centre locked, raised to the top of the root: it becomes
    // `dummy`, its position the home point and its index `index_var`. The drag clip of a tool
    // goes to the pointer first; a scene object dragged itself stays where it is until it moves.
    void pickUp(const rt::Ref<rt::DisplayObject>& o, bool toPointer);
    void endDrag();
    void restoreIndex(const rt::Ref<rt::DisplayObject>& o);
    // Whether a clip is on the pointer (from the pick-up to the release or drop).
    bool holding() const { return holding_; }
    void setHolding(bool h) { holding_ = h; }

    // --- deferred work of the visit
    void after(double ms, std::function<void()> fn);
    // A tween of o's position; a newer tween of o replaces it and only the newest end runs.
    void fly(const rt::Ref<rt::DisplayObject>& o, double seconds, double x, double y, std::function<void()> then);
    void flyHome(const rt::Ref<rt::DisplayObject>& o, std::function<void()> then) {
        fly(o, 0.4, posx, posy, std::move(then));
    }
    void slide(const std::string& path, double x, double y, std::function<void()> then = {});

    // --- guide: its hint from startFrame in, or out
    void guideIn(int startFrame);
    void guideOut();

    // --- effect sounds: one play per routine at a time
    void soundStart(const std::string& soundMember, const std::string& channelMember) const;
    void soundStop(const std::string& channelMember) const;
    // The routines of both games as root members (waterstar_fun / waterstop ...).
    static void defineSoundRoutines(game::Main& root);

  private:
    StepRun run_;
    int tweens_ = 0;  // tweens made in the visit, each under a key of its own
    bool holding_ = false;
};

// The number at the end of an instance name after its stem ("obj12" -> 12); 0 when none.
int numberAfter(const std::string& name, size_t stemLength);

}  // namespace game
