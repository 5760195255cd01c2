#include "json/json_real.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quadrake {

nlohmann::json JsonReal(float value) {
    if (!std::isfinite(value)) return nullptr;
    // Below 10^9 a whole value's digits are its 9-digit text, which nlohmann would otherwise
    // write with ".0" appended.
    if (value == std::trunc(value) && std::fabs(value) < 1e9f) return static_cast<std::int64_t>(value);
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return std::strtod(text, nullptr);
}

}  // namespace quadrake
