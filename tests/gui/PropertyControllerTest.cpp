/*
 * Covers the controllers that bind one CEGUI control to one field of an object through a getter
 * and a setter lambda. updateView copies the object's value into the control; a change made in the
 * control calls the setter, and updateData copies the control's value back. The Values struct
 * counts setter calls, so each test can prove that copying into the view never writes back. Each
 * test builds its controls in a Scratch window from the GUI environment.
 */
#include <gtest/gtest.h>

#include "GuiEnvironment.h"
#include "ui/cegui/widgets/PropertyControllers.h"

namespace guitest {
namespace {

using namespace rbr::ui::cegui;

struct Values {
    float gain = 0;
    int index = 0;
    bool on = false;
    int sets = 0;  // setter calls
};

// Builds a getter lambda from a pointer to a member, so one helper serves the float, int and bool
// fields.
template <class T>
auto getter(T Values::*field) {
    return [field](const Values& v) { return v.*field; };
}
template <class T>
auto setter(T Values::*field) {
    // Each write also increments sets, so a test can tell a write from no write even when the
    // value does not change.
    return [field](Values& v, T value) {
        v.*field = value;
        ++v.sets;
    };
}

// updateView puts 12.5 into the spinner without calling the setter, although the spinner's change
// event fires. Setting 40 as a user would calls the setter exactly once.
TEST(PropertyController, ViewUpdatesDoNotWriteBackAndUserChangesDo) {
    Scratch scratch;
    auto* spinner = scratch.add<RbrSpinner>("TaharezLook/Spinner");
    spinner->setTextInputMode(CEGUI::Spinner::FloatingPoint);
    spinner->setMaximumValue(100);
    Values values;
    values.gain = 12.5f;
    SpinnerPropertyController<Values> controller(spinner, &values, getter(&Values::gain), setter(&Values::gain));

    controller.updateView();
    EXPECT_EQ(spinner->getCurrentValue(), 12.5);
    EXPECT_EQ(values.sets, 0) << "the spinner's change event came back while copying";

    spinner->setCurrentValue(40);  // the user
    EXPECT_EQ(values.gain, 40.0f);
    EXPECT_EQ(values.sets, 1);
    EXPECT_FALSE(controller.sync());
}

// With a null object, updateView leaves the spinner's 7 in place. Once the spinner is destroyed
// and the dead pool cleaned, the bound controller's control() is null, and neither direction
// touches the object.
TEST(PropertyController, NothingIsCopiedWithoutAnObjectOrAfterTheControlIsGone) {
    Scratch scratch;
    auto* spinner = scratch.add<RbrSpinner>("TaharezLook/Spinner");
    spinner->setMaximumValue(100);
    IntSpinnerPropertyController<Values> orphan(spinner, nullptr, getter(&Values::index), setter(&Values::index));
    spinner->setCurrentValue(7);
    orphan.updateView();
    EXPECT_EQ(spinner->getCurrentValue(), 7.0);

    Values values;
    values.index = 3;
    IntSpinnerPropertyController<Values> bound(spinner, &values, getter(&Values::index), setter(&Values::index));
    CEGUI::WindowManager::getSingleton().destroyWindow(spinner);
    CEGUI::WindowManager::getSingleton().cleanDeadPool();
    bound.updateView();
    bound.updateData();
    EXPECT_EQ(bound.control(), nullptr);
    EXPECT_EQ(values.index, 3);
    EXPECT_EQ(values.sets, 0);
}

// An update that finds the box already matching the value fires no state event. A differing value
// selects the box with one event and no setter call. A user's untick then calls the setter once.
TEST(PropertyController, CheckboxFollowsTheObjectOnlyWhenItDiffers) {
    Scratch scratch;
    auto* box = scratch.add<CEGUI::ToggleButton>("TaharezLook/Checkbox");
    int stateEvents = 0;
    box->subscribeEvent(CEGUI::ToggleButton::EventSelectStateChanged, [&](const CEGUI::EventArgs&) {
        ++stateEvents;
        return true;
    });
    Values values;
    CheckboxPropertyController<Values> controller(box, &values, getter(&Values::on), setter(&Values::on));
    controller.updateView();
    EXPECT_EQ(stateEvents, 0);
    values.on = true;
    controller.updateView();
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(stateEvents, 1);
    EXPECT_EQ(values.sets, 0);
    box->setSelected(false);  // the user
    EXPECT_FALSE(values.on);
    EXPECT_EQ(values.sets, 1);
}

// Items carry the values 0.5, 1 and 2, and updateView selects only an item whose value equals the
// field exactly. So 1.0 selects item 1, 1.5 selects none, and 0.5 selects item 0, all without a
// setter call.
TEST(PropertyController, ComboboxSelectsExactlyTheItemsOfTheObjectsValue) {
    Scratch scratch;
    auto* combo = scratch.add<CEGUI::Combobox>("TaharezLook/Combobox");
    for (float v : {0.5f, 1.0f, 2.0f}) combo->addItem(new ValueListItem(std::to_string(v).c_str(), v));
    Values values;
    ComboboxPropertyController<Values> controller(combo, &values, getter(&Values::gain), setter(&Values::gain));
    struct Case {
        float value;
        bool selected[3];
    } cases[] = {{1.0f, {false, true, false}}, {1.5f, {false, false, false}}, {0.5f, {true, false, false}}};
    for (const Case& c : cases) {
        values.gain = c.value;
        controller.updateView();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(combo->isItemSelected(i), c.selected[i]) << "value " << c.value << " item " << i;
    }
    EXPECT_EQ(values.sets, 0);
    values.gain = 2.0f;
    controller.updateView();
    controller.updateData();  // as on the combobox's "ListSelectionAccepted"
    EXPECT_EQ(values.gain, 2.0f);
}

// The label controller takes no setter, so the text "-42" is shown, and after the text is changed
// to "7", updateData leaves the field at -42.
TEST(PropertyController, LabelShowsTheIntegerAndTakesNothingBack) {
    Scratch scratch;
    auto* label = scratch.add("TaharezLook/StaticText");
    Values values;
    values.index = -42;
    LabelPropertyController<Values> controller(label, &values, getter(&Values::index));
    controller.updateView();
    EXPECT_STREQ(label->getText().c_str(), "-42");
    label->setText("7");
    controller.updateData();
    EXPECT_EQ(values.index, -42);
}

}  // namespace
}  // namespace guitest
