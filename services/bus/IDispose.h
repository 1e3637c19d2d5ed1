#pragma once

namespace game {

// An object that must be torn down explicitly: after dispose() it does nothing more on its own.
class IDispose {
  public:
    virtual ~IDispose() = default;
    virtual void dispose() = 0;
};

}  // namespace game
