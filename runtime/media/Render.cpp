/*
 * Each request queues a copy of the definition on the short or long lane and returns a buffer
 * whose ready flag is still unset. The lane's own thread takes jobs from the front, renders them
 * without the lock and publishes the samples through that flag. One mutex guards the queues, the
 * buffer map and the notice, and one condition variable wakes both lanes.
 */
#include "runtime/media/Render.h"

#include <algorithm>

#include "runtime/media/Instruments.h"

namespace rt::media {

namespace {

// Above this a sound goes to the thread of long sounds.
constexpr double kLongMs = 3000;

}  // namespace

std::shared_ptr<SoundBuffer> SoundBuffer::of(Pcm samples, bool fadesIn) {
    auto b = std::make_shared<SoundBuffer>();
    b->samples = std::move(samples);
    b->fadesIn = fadesIn;
    b->ready.store(true, std::memory_order_release);
    return b;
}

// Synthesised parts are summed into pcm first and the instruments add theirs on top, so
// finishSequence must come last, when the peak of the whole mix is known. Tones return early and
// do not look at stopAsked.
std::optional<Pcm> render(const SoundDef& def, Instruments* instruments, const std::atomic<bool>* stopAsked) {
    if (!def.sequence()) return *synthesise(def);
    Pcm pcm(framesOf(def), 0.0f);
    for (const SoundPart& part : def.parts) {
        if (part.kind == SoundPart::Kind::Synth)
            addSynthPart(part, def, pcm, stopAsked);
        else if (!instruments)
            addSynthPart(asTones(part), def, pcm, stopAsked);
    }
    if (instruments && def.usesInstruments() && !instruments->render(def, pcm, stopAsked)) return std::nullopt;
    if (stopAsked && *stopAsked) return std::nullopt;
    finishSequence(def, pcm);
    return pcm;
}

Renderer::~Renderer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a thread between testing its wait condition and sleeping
        // cannot miss the wake-up. Jobs still queued are dropped and their buffers never become
        // ready.
        stopping_ = true;
    }
    wake_.notify_all();
    for (Lane* lane : {&short_, &long_})
        if (lane->thread.joinable()) lane->thread.join();
}

std::shared_ptr<const SoundBuffer> Renderer::request(const SoundDef& def, bool urgent) {
    std::lock_guard lock(mutex_);
    auto& buffer = buffers_[&def];
    Lane& lane = def.lengthMs() > kLongMs ? long_ : short_;
    if (buffer) {
        // Asked for ahead of time and now wanted: to the front of its queue.
        if (urgent && !buffer->ready.load(std::memory_order_acquire)) {
            // A job missing from the queue has already been taken by the thread, so there is
            // nothing to move.
            auto it = std::find_if(lane.jobs.begin(), lane.jobs.end(), [&](const Job& j) { return j.buffer == buffer; });
            if (it != lane.jobs.end() && it != lane.jobs.begin()) {
                Job job = std::move(*it);
                lane.jobs.erase(it);
                lane.jobs.push_front(std::move(job));
            }
        }
        return buffer;
    }
    buffer = std::make_shared<SoundBuffer>();
    buffer->fadesIn = !(def.sequence() && def.loop);
    Job job{def, buffer};
    if (urgent)
        lane.jobs.push_front(std::move(job));
    else
        lane.jobs.push_back(std::move(job));
    // A lane without sounds costs no thread.
    if (!lane.thread.joinable()) lane.thread = std::thread([this, &lane] { run(lane); });
    // Both lanes wait on wake_, so waking just one thread could pick the lane that has no job.
    wake_.notify_all();
    return buffer;
}

std::optional<std::string> Renderer::takeNotice() {
    std::lock_guard lock(mutex_);
    auto notice = std::move(notice_);
    // A moved-from optional still holds a value; without the reset the next call would return an
    // emptied notice.
    notice_.reset();
    return notice;
}

void Renderer::run(Lane& lane) {
    std::unique_ptr<Instruments> instruments;
    bool opened = false;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !lane.jobs.empty(); });
            if (stopping_) return;
            job = std::move(lane.jobs.front());
            lane.jobs.pop_front();
        }
        if (!opened && job.def.usesInstruments()) {
            // Set before the attempt, so a failed open is not repeated for each later job of this
            // lane.
            opened = true;
            std::string why;
            instruments = Instruments::open(soundfont_, &why);
            if (!instruments) {
                std::lock_guard lock(mutex_);
                if (!noticed_) notice_ = why;
                noticed_ = true;
            }
        }
        auto pcm = render(job.def, instruments.get(), &stopping_);
        if (!pcm) return;
        job.buffer->samples = std::move(*pcm);
        job.buffer->ready.store(true, std::memory_order_release);
    }
}

}  // namespace rt::media
