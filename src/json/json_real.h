#pragma once
// Single-precision reals in the JSON state dump, written with just the digits that read back as
// the same single: 9 significant digits at most, whole values as integers.

#include <nlohmann/json.hpp>

namespace quadrake {

// A whole value below 10^9 in magnitude becomes a JSON integer (2.0f is 2, -0.0f is 0); any
// other finite value becomes the double nearest to its 9-significant-digit decimal text, which
// nlohmann writes back as that text (9.8f is 9.80000019, not 9.800000190734863). NaN and the
// infinities become null, since JSON has no way to write them.
nlohmann::json JsonReal(float value);

}  // namespace quadrake
