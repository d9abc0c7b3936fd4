/*
 * Registers the script commands that drive the host image's camera state: switching the camera in
 * use, choosing the player's car, moving or dropping the dashboard object, and printing all of it.
 * The camera and car commands write the image field first and then notify the matching listener
 * list, so listeners see the new value. Dashboard positions live in one of two forms: whole
 * numbers in the image while no dashboard object exists, or floats in the file's one static record
 * while the image points at it. buildCameraRecord stands alone and fills a 12-float record from a
 * position, a target and an up vector.
 */
#include "world/Cameras.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/EventHub.h"
#include "host/HostMemory.h"

namespace sim {

namespace {

// The single dashboard object; static storage keeps the image's pointer to it valid for as long as
// the object is switched on.
DashboardRecord g_dashboard;

// Base-10 only, and the whole text must be digits: "7" passes, while "7x" and "" fail. The callers
// apply their own range checks afterwards.
bool parseInt(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

// Needs args[at] and args[at + 1] to exist; the dashboard command calls it only after checking for
// three words.
bool parsePair(const Words& args, size_t at, float& x, float& y) {
    char* end = nullptr;
    x = std::strtof(args[at].c_str(), &end);
    if (*end) return false;
    y = std::strtof(args[at + 1].c_str(), &end);
    return !*end;
}

void printCameras() {
    auto& img = image();
    std::printf("camera current %d car %d hideExterior %d carViewMode %d\n", img.currentCamera, img.currentCarIndex,
                img.hideExterior, img.carViewMode);
    for (int i = 0; i < rbr::abi::kInteriorCameras; ++i) {
        std::printf("camera record %d", rbr::abi::kFirstInteriorCamera + i);
        for (float v : img.interiorCameras[i].values) std::printf(" %g", v);
        std::printf("\n");
    }
    // The positions print in whichever form is in use: floats while the object exists, integers
    // otherwise.
    if (img.dashboard)
        std::printf("dash float mini %g %g full %g %g\n", img.dashboard->miniDash[0], img.dashboard->miniDash[1],
                    img.dashboard->fullDash[0], img.dashboard->fullDash[1]);
    else
        std::printf("dash int mini %d %d full %d %d\n", img.miniDash[0], img.miniDash[1], img.fullDash[0],
                    img.fullDash[1]);
}

// The dashboard object takes the positions over while it exists and hands them back when dropped.
void setDashboardObject(bool exists) {
    auto& img = image();
    // Switching on twice or off twice does nothing. Dropping the object truncates toward zero, so
    // a float position of 12.7 goes back into the image as 12.
    if (exists && !img.dashboard) {
        for (int i = 0; i < 2; ++i) {
            g_dashboard.miniDash[i] = float(img.miniDash[i]);
            g_dashboard.fullDash[i] = float(img.fullDash[i]);
        }
        img.dashboard = &g_dashboard;
    } else if (!exists && img.dashboard) {
        for (int i = 0; i < 2; ++i) {
            img.miniDash[i] = int32_t(g_dashboard.miniDash[i]);
            img.fullDash[i] = int32_t(g_dashboard.fullDash[i]);
        }
        img.dashboard = nullptr;
    }
}

}  // namespace

void buildCameraRecord(float* record, const float* pos, const float* target, const float* up) {
    // Zero length, when the target equals the position, leaves a zero forward vector rather than
    // dividing by zero.
    float forward[3] = {target[0] - pos[0], target[1] - pos[1], target[2] - pos[2]};
    const float length = std::sqrt(forward[0] * forward[0] + forward[1] * forward[1] + forward[2] * forward[2]);
    for (float& f : forward) f = length > 0 ? f / length : 0.0f;
    // Slots 3, 7 and 11 stay zero. Example: pos (1,2,3) and target (1,2,7) give forward (0,0,1) in
    // record[4..6].
    std::memset(record, 0, 12 * sizeof(float));
    for (int i = 0; i < 3; ++i) {
        record[i] = pos[i];
        record[4 + i] = forward[i];
        record[8 + i] = up[i];
    }
}

void addCameraCommands(Script& script) {
    script.add("camera", "camera N", "switch to camera N (3 bonnet, 4 bonnet 2, 5 internal, 1 external) and notify "
               "the camera-switch list",
               [](const Words& args, std::string& error) {
                   long n = 0;
                   // Anything outside 0 to 11, or more than one word, raises a usage error
                   // carrying the allowed range.
                   if (args.size() != 1 || !parseInt(args[0], n) || n < 0 || n > 11) throw UsageError{"0 to 11"};
                   image().currentCamera = int32_t(n);
                   // The image is updated before the notification, so listeners read the new
                   // camera.
                   rbr::abi::HostCameraSwitch change{0, uint32_t(n)};
                   notify(image().lists.cameraSwitch, &change);
                   std::printf("camera %ld\n", n);
                   return true;
               });
    script.add("car", "car N", "make car N of the car list the player's and reload its cameras (the camera list)",
               [](const Words& args, std::string& error) {
                   long n = 0;
                   if (args.size() != 1 || !parseInt(args[0], n) || n < 0 || n > 99) throw UsageError{"0 to 99"};
                   image().currentCarIndex = int32_t(n);
                   // The camera list is notified with no payload; listeners are expected to read
                   // currentCarIndex from the image.
                   notify(image().lists.camera, nullptr);
                   std::printf("car %ld\n", n);
                   return true;
               });
    script.add("dashboard", "dashboard on|off|mini X Y|full X Y",
               "create or drop the host's dashboard object, or move a dashboard (in the form in use)",
               [](const Words& args, std::string& error) {
                   auto& img = image();
                   float x = 0, y = 0;
                   if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
                       setDashboardObject(args[0] == "on");
                   } else if (args.size() == 3 && (args[0] == "mini" || args[0] == "full") && parsePair(args, 1, x, y)) {
                       const bool mini = args[0] == "mini";
                       // In the integer form the position is truncated: "mini 10.9 5.2" stores 10
                       // and 5.
                       if (img.dashboard) {
                           float* at = mini ? img.dashboard->miniDash : img.dashboard->fullDash;
                           at[0] = x;
                           at[1] = y;
                       } else {
                           int32_t* at = mini ? img.miniDash : img.fullDash;
                           at[0] = int32_t(x);
                           at[1] = int32_t(y);
                       }
                   } else {
                       throw UsageError{};
                   }
                   return true;
               });
    script.add("cameras", "cameras", "print the camera in use, the interior camera records, hideExterior, "
               "carViewMode and the dashboard positions",
               [](const Words& args, std::string& error) {
                   if (!args.empty()) throw UsageError{};
                   printCameras();
                   return true;
               });
}

}  // namespace sim
