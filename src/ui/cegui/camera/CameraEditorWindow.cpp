// The camera editor's construction: the frame, its three pages and their controllers.
#include "ui/cegui/camera/CameraEditorWindow.h"

#include <CEGUI/CEGUI.h>

#include <cfloat>

#include "camera/CameraManager.h"
#include "codriver/PaceNoteHandler.h"
#include "core/NumberRange.h"
#include "core/ReplayTime.h"
#include "core/host/Host.h"
#include "platform/Clock.h"
#include "ui/cegui/camera/CameraPropertyControllers.h"
#include "ui/cegui/core/PaceNoteUiManager.h"
#include "ui/cegui/widgets/RbrSpinner.h"
#include "ui/cegui/widgets/GuiText.h"
#include "ui/cegui/widgets/WindowBuilding.h"
#include "platform/ProcessExit.h"

namespace rbr::ui::cegui {

namespace {

using rbr::config::camera::CamConfigData;
using rbr::config::camera::CameraManager;

// Interval in milliseconds between refreshes of the live views, such as the replay step label.
constexpr uint32_t kLiveUpdateMs = 200;
// Layout in pixels: row pitch, column pitch, label and control width, control height.
constexpr float kRow = 30, kColumn = 85, kLabelWidth = 80, kHeight = 25;

// For example, rowY(2) = 5 + 2 * 30 = 65, and columnX(0) = 5 + 1 * 85 = 90, just right of a label
// starting at x = 5.
float rowY(int row) { return 5 + row * kRow; }
// Controls start right of their 80-pixel label.
float columnX(int column) { return 5 + (column + 1) * kColumn; }

CEGUI::Window* label(CEGUI::Window* page, const char* name, const std::string& text, float x, float y,
                     const char* horizontal = "RightAligned", const char* vertical = "VertCentred") {
    return createLabel(page, name, text, x, y, kLabelWidth, kHeight, horizontal, vertical);
}

// The centred, bottom-aligned column heads of a grid.
void columnLabels(CEGUI::Window* page, std::initializer_list<const char*> names, int row) {
    // Heads start at column 0, so each one sits centred over the spinner column with the same
    // index.
    int column = 0;
    for (const char* name : names) {
        label(page, (std::string("lbl") + name).c_str(), name, columnX(column), rowY(row), "HorzCentred",
              "BottomAligned");
        ++column;
    }
}

// The limits start at ±FLT_MAX, so a caller narrows only the side it needs, as the FOV and Near
// spinners do.
RbrSpinner* spinner(CEGUI::Window* page, const std::string& name, int column, int row, bool floating) {
    auto* s = static_cast<RbrSpinner*>(createChild("TaharezLook/Spinner", name.c_str(), page));
    placeAt(s, columnX(column), rowY(row), kLabelWidth, kHeight);
    s->setMinimumValue(-FLT_MAX);
    s->setMaximumValue(FLT_MAX);
    if (floating)
        s->setSteps(4, 0.01, 0.1, 1.0);
    else
        s->setSteps(0, 1, 10, 50);
    // The library skips a value equal to the current one: without a change a 0 would keep the text it
    // had before the mode and precision were set.
    s->setValue(1);
    s->setValue(0);
    return s;
}

CEGUI::Window* saveButton(CEGUI::Window* page) {
    CEGUI::Window* button = createChild("TaharezLook/Button", "btnSave", page);
    // Half of the 125-pixel width sits left of the page's middle, and the button is 30 pixels
    // above the bottom.
    placeAt(button, CEGUI::UDim(0.5f, -62.5f), CEGUI::UDim(1, -30), CEGUI::UDim(0, 125), CEGUI::UDim(0, kHeight));
    button->setText(utf8(mainText("Save")));
    return button;
}

CEGUI::Combobox* combobox(CEGUI::Window* page, const char* name, float width) {
    auto* box = static_cast<CEGUI::Combobox*>(createChild("TaharezLook/Combobox", name, page));
    // The box's height includes its drop-down list.
    placeAt(box, columnX(0), rowY(0), width, 150);
    // Read-only, so values come only from the list. showSelection therefore has to set the text
    // itself.
    box->setReadOnly(true);
    return box;
}

// Builds a controller of the given type and returns it as a ViewController, so every kind fits the
// same vectors.
template <class Controller, class... Args>
std::unique_ptr<ViewController> bind(Args&&... args) {
    return std::make_unique<Controller>(std::forward<Args>(args)...);
}

// One coordinate of a dashboard position in whichever form the host keeps it now; the float form shows
// and takes whole pixels.
struct DashAxis {
    // Called on each get and set, because the host's current form (floats or ints) is read anew
    // every time.
    DashPosition (*position)();
    int axis;

