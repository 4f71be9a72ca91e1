/*
 * Holds an outline as a flat vector of doubles, alongside the fixture's units header.
 */
#pragma once

#include <vector>

#include "common/units.h"

namespace fixture {
struct Outline {
    std::vector<double> points;
};
} // namespace fixture
