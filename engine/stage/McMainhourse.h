#pragma once
// The stage clip of the horse game: 23 frames, one per step of the step list (step k runs on
// frame k + 1), each holding the placed children its step finds by instance name. Its own
// frame scripts run each time the controller brings it to frames 1, 2, 3, 15, 16, 17, 22 and
// 23, before that frame's step starts: the sound switch, rating prompt and play count on
// frame 1, Next hidden on the tool frames, the dress-up frame's buttons and slot panel, and
// the ending's dressed figure with Replay. Other parts reach it as the root's `mn3.m_main`
// and add set-ups and members through engineHooks() (engine/EngineHooks.h). The outfit slots
// define the members the frame scripts call by name, each skipped while undefined:
// "outfitSlotLoad" (frame 1, once per visit), "onSaveBtn01", "onLoadBtn01", "yesFunc001",
// "noFunc001", "closeFunc001", "onSaveFunc001".."onSaveFunc004" (frame 22's buttons) and
// "Load_setframe" (500 ms after frame 22, on that visit only); "onshowBtn01" has a default.
#include <cstdint>
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "services/utils/Member.h"

namespace game {

class Main;

class McMainhourse : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "McMainhourse";
    static constexpr int FRAMES = 23;
    static constexpr int DRESS_FRAME = 22;  // the dress-up step, with the kept outfits
    McMainhourse();

    // The working outfit record of the dress-up frame.
    Member<rt::Value> personArray1{this, "personArray1"};
    Member<int> checkar01{this, "checkar01", 0};

    // Copies the dress-up figure's layer frames c1..c4 into the root's dvar1..dvar4.
    void onshowBtn01();
    // The ending's Replay: back to the level page, the stage leaves its controller.
    void __replay_funn();

    // A frame visit: raised on every arrival at a frame, so delayed set-ups of one visit
    // never act on the next.
    uint64_t visit() const { return m_visit; }

  private:
    Main* mainRoot() const;
    void frameScript(int frame);
    void frame1();
    void frame22();
    void frame23();
    // Calls a member of this clip that another part defines; nothing while it is undefined.
    void callIfDefined(const std::string& member);
    void wireClick(const rt::Ref<rt::DisplayObject>& child, const std::string& member);

    uint64_t m_visit = 0;
};

}  // namespace game