    int get() const {
        const DashPosition p = position();
        return p.floats ? clampToInt32(p.floats[axis]) : p.ints ? p.ints[axis] : 0;  // the host's float may be anything
    }
    void set(int value) const {
        const DashPosition p = position();
        // Writes into whichever form exists. With neither form, nothing is written.
        if (p.floats) p.floats[axis] = float(value);
        else if (p.ints) p.ints[axis] = value;
    }
};

// The step label reads host state that has no object of its own.
struct HostState {};

}  // namespace

// Built on the first call, which createWindowTree makes once the GUI library is running.
CameraEditorWindow& CameraEditorWindow::getInstance() {
    static CameraEditorWindow instance;
    [[maybe_unused]] static const bool exitMarked = platform::armExitMark();  // set before the object above goes
    return instance;
}

// The listeners call back into this object. liveUpdate_ starts counting from the tick at
// construction.
CameraEditorWindow::CameraEditorWindow()
    : cameraSwitchListener_([this](void* argument) { onCameraSwitch(argument); }, this),
      liveUpdate_(kLiveUpdateMs, platform::tickCount()),
      drivingListener_([this](void*) { onLiveUpdate(); }, this),
      replayListener_([this](void*) { onLiveUpdate(); }, this) {
    PaceNoteUiManager& ui = PaceNoteUiManager::getInstance();
    // A child of the manager's root window, so it is hidden whenever the root is, which is when no
    // mode bit is set.
    frame_ = static_cast<CEGUI::FrameWindow*>(createChild("TaharezLook/FrameWindow", "CameraEditor", ui.rootWindow()));
    placeAt(frame_, 300, 0, 385, 305);
    frame_->setProperty("SizingEnabled", "false");
    frame_->setText(utf8(mainText("CameraEditorTitle")));  // "CameraEditor" names the feature
    // Stays hidden until enableCameraPage finds the camera model active.
    frame_->hide();

    tabs_ = static_cast<CEGUI::TabControl*>(createChild("TaharezLook/TabControl", "tabs", frame_));
    tabs_->setArea(CEGUI::URect(CEGUI::UDim(0, 5), CEGUI::UDim(0, 5), CEGUI::UDim(1, -5), CEGUI::UDim(1, -5)));
    buildCameraPage();
    buildDashPage();
    buildReplayPage();

    // The saved rectangle is restored after the pages are built. subscribe comes last, so no event
    // reaches a window whose lists do not exist yet.
    ui.restoreWindowRect(frame_);
    refresh();
    subscribe();
}

CameraEditorWindow::~CameraEditorWindow() = default;

void CameraEditorWindow::buildCameraPage() {
    // Kept so enableCameraPage can disable the whole page for cameras that are not interior.
    cameraPage_ = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "pgCamera");
    cameraPage_->setText(utf8(mainText("Camera")));
    tabs_->addTab(cameraPage_);
    CEGUI::Window* page = cameraPage_;

    label(page, "lblCamera", mainText("Camera"), 5, rowY(0));
    showExterior_ = static_cast<CEGUI::ToggleButton*>(createChild("TaharezLook/Checkbox", "chkShowExterior", page));
    placeAt(showExterior_, columnX(0), rowY(1), 250, kHeight);
    showExterior_->setText(utf8(mainText("ShowExterior")));
    // A null object: CameraController::instance() fetches the current configuration at every call
    // instead.
    controllers_.push_back(bind<CameraCheckboxPropertyController>(
        showExterior_, nullptr, [](const CamConfigData& c) { return c.showExterior; },
        [](CamConfigData& c, bool v) { c.showExterior = v; }));

