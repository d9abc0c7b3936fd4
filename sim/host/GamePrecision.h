#pragma once
// The x87 precision the game runs the plug-in at. A Direct3D 9 game whose device was made without
// FPU_PRESERVE runs its thread's x87 unit at 24-bit precision from then on, so every call it makes into
// the plug-in, its loading too, starts at 24 bits. The simulator keeps its own control for its own work
// (its number parsing and printing would suffer at 24 bits just as the plug-in's) and puts the game's in
// place around each call into the plug-in (checkedCall, and the plug-in's loading). Only 32-bit x86 has the
// unit; elsewhere nothing is set.
namespace sim {

// 24, 53 or 64 bits. False for another width, or on a build without the x87 unit's control.
bool setGamePrecision(int bits);

// For as long as it lives: the game's control, when one was set, and the simulator's own again after.
class GamePrecision {
public:
    GamePrecision();
    ~GamePrecision();
    GamePrecision(const GamePrecision&) = delete;
    GamePrecision& operator=(const GamePrecision&) = delete;

private:
    unsigned own_;
};

}  // namespace sim
