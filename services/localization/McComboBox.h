#pragma once
// The language menu: a box with the current language's flag and name which, while the
// pointer is over it, fades in a grid of flag buttons, one per language row; a tap on a
// button switches the engine to that row.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/timeline/MovieClip.h"
#include "services/localization/LocLanguage.h"

namespace rt {
class TextField;
}

namespace game {

class Localization;

// One language button (library clip "LocBtnMc": frames normal and highlighted; children
// `txt`, `msk` and `flag`), carrying its row.
class LocBtnMc : public rt::MovieClip {
  public:
    std::shared_ptr<LocLanguage> row;
};

class McComboBox : public rt::MovieClip {
  public:
    using ChangeFn = std::function<void(const std::shared_ptr<LocLanguage>&)>;
    static inline const std::string SYMBOL = "LocComboBoxMc";
    static inline const std::string BUTTON_SYMBOL = "LocBtnMc";
    static inline const std::string NO_FLAG_LABEL = "gg";

    // A box without an engine, as the library makes one placed in another clip.
    McComboBox() = default;
    // The engine's menu, built on the library clip "LocComboBoxMc".
    static rt::Ref<McComboBox> create(Localization* loc, ChangeFn changeLang, int flagColumnNum,
                                      std::string alignment);
    void afterConstruct() override;

    // A row's button and the box's chosen name wait until the menu is first wanted (make): the
    // game's second engine, whose menu never shows, makes neither, and the first makes them
    // on the screen that shows its menu rather than in the start's first frame.
    void addLang(const std::shared_ptr<LocLanguage>& row);
    void redrawChosenLang(const LocLanguage& row);
    // Makes the buttons and the chosen name that wait; the box makes them itself on joining the stage.
    void make();
    // The engine is going away: the box stops calling it.
    void detachEngine();

    // The per-frame update (fading the pop-up, the box's frame).
    void upd();

    const rt::Ref<rt::Sprite>& selectPopUp() const { return _selectPopUp; }
    bool selectPopUpShow() const { return _selectPopUpShow; }
    const std::vector<rt::Ref<LocBtnMc>>& buttons() {
        make();
        return _arrBtn;
    }

  private:
    void hndComboBoxOver();
    void hndComboBoxOut();
    void hndLangBtn(const rt::Ref<LocBtnMc>& btn);
    void listenFrames(bool on);
    void coverGrid();
    void fitNames();  // the buttons' names not fitted yet, before the grid first shows
    rt::Ref<LocBtnMc> makeButton() const;
    void addButton(const std::shared_ptr<LocLanguage>& row);
    void showChosen();

    Localization* _loc = nullptr;
    ChangeFn _eventChangeLang;
    int _flagColumnNum = 2;
    std::string _alignment = "menuAlignmentLeft";
    rt::Ref<rt::Sprite> _selectPopUp;
    bool _selectPopUpShow = false;
    std::vector<rt::Ref<LocBtnMc>> _arrBtn;
    std::vector<std::pair<rt::WeakRef<rt::TextField>, std::string>> _unfitted;
    bool built_ = false;
    bool made_ = false;  // the buttons and the chosen name are made (make)
    std::vector<std::shared_ptr<LocLanguage>> _waiting;  // rows without a button yet
    struct Chosen {
        std::string iconLabel, long_, language;
    };
    std::optional<Chosen> _chosen;  // the name to show once made
};

}  // namespace game
