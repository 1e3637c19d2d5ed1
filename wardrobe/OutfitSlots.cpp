/*
 * Keeps outfits per horse and slot in two places at once: members of the stage clip, which the
 * handlers read, and the shared object, which outlasts the game. extend puts the handlers on the
 * stage, and load must run before they are used, since it creates the members and opens the store.
 * A panel button sets the horse's mode, and a slot tap then saves or puts on an outfit by that
 * mode; a filled slot waits for Yes or No before it is overwritten. The horse is read afresh from
 * the figure's coat at each action.
 */
#include "wardrobe/OutfitSlots.h"

#include "engine/stage/McMainhourse.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/SharedObject.h"

namespace game::OutfitSlots {

namespace {

// Horse 1 has no number in its keys and the others count from one less: horse 2 gives "1", horse
// 19 gives "18".
std::string horseTail(int horse) {
    return horse == 1 ? "" : std::to_string(horse - 1);
}

bool validHorse(int horse) {
    return horse >= 1 && horse <= HORSES;
}

// Null when load could not open the store; save then keeps the outfit on the stage only.
rt::Ref<rt::SharedObject> store(McMainhourse& stage) {
    return stage.get("sharedobj").as<rt::SharedObject>();
}

rt::Ref<rt::DisplayObject> thumb(McMainhourse& stage, const std::string& family, int slot) {
    return stage.get(family + std::to_string(slot)).as<rt::DisplayObject>();
}

void showThumb(McMainhourse& stage, int slot, bool on) {
    if (auto bg = thumb(stage, "backbg00", slot)) bg->setVisible(on);
    if (auto t = thumb(stage, "charfemale", slot)) t->setVisible(on);
}

rt::Ref<rt::DisplayObject> overwriteBox(McMainhourse& stage) {
    auto panel = rt::child(&stage, "slotMc");
    return panel ? rt::child(panel, "overwriteMc") : nullptr;
}

void setPanelVisible(McMainhourse& stage, bool on) {
    if (auto panel = rt::child(&stage, "slotMc")) panel->setVisible(on);
}

// The box hides: no mark outlives it, so a later Yes saves only what the child just confirmed.
void hideOverwriteBox(McMainhourse& stage, int horse) {
    if (auto box = overwriteBox(stage)) box->setVisible(false);
    for (int p = 1; p <= HORSES; ++p)
        if (horse == 0 || p == horse)
            for (int s = 1; s <= SLOTS; ++s) stage.set(pendingKey(p, s), 0);
}

double number(const rt::Value& v) {
    return v.isNumber() ? v.toNumber() : 0;
}

// A failed write is traced and swallowed, so the game goes on with the outfit held in memory.
void flush(rt::SharedObject& so) {
    try {
        so.flush();
    } catch (const std::exception& e) {
        rt::traceError(std::string("store \"brindlecove\" not written: ") + e.what());
    }
}

}  // namespace

std::string flagKey(int horse, int slot) {
    return "slottvisiblity" + horseTail(horse) + std::to_string(slot);
}

std::string recordKey(int horse, int slot) {
    return "personArray" + std::to_string(horse) + "01" + std::to_string(slot);
}

// The 0 keeps modes apart from overwrite marks: horse 2 has the mode "slottcount01", while
// "slottcount1" is already the mark of horse 1, slot 1. No mark has a 0 straight after the prefix.
std::string modeKey(int horse) {
    return horse == 1 ? "slottcount" : "slottcount0" + std::to_string(horse - 1);
}

std::string pendingKey(int horse, int slot) {
    return "slottcount" + horseTail(horse) + std::to_string(slot);
}

rt::Value clone1(const rt::Value& v) {
    if (v.isArray()) {
        rt::Value out = rt::Value::array();
        for (size_t i = 0; i < v.length(); ++i) out.push(clone1(v.at(i)));
        return out;
    }
    if (v.isObject()) {
        rt::Value out = rt::Value::object();
        for (const auto& [k, item] : v.obj()) out.set(k, clone1(item));
        return out;
    }
    return v;
}

bool isValidRecord(const rt::Value& v) {
    if (!v.isArray() || v.length() != 5 || !v.at(0).isNumber() || v.at(0).toNumber() != 4) return false;
    for (size_t k = 1; k <= 4; ++k) {
        const rt::Value e = v.at(k);
        if (!e.isNumber()) return false;
        double f = e.toNumber();
        // The range is tested before the conversion to int, which therefore cannot overflow. A
        // frame of 2.5 fails the last test, and a 0 fails the first, so the empty record [4, 0, 0,
        // 0, 0] is not valid.
        if (f < 1 || f > 100000 || f != double(int(f))) return false;
    }
    return true;
}

void displayPerson(const rt::Value& record, const rt::Ref<rt::DisplayObject>& figure) {
    try {
        if (!figure || !record.isArray() || record.length() == 0 || !record.at(0).isNumber()) return;
        double count = record.at(0).toNumber();
        for (int k = 1; k <= 4 && k <= count; ++k) {
            auto layer = rt::child<rt::MovieClip>(figure, "c" + std::to_string(k));
            if (!layer) return;
            rt::Value e = k < int(record.length()) ? record.at(size_t(k)) : rt::Value();
            int frame = e.isNumber() ? e.toInt() : 0;
            // An entry that is missing, not a number or out of range shows the layer's last frame.
            // On a layer of 12 frames, 7 goes to 7, while 0 and 13 both go to 12; the empty record
            // thus puts all four layers on their last frames.
            layer->gotoAndStop(frame >= 1 && frame <= layer->totalFrames() ? frame : layer->totalFrames());
        }
    } catch (const std::exception&) {
        // A damaged record draws what it could.
    }
}

rt::Ref<rt::MovieClip> figure(McMainhourse& stage) {
    auto list = rt::child(&stage, "horse");
    return list ? rt::child<rt::MovieClip>(list, "horse") : nullptr;
}

int horseNumber(McMainhourse& stage) {
    auto f = figure(stage);
    auto coat = f ? rt::child<rt::MovieClip>(f, "pet") : nullptr;
    return coat ? coat->currentFrame() : 0;
}

// Every member gets its empty value first, so a store that does not open, or lacks a key, still
// leaves a full set for the handlers to read. Bad entries are only passed over: nothing is written
// back to the store here.
void load(McMainhourse& stage) {
    stage.set("checkar01", 0);
    for (int p = 1; p <= HORSES; ++p) {
        stage.set(modeKey(p), 0);
        for (int s = 1; s <= SLOTS; ++s) {
            stage.set(pendingKey(p, s), 0);
            stage.set(flagKey(p, s), 0);
            stage.set(recordKey(p, s), rt::Value::array({4, 0, 0, 0, 0}));
        }
    }
    rt::Ref<rt::SharedObject> so;
    try {
        so = rt::SharedObject::getLocal(STORE);
    } catch (const std::exception& e) {
        rt::traceError(std::string("store \"brindlecove\" not opened: ") + e.what());
        return;
    }
    stage.set("sharedobj", rt::Value(rt::Ref<rt::Object>(so)));
    const rt::Value& data = so->data();
    if (!data.isObject()) return;
    auto bad = [](const std::string& key, const char* why) {
        rt::traceError("store \"brindlecove\" " + key + ": " + why + "; the slot reads as empty");
    };
    for (int p = 1; p <= HORSES; ++p)
        for (int s = 1; s <= SLOTS; ++s) {
            const std::string key = flagKey(p, s);
            rt::Value v = data.get(key);
            if (v.isNullish()) continue;
            if (!v.isNumber() || !std::isfinite(v.toNumber()))
                bad(key, "not a number");
            else
                stage.set(key, v);
        }
    // Records come after all the flags, because a bad record clears its slot's flag; read the
    // other way round, the stored flag would mark the slot as filled again.
    for (int p = 1; p <= HORSES; ++p)
        for (int s = 1; s <= SLOTS; ++s) {
            const std::string key = recordKey(p, s);
            rt::Value v = data.get(key);
            if (v.isNullish()) continue;
            if (!isValidRecord(v)) {
                bad(key, "not an outfit record");
                stage.set(flagKey(p, s), 0);
                continue;
            }
            stage.set(key, clone1(v));
        }
}

bool anyKept(McMainhourse& stage) {
    for (int p = 1; p <= HORSES; ++p)
        for (int s = 1; s <= SLOTS; ++s)
            if (number(stage.get(flagKey(p, s))) != 0) return true;
    return false;
}

void frame22(McMainhourse& stage) {
    // The stage's own set-up hid the box: its marks go with it.
    hideOverwriteBox(stage, 0);
    if (auto panel = rt::child(&stage, "slotMc")) panel->setVisible(false);
}

void fillThumbnails(McMainhourse& stage) {
    int p = horseNumber(stage);
    if (p == 0) return;  // the dress frame has gone: nothing to fill
    // The coats are set before the range check, so the thumbnails follow the figure's coat even on
    // a frame beyond the last horse; flags and records exist only for horses 1 to 19.
    for (int s = 1; s <= SLOTS; ++s)
        if (auto t = thumb(stage, "charfemale", s))
            if (auto coat = rt::child<rt::MovieClip>(t, "pet")) coat->gotoAndStop(p);
    if (!validHorse(p)) return;
    for (int s = 1; s <= SLOTS; ++s) {
        if (number(stage.get(flagKey(p, s))) == 0) {
            showThumb(stage, s, false);
            continue;
        }
        displayPerson(stage.get(recordKey(p, s)), thumb(stage, "charfemale", s));
        showThumb(stage, s, true);
    }
}

// Mode 1 makes slot taps save and mode 2 makes them put an outfit on. Without a valid horse the
// panel still opens, but no mode is set.
void openPanel(McMainhourse& stage, int mode) {
    int p = horseNumber(stage);
    if (validHorse(p)) stage.set(modeKey(p), mode);
    setPanelVisible(stage, true);
}

// With the mode back at 0 a slot tap does nothing.
void closePanel(McMainhourse& stage) {
    int p = horseNumber(stage);
    if (validHorse(p)) stage.set(modeKey(p), 0);
    setPanelVisible(stage, false);
}

// Captures the frames the figure shows now. With c1..c4 on 3, 1, 7 and 2, horse 2 and slot 1 get
// [4, 3, 1, 7, 2] under "personArray2011" and the flag "slottvisiblity11" = 1. Without a figure
// nothing changes. The mode stays, so further slots can be saved from the open panel.
void save(McMainhourse& stage, int p, int s) {
    auto f = figure(stage);
    if (!f) return;
    rt::Value buffer = stage.get("personArray1");
    if (!buffer.isArray() || buffer.length() != 5) {
        buffer = rt::Value::array({4, 0, 0, 0, 0});
        stage.set("personArray1", buffer);
    }
    for (int k = 1; k <= 4; ++k) {
        auto layer = rt::child<rt::MovieClip>(f, "c" + std::to_string(k));
        buffer[size_t(k)] = layer ? layer->currentFrame() : 0;
    }
    // The copy cuts the record off from the capture buffer, which the next save fills with other
    // frames.
    rt::Value record = clone1(buffer);
    stage.set(recordKey(p, s), record);
    displayPerson(record, thumb(stage, "charfemale", s));
    auto so = store(stage);
    if (so) {
        so->data().set(recordKey(p, s), clone1(record));
        flush(*so);
    }
    // The flag follows the record, each with its own flush: if the game stops between the two on a
    // first save, the slot reads as empty and not as filled without an outfit.
    stage.set(flagKey(p, s), 1);
    if (so) {
        so->data().set(flagKey(p, s), 1);
        flush(*so);
    }
    showThumb(stage, s, true);
}

void slotTap(McMainhourse& stage, int s) {
    int p = horseNumber(stage);
    if (!validHorse(p)) return;
    double mode = number(stage.get(modeKey(p)));
    if (mode == 1) {
        // The mark remembers which slot waits for an answer. An empty slot needs none, so its mark
        // is cleared and the save runs at once; for a filled slot 3 of horse 2, "slottcount13"
        // stays 1 until Yes or No.
        stage.set(pendingKey(p, s), 1);
        if (number(stage.get(flagKey(p, s))) == 0) {
            stage.set(pendingKey(p, s), 0);
            save(stage, p, s);
        } else if (auto box = overwriteBox(stage)) {
            box->setVisible(true);
        }
    }
    if (number(stage.get(modeKey(p))) == 2 && number(stage.get(flagKey(p, s))) == 1) {
        rt::Value record = stage.get(recordKey(p, s));
        // A flag can be set while its record was absent from the store; the slot then still holds
        // the empty record, and the figure goes to its last frames.
        if (!isValidRecord(record)) record = rt::Value::array({4, 0, 0, 0, 0});
        rt::Value buffer = clone1(record);
        stage.set("personArray1", buffer);
        displayPerson(buffer, figure(stage));
        stage.set(modeKey(p), 0);
        setPanelVisible(stage, false);
    }
}

// Saves what the figure wears at the moment of Yes, into the marked slots of the current horse
// only.
void overwriteYes(McMainhourse& stage) {
    int p = horseNumber(stage);
    if (validHorse(p))
        for (int s = 1; s <= SLOTS; ++s)
            if (number(stage.get(pendingKey(p, s))) == 1) {
                stage.set(pendingKey(p, s), 0);
                save(stage, p, s);
            }
    hideOverwriteBox(stage, validHorse(p) ? p : 0);
}

void overwriteNo(McMainhourse& stage) {
    int p = horseNumber(stage);
    hideOverwriteBox(stage, validHorse(p) ? p : 0);
}

void extend(McMainhourse& stage) {
    // The handlers hold a plain pointer to the stage whose members they are, so they must not be
    // called once it is gone.
    McMainhourse* owner = &stage;
    auto op = [owner](const std::string& name, std::function<void(McMainhourse&)> fn) {
        owner->defineMember(name, [owner, fn](const std::vector<rt::Value>&) {
            fn(*owner);
            return rt::Value();
        });
    };
    op("outfitSlotLoad", load);
    op("Load_setframe", fillThumbnails);
    op("onSaveBtn01", [](McMainhourse& s) { openPanel(s, 1); });
    op("onLoadBtn01", [](McMainhourse& s) { openPanel(s, 2); });
    op("closeFunc001", closePanel);
    // Despite the name, these handlers serve loading too: slotTap decides by the horse's mode.
    // Each lambda copies n, so it keeps its own slot.
    for (int n = 1; n <= SLOTS; ++n)
        op("onSaveFunc00" + std::to_string(n), [n](McMainhourse& s) { slotTap(s, n); });
    op("yesFunc001", overwriteYes);
    op("noFunc001", overwriteNo);
    owner->defineMember("clone1", [](const std::vector<rt::Value>& args) {
        return clone1(args.empty() ? rt::Value() : args[0]);
    });
    owner->defineMember("displayPerson", [](const std::vector<rt::Value>& args) {
        if (args.size() >= 2) displayPerson(args[0], args[1].as<rt::DisplayObject>());
        return rt::Value();
    });
}

}  // namespace game::OutfitSlots
