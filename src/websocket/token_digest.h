#pragma once
// The digest of a seat token that the server keeps instead of the token.

#include <string>
#include <string_view>

namespace quadrake {

// SHA-256 of the token's text, as 64 lower-case hexadecimal digits.
std::string TokenSha256(std::string_view token);

}  // namespace quadrake
