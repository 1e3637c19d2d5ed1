/*
 * Makes Slider the class of the library symbol "Slider".
 */
#include "services/slider/RegisterSlider.h"

#include "services/slider/Slider.h"

namespace game {

void registerSliderClasses(rt::ClassRegistry& registry) {
    registry.registerClass<Slider>("Slider");
}

}  // namespace game
