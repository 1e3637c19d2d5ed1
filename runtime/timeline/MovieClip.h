#pragma once
// MovieClip: a timeline clip. Its frames, labels and timeline children come from its
// symbol in the clip library; its behaviour from the C++ class registered for it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/display/Sprite.h"

namespace rt {

struct SymbolDef;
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

    // Told each time the playhead arrives at a frame (by playing or a go-to).
    std::function<void(int frame)> onFrameArrived;

private:
    void enterFrame(int frame, bool fromGoto);
    void gotoFrame(int frame, bool play);
    void buildFrame(int frame);
    void runFrameActions(int frame);

    const SymbolDef* symbol_ = nullptr;
    int currentFrame_ = 1;
    bool playing_ = true;
    bool pendingFrameOne_ = false;
    bool enteredThisTick_ = false;
    std::map<int, std::function<void()>> scripts_;
    struct TimelineChild;
    std::vector<std::unique_ptr<TimelineChild>> timelineChildren_;
};

}  // namespace rt
