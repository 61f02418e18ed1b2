// The values of chance a test hands the rules to make a pulled stick come out as it wants.
#pragma once

#include "StickClass.h"

#include <array>

namespace strawlot::test {

// A pull takes three values: the stir the rules throw away, the winning stick of the group, and
// the 1-in-5 roll. Each value lies in the middle of its outcome, far from any rounding edge.
inline std::array<double, 3> chanceFor(int stick, StickClass c)
{
    const int g = groupOf(stick);
    const bool hit = c == StickClass::Long || c == StickClass::Xl;
    const int offset = stick - groupFirst[g];
    const int winner = hit ? offset : (offset + 1) % groupSize[g];
    const bool rolled = c == StickClass::Short || c == StickClass::Xl;
    return {0.5, (winner + 0.5) / groupSize[g], rolled ? 0.1 : 0.7};
}

} // namespace strawlot::test
