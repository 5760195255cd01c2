/*
 * Draws room codes, seat tokens and game seeds from the kernel's random source and shapes the
 * bytes into letters, hexadecimal digits or a time of day. Nothing is kept between calls, and a
 * failure of the source is thrown to the caller.
 */
#include "net/room_code.h"

#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "net/protocol.h"

namespace quadrake {

namespace {

// Bytes from the system's random source (the kernel's, which never runs dry once booted).
void RandomBytes(std::uint8_t* bytes, std::size_t count) {
    // getentropy gives at most 256 bytes a call and fails beyond that; the callers here ask for 16
    // at most.
    if (::getentropy(bytes, count) != 0)
        throw std::runtime_error("the system's random source cannot be read");
}

}  // namespace

std::string LowerHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // High half first: 0xa7 becomes "a7".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

std::string NewRoomCode() {
    std::string code;
    // A byte below the largest multiple of the alphabet's size maps evenly onto its letters.
    const unsigned even = 256 / kRoomCodeLetters.size() * kRoomCodeLetters.size();
    // Discarded bytes may leave the code short, so it draws again until it is full.
    while (code.size() < kRoomCodeLength) {
        std::uint8_t bytes[16];
        RandomBytes(bytes, sizeof bytes);
        for (const std::uint8_t byte : bytes) {
            if (byte < even && code.size() < kRoomCodeLength)
                code += kRoomCodeLetters[byte % kRoomCodeLetters.size()];
        }
    }
    return code;
}

std::string NewSeatToken() {
    std::uint8_t bytes[kSeatTokenLength / 2];
    RandomBytes(bytes, sizeof bytes);
    return LowerHex(bytes, sizeof bytes);
}

double NewRoomSeed() {
    std::uint8_t bytes[4];
    RandomBytes(bytes, sizeof bytes);
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) << 24 |
                                static_cast<std::uint32_t>(bytes[1]) << 16 |
                                static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    // 2764800 steps, so the result runs from 0 to 86399.96875; 32nds are exact in a double.
    constexpr std::uint32_t kStepsADay = 86400u * 32u;
    return static_cast<double>(value % kStepsADay) / 32.0;
}

}  // namespace quadrake
