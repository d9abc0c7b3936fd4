// A stand-in plug-in that exercises the host's side of the boundary: listener lists, game-mode
// changes, the allocator, position reports, and the host's window through the platform's window
// backend (subclassing, cursor, keys) and the per-frame drawing call. Slot 5 selects an action (see `act`).
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fstream>
#include <iterator>

#include "core/host/HostAbi.h"
#include "core/host/HostProfile.h"
#include "core/host/HostRecords.h"
#include "platform/Memory.h"
#include "platform/Window.h"

using namespace rbr::abi;

namespace {

// What the probe reaches of the host, found through the simulator's standard profile as a plug-in
// would: values by address, functions at their entries.
struct Functions {
    // Each pointer is filled by findImage from the profile's function entries, cast to the
    // signature the probe calls it with.
    void (*listenerInit)(HostListener* node);
    void (*addListener)(HostListenerList* list, HostListener* node);
    void (*addListenerForMode)(HostListenerList* list, int32_t mode, HostListener* node);
    void (*unlinkListener)(HostListener* node);
    // The host's allocator: action 3 frees what it returned, action 2 frees one block twice,
    // action 1 passes it a block from malloc, and growOnGameMode allocates without freeing.
    void* (*alloc)(uint32_t size);
    void (*free)(void* block);
    float (*stageLocation)(HostStage* stage, float raw);
    float (*carSpeed)(HostStage* stage);
    void (*playSample)(const void* bytes, uint32_t length, int32_t flags);
    void (*drawHud)();
    // callNotes asks it for a sample by name and index and reads the sample's length back through
    // the third argument before handing both to playSample.
    const void* (*bankSample)(const char* name, int32_t index, uint32_t* length);
};
// References to the host's own list objects, so addListener links the probe's nodes into the lists
// the host walks.
struct Lists {
    HostListenerList& gameMode;
    HostListenerList& position;
};
// Every member is a reference bound once in findImage, so reading gameMode or currentStage later
// gives the host's value at that moment, not a copy taken at load.
struct Image {
    int32_t& gameMode;
    HostStage*& currentStage;
    void*& graphicsDevice;
    void*& mainWindow;
    // The patch site itself; redirectFrameCall writes a new pointer through this reference.
    FrameDrawFn& frameDrawCall;
    Lists lists;
    Functions functions;
};
// Set by RBR_CreatePlugin before any node is linked; every callback dereferences it unchecked, so
// no callback may run before that.
Image* g_image = nullptr;

// The link is the first member, so a HostListener* the host passes back can be cast to Node* to
// reach the name.
struct Node {
    HostListener link;
    const char* name;
};

// The host's teardown: the nodes are static, so nothing to free whatever the flags say.
void* RBR_THISCALL nodeDestroy(HostListener* self, uint32_t flags) {
    // The cast to Node holds only for the four static nodes; nodes made by growOnGameMode use
    // kIgnoreSlots and never get here.
    std::printf("probe destroyed %s flags=%u\n", reinterpret_cast<Node*>(self)->name, static_cast<unsigned>(flags));
    return self;
}

// Set by action 7; it turns onPosition from printing into calling the stage's notes.
bool g_coDriver = false;
void* RBR_THISCALL ignoreDestroy(HostListener* self, uint32_t) { return self; }
void RBR_THISCALL ignore(HostListener*, void*) {}
// Slots for the nodes growOnGameMode makes: destroying and notifying do nothing, so only their
// count on the position list shows.
const HostListenerSlots kIgnoreSlots = {&ignoreDestroy, &ignore};

// Growth a soak has to catch: a host block kept at every game-mode change, a position node more at
// every stage load.
bool g_keepBlocks = false, g_addNodes = false;

// The block is dropped right after allocation, so the host's block count grows by one per mode
// change; with six changes a soak cycle, SoakTest reads 7 after cycle 1 and 13 after cycle 2 (the
// stage table plus six a cycle).
void growOnGameMode(int32_t mode) {
    if (g_keepBlocks) g_image->functions.alloc(16);
    if (g_addNodes && mode == 13) {
        // Made with new and never freed or unlinked, one for each change to mode 13.
        auto* node = new HostListener{&kIgnoreSlots, nullptr, nullptr, nullptr, 0, nullptr};
        g_image->functions.listenerInit(node);
        g_image->functions.addListener(&g_image->lists.position, node);
    }
}

// The host passes a pointer to the new mode; the line prints it beside the mode the host holds, so
// a test can compare the two.
void RBR_THISCALL onGameMode(HostListener* self, void* arg) {
    auto* node = reinterpret_cast<Node*>(self);
    const int32_t mode = *static_cast<int32_t*>(arg);
    // Only node "first" grows the host's state, so growth happens once per change although several
    // nodes hear it.
    if (std::strcmp(node->name, "first") == 0) growOnGameMode(mode);
    std::printf("probe %s arg=%d image=%d\n", node->name, mode, g_image->gameMode);
}

// Calls each note as the car comes within 50 m of it, with the host's own sample.
HostPaceNoteTable* g_paceNotes(HostStage*);
// Records are 12 bytes, read as raw bytes: flags at offset 4, location at offset 8. Every note not
// yet flagged whose location is at most 50 m ahead is played, including notes behind the car; e.g.
// at 100 m a note at 150 plays and one at 151 waits.
void callNotes(HostStage* stage, float metres) {
    HostPaceNoteTable* table = g_paceNotes(stage);
    auto* notes = static_cast<uint8_t*>(table->records);
    for (int i = 0; i < table->count; ++i) {
        uint32_t flags;
        float location;
        std::memcpy(&flags, notes + 12 * i + 4, 4);
        std::memcpy(&location, notes + 12 * i + 8, 4);
        if ((flags & 0x200) || location > metres + 50) continue;
        // Written back into the host's own table, so the next position report skips this note and
        // each note plays once per stage load.
        flags |= 0x200;
        std::memcpy(notes + 12 * i + 4, &flags, 4);
        uint32_t length = 0;
        // Every note plays this same sample, whatever its kind.
        const void* sample = g_image->functions.bankSample("CARE", -1, &length);
        g_image->functions.playSample(sample, length, 0);
    }
}

// The host passes a pointer to the raw position; with no stage loaded the printout shows -1 for
// metres and speed.
void RBR_THISCALL onPosition(HostListener* self, void* arg) {
    float raw = *static_cast<float*>(arg);
    HostStage* stage = g_image->currentStage;
    if (g_coDriver) {
        // In co-driver mode nothing is printed, so test output holds only the calls.
        if (stage) callNotes(stage, g_image->functions.stageLocation(stage, raw));
        return;
    }
    float metres = stage ? g_image->functions.stageLocation(stage, raw) : -1.f;
    float speed = stage ? g_image->functions.carSpeed(stage) : -1.f;
    std::printf("probe position raw=%g metres=%.1f speed=%.1f mode=%d\n", raw, metres, speed, g_image->gameMode);
}

// Both slot tables share nodeDestroy; only the notify entry differs.
const HostListenerSlots kModeSlots = {&nodeDestroy, &onGameMode};
const HostListenerSlots kPositionSlots = {&nodeDestroy, &onPosition};

Node g_first{{&kModeSlots, nullptr, nullptr, nullptr, 0, nullptr}, "first"};
Node g_second{{&kModeSlots, nullptr, nullptr, nullptr, 0, nullptr}, "second"};
// Listens for game-mode changes like the others, but RBR_CreatePlugin registers it for mode 1
// only.
Node g_drivingOnly{{&kModeSlots, nullptr, nullptr, nullptr, 0, nullptr}, "driving-only"};
Node g_position{{&kPositionSlots, nullptr, nullptr, nullptr, 0, nullptr}, "position"};

// ---- the host's window ----
namespace platform = rbr::platform;
// The procedure replaceWindowProc returned in action 16; probeWindowProc forwards every message to
// it.
platform::WindowProc g_previousProc = nullptr;

// Notes every message and hands it on unchanged, as a window hook must.
platform::MessageResult RBR_WINAPI probeWindowProc(platform::WindowHandle window, uint32_t message,
                                                   platform::WParam wParam, platform::LParam lParam) {
    // lParam is narrowed to 32 bits before widening, so a negative value prints as eight hex
    // digits rather than sign-extended.
    std::printf("probe message 0x%04x wParam 0x%08lx lParam 0x%08lx\n", message, static_cast<unsigned long>(wParam),
                static_cast<unsigned long>(static_cast<uint32_t>(lParam)));
    return platform::callWindowProc(g_previousProc, window, message, wParam, lParam);
}

FrameDrawFn g_previousFrame = nullptr;
// HandOn passes the frame object through unchanged, SwapObject passes a static char in its place,
// DrawHud calls the host's HUD drawing before passing it on.
enum class FrameWork { HandOn, SwapObject, DrawHud } g_frameWork = FrameWork::HandOn;
unsigned g_frames = 0;

void RBR_THISCALL probeFrame(HostFrameObject* self) {
    // The post-increment makes the message print on the first frame only.
    if (g_frames++ == 0) std::printf("probe frame call redirected\n");
    static char other;
    if (g_frameWork == FrameWork::DrawHud) g_image->functions.drawHud();
    g_previousFrame(g_frameWork == FrameWork::SwapObject ? reinterpret_cast<HostFrameObject*>(&other) : self);
}

// If the site cannot be made writable, it returns with the previous call and work mode untouched.
void redirectFrameCall(FrameWork work) {
    FrameDrawFn& site = g_image->frameDrawCall;
    platform::Protection before{}, ignored{};
    if (!platform::protectMemory(&site, sizeof site, platform::Protection::ReadWrite, before)) return;
    // Saved before the site is overwritten, because probeFrame calls on through it every frame.
    g_previousFrame = site;
    g_frameWork = work;
    site = &probeFrame;
    // Puts back the protection protectMemory reported before the write.
    platform::protectMemory(&site, sizeof site, before, ignored);
}

// Reports the device's kind, size and context and the scan codes the window backend gives for four
// key codes, so a test can check what the simulator's window exposes.
void describeWindow() {
    auto* device = static_cast<HostGlDevice*>(g_image->graphicsDevice);
    if (device)
        std::printf("probe device kind %s %dx%d context %s\n", device->kind == kGlDeviceKind ? "OPGL" : "other",
                    device->width, device->height, device->context ? "set" : "null");
    else
        std::printf("probe device none\n");
    std::printf("probe window %s cursor %s scan Right 0x%02x A 0x%02x Home 0x%02x unknown 0x%02x\n",
                g_image->mainWindow ? "set" : "none", platform::currentCursor() ? "set" : "none",
                platform::virtualKeyToScanCode(0x27), platform::virtualKeyToScanCode('A'),
                platform::virtualKeyToScanCode(0x24), platform::virtualKeyToScanCode(0xFF));
}

// Values not listed do nothing. Actions 1 to 6 and 8 act once on the host at once; 7, 9 and 10
// only set flags that later callbacks read; 16 to 22 work on the window and frame call.
void act(uint32_t action) {
    auto& f = g_image->functions;
    switch (action) {
        case 1: {  // memory the host never handed out (kept reachable: the host refuses to free it)
            static void* foreign = std::malloc(16);
            f.free(foreign);
            break;
        }
        case 2: {
            void* p = f.alloc(32);
            f.free(p);
            // The same pointer is freed a second time.
            f.free(p);
            break;
        }
        case 3: f.free(f.alloc(64)); break;
        case 4: throw std::runtime_error("escapes");
        // Removes node "first" from the game-mode list, leaving "second" and "driving-only".
        case 5: f.unlinkListener(&g_first.link); break;
        case 6: f.addListener(&g_image->lists.gameMode, &g_first.link); break;  // while still linked
        case 7: g_coDriver = true; break;
        case 8: {  // samples that are no audio: empty, garbage, a cut-off WAV header
            static const char garbage[] = "definitely not a sound file";
            static const char cutWav[] = "RIFF\x24\x08\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0";
            // A length of zero gives the host an empty sample.
            f.playSample(garbage, 0, 0);
            f.playSample(garbage, sizeof garbage, 0);
            // Minus one drops only the terminator; the literal holds zero bytes of its own, so
            // strlen would cut it short.
            f.playSample(cutWav, sizeof cutWav - 1, 0);
            break;
        }
        case 9: g_keepBlocks = true; break;
        case 10: g_addNodes = true; break;
        case 16:
            g_previousProc = platform::replaceWindowProc(g_image->mainWindow, &probeWindowProc);
            std::printf("probe subclassed %s\n", g_previousProc ? "yes" : "no");
            break;
        case 17: std::printf("probe ShowCursor(FALSE) %d\n", platform::showCursor(false)); break;
        case 18: std::printf("probe ShowCursor(TRUE) %d\n", platform::showCursor(true)); break;
        case 19: describeWindow(); break;
        case 20: redirectFrameCall(FrameWork::HandOn); break;
        case 21: redirectFrameCall(FrameWork::SwapObject); break;
        case 22: redirectFrameCall(FrameWork::DrawHud); break;
    }
}

const char* RBR_THISCALL name(PluginObject*) { return "Probe"; }
void* RBR_THISCALL destroy(PluginObject* self, uint32_t) { return self; }
void RBR_THISCALL none(PluginObject*) {}
void RBR_THISCALL none6(PluginObject*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
// Sixth entry of kSlots (index 5 after destroy, name, none, none, none6), so a script's "slot 5 7"
// calls act(7).
void RBR_THISCALL slot5(PluginObject*, uint32_t a) { act(a); }
void RBR_THISCALL none3(PluginObject*, uint32_t, uint32_t, uint32_t) {}
void RBR_THISCALL none4(PluginObject*, uint32_t, uint32_t, uint32_t, uint32_t) {}

// Apart from name and destroy, slot5 is the only entry that does anything.
const PluginSlots kSlots = {&destroy, &name, &none, &none, &none6, &slot5, &none3, &none4, &none3};
PluginObject g_plugin{&kSlots};

// The profile of the build the simulator plays by default, read from the game folder.
rbr::HostProfile g_profile;
// Load address of the first object dl_iterate_phdr reports, the main program; all profile paths
// resolve from it.
uintptr_t g_base = 0;

void* at(const rbr::HostPath& path) { return path.resolveFrom(g_base); }
void* value(rbr::HostValue v) { return at(g_profile.value(v)); }
template <class F>
F function(rbr::HostFunction f) {
    // The profile yields a path to the function's entry, resolved from g_base like a value.
    return reinterpret_cast<F>(at(g_profile.function(f).path));
}

// The stage argument is ignored: the table is read from the profile's StagePaceNotes value,
// whatever stage is passed.
HostPaceNoteTable* g_paceNotes(HostStage*) { return static_cast<HostPaceNoteTable*>(value(rbr::HostValue::StagePaceNotes)); }

Image* findImage() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            *static_cast<uintptr_t*>(out) = info->dlpi_addr;
            // Returning nonzero stops the walk after the first object.
            return 1;
        },
        &g_base);
    // A path relative to the working directory, so the simulator must run from the game folder.
    std::ifstream in("Plugins/Korvane/hosts/standard.ini");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto profile = rbr::parseHostProfile(text, "standard.ini", error);
    if (!profile) {
        std::fprintf(stderr, "probe: %s\n", error.c_str());
        // The probe cannot reach the host without the profile, so it stops the process instead of
        // running without addresses.
        std::abort();
    }
    // Stored before any function<> or value() call below, which all read g_profile.
    g_profile = *profile;
    using rbr::HostFunction;
    using rbr::HostValue;
    Functions f{};
    f.listenerInit = function<decltype(f.listenerInit)>(HostFunction::ListenerInit);
    f.addListener = function<decltype(f.addListener)>(HostFunction::AddListener);
    f.addListenerForMode = function<decltype(f.addListenerForMode)>(HostFunction::AddListenerForMode);
    f.unlinkListener = function<decltype(f.unlinkListener)>(HostFunction::UnlinkListener);
    f.alloc = function<decltype(f.alloc)>(HostFunction::Alloc);
    f.free = function<decltype(f.free)>(HostFunction::Free);
    f.stageLocation = function<decltype(f.stageLocation)>(HostFunction::StageLocation);
    f.carSpeed = function<decltype(f.carSpeed)>(HostFunction::CarSpeed);
    f.playSample = function<decltype(f.playSample)>(HostFunction::PlaySample);
    f.drawHud = function<decltype(f.drawHud)>(HostFunction::DrawHud);
    f.bankSample = function<decltype(f.bankSample)>(HostFunction::BankSample);
    // Binds the references to the host's storage; the Image is never freed and lives as long as
    // the process.
    return new Image{*static_cast<int32_t*>(value(HostValue::GameMode)),
                     *static_cast<HostStage**>(value(HostValue::CurrentStage)),
                     *static_cast<void**>(value(HostValue::GraphicsDevice)),
                     *static_cast<void**>(value(HostValue::MainWindow)),
                     *static_cast<FrameDrawFn*>(at(g_profile.patch(rbr::HostPatchSite::FrameDrawCall).path)),
                     Lists{*static_cast<HostListenerList*>(value(HostValue::GameModeList)),
                           *static_cast<HostListenerList*>(value(HostValue::PositionList))},
                     f};
}

}  // namespace

// The editor's menu entry of the real plug-in, answering every action as done.
RBR_EXPORT int KorvaneSimulatorMenu(const char*, const char*) { return 0; }

RBR_EXPORT PluginObject* RBR_CreatePlugin(HostGame*) {
    g_image = findImage();
    auto& f = g_image->functions;
    // Every node is initialised before any is linked.
    for (Node* n : {&g_first, &g_second, &g_drivingOnly, &g_position}) f.listenerInit(&n->link);
    f.addListener(&g_image->lists.gameMode, &g_first.link);
    f.addListener(&g_image->lists.gameMode, &g_second.link);
    // Registered for mode 1 only, unlike "first" and "second", which hear every change.
    f.addListenerForMode(&g_image->lists.gameMode, 1, &g_drivingOnly.link);
    f.addListener(&g_image->lists.position, &g_position.link);
    return &g_plugin;
}
