#!/usr/bin/env python3
"""Reference battlefields for battlefield_test.cpp, worked out without the game's code.

The script follows the battlefield rules of the game step by step:

  * the random generator: a 24-bit state s, 327680 before any seeding; RandomUnit advances
    s = (s * 214013 + 2531011) mod 2^24 and returns s / 2^24; SeedRandom(t) stores the exclusive-or
    of the two most significant 16-bit words of the IEEE 754 double t into bits 8..23 of s;
  * the wind (two draws), the placement of the players with its retries until every pair is at
    least 15 apart (two draws per player per attempt), the 36 x 46 random heights (x outer) and the
    smoothing passes with the checks on the nodes of players 1 and 2, then the players' heights.

Single-precision arithmetic is emulated by rounding the result of every single operation to the
nearest float32 with struct.pack('f'). Each operation has two float32 operands; computing it in
Python's double and rounding once gives the IEEE float32 result (double has more than twice the
float mantissa, so the double rounding is harmless for + - * /).

Each case starts from a fresh generator (state 327680, nothing drawn yet), draws a number of
values, calls SeedRandom with the case's seed and then builds with hill height 6 and five smoothing
passes. Drawing first reaches states a seed alone cannot give (the low byte of the state depends on
the count of draws only); the script picks such states to make a chosen draw exactly 0.5 (a wind
component of exactly 0, which the game gives the sign +1) or exactly 0 (bare ground under a player).

Output (battlefield_reference.txt), one case after the other:
  battlefield <name> seed <seed, double in hex> draws <count> players <n> erosion <factor>
      a whole battlefield (wind, placement, terrain), followed by
  wind <windMagX> <windSignX> <windMagY> <windSignY>
  terrain <name> seed <hex> draws <count> players <n> erosion <factor>
      the terrain alone, for players standing where the player lines say, followed by
  player <p> <posX> <posY> <posZ>            (players 1..n)
  heights <x> <46 heights for y = -10..35>   (x = -10..25)
  state <generator state at the end>
Reals are printed with 9 significant digits, which read back as the same float32.

Regenerate with:  python3 tests/game/battlefield_reference.py > tests/game/battlefield_reference.txt
"""

import math
import struct

GRID_X_LO, GRID_X_HI, GRID_Y_LO, GRID_Y_HI = -10, 25, -10, 35
HILL_HEIGHT = 6.0
LANDSCAPE = 5


def f32(value):
    return struct.unpack('f', struct.pack('f', value))[0]


class Generator:
    def __init__(self):
        self.state = 327680

    def seed(self, t):
        bits = struct.unpack('<Q', struct.pack('<d', t))[0]
        word = ((bits >> 48) ^ (bits >> 32)) & 0xFFFF
        self.state = (word << 8) | (self.state & 0xFF)

    def unit(self):
        self.state = (self.state * 214013 + 2531011) % (1 << 24)
        return self.state / float(1 << 24)  # exact in float32: 24 bits


def sign(value):
    return 1.0 if value >= 0 else -1.0


def place_players(gen, num_players):
    x_span = f32((GRID_X_HI - 6) - (GRID_X_LO + 6))
    x_base = f32(GRID_X_LO + 6)
    y_span = f32((GRID_Y_HI - 6) - (GRID_Y_LO + 6))
    y_base = f32(GRID_Y_LO + 6)
    while True:
        pos = {}
        for p in range(1, num_players + 1):
            x = math.floor(f32(f32(gen.unit() * x_span) + x_base)) + 1
            y = math.floor(f32(f32(gen.unit() * y_span) + y_base)) + 1
            pos[p] = (x, y)
        too_close = False
        for i in range(1, num_players):
            for j in range(2, num_players + 1):
                if j == i:
                    continue
                dx = f32(pos[i][0] - pos[j][0])
                dy = f32(pos[i][1] - pos[j][1])
                if f32(math.sqrt(f32(f32(dx * dx) + f32(dy * dy)))) < 15:
                    too_close = True
        if not too_close:
            return pos


def generate_terrain(gen, pos, erosion):
    h = {}
    for x in range(GRID_X_LO, GRID_X_HI + 1):
        for y in range(GRID_Y_LO, GRID_Y_HI + 1):
            h[x, y] = f32(gen.unit() * HILL_HEIGHT)
    scratch = {}
    add = lambda a, b: f32(a + b)
    for _ in range(LANDSCAPE):
        for x in range(GRID_X_LO + 1, GRID_X_HI):
            for y in range(GRID_Y_LO + 1, GRID_Y_HI):
                s = add(add(add(h[x, y], h[x, y]), h[x + 1, y]), h[x - 1, y])
                s = add(add(h[x, y + 1], s), h[x, y - 1])
                s = add(add(h[x + 1, y + 1], s), h[x + 1, y - 1])
                s = add(add(h[x - 1, y + 1], s), h[x - 1, y - 1])
                scratch[x, y] = f32(f32(s * erosion) / 10.0)
                for p in (1, 2):
                    if h[pos[p]] <= 0:
                        h[pos[p]] = 1.0
        for x in range(GRID_X_LO + 1, GRID_X_HI):
            for y in range(GRID_Y_LO + 1, GRID_Y_HI):
                h[x, y] = scratch[x, y]
    return h


