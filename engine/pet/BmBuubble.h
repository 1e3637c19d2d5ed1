#pragma once
// A foam bubble on the horse as one bitmap: the picture of each face is drawn from the Bubble
// clip once per run and shared by every bubble of that face (the shower may hold over 200 at
// once). The picture's top-left corner sits at the bubble's origin.
//   auto b = rt::make<BmBuubble>(); b->setShowNum(2); blankMC->addChild(b);
#include <map>
#include <memory>
#include <string>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "services/utils/Member.h"

namespace game {

class BmBuubble : public rt::Sprite {
  public:
    static inline const std::string SYMBOL = "BmBuubble";
    static constexpr int WASH_TIME = 10;

    BmBuubble();
    Member<int> washTime{this, "washTime", 0};  // counted by the activities

    void setShowNum(int n);  // write only in the design
    void remove();
    rt::Ref<rt::Bitmap> bitmap() const { return bitmap_; }

    // The faces drawn so far in this runtime (never emptied); draws() counts the drawings.
    struct FaceCache {
        std::map<int, std::shared_ptr<rt::BitmapData>> faces;
        int draws = 0;
    };
    static FaceCache& cache();

  private:
    rt::Ref<rt::Bitmap> bitmap_;
};

}  // namespace game
