#pragma once
// MovieClip: a timeline clip. Its frames, labels and timeline children come from its
// symbol in the clip library; its behaviour from the C++ class registered for it.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/display/Sprite.h"

namespace rt {

struct SymbolDef;
struct FrameAction;
struct FrameLabel {
    std::string name;
    int frame;
};

class MovieClip : public Sprite {
public:
    MovieClip();  // takes the symbol of the construction context (or a one-frame empty timeline)
    ~MovieClip() override;
    std::string className() const override;
    void afterConstruct() override;

    int currentFrame() const { return currentFrame_; }
    int totalFrames() const;
    std::string currentLabel() const;       // nearest label at or before the current frame
    std::string currentFrameLabel() const;  // the current frame's own label, or ""
    std::vector<FrameLabel> currentLabels() const;
    bool isPlaying() const { return playing_; }
    const SymbolDef* symbol() const { return symbol_; }

    void play();
    void stop();
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(const char* label);
    void gotoAndStop(const char* label);
    void gotoAndPlay(const Value& frameOrLabel);
    void gotoAndStop(const Value& frameOrLabel);
    void nextFrame();
    void prevFrame();
    int frameOfLabel(const std::string& label) const;  // 0 when unknown

    // Replaces the script of a frame (1-based); an empty function removes it.
    void addFrameScript(int frame, std::function<void()> fn);

    bool enabled = true;
    bool trackAsMenu = false;

    bool getProperty(const std::string& prop, Value& out) const override;
    bool setProperty(const std::string& prop, const Value& v) override;

    // Frame-loop entry points.
    void advance();            // one playhead step, called by the runtime for playing clips on stage
    void runEnteredScript();   // the script of the frame entered by the last advance
    void runPendingFrameOne();  // the frame-1 script, when it still waits
    bool frameOnePending() const { return pendingFrameOne_; }

    // Advances every playing clip below root in display order, parent before children, each at
    // most once per call. Allocates nothing once its buffers have grown to the tree's depth.
    static void advanceTree(DisplayObjectContainer& root);

    // Told each time the playhead arrives at a frame (by playing or a go-to).
    std::function<void(int frame)> onFrameArrived;

private:
    struct TimelineChild {
        WeakRef<DisplayObject> obj;
        DisplayObject* raw = nullptr;  // identity only, to find the record of a child
        bool inSpan = false;
        int key = -1;  // index of the keyframe transform applied last
    };
    using Collector = std::vector<WeakRef<MovieClip>>;

    void enterFrame(int frame, Collector* constructed);
    void gotoFrame(int frame, bool play);
    void updateChildren(int frame, uint64_t generation);
    void constructChild(size_t index, int frame);
    void forgetRecord(size_t index);  // the child left its span
    void insertByDepth(const Ref<DisplayObject>& child, int depth);
    void updateArt(int frame, bool force);
    void runFrame(int frame);
    void runFrameActions(int frame, uint64_t generation);
    void runAction(const FrameAction& action);
    int resolveFrame(const Value& frameOrLabel) const;

    const SymbolDef* symbol_ = nullptr;
    int currentFrame_ = 1;
    bool playing_ = true;
    bool pendingFrameOne_ = false;
    bool enteredThisTick_ = false;
    bool built_ = false;
    uint64_t generation_ = 0;  // raised on every frame change, so scripts notice a nested go-to
    uint64_t lastWalk_ = 0;
    int artFrame_ = 0;         // the frame whose frame-only art is drawn (0: none)
    std::vector<std::shared_ptr<const std::function<void()>>> scripts_;  // by frame; [0] unused
    std::vector<TimelineChild> timelineChildren_;  // one per child of the symbol
    std::unordered_map<const DisplayObject*, size_t> recordOf_;  // a timeline child's record, by address
    std::vector<WeakRef<DisplayObject>> captions_;
};

}  // namespace rt
