#pragma once
// What a window keeps of every property controller, whatever it binds: the windows own their
// controllers through this and have them show their values again.

namespace rbr::ui::cegui {

class ViewController {
public:
    virtual ~ViewController() = default;
    virtual void updateView() = 0;
};

}  // namespace rbr::ui::cegui
