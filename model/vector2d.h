#pragma once
// Points and vectors in double precision, for the geometry that float points would lose: nearly
// parallel legs of a curve's offset, the centre of a bevel in a nearly straight corner.

#include <cmath>

#include "common/geometry_types.h"

namespace hw {

struct V2 {
    double x = 0, y = 0;
};

inline V2 operator+(V2 a, V2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline V2 operator-(V2 a, V2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline V2 operator*(double k, V2 a)
{
    return {k * a.x, k * a.y};
}
inline double cross(V2 a, V2 b)
{
    return a.x * b.y - a.y * b.x;
}
inline double len(V2 a)
{
    return std::hypot(a.x, a.y);
}
inline V2 v2(TPointF p)
{
    return {p.x, p.y};
}
inline TPointF pt(V2 p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

}  // namespace hw
