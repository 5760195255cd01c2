#pragma once
// The secrets of a room, drawn from the system's random source: its code, given to friends to join
// it, and each seat's token, which gets the seat back and is known to its player alone.

#include <cstddef>
#include <cstdint>
#include <string>

namespace quadrake {

// Bytes as lower-case hexadecimal digits, two a byte, as tokens and their digests are written.
std::string LowerHex(const std::uint8_t* bytes, std::size_t count);
// Five letters of kRoomCodeLetters, each as likely as any other.
std::string NewRoomCode();
// 128 random bits as 32 lower-case hexadecimal digits.
std::string NewSeatToken();
// A room game's seed: a moment of a day in seconds, to 1/32 s, as a game at home takes from its
// clock, but drawn at random so that nobody knows the battlefield before the room is made.
double NewRoomSeed();

}  // namespace quadrake
