/*
 * Sets the millimetre to 1.0, so fixture lengths count in millimetres.
 */
#pragma once

namespace fixture {
inline constexpr double kMillimetre = 1.0;
}
