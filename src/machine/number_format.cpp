#include "machine/number_format.h"

#include <cmath>
#include <cstdio>

namespace quadrake {

namespace {

constexpr int kSignificantDigits = 7;

}  // namespace

// The magnitude goes through the shortest general form with 7 significant digits, the one
// printf's %.7g gives: plain digits for magnitudes from 1E-04 up to below 1E+07, otherwise a
// mantissa with an exponent ("1.5E+07", "2E-05"). Values that are not numbers print as " NaN",
// " Inf" and "-Inf".
std::string FormatNumber(float value) {
    std::string text = value < 0 ? "-" : " ";
    if (std::isnan(value)) {
        return text + "NaN";
    }
    if (std::isinf(value)) {
        return text + "Inf";
    }
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.*g", kSignificantDigits, double{std::fabs(value)});
    std::string magnitude(digits);
    if (magnitude.starts_with("0.")) {
        magnitude.erase(0, 1);
    }
    for (char& c : magnitude) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text + magnitude;
}

std::string FormatNumber(long long value) {
    // The digits are appended to the sign's place: GCC 12 takes a literal put in front of a
    // temporary string for an overlapping copy and warns (-Wrestrict) where nothing overlaps.
    std::string text = value < 0 ? "" : " ";
    text += std::to_string(value);
    return text;
}

}  // namespace quadrake
