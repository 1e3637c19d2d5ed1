/*
 * Answers device calls locally: rand scales the runtime's random number to an integer, and
 * startBrowser calls back before returning.
 */
#include "services/utils/SkyUtil.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"

namespace game {

int SkyUtil::rand() {
    int n = int(rt::Runtime::current().randomNumber() * 100);
    rt::traceAll("sdfsa::", n);
    return n;
}

bool SkyUtil::startBrowser(const std::string& url, const std::function<void(int)>& cbk) {
    (void)url;
    if (cbk) cbk(0);
    return true;
}

}  // namespace game
