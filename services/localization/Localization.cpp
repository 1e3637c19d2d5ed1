#include "services/localization/Localization.h"

#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "services/localization/McComboBox.h"

namespace game {

Localization::Localization(int flagColumnNum, const std::string& alignment) {
    rt::trace(VERSION_TRACE);
    _mcComboBox = McComboBox::create(
        this, [this](const std::shared_ptr<LocLanguage>& row) { changeLang(row); }, flagColumnNum, alignment);
    // The menu's own texts are fitted again whenever it joins the stage.
    _mcComboBox->addEventListener(rt::Event::ADDED_TO_STAGE,
                                  rt::ListenerId::keyed("Localization.redrawAreas", this),
                                  [this](rt::Event&) { redrawAreas(); });
}

Localization::~Localization() {
    // The clip may outlive the engine in the display tree; it must not call back.
    if (_mcComboBox) _mcComboBox->detachEngine();
}

const rt::Ref<McComboBox>& Localization::mcComboBox() {
    _mcComboBox->make();
    redrawTextFieldsText();
    return _mcComboBox;
}

const rt::Ref<McComboBox>& Localization::menu() const {
    _mcComboBox->make();
    return _mcComboBox;
}

void Localization::languageAdded(const std::shared_ptr<LocLanguage>& row) {
    _mcComboBox->addLang(row);
}

void Localization::languageChanged(const LocLanguage& row) {
    _mcComboBox->redrawChosenLang(row);
}

}  // namespace game
