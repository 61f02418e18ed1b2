// What a pulled stick is worth: the award of each class in each stick group.
#pragma once

#include "StickClass.h"

#include <cstdint>

namespace strawlot {

// What a pulled stick does to the points of the round, by class and stick group.
struct Award {
    enum Op { Add, Double, AddThenDouble } op;
    int amount;
    const char *caption;

    std::int64_t apply(std::int64_t points) const
    {
        switch (op) {
        case Add: return points + amount;
        case Double: return points * 2;
        case AddThenDouble: return (points + amount) * 2;
        }
        return points;
    }
};

inline constexpr Award awards[4][groupCount] = {
    {{Award::Add, -1, "SHORT STICK (-1 POINT)"},
     {Award::Add, -2, "SHORT STICK (-2 POINTS)"},
     {Award::Add, -3, "SHORT STICK (-3 POINTS)"},
     {Award::Add, -4, "SHORT STICK (-4 POINTS)"},
     {Award::Add, -10, "SHORT STICK (-10 POINTS)"}},
    {{Award::Add, 0, "MIDDLE STICK (NO POINTS)"},
     {Award::Add, 0, "MIDDLE STICK (NO POINTS)"},
     {Award::Add, 0, "MIDDLE STICK (NO POINTS)"},
     {Award::Add, 0, "MIDDLE STICK (NO POINTS)"},
     {Award::Add, 0, "MIDDLE STICK (NO POINTS)"}},
    {{Award::Add, 10, "LONG STICK (+10 POINTS)"},
     {Award::Add, 8, "LONG STICK (+8 POINTS)"},
     {Award::Add, 6, "LONG STICK (+6 POINTS)"},
     {Award::Add, 4, "LONG STICK (+4 POINTS)"},
     {Award::Double, 0, "LONG STICK (DOUBLE POINTS)"}},
    {{Award::Add, 50, "XL STICK (+50 POINTS)"},
     {Award::Add, 48, "XL STICK (+48 POINTS)"},
     {Award::Add, 46, "XL STICK (+46 POINTS)"},
     {Award::Add, 44, "XL STICK (+44 POINTS)"},
     {Award::AddThenDouble, 40, "XL STICK (+40 POINTS AND DOUBLE POINTS)"}},
};

// What the legend under a group says a LONG or a SHORT stick gives.
constexpr const Award &legendAward(int group, bool isLong)
{
    return awards[static_cast<int>(isLong ? StickClass::Long : StickClass::Short)][group];
}

} // namespace strawlot
