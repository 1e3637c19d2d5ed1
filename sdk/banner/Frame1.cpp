/*
 * Makes an icon with a clear hit area, starts its picture load into an inner holder and turns a
 * pointer release into a click. LoadThumb puts the finished picture into holder_ under the name
 * "picture", and resize and pictureLoaded find it by that name.
 */
#include "sdk/banner/Frame1.h"

#include "runtime/core/Make.h"
#include "runtime/core/Trace.h"
#include "sdk/OrbTally.h"
#include "sdk/Path.h"
#include "sdk/banner/StoreGate.h"

namespace game {

Frame1::Frame1(std::string gameId, const std::string& iconName, std::string campaignId, std::string marketUrl,
               int masterId, double size)
    : gameId_(std::move(gameId)),
      campaignId_(std::move(campaignId)),
      marketUrl_(std::move(marketUrl)),
      masterId_(masterId),
      size_(size) {
    buttonMode = true;
    // A clear square so that the icon is a target of its own size before its picture comes.
    graphics().beginFill(0xffffff, 0);
    graphics().drawRect(0, 0, size_, size_);
    holder_ = rt::make<rt::Sprite>();
    holder_->setName("holder");
    // Keeps the picture from becoming the pointer's target, so the release lands on the icon
    // itself.
    holder_->setMouseEnabled(false);
    addChild(holder_);
    on(rt::MouseEvent::MOUSE_UP, this, &Frame1::click_fnc);
    thumb_ = rt::make<LoadThumb>();
    // A game without an icon name is only traced; its clear square still takes clicks.
    if (iconName.empty())
        rt::trace("[Orbtally] Error: the game " + gameId_ + " has no icon");
    else
        thumb_->load(Path::icon(iconName), holder_.get(), false, false, size_, this);
}

void Frame1::resize(double size) {
    size_ = size;
    // Without the clear, a smaller square would leave the old, larger hit area in place.
    graphics().clear();
    graphics().beginFill(0xffffff, 0);
    graphics().drawRect(0, 0, size_, size_);
    if (auto picture = rt::child(holder_.get(), "picture")) {
        picture->setWidth(size_);
        picture->setHeight(size_);
    }
}

bool Frame1::pictureLoaded() const {
    return rt::child(holder_.get(), "picture") != nullptr;
}

// Serves the four game fields by name and leaves other names to Sprite.
bool Frame1::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "game_id")
        out = gameId_;
    else if (prop == "campaign_id")
        out = campaignId_;
    else if (prop == "market_url")
        out = marketUrl_;
    else if (prop == "master_id")
        out = masterId_;
    else
        return rt::Sprite::getProperty(prop, out);
    return true;
}

// Event and report go out before the link is checked or the parental task is shown, so a click
// counts even if the store page never opens.
void Frame1::click_fnc() {
    rt::Event clicked(OrbTally::BANNER_CLICKED);
    OrbTally::DISPACHER().dispatchEvent(clicked);
    BannerGame game;
    game.game_id = gameId_;
    game.campaign_id = campaignId_;
    game.market_url = marketUrl_;
    OrbTally::bannerClick(game, masterId_);
    openStoreLink(marketUrl_);
}

}  // namespace game
