/*
 * Keeps the chosen horse and the worn part frames in one per-runtime struct and hands out
 * references, so callers change the kept values directly.
 */
#include "services/store/DataVo.h"

#include "runtime/core/Runtime.h"

namespace game {

namespace {
struct DataVoState {
    int petNo = 1;
    std::map<std::string, int> data;
};
DataVoState& state() {
    return rt::Runtime::current().state<DataVoState>();
}
}  // namespace

int& DataVo::petNo() {
    return state().petNo;
}
std::map<std::string, int>& DataVo::data() {
    return state().data;
}

void DataVo::reset() {
    for (auto& [part, frame] : state().data) frame = 1;
}

}  // namespace game
