/*
 * Dumps the game and input to text and hashes that text, so two copies agree only as far as their
 * dumps do.
 */
#include "net/state_hash.h"

#include "app/program.h"

namespace quadrake {

std::uint64_t Fnv1a64(std::string_view text) {
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037ULL;
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::uint64_t hash = kOffsetBasis;
    for (const char c : text) {
        // Without the cast, bytes above 127 would hash differently where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= kPrime;
    }
    return hash;
}

std::string HashedStateText(const Game& game, const InputState& input) {
    return ProgramState(game, input, true).dump();
}

std::uint64_t StateHash(const Game& game, const InputState& input) {
    return Fnv1a64(HashedStateText(game, input));
}

}  // namespace quadrake
