#pragma once
// Extras mode, the variant of the game that `quadrake --extras` plays: computer players in their
// seats, keys that steer the human turn, the battle made readable, matches of battles, the
// players page's type switch and match length, the controls on the about page, the ONLINE page,
// Enter on the menu screens and step arrows that repeat while held.

#include "extras/computer_seat.h"
#include "extras/drawn_battle.h"
#include "extras/room_seat.h"
#include "game/variant.h"

namespace quadrake {

class ExtrasVariant final : public Variant {
public:
    // The ONLINE page beside the menu's own (extras/online_page.h): its tab, its page drawn and
    // clicked, the keys typed into its fields (the host told that the game takes text while the
    // page at home shows), its board drawn again as the room changes.
    const TabColumn& Tabs() const override;
    void PageDrawn(Game& game, int page) override;
    PageOutcome OwnPageClick(Game& game, int page, int id) override;
    TypedKey TypedKeys() override;
    // The players page: the type switch and the match length, the switch following the selected
    // player, their clicks first.
    bool DrawPlayerControls(Game& game) override;
    void PlayersRelabelled(Game& game) override;
    PageOutcome PlayersPageClick(Game& game, int id) override;
    // The rule of the blasts, ONE HIT or DAMAGE, under the physics page's lines.
    void DrawPhysicsControls(Game& game) override;
    PageOutcome PhysicsPageClick(Game& game, int id) override;
    // The controls of the menus and the battle under the about page's lines.
    void DrawAboutExtras(Game& game) override;
    // Enter chooses START and OK, but only keys typed once the screen shows.
    int EnterChooses(Game& game, int id) override;
    // Held step arrows repeat; the ONLINE page's board is drawn again meanwhile as the room changes.
    HeldButton HeldArrows() override;
    // The settings as the menu left them go to the program (Game::menuLeft), to be kept between
    // runs; the game takes no more text.
    void MenuLeft(Game& game) override;

    // The computer players' random numbers and memories, the kept settings and --players.
    void StartRun(Game& game, double seed) override;
    void StartMatch(Game& game) override;
    // A new wind the computer players do not know; every player's health whole again; the wind
    // shown, the players told apart; no quiet rounds yet.
    void StartBattle(Game& game) override;
    // A human steering also by key (in a network room also waited for while away), or a computer
    // player, by the player's type.
    Seat& SeatOf(Game& game, int player) override;
    // The player to move marked and his weapon shown; the wheel's notches turned since the last
    // turn are passed over; the lead passes to who plays the turn.
    void StartTurn(Game& game, int player) override;
    // Esc's question answered Y: extras.leavingBattle is taken back for the next battle, and the
    // lead passes back to the room's creator in the menu.
    bool LeavesBattle(Game& game) override;
    // ONE HIT knocks out as the classic game does; DAMAGE takes health from every player within
    // the weapon's reach and knocks out those left without. The shooter earns his money for the shop.
    std::vector<int> BlastKnocksOut(Game& game, int shooter, const Weapon& weapon, bool hit) override;
    // The shooter's last landing cross taken off as he fires and one of his weapon used; the
    // landing and what it did read out, a weapon of which that was his last giving way to the
    // next in stock, and the turn counted over.
    void ShotFired(Game& game, int shooter) override;
    void ShotLanded(Game& game, int shooter, bool hit) override;
    // The weapon the shooter has chosen (extras/arsenal.h).
    const Weapon& WeaponOf(Game& game, int shooter) override;
    // The wind, the players' marks, the crosses and the read-out again on the changed ground.
    void SceneRedrawn(Game& game, int shooter) override;
    // A battle of 30 rounds in a row without a knock-out ends drawn (extras/drawn_battle.h).
    bool RoundEndsBattle(Game& game) override;
    // The battle counted into the match, the lead passing to the room's creator for the results;
    // they say a drawn battle so, and show the match's table.
    void BattleOver(Game& game) override;
    bool FillWinnerBox(Game& game) override;
    void DrawResults(Game& game) override;
    // Another battle of the match follows after the shop, where every player buys his weapons.
    bool NextBattle(Game& game) override;

private:
    RoomSeat human_;
    ComputerSeat computer_;
    QuietRounds quiet_{0};
};

}  // namespace quadrake
