#include <gtest/gtest.h>

#include "GuiEnvironment.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/RbrSpinner.h"
#include "ui/cegui/widgets/StepAcceleration.h"

namespace guitest {
namespace {

using rbr::ui::cegui::RbrSpinner;
using rbr::ui::cegui::StepAcceleration;

CEGUI::Window* editbox(RbrSpinner* spinner) { return spinner->getChild("__auto_editbox__"); }
std::string editText(RbrSpinner* spinner) { return editbox(spinner)->getText().c_str(); }

TEST(Spinner, EverySkinSpinnerIsTheAcceleratingOneAndSwitchesModesWithoutARegexLibrary) {
    Scratch scratch;
    auto* spinner = dynamic_cast<RbrSpinner*>(scratch.add("TaharezLook/Spinner"));
    ASSERT_NE(spinner, nullptr);
    // The library's own validation would throw here: it has no regex matcher in this build.
    EXPECT_NO_THROW(spinner->setTextInputMode(CEGUI::Spinner::FloatingPoint));
    EXPECT_NO_THROW(spinner->setTextInputMode(CEGUI::Spinner::Hexadecimal));
    EXPECT_NO_THROW(spinner->setTextInputMode(CEGUI::Spinner::Integer));
}

TEST(Spinner, TextShowsTheSetNumberOfDecimals) {
    struct Case {
        CEGUI::Spinner::TextInputMode mode;
        int precision;
        double value;
        const char* text;
    } cases[] = {
        {CEGUI::Spinner::FloatingPoint, 0, 12.7, "13"},
        {CEGUI::Spinner::FloatingPoint, 1, 2, "2.0"},
        {CEGUI::Spinner::FloatingPoint, 4, -0.125, "-0.1250"},
        {CEGUI::Spinner::FloatingPoint, -1, 1234.5678, "1234.57"},  // the stream's default: 6 digits
        {CEGUI::Spinner::Integer, 3, 42, "42"},                       // not floating point: the library's text
    };
    Scratch scratch;
    auto* spinner = scratch.add<RbrSpinner>("TaharezLook/Spinner");
    spinner->setMinimumValue(-1e6);
    spinner->setMaximumValue(1e6);
    for (const Case& c : cases) {
        spinner->setTextInputMode(c.mode);
        spinner->precision = c.precision;
        spinner->setValue(-999);  // the library ignores a value equal to the current one
        spinner->setValue(c.value);
        EXPECT_EQ(editText(spinner), c.text) << c.value << " with precision " << c.precision;
        EXPECT_EQ(spinner->getCurrentValue(), c.value);
    }
}

// A spinner set up for one decimal shows its first value, 0, as "0.0": loading 0 again changes nothing
// that would redo the text.
TEST(Spinner, TheDecimalsSetUpShowInTheTextOfTheFirstValue) {
    Scratch scratch;
    auto* spinner = scratch.add<RbrSpinner>("TaharezLook/Spinner");
    spinner->setMinimumValue(-250);
    spinner->setMaximumValue(250);
    spinner->setSteps(1, 0.1, 1.0, 10.0);
    spinner->setValue(0);
    EXPECT_EQ(editText(spinner), "0.0");
    spinner->setSteps(0, 1);
    EXPECT_EQ(editText(spinner), "0");
}

TEST(Spinner, TypedDigitsStandWhileTypingAndTakeTheFixedFormAfterwards) {
    Scratch scratch;
    auto* spinner = scratch.add<RbrSpinner>("TaharezLook/Spinner");
    spinner->setMaximumValue(1000);
    spinner->setTextInputMode(CEGUI::Spinner::FloatingPoint);
    spinner->precision = 2;
    rbr::ui::cegui::PaceNoteUiManager::getInstance().enableModes(rbr::ui::cegui::ModePaceNoteEditor);  // shows "root"
    editbox(spinner)->activate();
    editbox(spinner)->setText("");
    for (char c : std::string("12.5x")) context().injectChar(CEGUI::String::value_type(c));  // x is refused
    EXPECT_EQ(spinner->getCurrentValue(), 12.5);
    EXPECT_EQ(editText(spinner), "12.5");
    editbox(spinner)->deactivate();
    EXPECT_EQ(editText(spinner), "12.50");
    rbr::ui::cegui::PaceNoteUiManager::getInstance().disableModes(rbr::ui::cegui::ModePaceNoteEditor);
}

TEST(Spinner, WithoutAccelerationStepsAButtonRunKeepsTheBaseStep) {
    Scratch scratch;
    auto* spinner = scratch.add<RbrSpinner>("TaharezLook/Spinner");
    spinner->setMaximumValue(100);
    for (int i = 0; i < 5; ++i) spinner->setCurrentValue(spinner->getCurrentValue() + spinner->getStepSize());
    EXPECT_EQ(spinner->getCurrentValue(), 5.0);
}

// One run of changes on the base step 1 with steps {2 s, 10} and {5 s, 100}: tick, value the change
// asked for, value it became.
TEST(StepAccelerationRun, StepsGrowWithTheHoldTimeAndAPauseRestartsTheRun) {
    struct Change {
        uint32_t tick;
        double asked, became;
        const char* why;
    } changes[] = {
        {1000, 1, 1, "first change starts a run"},
        {1300, 2, 2, "300 ms later continues it, still the base step"},
        {3000, 3, 3, "a 1700 ms pause restarts the run"},
        {3200, 4, 4, "0.2 s into the new run"},
        {3500, 5, 5, "0.5 s"},
        {3800, 6, 6, "0.8 s"},
        {4100, 7, 7, "1.1 s"},
        {4400, 8, 8, "1.4 s"},
        {4700, 9, 9, "1.7 s"},
        {5000, 10, 10, "exactly 2 s is not longer than 2 s"},
        {5300, 11, 20, "2.3 s: step 10"},
        {5600, 21, 30, "2.6 s"},
        {5901, 31, 31, "301 ms pause restarts at the base step"},
    };
    StepAcceleration acceleration;
    acceleration.addStep(2, 10);
    acceleration.addStep(5, 100);
    double previous = 0;
    for (const Change& c : changes) {
        const double result = acceleration.changed(previous, c.asked, 1, 0, 1000, c.tick);
        EXPECT_EQ(result, c.became) << "at " << c.tick << ": " << c.why;
        previous = result;
    }
}

TEST(StepAccelerationRun, TheLargestQualifyingStepWinsAndLimitsStopTheStepExactly) {
    StepAcceleration acceleration;
    acceleration.addStep(5, 100);
    acceleration.addStep(2, 10);  // listed after the larger one: still only the largest qualifying step counts
    acceleration.changed(0, 1, 1, -30, 250, 100);
    uint32_t tick = 100;
    double value = 1;
    while (tick < 100 + 5200) value = acceleration.changed(value, value + 1, 1, -30, 250, tick += 200);
    EXPECT_EQ(value, 250.0) << "accelerated steps stop at the maximum";
    for (int i = 0; i < 3; ++i) {
        // The library clamps a click past the maximum to the maximum: no change, so no direction.
        value = acceleration.changed(value, 250, 1, -30, 250, tick += 200);
        EXPECT_EQ(value, 250.0) << "a change the limit made zero stays at the limit, repeat " << i;
    }
    value = acceleration.changed(value, value - 1, 1, -30, 250, tick += 200);
    EXPECT_EQ(value, 150.0) << "downwards by the 100 step";
    value = acceleration.changed(value, value - 1, 1, -30, 250, tick += 200);
    value = acceleration.changed(value, value - 1, 1, -30, 250, tick += 200);
    EXPECT_EQ(value, -30.0) << "and stops at the minimum";
}

TEST(StepAccelerationRun, EndingTheRunAndTheTickWrapAreHandled) {
    StepAcceleration acceleration;
    acceleration.addStep(0, 10);
    acceleration.changed(0, 1, 1, 0, 1000, 0xFFFFFF00u);
    // 0x200 ms later across the wrap of the counter: 512 ms is a pause, not a negative gap.
    EXPECT_EQ(acceleration.changed(1, 2, 1, 0, 1000, 0x100u), 2.0);
    EXPECT_EQ(acceleration.changed(2, 3, 1, 0, 1000, 0x150u), 12.0) << "rapid change after the wrap accelerates";
    acceleration.endRun();
    EXPECT_EQ(acceleration.changed(12, 13, 1, 0, 1000, 0x1A0u), 13.0) << "a loaded value starts a new run";
}

}  // namespace
}  // namespace guitest
