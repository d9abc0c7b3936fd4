/*
 * Maps a camera configuration to the keys of its file section. read replaces every field from the
 * file, using a default for each missing key, and write stores them all back.
 */
#include "camera/CamConfigData.h"

#include "core/Ini.h"

namespace rbr::config::camera {

namespace {

void setVector(float* to, const ini::Vector3& v) {
    to[0] = v.x;
    to[1] = v.y;
    to[2] = v.z;
    // The fourth component is not in the file and is set to 0 on each read.
    to[3] = 0;
}

ini::Vector3 vector(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

CamConfigData::CamConfigData(std::string f, std::string s, float fov, float nearDistance, float px, float py, float pz,
                             float tx, float ty, float tz, float ux, float uy, float uz)
    : Pos{px, py, pz, 0}, Target{tx, ty, tz, 0}, Up{ux, uy, uz, 0}, FOV(fov), Near(nearDistance), showExterior(true),
      file(std::move(f)), section(std::move(s)) {}

bool CamConfigData::read() {
    setVector(Pos, ini::Vector3Entry(file, section, "Pos", {1, 1, 1}).read());
    setVector(Target, ini::Vector3Entry(file, section, "Target", {1, 1, 1}).read());
    setVector(Up, ini::Vector3Entry(file, section, "Up", {0, 1, 0}).read());
    FOV = ini::FloatEntry(file, section, "FOV", 1.3f).read();
    Near = ini::FloatEntry(file, section, "Near", 0.1f).read();
    showExterior = ini::BoolEntry(file, section, "showExterior", false).read();
    // Always true, whatever the file holds.
    return true;
}

bool CamConfigData::write() const {
    bool ok = ini::FloatEntry(file, section, "FOV", 0).write(FOV);
    // Each write is evaluated before && ok, so a failed key does not stop the later keys from
    // being written.
    ok = ini::FloatEntry(file, section, "Near", 0).write(Near) && ok;
    ok = ini::Vector3Entry(file, section, "Pos", {}).write(vector(Pos)) && ok;
    ok = ini::Vector3Entry(file, section, "Target", {}).write(vector(Target)) && ok;
    ok = ini::Vector3Entry(file, section, "Up", {}).write(vector(Up)) && ok;
    ok = ini::BoolEntry(file, section, "showExterior", false).write(showExterior) && ok;
    return ok;
}

}  // namespace rbr::config::camera
