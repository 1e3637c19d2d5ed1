/*
 * Keeps two horizontal scales apart: the child's scale is the fill, while the clip's own scale
 * carries the grow and shrink movements. The child is looked up afresh at each use, and goal and
 * value can also be read by property name.
 */
#include "engine/panels/BarClip.h"

#include "runtime/tween/Tween.h"

namespace game {

void BarClip::afterConstruct() {
    rt::MovieClip::afterConstruct();
    // The fill starts empty; a clip without the child is left as it is.
    if (auto m = mask()) m->setScaleX(0);
}

rt::Ref<rt::DisplayObject> BarClip::mask() const {
    return rt::child(this, "mcMask");
}

void BarClip::setTotal(int n) {
    m_value = 0;
    m_total = n;
}

void BarClip::growIn() {
    setVisible(true);
    setScaleX(0);
    rt::TweenOptions o;
    o.ease = rt::Eases::elasticOut();
    rt::Tween::to(self<rt::DisplayObject>(), 10.0 / 24, {{"scaleX", 1}}, o);
}

void BarClip::shrinkAway(std::function<void()> done) {
    setVisible(true);
    setScaleX(1);
    rt::TweenOptions o;
    o.ease = rt::Eases::quadOut();
    if (done) o.onComplete = std::move(done);
    rt::Tween::to(self<rt::DisplayObject>(), 10.0 / 24, {{"scaleX", 0}}, o);
}

bool BarClip::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "total") return out = rt::Value(m_total), true;
    if (prop == "value") return out = rt::Value(m_value), true;
    return rt::MovieClip::getProperty(prop, out);
}

}  // namespace game
