#pragma once
// The points where a variant of the game acts on it: the run's start, the match, the battle's
// start, each turn's start, the seat's controller, a shot fired, its weapon, its blast and its
// landing, the scene drawn anew on changed ground, each round's end, the battle's end, the
// results, and the menus' points (menus/menu_variant.h). Each point does what the classic game
// does there, which is nothing, so a Variant as it stands is the classic game; extras mode
// (extras/extras_variant.h) acts at them. Sounds are cued where they happen (state/sound_cues.h).

#include <vector>

#include "game/human_seat.h"
#include "menus/menu_variant.h"
#include "state/game.h"
#include "state/weapons.h"

namespace quadrake {

class Variant : public MenuVariant {
public:
    // Start-up, after the classic defaults and the seeding of the game's generator from seed.
    virtual void StartRun(Game& /*game*/, double /*seed*/) {}
    // The main menu has been left for the first battle of a game.
    virtual void StartMatch(Game& /*game*/) {}
    // The battle's scene is drawn, before its first turn.
    virtual void StartBattle(Game& /*game*/) {}
    // The controller of player p for the battle about to start; asked once a battle, for each
    // player. The classic game's players are all humans at this machine.
    virtual Seat& SeatOf(Game& /*game*/, int /*player*/) { return human_; }
    // Before player p's turn.
    virtual void StartTurn(Game& /*game*/, int /*player*/) {}
    // After a seat's turn, and when a seat's turn or shot ended by BattleLeft: true when the players
    // chose to leave the battle, which ends at once without its results; the variant takes the
    // choice back for the next battle.
    virtual bool LeavesBattle(Game& /*game*/) { return false; }
    // The shooter has fired, before his missile flies.
    virtual void ShotFired(Game& /*game*/, int /*shooter*/) {}
    // The weapon the shooter's shot flies with, asked once he has fired. The classic game's
    // players fire the missile, which leaves no mark on the ground.
    virtual const Weapon& WeaponOf(Game& /*game*/, int /*shooter*/) { return kMissile; }
    // A shot's marks changed the ground and the battle's scene has been drawn anew on it, the
    // players standing on the new ground: the variant draws what it adds to the scene again.
    virtual void SceneRedrawn(Game& /*game*/, int /*shooter*/) {}
    // After the flight of the shooter's weapon and the hit test (hit: it came down within the
    // weapon's reach of round.nearestPlayer): the players its blast knocks out, before ShotLanded.
    // The classic game knocks out the nearest player on a hit, and nobody else.
    virtual std::vector<int> BlastKnocksOut(Game& game, int /*shooter*/, const Weapon& /*weapon*/, bool hit) {
        if (!hit) return {};
        return {ToInt(game.round.nearestPlayer)};
    }
    // After the flight of the shooter's missile and the hit test, before a hit is counted: hit when
    // the blast knocked somebody out.
    virtual void ShotLanded(Game& /*game*/, int /*shooter*/, bool /*hit*/) {}
    // After each whole round, every player in play having had his turn: true when the battle ends
    // there, with the players in play as they are.
    virtual bool RoundEndsBattle(Game& /*game*/) { return false; }
    // The battle is over, before its results show.
    virtual void BattleOver(Game& /*game*/) {}
    // The results' box of the winner, framed and empty: true when the variant filled it, and the
    // classic winner is left out.
    virtual bool FillWinnerBox(Game& /*game*/) { return false; }
    // On the results screen, over the scores and the winner.
    virtual void DrawResults(Game& /*game*/) {}
    // After the results' OK: true when another battle follows at once, without the menu.
    virtual bool NextBattle(Game& /*game*/) { return false; }

private:
    HumanSeat human_;
};

}  // namespace quadrake
