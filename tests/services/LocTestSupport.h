#pragma once
// Shared fixture of the localization tests: a fresh runtime on its own data folder (so that
// a "next start" is a second runtime on the same folder), the services library, text fields,
// the device language and the trace.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "tests/support/TestSupport.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"
#include "services/localization/LocalizationBase.h"
#include "services/localization/McComboBox.h"

namespace loctest {

using testsupport::freshDir;

// An engine made from files given as text, with its language change open to the tests.
class TestEngine : public game::LocalizationBase {
  public:
    using LocalizationBase::changeLang;
    void add(const std::string& code, const std::string& file, const std::string& label = "") {
        addLanguage(file, label.empty() ? code : label, code, code);
    }
    void choose(size_t row) { changeLang(_arrLang.at(row)); }
    void reserve(const std::string& file) { setReserveDictionary(file); }
};

class LocTest : public ::testing::Test {
  protected:
    std::filesystem::path data = freshDir("loc");
    std::unique_ptr<rt::Runtime> runtime;

    LocTest() { start(); }
    ~LocTest() override {
        runtime.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    // A new start of the application on the same data folder (stores written first).
    void start(const std::string& deviceLanguage = "en") {
        if (runtime) runtime->shutdown();
        runtime.reset();
        rt::RuntimeOptions o;
        o.dataDir = data.string();
        o.traceSink = [](std::string_view) {};
        runtime = std::make_unique<rt::Runtime>(o);
        mark_ = 0;
        setLanguage(deviceLanguage);
        runtime->library().loadFile(runtime->assetPath("library/services.json"));
    }
    void setLanguage(const std::string& code) {
        auto d = rt::platform::device();
        d.language = code;
        rt::platform::setDevice(d);
    }

    rt::Value stored(const std::string& key) {
        return rt::SharedObject::getLocal(game::LocalizationBase::STORE_NAME)->data().get(key);
    }

    static rt::Ref<rt::TextField> field(double w, double h, double size, double x = 0, double y = 0,
                                        const std::string& text = "") {
        auto tf = rt::make<rt::TextField>();
        tf->setFieldSize(w, h);
        rt::TextFormat f;
        f.size = size;
        tf->setDefaultTextFormat(f);
        tf->setText(text);
        tf->setX(x);
        tf->setY(y);
        return tf;
    }
    static double sizeOf(const rt::TextField& tf) { return tf.getTextFormat().size.value_or(-1); }

    // Trace lines holding text, written since the last markTrace().
    int traceCount(const std::string& text) const {
        const auto& lines = runtime->traceLines();
        return int(std::count_if(lines.begin() + long(std::min(mark_, lines.size())), lines.end(),
                                 [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    bool traced(const std::string& text) const { return traceCount(text) > 0; }
    void markTrace() { mark_ = runtime->traceLines().size(); }

  private:
    size_t mark_ = 0;
};

// The centre of an object on the stage.
inline rt::Point centreOf(const rt::DisplayObject& obj) {
    rt::Rectangle b = obj.getBounds(nullptr);
    return obj.localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
}

inline void tapAt(rt::Runtime& rt, rt::Point p) {
    rt.stage().pointerMove(p.x, p.y);
    rt.stage().pointerDown(p.x, p.y);
    rt.stage().pointerUp(p.x, p.y);
}

// Opens the menu (pointer over the box, two frames of fade) and taps the button of a row.
inline void chooseInMenu(rt::Runtime& rt, game::McComboBox& box, size_t row) {
    if (!box.stage()) rt.stage().addChild(box.self<game::McComboBox>());
    rt::Point over = box.localToGlobal({10, 10});
    rt.stage().pointerMove(over.x, over.y);
    rt.tick();
    rt.tick();
    auto& btn = *box.buttons().at(row);
    auto msk = rt::child(&btn, "msk");
    tapAt(rt, centreOf(msk ? *msk : static_cast<rt::DisplayObject&>(btn)));
}

// A language file in the packaged format: CR LF lines and a closing comment line.
inline std::string langFile(const std::vector<std::string>& lines) {
    std::string out = "// test file\r\n";
    for (auto& l : lines) out += l + "\r\n";
    return out + "// end\r\n";
}

}  // namespace loctest