    label(page, "lblFov", "FOV", 5, rowY(2));
    RbrSpinner* fov = spinner(page, "spnFov", 0, 2, true);
    fov->setMinimumValue(0);
    // The upper limit is pi, and the lower limit is set to 0 just above.
    fov->setMaximumValue(3.1415927);
    controllers_.push_back(bind<CameraSpinnerPropertyController>(
        fov, nullptr, [](const CamConfigData& c) { return c.FOV; }, [](CamConfigData& c, float v) { c.FOV = v; }));
    label(page, "lblNear", "Near", 5, rowY(3));
    RbrSpinner* nearPlane = spinner(page, "spnNear", 0, 3, true);
    // Only the lower bound is narrowed; the upper stays at FLT_MAX.
    nearPlane->setMinimumValue(0);
    controllers_.push_back(bind<CameraSpinnerPropertyController>(
        nearPlane, nullptr, [](const CamConfigData& c) { return c.Near; },
        [](CamConfigData& c, float v) { c.Near = v; }));

    columnLabels(page, {"x", "y", "z"}, 4);
    struct Vector {
        const char* name;
        // Points to a four-float array member, of which only indices 0 to 2 (x, y, z) get
        // spinners.
        float (CamConfigData::*field)[4];
    };
    const Vector vectors[] = {{"Pos", &CamConfigData::Pos}, {"Target", &CamConfigData::Target}};
    for (int row = 0; row < 2; ++row) {
        const Vector& v = vectors[row];
        label(page, (std::string("lbl") + v.name).c_str(), v.name, 5, rowY(5 + row));
        for (int axis = 0; axis < 3; ++axis) {
            // Names such as "spnPosx" or "spnTargetz". Pos goes on row 5 and Target on row 6.
            RbrSpinner* s = spinner(page, std::string("spn") + v.name + "xyz"[axis], axis, 5 + row, true);
            // Copied, because the lambdas live on in controllers_ after the local array that v
            // refers to is gone.
            auto field = v.field;
            controllers_.push_back(bind<CameraSpinnerPropertyController>(
                s, nullptr, [field, axis](const CamConfigData& c) { return (c.*field)[axis]; },
                [field, axis](CamConfigData& c, float value) { (c.*field)[axis] = value; }));
        }
    }
    saveButton(page)->subscribeEvent(CEGUI::PushButton::EventClicked,
                                     CEGUI::Event::Subscriber(&CameraEditorWindow::onSaveCamera, this));
    // Last, so that its drop-down list opens over the rows below it.
    cameraList_ = combobox(page, "cmbCamera", 250);
}

void CameraEditorWindow::buildDashPage() {
    // This page is not kept, since nothing enables or disables it later.
    CEGUI::Window* page = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "pgDash");
    page->setText(utf8(mainText("Dash")));
    tabs_->addTab(page);
    columnLabels(page, {"x", "y"}, 0);
    struct Row {
        const char* name;
        const char* key;
        DashPosition (*position)();
    };
    const Row rows[] = {{"Mini", "MiniDash", &miniDashPosition}, {"Full", "FullDash", &fullDashPosition}};
    for (int row = 0; row < 2; ++row) {
        label(page, (std::string("lbl") + rows[row].name).c_str(), mainText(rows[row].key), 5, rowY(1 + row));
        for (int axis = 0; axis < 2; ++axis) {
            RbrSpinner* s = spinner(page, std::string("spn") + rows[row].name + "xy"[axis], axis, 1 + row, false);
            // Static storage, because each controller keeps &bound after this function returns.
            // Indexed as [row][axis].
            static DashAxis axes[2][2];
            DashAxis& bound = axes[row][axis];
            bound = {rows[row].position, axis};
            controllers_.push_back(bind<IntSpinnerPropertyController<DashAxis>>(
                s, &bound, [](const DashAxis& a) { return a.get(); }, [](DashAxis& a, int v) { a.set(v); }));
        }
    }
    saveButton(page)->subscribeEvent(CEGUI::PushButton::EventClicked,
                                     CEGUI::Event::Subscriber(&CameraEditorWindow::onSaveDash, this));
}

