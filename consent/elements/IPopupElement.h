#pragma once
// What the consent engine asks of everything it puts into a popup: dispose() when the popup is
// cleared, and for the elements the tick hook's command list onEf.
#include <string>

namespace game {

class IPopupElement {
  public:
    virtual ~IPopupElement() = default;
    virtual void dispose() = 0;
};

class IPopupEnterFramable : public IPopupElement {
  public:
    virtual const std::string& onEf() const = 0;
    virtual void setOnEf(std::string list) = 0;
};

}  // namespace game
