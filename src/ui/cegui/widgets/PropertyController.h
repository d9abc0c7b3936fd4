#pragma once
// Binds one control to one value of one object: updateData copies the control's value into the object
// when the user changes the control, updateView copies the object's value into the control. Writing a
// control fires its change event; the sync flag keeps that change from being written back.
#include <CEGUI/Event.h>
#include <CEGUI/Window.h>

#include <functional>
#include <memory>

#include "core/LogLine.h"
#include "ui/cegui/widgets/ViewController.h"

namespace rbr::ui::cegui {

template <class Object, class Value>
class PropertyController : public ViewController {
public:
    using Getter = std::function<Value(const Object&)>;
    using Setter = std::function<void(Object&, Value)>;

    // Subscribes updateData to the control's changeEvent (none when empty).
    PropertyController(CEGUI::Window* control, const CEGUI::String& changeEvent, Object* object, Getter getter,
                       Setter setter)
        : control_(control), object_(object), getter_(std::move(getter)), setter_(std::move(setter)) {
        if (!control_) return;
        if (!changeEvent.empty())
            changed_ = control_->subscribeEvent(changeEvent, [this](const CEGUI::EventArgs&) {
                updateData();
                return true;
            });
        // A destroyed control must not be written to by a controller that outlives it.
        destroyed_ = control_->subscribeEvent(CEGUI::Window::EventDestructionStarted, [this](const CEGUI::EventArgs&) {
            control_ = nullptr;
            return true;
        });
    }
    ~PropertyController() override {
        if (!control_) return;
        if (changed_.isValid()) changed_->disconnect();
        destroyed_->disconnect();
    }
    PropertyController(const PropertyController&) = delete;
    PropertyController& operator=(const PropertyController&) = delete;

    // Control → object.
    virtual void updateData() {
        guardedOnObject("updateData()", [this](Object& object) {
            const Value value = controlValue(*control_);
            log("updateData()", "setting instance value to ", value);
            setter_(object, value);
        });
    }
    // Object → control.
    void updateView() override {
        guardedOnObject("updateView()", [this](Object& object) {
            const Value value = getter_(object);
            log("updateView()", "setting control value to ", value);
            showValue(*control_, value);
        });
    }
    // The bound object, or null.
    virtual Object* instance() { return object_; }
    virtual void refresh() {}

    CEGUI::Window* control() const { return control_; }
    bool sync() const { return sync_; }

protected:
    virtual Value controlValue(CEGUI::Window& control) const = 0;
    virtual void showValue(CEGUI::Window& control, const Value& value) = 0;

    const Getter& getter() const { return getter_; }
    const Setter& setter() const { return setter_; }

    // Runs copy unless sync is set, with sync set meanwhile.
    template <class Copy>
    void guarded(const char* operation, Copy copy) {
        log(operation, "sync is ", sync_);
        if (sync_) return;
        sync_ = true;
        copy();
        sync_ = false;
    }
    // The same on the bound object, while there is one and the control lives.
    template <class Copy>
    void guardedOnObject(const char* operation, Copy copy) {
        guarded(operation, [this, &copy] {
            Object* object = instance();
            if (object && control_) copy(*object);
        });
    }

private:
    template <class Shown>
    static void log(const char* operation, const char* what, const Shown& shown) {
        LogLine line;
        if (!line.enabled) return;
        line << "rbr::ui::cegui::SpinnerPropertyController::" << operation << " - " << what << shown;
        line.commit();
    }

    bool sync_ = false;
    CEGUI::Window* control_;
    Object* object_;
    Getter getter_;
    Setter setter_;
    CEGUI::Event::Connection changed_;
    CEGUI::Event::Connection destroyed_;
};

}  // namespace rbr::ui::cegui
