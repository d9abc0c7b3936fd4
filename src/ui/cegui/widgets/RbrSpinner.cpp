#include "ui/cegui/widgets/RbrSpinner.h"

#include <CEGUI/WindowFactoryManager.h>
#include <CEGUI/widgets/Editbox.h>

#include <locale>
#include <sstream>

#include "platform/Clock.h"

namespace rbr::ui::cegui {

const CEGUI::String RbrSpinner::WidgetTypeName("RbrSpinner");

RbrSpinner::RbrSpinner(const CEGUI::String& type, const CEGUI::String& name)
    : CEGUI::Spinner(type, name), previousValue_(getCurrentValue()) {}

void RbrSpinner::registerType() {
    auto& factories = CEGUI::WindowFactoryManager::getSingleton();
    if (!factories.isFactoryPresent(WidgetTypeName))
        CEGUI::WindowFactoryManager::addFactory<CEGUI::TplWindowFactory<RbrSpinner>>();
    factories.addWindowTypeAlias("CEGUI/Spinner", WidgetTypeName);
}

void RbrSpinner::initialiseComponents() {
    // The validator must be in place before the base sets the first validation string.
    getEditbox()->setValidator(&validator_);
    CEGUI::Spinner::initialiseComponents();
    // The base starts in integer mode without setting that mode's pattern (it sets one only on a change).
    getEditbox()->setValidationString(IntegerValidator);
    // Typed text is put in the fixed form once the user leaves the edit box.
    getEditbox()->subscribeEvent(CEGUI::Window::EventDeactivated, [this](const CEGUI::EventArgs&) {
        getEditbox()->setText(formattedValue());
        return true;
    });
}

void RbrSpinner::setSteps(int32_t decimals, double step, double fastStep, double fasterStep) {
    precision = decimals;
    setTextInputMode(decimals > 0 ? FloatingPoint : Integer);
    setStepSize(step);
    if (fastStep > 0) addAccelerationStep(2, fastStep);
    if (fasterStep > 0) addAccelerationStep(5, fasterStep);
    // The text was made before the decimals were known, and loading the value it already holds (0)
    // changes nothing that would redo it.
    getEditbox()->setText(formattedValue());
}

bool RbrSpinner::typing() const {
    return getEditbox()->isActive() && getValueFromText() == getCurrentValue();
}

// While the user types, the typed text stands: rewriting "12." as "12.0" under the caret would turn
// the next digit typed into "120.5" instead of "12.5".
CEGUI::String RbrSpinner::getTextFromValue() const {
    if (typing()) return getEditbox()->getText();
    return formattedValue();
}

CEGUI::String RbrSpinner::formattedValue() const {
    if (getTextInputMode() != FloatingPoint) return CEGUI::Spinner::getTextFromValue();
    std::ostringstream text;
    text.imbue(std::locale::classic());
    if (precision >= 0) {
        text.setf(std::ios::fixed, std::ios::floatfield);
        text.precision(precision);
    }
    text << getCurrentValue();
    return text.str().c_str();
}

void RbrSpinner::setValue(double value) {
    acceleration_.endRun();
    setCurrentValue(value);
}

void RbrSpinner::onValueChanged(CEGUI::WindowEventArgs& e) {
    if (!acceleration_.empty()) {
        // Stored directly: a second change event for the replaced step must not fire.
        d_currentValue = acceleration_.changed(previousValue_, d_currentValue, getStepSize(), getMinimumValue(),
                                               getMaximumValue(), platform::tickCount());
    }
    previousValue_ = d_currentValue;
    CEGUI::Spinner::onValueChanged(e);
}

}  // namespace rbr::ui::cegui
