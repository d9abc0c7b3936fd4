#pragma once
// The window hook's input, injected into the GUI library's default context.
#include "ui/cegui/core/WindowHook.h"

namespace rbr::ui::cegui {

class PaceNoteUiManager;

class ContextInput : public GuiInput {
public:
    explicit ContextInput(const PaceNoteUiManager& manager) : manager_(manager) {}
    void keyDown(uint32_t scanCode) override;
    void keyUp(uint32_t scanCode) override;
    void character(uint32_t code) override;
    void mousePosition(float x, float y) override;
    void mouseButton(int button, bool down) override;
    void wheel(float notches) override;
    bool guiActive() const override;

private:
    const PaceNoteUiManager& manager_;
};

}  // namespace rbr::ui::cegui
