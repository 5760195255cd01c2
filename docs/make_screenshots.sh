#!/usr/bin/env bash
# Makes the README's screenshots with the game's headless mode: a game of three players on a
# fixed seed, photographed at each screen. Every run gives the same pictures.
#
#     docs/make_screenshots.sh [PROGRAM]
#
# PROGRAM defaults to build/release/bin/quadrake (the README's build).
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/bin/quadrake}")
out=docs/screenshots
mkdir -p "$out"
# N presses of a key, one script line each: keys + 12.
keys() { for _ in $(seq "$2"); do echo "key $1"; done; }

# Menu pixels are driver units halved across: "mouse 430 97" is pixel (215, 97).
"$program" --headless --seed 2024 --script /dev/stdin <<SCRIPT
wait 300
click 430 97           # one player more: three
wait 300
screenshot $out/menu_players.png
click 130 64           # PHYSICS
wait 300
click 490 67           # gravity up
wait 300
screenshot $out/menu_physics.png
click 130 79           # GEOLOGY
wait 300
click 378 67           # trace on
wait 300
screenshot $out/menu_geology.png
click 130 105          # ABOUT
wait 300
screenshot $out/menu_about.png
click 130 146          # START
wait 500
mouse 337 346          # player 1 aims at player 2
wait 100
key +
key +
key +
key +
key +
key +
key +
key +
key +
key +
key +
key +
wait 200
screenshot $out/battle_aiming.png
click 337 346          # fire
wait 300
screenshot $out/battle_flight.png
wait 30000
mouse 100 200          # player 3 misses
wait 200
click 100 200
wait 30000
mouse 232 124          # player 1 aims at player 3
wait 100
key +
key +
key +
key +
key +
key +
key +
key +
wait 200
screenshot $out/battle_traces.png
click 232 124
wait 30000
screenshot $out/results.png
SCRIPT

# Extras mode: the players page with player 2 made a SHARP computer player, and that player
# aiming at the start of a game in which it moves first.
"$program" --headless --extras --seed 2024 --script /dev/stdin <<SCRIPT
wait 300
click 440 77           # player 2
wait 100
click 508 116          # SHARP
wait 300
screenshot $out/menu_players_extras.png
SCRIPT
"$program" --headless --extras --players sharp,human,easy --seed 2024 --script /dev/stdin <<SCRIPT
wait 300
click 130 146          # START
wait 600               # player 1's aim halfway to its shot
screenshot $out/battle_computer_aiming.png
SCRIPT
# Extras mode made readable: the about page with the controls; a battle of three after the
# first shot: the wind's read-out and vane, the players in their colours with their numbers,
# player 2 boxed as the player to move, player 1's landing crossed and read out.
"$program" --headless --extras --seed 2024 --script /dev/stdin <<SCRIPT
wait 300
click 130 105          # ABOUT
wait 300
screenshot $out/menu_about_extras.png
SCRIPT
# The ONLINE page: a server typed, then the first letters of a room's code.
"$program" --headless --extras --seed 2024 --script /dev/stdin <<SCRIPT
wait 300
click 120 161          # ONLINE
wait 300
$(for c in p l a y . q u a d r a k e . o r g : 8 0 8 0; do echo "key $c"; echo "wait 10"; done)
key tab
$(for c in h k m; do echo "key $c"; echo "wait 10"; done)
wait 300
screenshot $out/menu_online.png
SCRIPT
# The readable battle's first shot, player 1's, then the same with each weapon of the arsenal but
# the missile, chosen with Tab, and the ground it leaves (below).
tabs=""
for picture in battle_readable arsenal_big_shot arsenal_cluster arsenal_roller arsenal_dirt_ball arsenal_digger; do
  "$program" --headless --extras --seed 2024 --script /dev/stdin <<SCRIPT
wait 300
click 430 97           # one player more: three
wait 300
click 130 146          # START
wait 500
mouse 337 346          # player 1 aims at player 2
wait 100
$tabs
wait 10
click 337 346
wait 30000
mouse 100 200
wait 200
screenshot $out/$picture.png
SCRIPT
  tabs+="key tab"$'\n'
done
# Steering from the keyboard: player 1's aim raised and turned with the arrows, the power up with
# Page Up; then Esc's question.
"$program" --headless --extras --seed 2024 --script /dev/stdin <<SCRIPT
wait 300
click 130 146          # START
wait 500
key shift-up
key shift-up
key shift-up
key shift-left
key shift-left
key pgup
key pgup
key pgup
wait 200
screenshot $out/battle_keyboard_aim.png
key esc
wait 200
screenshot $out/battle_leave.png
SCRIPT
# A match of three battles between four computer players: the results after the last battle, with
# the match's table and its winner.
"$program" --headless --extras --players sharp,fair,easy,fair --seed 6 --pace 0 --script /dev/stdin <<SCRIPT
wait 300
click 430 150          # the match length up: two battles
click 430 150          # three
wait 100
click 130 146          # START: the battles play themselves
wait 100
click 440 125          # OK: the second battle
wait 100
click 440 125          # OK: the third
wait 100
screenshot $out/results_match.png
SCRIPT
# The DAMAGE rule: the physics page with DAMAGE chosen, and a battle of three after player 1's
# first shot has taken 82 of player 2's health.
"$program" --headless --extras --seed 2024 --script /dev/stdin <<SCRIPT
wait 300
click 430 97           # one player more: three
wait 100
click 130 64           # PHYSICS
wait 100
click 470 123          # DAMAGE
wait 300
screenshot $out/menu_physics_damage.png
click 130 146          # START
wait 500
mouse 337 346          # player 1 aims at player 2
wait 100
$(keys + 11)
wait 200
click 337 346
wait 30000
mouse 100 200
wait 200
screenshot $out/battle_damage.png
SCRIPT
# The shop before the second battle of a match of two: player 1 knocked out both others in the
# first, as in the classic game's pictures above, and bought a big shot and a cluster.
"$program" --headless --extras --seed 2024 --script /dev/stdin <<SCRIPT
wait 300
click 430 97           # one player more: three
wait 100
click 430 150          # the match length up: two battles
wait 300
click 130 146          # START
wait 500
mouse 337 346          # player 1 aims at player 2
wait 100
$(keys + 12)
wait 200
click 337 346
wait 30000
mouse 100 200          # player 3 misses
wait 200
click 100 200
wait 30000
mouse 232 124          # player 1 aims at player 3
wait 100
$(keys + 8)
wait 200
click 232 124
wait 30000
click 430 125          # OK: the shop
wait 300
click 390 60           # BUY a big shot
wait 100
click 390 75           # BUY a cluster
wait 300
screenshot $out/shop.png
SCRIPT
echo "wrote $(ls "$out"/*.png | wc -l) screenshots into $out"
