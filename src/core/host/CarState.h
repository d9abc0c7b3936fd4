#pragma once
// The car's state as the editor's jump needs it (and the stage length it moves within); like Host.h
// neutral without a host or without a car.
#include <cstdint>

namespace rbr {

float stageLength();        // metres; 0 without a stage
float carMotion();          // above 0 while the car moves; 0 without a car
int32_t carState();         // 0 and 4 allow a jump; -1 without a car
bool canRepositionCar();
void clearWrongWay();       // the host's wrong-way warning, float and int

}  // namespace rbr
