/*
 * Each controller fills in the base's two hooks: controlValue reads the control and showValue
 * writes it. Each also passes its control's change event to the base, so a user's edit reaches
 * updateData. Controls are cast statically, so each controller must be given a window of the kind
 * its constructor takes. Spinners bind floats or integers through the two aliases, and the
 * combobox maps its items to floats.
 */
#pragma once
// The generic property controllers: spinner (float or integer), checkbox, combobox and label.
#include <CEGUI/widgets/Combobox.h>
#include <CEGUI/widgets/ListboxTextItem.h>
#include <CEGUI/widgets/ToggleButton.h>

#include <string>

#include "ui/cegui/widgets/PropertyController.h"
#include "ui/cegui/widgets/RbrSpinner.h"

namespace rbr::ui::cegui {

// A combobox entry standing for a number.
class ValueListItem : public CEGUI::ListboxTextItem {
public:
    ValueListItem(const CEGUI::String& text, float value) : CEGUI::ListboxTextItem(text), value(value) {}
    float value;
};

// A spinner bound to a float or an integer value; loading the value ends any acceleration run.
template <class Object, class Value>
class SpinnerValueController : public PropertyController<Object, Value> {
    using Base = PropertyController<Object, Value>;

public:
    SpinnerValueController(RbrSpinner* spinner, Object* object, typename Base::Getter getter,
                           typename Base::Setter setter)
        : Base(spinner, CEGUI::Spinner::EventValueChanged, object, std::move(getter), std::move(setter)) {}

protected:
    Value controlValue(CEGUI::Window& control) const override {
        // For int, the spinner's double is truncated toward zero, so 2.9 becomes 2.
        return Value(static_cast<RbrSpinner&>(control).getCurrentValue());
    }
    void showValue(CEGUI::Window& control, const Value& value) override {
        // RbrSpinner::setValue ends any acceleration run before the value is set. The change event
        // it fires reaches updateData, which the base's sync flag stops.
        static_cast<RbrSpinner&>(control).setValue(value);
    }
};

template <class Object>
using SpinnerPropertyController = SpinnerValueController<Object, float>;
template <class Object>
using IntSpinnerPropertyController = SpinnerValueController<Object, int>;

template <class Object>
class CheckboxPropertyController : public PropertyController<Object, bool> {
    using Base = PropertyController<Object, bool>;

public:
    CheckboxPropertyController(CEGUI::ToggleButton* checkbox, Object* object, typename Base::Getter getter,
                               typename Base::Setter setter)
        : Base(checkbox, CEGUI::ToggleButton::EventSelectStateChanged, object, std::move(getter), std::move(setter)) {}

protected:
    bool controlValue(CEGUI::Window& control) const override {
        return static_cast<CEGUI::ToggleButton&>(control).isSelected();
    }
    void showValue(CEGUI::Window& control, const bool& value) override {
        auto& box = static_cast<CEGUI::ToggleButton&>(control);
        // The box is written only when it shows something other than the value.
        if (box.isSelected() != value) box.setSelected(value);
    }
};

// The combobox's items must be ValueListItems.
template <class Object>
class ComboboxPropertyController : public PropertyController<Object, float> {
    using Base = PropertyController<Object, float>;

public:
    ComboboxPropertyController(CEGUI::Combobox* combobox, Object* object, typename Base::Getter getter,
                               typename Base::Setter setter)
        : Base(combobox, CEGUI::Combobox::EventListSelectionAccepted, object, std::move(getter), std::move(setter)) {}

protected:
    float controlValue(CEGUI::Window& control) const override {
        // No selection, or an item that is not a ValueListItem, yields 0.0f.
        auto* item = dynamic_cast<ValueListItem*>(static_cast<CEGUI::Combobox&>(control).getSelectedItem());
        return item ? item->value : 0.0f;
    }
    void showValue(CEGUI::Window& control, const float& value) override {
        auto& box = static_cast<CEGUI::Combobox&>(control);
        // Each item is set or cleared by exact float equality, so a value that no item holds
        // leaves the box with nothing selected.
        for (size_t i = 0; i < box.getItemCount(); ++i) {
            auto* item = dynamic_cast<ValueListItem*>(box.getListboxItemFromIndex(i));
            box.setItemSelectState(i, item && item->value == value);
        }
    }
};

// Shows an integer as its text; nothing goes back.
template <class Object>
class LabelPropertyController : public PropertyController<Object, int> {
    using Base = PropertyController<Object, int>;

public:
    // With no change event the base subscribes nothing, and the setter does nothing.
    LabelPropertyController(CEGUI::Window* label, Object* object, typename Base::Getter getter)
        : Base(label, "", object, std::move(getter), [](Object&, int) {}) {}
    // Emptied so that nothing goes back from the label, even when updateData is called directly.
    void updateData() override {}

protected:
    int controlValue(CEGUI::Window&) const override { return 0; }
    void showValue(CEGUI::Window& control, const int& value) override {
        // A value of -3 shows as "-3".
        control.setText(std::to_string(value).c_str());
    }
};

}  // namespace rbr::ui::cegui
