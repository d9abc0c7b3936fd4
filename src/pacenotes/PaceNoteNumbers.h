#pragma once
// The distances a co-driver can say, and the rounding of a measured gap to one of them.
#include "pacenotes/PaceNoteIds.h"

namespace rbr::pacenotes {

// Identifier = distance in metres; name = its text, also the name of its sound definition.
class PaceNoteNumbers : public IdNameMap {
public:
    static PaceNoteNumbers& instance();
    void reset() override;

    // The callable distance nearest to metres (floored first); never below 10.
    float getNearestDistance(float metres) const;

private:
    PaceNoteNumbers();
};

}  // namespace rbr::pacenotes