void CameraEditorWindow::buildReplayPage() {
    CEGUI::Window* page = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "pgReplay");
    page->setText(utf8(mainText("Replay")));
    tabs_->addTab(page);
    label(page, "lblSpeed", mainText("ReplaySpeed"), 5, rowY(0));

    // Every checkbox on this page spans 250 pixels from the first control column.
    auto checkbox = [page](const char* name, const char* key, int row) {
        auto* box = static_cast<CEGUI::ToggleButton*>(createChild("TaharezLook/Checkbox", name, page));
        placeAt(box, columnX(0), rowY(row), 250, kHeight);
        box->setText(utf8(mainText(key)));
        return box;
    };
    // Bound to the pace-note handler's singleton rather than the camera model, so it needs no
    // CameraController.
    controllers_.push_back(bind<CheckboxPropertyController<pacenotes::PaceNoteHandler>>(
        checkbox("chkMuteReplay", "MuteReplayPacenotes", 1), &pacenotes::PaceNoteHandler::getInstance(),
        [](const pacenotes::PaceNoteHandler& h) { return h.muteReplay(); },
        [](pacenotes::PaceNoteHandler& h, bool v) { h.setMuteReplay(v); }));
    controllers_.push_back(bind<CheckboxPropertyController<PaceNoteUiManager>>(
        checkbox("chkReplayHud", "ShowReplayHUD", 2), &PaceNoteUiManager::getInstance(),
        [](const PaceNoteUiManager& m) { return m.showReplayHUD(); },
        [](PaceNoteUiManager& m, bool v) { m.setShowReplayHUD(v); }));

    label(page, "lblStep", mainText("Step"), 5, rowY(3));
    // Starts empty and is filled by its live controller.
    CEGUI::Window* step = label(page, "lblStepValue", "", columnX(0), rowY(3), "LeftAligned");
    // Only gives the controller an object to point at; the getter ignores it.
    static HostState hostState;
    // Kept in liveControllers_, so it updates in onLiveUpdate on the throttle and not in
    // updateViews.
    liveControllers_.push_back(bind<LabelPropertyController<HostState>>(
        step, &hostState, [](const HostState&) { return int(replayStepCounter()); }));

    // Only as wide as a spinner (80 pixels).
    replaySpeeds_ = combobox(page, "cmbReplaySpeed", kLabelWidth);
    controllers_.push_back(bind<ComboboxPropertyController<TimeScaler>>(
        replaySpeeds_, &timeScaler(), [](const TimeScaler& t) { return t.speed(); },
        [](TimeScaler& t, float v) { t.setSpeed(v); }));
}

void CameraEditorWindow::subscribe() {
    CameraManager& cameras = CameraManager::getInstance();
    // The camera model's events keep the list and the frame in step when it activates or switches
    // configuration.
    cameras.subscribeEvent(CameraManager::EventActiveChanged,
                           CEGUI::Event::Subscriber(&CameraEditorWindow::onActiveChanged, this));
    cameras.subscribeEvent(CameraManager::EventCurrentChanged,
                           CEGUI::Event::Subscriber(&CameraEditorWindow::onCurrentChanged, this));
    cameraList_->subscribeEvent(CEGUI::Combobox::EventListSelectionAccepted,
                                CEGUI::Event::Subscriber(&CameraEditorWindow::onCameraChosen, this));
    frame_->subscribeEvent(CEGUI::FrameWindow::EventCloseClicked,
                           CEGUI::Event::Subscriber(&CameraEditorWindow::onClose, this));
    addListener(HostValue::CameraSwitchList, cameraSwitchListener_);
    // Position reports in two host modes both lead to the same throttled onLiveUpdate.
    addListenerForMode(HostValue::PositionList, 1, drivingListener_);
    addListenerForMode(HostValue::PositionList, 8, replayListener_);
}

}  // namespace rbr::ui::cegui
