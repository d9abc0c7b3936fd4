#pragma once
// The controllers of the properties window: each binds one control to a field of the pace-note manager's
// record being edited. A change of the control goes to the manager as a changed copy (so every window
// hears of it), and every change of the record is shown in every control.
#include <CEGUI/widgets/Combobox.h>
#include <CEGUI/widgets/ToggleButton.h>

#include <cmath>
#include <cstdint>

#include "editor/PaceNoteManager.h"
#include "ui/cegui/widgets/PropertyController.h"
#include "ui/cegui/widgets/RbrSpinner.h"

namespace rbr::ui::cegui {

using pacenotes::PaceNoteRecord;

template <class Value>
class PaceNotePropertyController : public PropertyController<PaceNoteRecord, Value> {
    using Base = PropertyController<PaceNoteRecord, Value>;

public:
    PaceNotePropertyController(CEGUI::Window* control, const CEGUI::String& changeEvent, typename Base::Getter getter,
                               typename Base::Setter setter)
        // No object is bound: the manager's current record is read at each call, never changed in place.
        : Base(control, changeEvent, nullptr, std::move(getter), std::move(setter)) {
        currentChanged_ = manager().subscribeEvent(pacenotes::PaceNoteManager::EventCurrentChanged,
                                                   [this](const CEGUI::EventArgs&) {
                                                       updateView();
                                                       return true;
                                                   });
    }
    ~PaceNotePropertyController() override { currentChanged_->disconnect(); }

    // The record is never changed in place: the manager gets a changed copy.
    void updateData() override {
        if (heldOff()) return;
        this->guarded("updateData()", [this] {
            PaceNoteRecord copy = manager().current();
            if (changeCopy(copy)) manager().setCurrent(copy);
        });
    }
    void updateView() override {
        if (heldOff()) return;
        this->guarded("updateView()", [this] { show(manager().current()); });
    }

protected:
    static pacenotes::PaceNoteManager& manager() { return pacenotes::PaceNoteManager::getInstance(); }
    // A disabled control writes and shows nothing (a checkbox always does both).
    virtual bool followsWhileDisabled() const { return false; }
    // Puts the control's value into copy; false when the manager is not to be told.
    virtual bool changeCopy(PaceNoteRecord& copy) = 0;
    virtual void show(const PaceNoteRecord& current) = 0;

    Value controlValue(CEGUI::Window&) const override { return Value(); }
    void showValue(CEGUI::Window&, const Value&) override {}

private:
    bool heldOff() const {
        return !this->control() || (this->control()->isDisabled() && !followsWhileDisabled());
    }

    CEGUI::Event::Connection currentChanged_;
};

// A call checkbox (ticked while the note is that call) or a flag checkbox (ticked while the bit is set).
class PaceNoteCheckboxPropertyController : public PaceNotePropertyController<bool> {
public:
    enum Kind { Identifier, Flag };
    PaceNoteCheckboxPropertyController(CEGUI::ToggleButton* checkbox, Kind kind, uint32_t value);

protected:
    bool followsWhileDisabled() const override { return true; }
    bool changeCopy(PaceNoteRecord& copy) override;
    void show(const PaceNoteRecord& current) override;

private:
    bool ticked(const PaceNoteRecord& record) const;
    CEGUI::ToggleButton* box() const { return static_cast<CEGUI::ToggleButton*>(control()); }

    Kind kind_;
    uint32_t value_;
};

// A control that only takes input while its checkbox is ticked.
class EnabledByCheckbox {
public:
    virtual ~EnabledByCheckbox();
    void setEnablingCheckbox(CEGUI::ToggleButton* checkbox);

protected:
    virtual CEGUI::Window* enabledControl() const = 0;
    virtual void onEnabled(bool enabled) = 0;

private:
    CEGUI::Event::Connection checked_;
};

template <class Value>
class PaceNoteSpinnerValueController : public PaceNotePropertyController<Value>, public EnabledByCheckbox {
    using Base = PaceNotePropertyController<Value>;

public:
    PaceNoteSpinnerValueController(RbrSpinner* spinner, typename Base::Getter getter, typename Base::Setter setter)
        : Base(spinner, CEGUI::Spinner::EventValueChanged, std::move(getter), std::move(setter)) {}

protected:
    // Differences below a hundredth are the spinner's rounding, not the user's change.
    bool changeCopy(PaceNoteRecord& copy) override {
        const double value = spinner()->getCurrentValue();
        if (std::fabs(double(this->getter()(copy)) - value) < 0.01) return false;
        this->setter()(copy, static_cast<Value>(value));  // an integer field truncates
        return true;
    }
    void show(const PaceNoteRecord& current) override {
        const double value = double(this->getter()(current));
        if (std::fabs(spinner()->getCurrentValue() - value) >= 0.01) spinner()->setValue(value);
    }
    CEGUI::Window* enabledControl() const override { return this->control(); }
    void onEnabled(bool enabled) override {
        if (enabled) this->updateView();
        else spinner()->setValue(0);
    }

private:
    RbrSpinner* spinner() const { return static_cast<RbrSpinner*>(this->control()); }
};

using PaceNoteSpinnerPropertyController = PaceNoteSpinnerValueController<float>;
using PaceNoteIntSpinnerPropertyController = PaceNoteSpinnerValueController<int>;

// The items' identifiers stand for the field's values.
class PaceNoteComboboxPropertyController : public PaceNotePropertyController<int>, public EnabledByCheckbox {
public:
    PaceNoteComboboxPropertyController(CEGUI::Combobox* combobox, Getter getter, Setter setter);

    virtual void refill() {}

protected:
    bool changeCopy(PaceNoteRecord& copy) override;
    void show(const PaceNoteRecord& current) override;
    CEGUI::Window* enabledControl() const override { return control(); }
    void onEnabled(bool enabled) override;

    CEGUI::Combobox* combobox() const { return static_cast<CEGUI::Combobox*>(control()); }
    void addItem(const std::string& text, uint32_t id);
};

// The samples of the note's call (for a distance call note: of the distance it calls).
class SampleComboboxPropertyController : public PaceNoteComboboxPropertyController {
public:
    using PaceNoteComboboxPropertyController::PaceNoteComboboxPropertyController;
    void refill() override;
};

// The host's standard calls, filled once.
class StandardCallComboboxPropertyController : public PaceNoteComboboxPropertyController {
public:
    using PaceNoteComboboxPropertyController::PaceNoteComboboxPropertyController;
    void refill() override;

private:
    bool filled_ = false;
};

}  // namespace rbr::ui::cegui
