#include "activities/Register.h"

#include "activities/Register2.h"

namespace game {

void registerActivitiesClasses(rt::ClassRegistry& classes) {
    registerActivities2(classes);
}

}  // namespace game
