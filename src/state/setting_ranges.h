#pragma once
// The ranges the menu keeps its settings in: the pages' arrows stop at them, and settings read
// back from a file are taken only inside them.

namespace quadrake {

inline constexpr int kFewestPlayers = 2;  // the most: MaxPlayers (state/game.h)
inline constexpr int kFirstMissileColour = 8;
inline constexpr int kLastMissileColour = 15;
inline constexpr float kLeastGravity = 0.1f;
inline constexpr float kMostGravity = 100;
inline constexpr float kLeastErosionFactor = 0.8f;  // 20% erosion
inline constexpr float kMostErosionFactor = 1;      // none
inline constexpr int kShortestMatch = 1;
inline constexpr int kLongestMatch = 9;

}  // namespace quadrake
