// No label is cut ("eplay speed"): in every editor window, each label's and button's text, in the font
// it is drawn with, fits the area the skin draws that text in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GuiEnvironment.h"
#include "editor/FileDialog.h"
#include "ui/cegui/core/PaceNoteUiManager.h"

namespace guitest {
namespace {

using namespace rbr::ui::cegui;

void eachWindow(CEGUI::Window* window, const std::function<void(CEGUI::Window*)>& visit) {
    visit(window);
    for (size_t i = 0; i < window->getChildCount(); ++i) eachWindow(window->getChildAtIdx(i), visit);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The width the skin gives the window's text, 0 for a window whose text wraps or that sizes itself to it.
float textAreaWidth(const CEGUI::Window& w) {
    const std::string type = w.getType().c_str();
    if (w.getLookNFeel().empty()) return 0;
    const CEGUI::WidgetLookFeel& look = CEGUI::WidgetLookManager::getSingleton().getWidgetLook(w.getLookNFeel());
    if (endsWith(type, "/StaticText")) {
        if (std::string(w.getProperty("HorzFormatting").c_str()).find("WordWrap") != std::string::npos) return 0;
        const bool frame = w.getProperty("FrameEnabled") == "true";
        return look.getNamedArea(frame ? "WithFrameTextRenderArea" : "NoFrameTextRenderArea")
            .getArea()
            .getPixelRect(w)
            .getWidth();
    }
    if (!endsWith(type, "/Button") && !endsWith(type, "/Checkbox") && !endsWith(type, "/RadioButton")) return 0;
    CEGUI::ImagerySection::TextComponentIterator text = look.getImagerySection("label").getTextComponentIterator();
    return text.isAtEnd() ? 0 : text.getCurrentValue().getComponentArea().getPixelRect(w).getWidth();
}

// Empty when the window's text fits (or it has none the skin draws on one line), else what is cut.
std::string cutText(CEGUI::Window* w) {
    const float area = w->getText().empty() ? 0 : textAreaWidth(*w);
    if (area <= 0) return {};
    const float needed = w->getRenderedString().getHorizontalExtent(w);
    if (needed > 0 && needed <= area) return {};
    return "\n  " + std::string(w->getNamePath().c_str()) + " \"" + w->getText().c_str() + "\": " +
           std::to_string(int(needed)) + " px in " + std::to_string(int(area));
}

TEST(LabelFit, ATextWiderThanItsLabelIsFoundCut) {
    Scratch scratch;
    auto* label = scratch.add("TaharezLook/StaticText");
    label->setProperty("FrameEnabled", "false");
    label->setProperty("HorzFormatting", "RightAligned");
    label->setText("Replay speed");
    label->setSize(CEGUI::USize(CEGUI::UDim(0, 40), CEGUI::UDim(0, 25)));
    EXPECT_NE(cutText(label), "");
    label->setSize(CEGUI::USize(CEGUI::UDim(0, 200), CEGUI::UDim(0, 25)));
    EXPECT_EQ(cutText(label), "");
}

TEST(LabelFit, EveryLabelAndButtonTextFitsItsArea) {
    auto& manager = PaceNoteUiManager::getInstance();
    manager.enableModes(ModePaceNoteEditor | ModeCameraEditor | ModeCarDamage);
    rbr::pacenotes::FileDialogRequest request;
    request.filter = "BTB (*.ini)|*.ini|";
    request.defaultPattern = "*.ini";
    ASSERT_TRUE(rbr::pacenotes::FileDialogChannel::instance().open(request));

    std::string cut;
    int checked = 0;
    eachWindow(root(), [&](CEGUI::Window* w) {
        if (!w->getText().empty() && textAreaWidth(*w) > 0) ++checked;
        cut += cutText(w);
    });
    EXPECT_GE(checked, 30) << "the editor's labels and buttons";
    EXPECT_TRUE(cut.empty()) << "texts cut:" << cut;
    manager.disableModes(ModePaceNoteEditor | ModeCameraEditor | ModeCarDamage | ModeFileDialog);
}

}  // namespace
}  // namespace guitest
