/*
 * Holds the program's version string as a compile-time constant.
 */
#pragma once

namespace kdsp {
inline constexpr const char* kVersion = "0.1";
}
