#pragma once
// How a computer player aims and learns. It knows the battlefield, the players' places and the
// gravity; the wind it knows only from where its own shots came down, as a human player does.
// Its target is the nearest opponent still in play (the lower number on equal distances). Its
// mistakes, a shaky hand and a misjudged landing, come from the computer players' own random
// numbers, so the game's own generator never notices them.

#include "extras/trial_shot.h"
#include "state/game.h"

namespace quadrake {

// How well a kind plays.
struct Skill {
    float handSpread;  // the scatter of the point it aims at, grid units along each axis
    float eyeSpread;   // how far off it judges where its shot came down, grid units along each axis
    float learning;    // how much of each new judgement of the wind it takes in, 0 to 1
};

// The skill of a computer kind (settings.playerType's value).
Skill SkillOf(float type);

// The player the computer player aims at: the nearest other player in play.
int TargetOf(const Game& game, int player);

// This turn's aim of computer player p for its chosen weapon, as its controls can set it.
Aim ChooseAim(Game& game, int player);

// After its shot: computer player p takes in where its chosen weapon came down (or left the grid)
// and corrects its idea of the wind; a cluster's or a roller's landing, off the course it was
// aimed on, teaches it nothing.
void LearnFromShot(Game& game, int player);

// A new battle, a new wind: the computer players start again from still air.
void ForgetTheWind(Game& game);

}  // namespace quadrake
