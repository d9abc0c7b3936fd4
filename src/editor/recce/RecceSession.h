#pragma once
// Recce mode: while driving a stage with the pace-note editor open, keys write pace notes at the car's
// location through the pace-note manager, and the co-driver says each note as it is written.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editor/recce/RecceKeys.h"
#include "editor/recce/RecceNote.h"

namespace rbr::pacenotes::recce {

class RecceSession {
public:
    static RecceSession& getInstance();

    RecceSession();
    ~RecceSession();
    RecceSession(const RecceSession&) = delete;
    RecceSession& operator=(const RecceSession&) = delete;

    // Whether recce mode can be on: driving a stage (game mode 1) with the pace-note editor active.
    static bool available();
    // On, and still available; a recce whose conditions went away is switched off here.
    bool on();
    // Switches on (reading the key bindings, starting a new recce) when available; off writes the note
    // being built when it is complete.
    void setOn(bool value);

    // One key press (the GUI's key code); true when recce mode used it. The toggle key works whenever
    // recce mode is available, the note keys only while it is on.
    bool keyDown(uint32_t code);

    // The car's location on the stage in metres; 0 without a stage or car.
    static float carLocation();

    const RecceBuilder& builder() const { return builder_; }
    const RecceKeys& keys() const { return keys_; }
    // Counts every change the panel shows (on/off, a key used), so that a view redraws only then.
    uint64_t revision() const { return revision_; }

private:
    void say(const WrittenNote& note);

    std::unique_ptr<RecceWriter> writer_;
    RecceBuilder builder_;
    RecceKeys keys_;
    std::optional<uint32_t> toggleKey_;  // the "recceKey" setting while recce mode is available
    bool on_ = false;
    uint64_t revision_ = 0;
};

}  // namespace rbr::pacenotes::recce
