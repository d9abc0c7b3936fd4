#pragma once
// Step acceleration of a held spinner button: changes at most 300 ms apart form a run, and the longer
// a run lasts the larger the step each change moves by. Kept apart from the widget so that the timing
// rules can be driven with ticks of the caller's choosing.
#include <cstdint>
#include <vector>

namespace rbr::ui::cegui {

class StepAcceleration {
public:
    struct Step {
        int32_t holdSeconds;  // the step applies once a run has lasted longer than this
        double step;
    };
    static constexpr uint32_t kRapidChangeMs = 300;  // a change this long after the previous one continues the run

    void addStep(int32_t holdSeconds, double step) { steps_.push_back({holdSeconds, step}); }
    bool empty() const { return steps_.empty(); }

    // Ends any run (a value loaded by a program must not continue one).
    void endRun() { holdStartTick_ = 0; }

    // The value a change from previous to current at tick `now` becomes: current itself, or previous
    // moved by the largest step the run qualifies for, in the change's direction, within [min, max].
    double changed(double previous, double current, double stepSize, double minimum, double maximum, uint32_t now);

private:
    std::vector<Step> steps_;
    uint32_t lastChangeTick_ = 0;
    uint32_t holdStartTick_ = 0;
};

}  // namespace rbr::ui::cegui
