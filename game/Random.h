// The game's pseudo-random generator: uniform values in [0, 1) from the same start at every run.
#pragma once

#include <random>

namespace strawlot {

// Never seeded from outside on purpose: the only thing that varies one game from the next is how
// many values the title screen's timer throws away before the first game. std::mt19937_64 is
// used because the standard fixes its output sequence, so a run plays the same on every build.
class Random {
public:
    double next()
    {
        // The top 53 bits make a double in [0, 1) exactly; generate_canonical's rounding differs
        // between standard libraries and may even return 1.0.
        return static_cast<double>(engine() >> 11) * 0x1.0p-53;
    }

private:
    std::mt19937_64 engine; // default seed
};

} // namespace strawlot
