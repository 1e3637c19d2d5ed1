#pragma once
// One banner icon: a game of the banner list with its store link and the master id of the
// moment it was made. Its picture starts loading at once. A release of the pointer on it raises
// "bannerClicked", posts the click report and then offers the store page behind the parental
// task.
//   auto icon = rt::make<game::Frame1>("31", "icon_pony.png", "208", "https://play.google.com/...", 4711, 140);
#include <string>

#include "runtime/display/Sprite.h"
#include "sdk/banner/LoadThumb.h"

namespace game {

class Frame1 : public rt::Sprite {
  public:
    Frame1(std::string gameId, const std::string& iconName, std::string campaignId, std::string marketUrl,
           int masterId, double size);
    std::string className() const override { return "Frame1"; }

    const std::string& game_id() const { return gameId_; }
    const std::string& campaign_id() const { return campaignId_; }
    const std::string& market_url() const { return marketUrl_; }
    int master_id() const { return masterId_; }
    double size() const { return size_; }
    // Sizes a picture already there (a version-1 build).
    void resize(double size);
    bool pictureLoaded() const;

    bool getProperty(const std::string& prop, rt::Value& out) const override;

  private:
    void click_fnc();

    std::string gameId_, campaignId_, marketUrl_;
    int masterId_ = 0;
    double size_ = 140;
    rt::Ref<rt::Sprite> holder_;
    rt::Ref<LoadThumb> thumb_;
};

}  // namespace game
