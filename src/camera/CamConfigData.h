#pragma once
// One camera configuration: where an interior camera sits and looks, its field of view and near
// distance, and whether the car's exterior is drawn; read from and written to a section of a file.
#include <string>

namespace rbr::config::camera {

struct CamConfigData {
    float Pos[4] = {0, 0, 0, 0};     // w is not stored and stays 0
    float Target[4] = {0, 0, 0, 0};
    float Up[4] = {0, 0, 0, 0};
    float FOV = 0;                   // radians
    float Near = 0;
    bool showExterior = false;
    std::string file;
    std::string section;             // also the configuration's name

    CamConfigData() = default;
    CamConfigData(std::string file, std::string section) : file(std::move(file)), section(std::move(section)) {}
    // The built-in presets: showExterior true.
    CamConfigData(std::string file, std::string section, float fov, float nearDistance, float px, float py, float pz,
                  float tx, float ty, float tz, float ux, float uy, float uz);

    // Missing keys take their defaults (Pos and Target 1 1 1, Up 0 1 0, FOV 1.3, Near 0.1, no exterior).
    bool read();
    // FOV, Near, Pos, Target, Up, showExterior in this order; true only if every key was written.
    bool write() const;
};

}  // namespace rbr::config::camera