def battlefield(gen, num_players, erosion):
    wx = f32(f32(gen.unit() * 2) - 1)
    wy = f32(f32(gen.unit() * 2) - 1)
    wind = (abs(wx), sign(wx), abs(wy), sign(wy))
    pos = place_players(gen, num_players)
    h = generate_terrain(gen, pos, erosion)
    return wind, pos, h


def steps_back(state, count):
    """The state from which `count` draws lead to `state`."""
    inverse = pow(214013, -1, 1 << 24)
    for _ in range(count):
        state = (state - 2531011) * inverse % (1 << 24)
    return state


def reach(target):
    """Numbers to draw from a fresh generator, and a seed after them, that give the state target.

    The low byte of the state only depends on how many numbers were drawn, the seed sets the rest.
    """
    low = 0
    for draws in range(256):
        if low == target & 0xFF:
            break
        low = (low * 214013 + 2531011) & 0xFF
    assert low == target & 0xFF
    high_word = 0x4000  # a seed between 2 and 4
    second_word = (target >> 8) ^ high_word
    seed = struct.unpack('<d', struct.pack('<Q', (high_word << 48) | (second_word << 32)))[0]
    gen = Generator()
    for _ in range(draws):
        gen.unit()
    gen.seed(seed)
    assert gen.state == target
    return draws, seed


def fmt(value):
    return '%.9g' % value


def fresh_generator(draws, seed):
    gen = Generator()
    for _ in range(draws):
        gen.unit()
    gen.seed(seed)
    return gen


def print_header(kind, name, seed, draws, num_players, erosion):
    print('%s %s seed %s draws %d players %d erosion %s' % (kind, name, seed.hex(), draws, num_players,
                                                            fmt(f32(erosion))))


def print_result(num_players, pos, h, gen):
    for p in range(1, num_players + 1):
        print('player %d %d %d %s' % (p, pos[p][0], pos[p][1], fmt(h[pos[p]])))
    for x in range(GRID_X_LO, GRID_X_HI + 1):
        print('heights %d ' % x + ' '.join(fmt(h[x, y]) for y in range(GRID_Y_LO, GRID_Y_HI + 1)))
    print('state %d' % gen.state)


def battlefield_case(name, seed, draws, num_players, erosion):
    """A whole battlefield: wind, placement and terrain."""
    gen = fresh_generator(draws, seed)
    wind, pos, h = battlefield(gen, num_players, f32(erosion))
    print_header('battlefield', name, seed, draws, num_players, erosion)
    print('wind ' + ' '.join(fmt(v) for v in wind))
    print_result(num_players, pos, h, gen)


def terrain_case(name, pos, bare_player, erosion):
    """The terrain alone for players standing at pos, with the random height at the node of
    bare_player drawn as exactly 0."""
    node = (pos[bare_player][0] - GRID_X_LO) * (GRID_Y_HI - GRID_Y_LO + 1) + pos[bare_player][1] - GRID_Y_LO
    draws, seed = reach(steps_back(0, node + 1))
    gen = fresh_generator(draws, seed)
    h = generate_terrain(gen, pos, f32(erosion))
    print_header('terrain', name, seed, draws, len(pos), erosion)
    print_result(len(pos), pos, h, gen)


def main():
    battlefield_case('noon', 43200.0, 0, 2, 0.98)
    battlefield_case('fraction', 12345.678, 0, 3, 0.98)
    battlefield_case('zero', 0.0, 0, 4, 0.98)
    battlefield_case('noon-eroded', 43200.0, 0, 4, 0.8)
    # The first wind draw is exactly 0.5: a wind along x of exactly 0.
    draws, seed = reach(steps_back(1 << 23, 1))
    battlefield_case('calm-x', seed, draws, 2, 1.0)
    # Bare ground under a player: raised to 1 for players 1 and 2 only.
    players = {1: (2, 3), 2: (17, 20), 3: (-3, 27)}
    terrain_case('bare-player-2', players, 2, 0.98)
    terrain_case('bare-player-3', players, 3, 0.98)


if __name__ == '__main__':
    main()
