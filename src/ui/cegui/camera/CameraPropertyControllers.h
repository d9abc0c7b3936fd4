#pragma once
// Controllers bound to the camera model's current configuration: the object is looked up at every
// call (the user may choose another configuration at any time), and each edit is written into the
// host's camera at once.
#include "camera/CameraManager.h"
#include "ui/cegui/widgets/PropertyControllers.h"

namespace rbr::ui::cegui {

template <class Base>
class CameraController : public Base {
public:
    using Config = rbr::config::camera::CamConfigData;
    using Base::Base;

    void updateData() override {
        // A change caused by updateView writes nothing back and so applies nothing either.
        const bool wasSyncing = this->sync();
        Base::updateData();
        if (!wasSyncing && instance()) rbr::config::camera::CameraManager::getInstance().applyCurrent();
    }
    Config* instance() override { return rbr::config::camera::CameraManager::getInstance().currentConfig().get(); }
};

using CameraSpinnerPropertyController = CameraController<SpinnerPropertyController<rbr::config::camera::CamConfigData>>;
using CameraCheckboxPropertyController =
    CameraController<CheckboxPropertyController<rbr::config::camera::CamConfigData>>;

}  // namespace rbr::ui::cegui
