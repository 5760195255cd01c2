#pragma once
// The game's number texts: a blank or "-" first, at most 7 significant digits for reals, no
// leading zero before the point and no trailing zeros after it.

#include <string>

namespace quadrake {

std::string FormatNumber(float value);
std::string FormatNumber(long long value);

}  // namespace quadrake
