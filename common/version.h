/*
 * Program name and version text, constants for any code that shows or writes them.
 */
#pragma once

namespace hw {

inline constexpr const char* kProgramName = "Hidewright";
inline constexpr const char* kProgramVersion = "2.8.3";

}  // namespace hw
