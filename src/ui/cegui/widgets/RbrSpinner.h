#pragma once
// The plug-in's spinner: the library's spinner with a fixed number of decimals in its text and step
// acceleration while a button is held. Registered over the library's base spinner type, so every
// skin spinner the windows create is one of these.
#include <CEGUI/widgets/Spinner.h>

#include <cstdint>

#include "ui/cegui/widgets/RegexValidator.h"
#include "ui/cegui/widgets/StepAcceleration.h"

namespace rbr::ui::cegui {

class RbrSpinner : public CEGUI::Spinner {
public:
    static const CEGUI::String WidgetTypeName;  // "RbrSpinner"

    RbrSpinner(const CEGUI::String& type, const CEGUI::String& name);

    // Registers the window type and aliases "CEGUI/Spinner" to it; a refused registration throws the
    // library's exception.
    static void registerType();

    // Decimals of the text in floating-point mode; negative: the stream's default formatting.
    int32_t precision = 0;

    void addAccelerationStep(int32_t holdSeconds, double step) { acceleration_.addStep(holdSeconds, step); }
    // Text with `decimals` decimals (0: integer input) and clicks of `step`; a held button steps by
    // `fastStep` after 2 s and `fasterStep` after 5 s (0: no faster steps).
    void setSteps(int32_t decimals, double step, double fastStep = 0, double fasterStep = 0);
    // Loads a value: ends any acceleration run, then sets it (firing the change event).
    void setValue(double value);

protected:
    void initialiseComponents() override;
    CEGUI::String getTextFromValue() const override;
    void onValueChanged(CEGUI::WindowEventArgs& e) override;

private:
    // The user is typing a text that already means the current value.
    bool typing() const;
    CEGUI::String formattedValue() const;

    RegexValidator validator_;
    StepAcceleration acceleration_;
    double previousValue_;
};

}  // namespace rbr::ui::cegui
