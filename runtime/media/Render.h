#pragma once
// Sound definitions made into samples, once each, off the game thread. A SoundBuffer is handed
// out at once and filled later; the mixer holds a voice back until its buffer is ready, so a
// sound starts late rather than clipped. Two threads render, one for the short sounds and one
// for the long ones (the music), so a click never waits for a tune.
//
//     auto buffer = renderer.request(def, /*urgent=*/true);  // the voice waits on buffer->ready
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runtime/media/SoundDef.h"
#include "runtime/media/Synth.h"

namespace rt::media {

class Instruments;

struct SoundBuffer {
    Pcm samples;
    bool fadesIn = true;  // starts from silence (a loop starts in the middle of its music)
    std::atomic<bool> ready{false};  // samples and fadesIn are written before it is set

    static std::shared_ptr<SoundBuffer> of(Pcm samples, bool fadesIn = true);
};

// Renders a definition now, on this thread. instruments null: the instrument parts play as
// tones. Returns nothing when stopAsked was seen.
std::optional<Pcm> render(const SoundDef& def, Instruments* instruments, const std::atomic<bool>* stopAsked = nullptr);

class Renderer {
  public:
    explicit Renderer(std::string soundfont) : soundfont_(std::move(soundfont)) {}
    ~Renderer();  // stops a render under way and waits for the threads
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The buffer of def, the same one for every request of it: buffers are kept by the
    // definition's address for the renderer's life (the library's definitions live as long), and
    // a copy is rendered. urgent goes before the sounds queued ahead of time.
    std::shared_ptr<const SoundBuffer> request(const SoundDef& def, bool urgent);
    // Why the instruments play as tones, once, after a render found no soundfont or FluidSynth.
    std::optional<std::string> takeNotice();

  private:
    struct Job {
        SoundDef def;
        std::shared_ptr<SoundBuffer> buffer;
    };
    struct Lane {
        std::deque<Job> jobs;
        std::thread thread;
    };
    void run(Lane& lane);

    const std::string soundfont_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
    std::map<const SoundDef*, std::shared_ptr<SoundBuffer>> buffers_;
    Lane short_, long_;
    std::optional<std::string> notice_;
    bool noticed_ = false;
};

}  // namespace rt::media
