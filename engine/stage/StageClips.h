#pragma once
// Small clips of the stage's frames.
#include <string>
#include <vector>

#include "runtime/timeline/MovieClip.h"

namespace game {

// A clip of the chosen horse, one frame per horse: it shows DataVo.petNo when it is made.
class PetCoat : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "HorsePet";
    PetCoat();
};

}  // namespace game

namespace game {

// Label clips of the stage (Start, More games, Print, Continue, the panels' buttons): the
// symbol's extra data gives the text key, {"key": "IDS_TR_START"}, written into the child
// `txt` once when the clip is made, one line, upper case.
class StageLabel : public rt::MovieClip {
  public:
    static const std::vector<std::string>& symbols();
    void afterConstruct() override;
};

// An outfit layer of the dressed horse (`c1`..`c4`): frame n shows design n, the last frame
// shows nothing worn.
class OutfitLayer : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "OutfitLayer";
    OutfitLayer();

  private:
    void draw(int frame);
};

}  // namespace game
