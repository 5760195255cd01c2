#pragma once
// The letters of a network room's code, which the server draws and the ONLINE page lets a player
// type: five of them, without the ones that look alike (I, L, O) and without digits.

#include <cstddef>
#include <string_view>

namespace quadrake {

inline constexpr std::string_view kRoomCodeLetters = "ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr std::size_t kRoomCodeLength = 5;

}  // namespace quadrake
