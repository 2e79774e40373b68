#pragma once

#include <cmath>

// Pixel geometry rounds to the nearest integer with halves going to the even
// neighbour (2.5 -> 2, 3.5 -> 4). nearbyint does exactly that in the default
// rounding mode, which the program never changes.
inline int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}
