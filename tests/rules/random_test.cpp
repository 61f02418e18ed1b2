// The game's generator: the same values from the same start, every run, on every build.
#include "Random.h"

#include <gtest/gtest.h>

#include <cmath>

using strawlot::Random;

TEST(Random, StartsFromTheSameStateAtEveryRun)
{
    // The first values of the sequence; a change here changes every game ever played. The first
    // is the standard's first output of mt19937_64, 14514284786278117030, scaled by 2^-64.
    Random r;
    const double want[] = {0.7868209548678019, 0.2504803406880286, 0.7106712289786554};
    for (double w : want)
        EXPECT_DOUBLE_EQ(r.next(), w);
}

TEST(Random, StaysInsideTheUnitIntervalAndCoversIt)
{
    Random r;
    double lo = 1, hi = 0, sum = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const double v = r.next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}
