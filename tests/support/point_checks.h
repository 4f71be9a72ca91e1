#pragma once
// Points in failure messages, and a check of both coordinates that names the point.

#include <gtest/gtest.h>

#include <string>

#include "common/geometry_types.h"

namespace hw::test {

// "(x, y)", for failure messages.
inline std::string describe(TPointF p)
{
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Both coordinates within `eps`; `what` names the point in the message.
inline void expectNear(TPointF actual, TPointF expected, float eps = 0.001f, const std::string& what = "point")
{
    EXPECT_NEAR(actual.x, expected.x, eps) << what << ": " << describe(actual) << " vs " << describe(expected);
    EXPECT_NEAR(actual.y, expected.y, eps) << what << ": " << describe(actual) << " vs " << describe(expected);
}

}  // namespace hw::test
