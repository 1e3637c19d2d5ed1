/*
 * Puts the parental task between a click on an icon and the store page. openStoreLink checks the
 * link, closes the task that is up and lays a new one over the stage; the overlay's frame listener
 * then polls the task until it is solved or failed. One Gate per runtime holds the link and the
 * parts on show, and it outlives each task.
 */
#include "sdk/banner/StoreGate.h"

#include "consent/elements/OrbParentsTask.h"
#include "runtime/core/Make.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/net/Navigate.h"
#include "runtime/timeline/Library.h"
#include "sdk/Path.h"

namespace game {

namespace {

struct Gate : rt::Object {
    rt::Ref<rt::Sprite> overlay;
    rt::Ref<OrbParentsTask> task;
    std::string url;

    // Does nothing when no task is up, so openStoreLink can call it every time.
    void close() {
        if (overlay && overlay->parent()) overlay->parent()->removeChild(overlay);
        if (task) task->dispose();
        overlay.reset();
        task.reset();
    }
    // Watches the task once a frame: the answer comes from the task's own buttons.
    void frame() {
        // The close button may have dropped the task already.
        if (!task) return;
        if (task->state == OrbParentsTask::SOLVED) {
            std::string link = url;
            // With the task gone before the page opens, a later frame cannot open it a second
            // time.
            close();
            rt::trace("[Orbtally] parental task answered: opening the store page");
            rt::navigateToURL(rt::URLRequest(link));
        } else if (task->state == OrbParentsTask::FAILED) {
            close();
            rt::trace("[Orbtally] parental task failed: the store page stays closed");
        }
    }
};

rt::Ref<Gate>& gate() {
    return rt::Runtime::current().state<rt::Ref<Gate>>();
}

}  // namespace

void openStoreLink(const std::string& url) {
    // Checked before the gate is touched, so a refused link leaves a waiting task in place.
    if (!storeLinkAllowed(url)) {
        rt::trace("[Orbtally] store link refused: only https links to a store or to the publisher open");
        return;
    }
    auto& g = gate();
    if (!g) g = rt::make<Gate>();
    g->close();
    g->url = url;
    auto& runtime = rt::Runtime::current();
    auto& stage = runtime.stage();
    if (runtime.library().has("OrbtallyStoreGate"))
        g->overlay =
            std::dynamic_pointer_cast<rt::Sprite>(runtime.library().create("OrbtallyStoreGate", "orbtallyStoreGate"));
    // Also taken when the library symbol is no Sprite. This plain backdrop covers the whole design
    // area and has no close button, so answering the task is what ends it.
    if (!g->overlay) {
        g->overlay = rt::make<rt::Sprite>();
        g->overlay->setName("orbtallyStoreGate");
        g->overlay->graphics().beginFill(0x3b2a5c, 0.6);
        g->overlay->graphics().drawRect(0, 0, rt::Stage::DESIGN_WIDTH, rt::Stage::DESIGN_HEIGHT);
    }
    g->task = rt::make<OrbParentsTask>();
    g->task->setName("gate");
    // Centres an area of 600 x 440 on the stage.
    g->task->setX((rt::Stage::DESIGN_WIDTH - 600) / 2);
    g->task->setY((rt::Stage::DESIGN_HEIGHT - 440) / 2);
    g->overlay->addChild(g->task);
    if (auto closeBtn = rt::child(g->overlay.get(), "closeBtn")) {
        // The task was just added on top and could cover the button.
        g->overlay->setChildIndex(closeBtn, g->overlay->numChildren() - 1);
        // The raw pointer holds because the Gate stays in the runtime's state; close drops only
        // its overlay and task.
        closeBtn->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("close", g.get()),
                                   [g = g.get()](rt::Event&) { g->close(); });
    }
    g->overlay->addEventListener(rt::Event::ENTER_FRAME, rt::ListenerId::keyed("gate", g.get()),
                                 [g = g.get()](rt::Event&) { g->frame(); });
    // Added last, so it lies above what the stage already shows.
    stage.addChild(g->overlay);
}

OrbParentsTask* storeGateTask() {
    auto& g = gate();
    return g ? g->task.get() : nullptr;
}

}  // namespace game
