#pragma once

#include <string>

#include "machine/screen.h"

namespace quadrake {

// Writes the screen as an indexed PNG (bit depth 8, the mode's palette, each pixel its colour
// number). Returns an empty string on success, otherwise the reason it failed.
std::string WriteScreenPng(const Screen& screen, const std::string& path);

}  // namespace quadrake
