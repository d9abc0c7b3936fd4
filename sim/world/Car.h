#pragma once
// The player's car: a driver model that accelerates on straights and brakes for the turns ahead,
// the recorded frames of the run and the replay player over them.
#include <cstdint>
#include <vector>

#include "host/HostObjects.h"
#include "pacenotes/PaceNoteRecord.h"

namespace sim {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// The demo driver takes each bend of the stage's road at the speed its radius allows and brakes for it in
// time (top speed 50 m/s); on a stage without a road it brakes for the calls ahead. The fast one drives
// flat out at up to 45 m/s whatever the road, the hardest pace for a co-driver.
enum class DriverProfile { Demo, Fast };
void setDriverProfile(DriverProfile profile);

// Puts a fresh car at the start of the stage and clears the recording.
void resetCar(const rbr::pacenotes::PaceNoteRecord* notes, int count, float start);
void removeCar();

// One frame of driving: the speed the driver chooses at the car's location, then the move. Returns
// the new location.
float driveFrame();
// One frame driven by the player: throttle and brake from 0 to 1. Returns the new location.
float driveFrameByHand(float throttle, float brake);
// Sets the car to a location and speed (both as given, even when nonsense) for one report.
void setCar(float location, float speed);
float carLocation();
float carSpeedNow();

// The recording of the run (one frame per report while driving).
void recordFrame(float stageTime);
const std::vector<rbr::abi::HostFrame>& frames();

// Host functions.
float carSpeed(rbr::abi::HostStage* stage);
void placeCar(float framePosition);
int32_t replayStep();
void replayRestart();
void replaySeekEnd();
// The replay's frame, for the replay loop.
int replayCursor();

// Speed the driver wants to carry through a note (m/s), or 0 for a note that asks nothing: on a stage
// without a road.
float cornerSpeed(const rbr::pacenotes::PaceNoteRecord& note);

}  // namespace sim
