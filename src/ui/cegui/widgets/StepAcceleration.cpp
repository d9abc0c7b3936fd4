#include "ui/cegui/widgets/StepAcceleration.h"

namespace rbr::ui::cegui {

double StepAcceleration::changed(double previous, double current, double stepSize, double minimum, double maximum,
                                 uint32_t now) {
    if (steps_.empty()) return current;
    double result = current;
    // Unsigned differences keep a run intact across a wrap of the tick counter.
    if (holdStartTick_ == 0 || now - lastChangeTick_ > kRapidChangeMs) {
        holdStartTick_ = now;
    } else {
        const uint32_t held = now - holdStartTick_;
        double best = stepSize;
        for (const Step& s : steps_)
            if (int64_t(held) > int64_t(s.holdSeconds) * 1000 && s.step > best) best = s.step;
        // A change the limit made zero has no direction: the value stays where the limit holds it.
        if (best > stepSize && current != previous) {
            double v = current - previous > 0 ? previous + best : previous - best;
            if (v > maximum) v = maximum;
            if (minimum > v) v = minimum;
            result = v;
        }
    }
    lastChangeTick_ = now;
    return result;
}

}  // namespace rbr::ui::cegui
