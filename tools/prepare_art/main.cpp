// Draws the game's first frame as a window of the stage's own size draws it, from a fresh data
// folder, and writes the pictures of its vector art (runtime/render/PreparedArt.h), so that a
// start shows its first screen without drawing it. The build runs it whenever the game, the
// runtime or a library file changes.
//   glim_prepare_art OUT
#include <cairo.h>
#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameClasses.h"
#include "shell/Register.h"
#include "runtime/app/Host.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/render/PreparedArt.h"
#include "runtime/render/Renderer.h"
#include "runtime/timeline/Library.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: glim_prepare_art OUT\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::string data = (fs::temp_directory_path() / "glim-prepare-art-XXXXXX").string();
    if (!::mkdtemp(data.data())) {
        std::perror("glim_prepare_art: mkdtemp");
        return 1;
    }
    int status = 0;
    try {
        rt::RuntimeOptions o;
        o.headless = true;
        o.dataDir = data;
        o.traceSink = [](std::string_view) {};
        // Drawn afresh: the pictures being made are not to be taken from an older file.
        rt::render::usePreparedArt("");
        auto runtime = std::make_unique<rt::Runtime>(o);
        game::registerGameClasses(*runtime);
        runtime->library().loadBuiltIn(rt::Library::Reading::Lazy);
        runtime->stage().addChild(runtime->library().create(game::rootClipSymbol()));
        rt::FrameLoop loop(*runtime, std::nullopt, nullptr);
        if (loop.beforeTick()) loop.tick();
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(rt::Stage::DESIGN_WIDTH),
                                                              int(rt::Stage::DESIGN_HEIGHT));
        cairo_t* cr = cairo_create(surface);
        rt::renderStage(cr, runtime->stage(), rt::Matrix{});
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        if (!rt::render::writePreparedArt(argv[1])) {
            std::fprintf(stderr, "glim_prepare_art: cannot write %s\n", argv[1]);
            status = 1;
        }
        runtime->shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "glim_prepare_art: %s\n", e.what());
        status = 1;
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    return status;
}
