/*
 * Turns the current stage into a PNG file and offers that to scripts as a command. The picture is
 * drawn and encoded in memory first, so a failed rendering leaves an earlier file as it was.
 */
#include "runtime/render/Screenshot.h"

#include <cstdio>
#include <memory>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/ScriptCommands.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/ScriptCommands.h"

namespace rt {

bool writeScreenshot(const std::string& path) {
    if (!Runtime::exists() || path.empty()) return false;
    std::vector<uint8_t> png;
    try {
        auto bd = renderToBitmap(Runtime::current().stage());
        png = bd->encodePNG();
    } catch (const Error&) {
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) return false;
    // A short write counts as failure. Buffered bytes may fail only when flushed, and the result
    // of the closing fclose is dropped, so fflush decides the answer.
    if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size()) return false;
    return std::fflush(f.get()) == 0;
}

void registerRenderScriptCommands() {
    registerScriptCommand("screenshot", [](ScriptContext&, const std::vector<std::string>& args, const std::string&) {
        if (args.size() != 1) throw Error("screenshot needs one file name");
        if (!writeScreenshot(args[0])) throw Error("screenshot: cannot write " + args[0]);
    });
}

}  // namespace rt
