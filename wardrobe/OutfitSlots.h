#pragma once
// The four kept outfits of each of the 19 horses on the stage's dress frame. The store
// "brindlecove" holds, per horse P and slot S, a filled flag and an outfit record
// [4, c1, c2, c3, c4]; the stage clip mirrors both as members of the same names, beside the
// slot modes, the overwrite marks and the capture buffer personArray1. All handlers are
// members of the stage clip by name (onSaveBtn01, onSaveFunc001, yesFunc001, Load_setframe...).
//   game::OutfitSlots::flagKey(2, 1) == "slottvisiblity11"
//   game::OutfitSlots::recordKey(2, 1) == "personArray2011"
#include <string>

#include "runtime/core/Value.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

class McMainhourse;

namespace OutfitSlots {

constexpr int HORSES = 19;
constexpr int SLOTS = 4;
inline const std::string STORE = "brindlecove";

std::string flagKey(int horse, int slot);
std::string recordKey(int horse, int slot);
std::string modeKey(int horse);
std::string pendingKey(int horse, int slot);

// A deep copy: the copy shares no array or object with the source.
rt::Value clone1(const rt::Value& v);
// Puts a record's layers on a figure with layers c1..c4; a bad part stops the drawing.
void displayPerson(const rt::Value& record, const rt::Ref<rt::DisplayObject>& figure);
// A record the game could have written: [4, f1, f2, f3, f4] with whole frames of 1 or more.
bool isValidRecord(const rt::Value& v);

// Whether the child kept an outfit of any horse.
bool anyKept(McMainhourse& stage);
// The dressed figure of the dress frame (the design list's horse), or null off that frame.
rt::Ref<rt::MovieClip> figure(McMainhourse& stage);
// The horse the figure's coat shows, 0 when there is no figure.
int horseNumber(McMainhourse& stage);

// The stage clip's members and set-ups.
void extend(McMainhourse& stage);
void load(McMainhourse& stage);        // once per game, from the frame-1 script
void frame22(McMainhourse& stage);     // after the stage's own frame-22 script
void fillThumbnails(McMainhourse& stage);
void openPanel(McMainhourse& stage, int mode);
void closePanel(McMainhourse& stage);
void slotTap(McMainhourse& stage, int slot);
void overwriteYes(McMainhourse& stage);
void overwriteNo(McMainhourse& stage);
void save(McMainhourse& stage, int horse, int slot);

}  // namespace OutfitSlots
}  // namespace game
