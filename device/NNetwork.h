#pragma once
// The holder of the no-network dialog (library symbol "NNetworkDialog": the message text_label,
// the OK button okBtn with its label ok_label, the close button closeBtn): the constructor
// keeps the container, makes the dialog and becomes NNetwork::INS(); showDialog() centres the
// dialog on the stage and adds it to the container; its OK and close buttons remove it. The two
// texts come from the language files, so a child reads them in the game's language.
//   game::NNetwork::showOn(&stage);   // make one on the stage and show it
#include <string>

#include "runtime/display/DisplayObjectContainer.h"

namespace game {

class NNetwork : public rt::Object {
  public:
    static inline const std::string DIALOG_SYMBOL = "NNetworkDialog";

    explicit NNetwork(rt::DisplayObjectContainer* container);
    // The last holder made (null before any).
    static NNetwork* INS();
    // Whether the library holds the dialog (a missing one is skipped by its callers).
    static bool componentPresent();
    // NNetwork(container) and INS()->showDialog(), when the component is present.
    static void showOn(rt::DisplayObjectContainer* container);

    void showDialog();
    void closeDialog();
    const rt::Ref<rt::DisplayObject>& dialog() const { return dialog_; }

  private:
    rt::WeakRef<rt::DisplayObjectContainer> container_;
    rt::Ref<rt::DisplayObject> dialog_;
};

}  // namespace game
