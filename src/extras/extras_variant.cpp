/*
 * Answers the game's calls at each stage, from the menu pages through a match and its battles to
 * the results, by handing each to the functions that do the work in extras mode. Nearly all state
 * lives in Game, mostly in game.extras; the object itself keeps only the two seats and the count
 * of quiet rounds. StartBattle must run before a battle's first turn, since it clears what the
 * battle before left in the wind memories, the health and that count.
 */
#include "extras/extras_variant.h"

#include <utility>

#include "ballistics/flight.h"
#include "extras/arsenal.h"
#include "extras/blast_damage.h"
#include "extras/blast_rule_control.h"
#include "extras/computer_player.h"
#include "extras/controls_help.h"
#include "extras/extras_start_up.h"
#include "extras/match.h"
#include "extras/match_length_control.h"
#include "extras/match_results.h"
#include "extras/online_page.h"
#include "extras/player_kinds.h"
#include "extras/player_marks.h"
#include "extras/player_type_control.h"
#include "extras/readable_battle.h"
#include "extras/shop_page.h"
#include "extras/shot_readout.h"
#include "extras/waiting_keys.h"

namespace quadrake {

const TabColumn& ExtrasVariant::Tabs() const { return ExtrasTabColumn(); }

void ExtrasVariant::PageDrawn(Game& game, int page) {
    if (page == kOnlineTab) {
        OnlinePage(game);
    } else {
        HideOnlineAreas(game);
    }
    // Set again at every page drawn, so turning from the ONLINE page to another one also ends the
    // taking of text.
    game.services.TakesText(page == kOnlineTab && !game.extras.online.roomGame);
}

PageOutcome ExtrasVariant::OwnPageClick(Game& game, int page, int id) {
    return page == kOnlineTab ? OnlinePageClick(game, id) : PageOutcome::NotHandled;
}

TypedKey ExtrasVariant::TypedKeys() { return OnlineKey; }

bool ExtrasVariant::DrawPlayerControls(Game& game) {
    PlayerTypeControl(game);
    MatchLengthControl(game);
    return true;
}

void ExtrasVariant::PlayersRelabelled(Game& game) { ShowPlayerTypes(game); }

PageOutcome ExtrasVariant::PlayersPageClick(Game& game, int id) {
    if (PlayerTypeClick(game, id) == PageOutcome::Handled) return PageOutcome::Handled;
    return MatchLengthClick(game, id);
}

void ExtrasVariant::DrawPhysicsControls(Game& game) { BlastRuleControl(game); }

PageOutcome ExtrasVariant::PhysicsPageClick(Game& game, int id) { return BlastRuleClick(game, id); }

void ExtrasVariant::DrawAboutExtras(Game& game) { DrawControlsHelp(game); }

int ExtrasVariant::EnterChooses(Game& game, int id) {
    ForgetWaitingKeys(game);
    return id;
}

HeldButton ExtrasVariant::HeldArrows() { return OnlineHeld; }

void ExtrasVariant::MenuLeft(Game& game) {
    game.services.TakesText(false);
    if (game.menuLeft) game.menuLeft();
}

void ExtrasVariant::StartRun(Game& game, double seed) { StartExtras(game, seed); }

void ExtrasVariant::StartMatch(Game& game) {
    // The qualified name is needed: a plain StartMatch would find this member first and call
    // itself without end.
    quadrake::StartMatch(game);
    StockArsenal(game);
}

void ExtrasVariant::StartBattle(Game& game) {
    ForgetTheWind(game);
    RestoreHealth(game);
    ChooseTheMissile(game);
    DrawReadableScene(game);
    // Counting starts from the players now in play. With 3 at the start, a round ending with 3
    // makes one quiet round, and a round ending with 2 sets the count back to 0.
    quiet_ = QuietRounds(PlayersInPlay(game));
}

// All computer players share one seat object, whatever their type, so a seat may keep nothing of
// one player beyond his turn and shot.
Seat& ExtrasVariant::SeatOf(Game& game, int player) {
    if (game.settings.playerType[static_cast<std::size_t>(player)] == kHumanType) return human_;
    return computer_;
}

void ExtrasVariant::StartTurn(Game& game, int player) {
    // The wheel chooses while a player aims: notches turned before, in the menu or during the
    // last shot, are passed over.
    game.input.MouseWheel();
    StartReadableTurn(game, player);
    PassLead(game, LeadOfTurn(game, player));
}

bool ExtrasVariant::LeavesBattle(Game& game) {
    // Reads and clears the flag in one step, so one answer of Y ends one battle and a second call
    // returns false.
    if (!std::exchange(game.extras.leavingBattle, false)) return false;
    PassLead(game, kRoomCreator);
    return true;
}

std::vector<int> ExtrasVariant::BlastKnocksOut(Game& game, int shooter, const Weapon& weapon, bool hit) {
    if (!game.extras.damage) {
        std::vector<int> knockedOut = Variant::BlastKnocksOut(game, shooter, weapon, hit);
        EarnForKnockOuts(game, shooter, knockedOut);
        return knockedOut;
    }
    std::vector<int> knockedOut = DealDamage(game, shooter, weapon);
    ShowBlastOnPlayers(game, knockedOut, ShowsHitBlast(game, weapon));
    return knockedOut;
}

// The stock falls here, but the choice stays until ShotLanded, so WeaponOf still gives the fired
// weapon during its flight, even when it was the last.
void ExtrasVariant::ShotFired(Game& game, int shooter) {
    ClearLandingCross(game, shooter);
    UseChosenWeapon(game, shooter);
}

const Weapon& ExtrasVariant::WeaponOf(Game& game, int shooter) { return ChosenWeapon(game, shooter); }

void ExtrasVariant::SceneRedrawn(Game& game, int shooter) { RedrawReadableScene(game, shooter); }

void ExtrasVariant::ShotLanded(Game& game, int shooter, bool hit) {
    ReadShot(game, shooter, hit);
    KeepChoiceInStock(game, shooter);
    game.extras.room.turnsPlayed += 1;
}

// Call it once a round: each call counts, so a second one with the same players would add another
// quiet round.
bool ExtrasVariant::RoundEndsBattle(Game& game) { return quiet_.RoundEndsTheBattle(PlayersInPlay(game)); }

void ExtrasVariant::BattleOver(Game& game) {
    RecordBattle(game);
    PassLead(game, kRoomCreator);
}

bool ExtrasVariant::FillWinnerBox(Game& game) {
    if (!BattleDrawn(game)) return false;
    ShowDrawnBattle(game);
    return true;
}

void ExtrasVariant::DrawResults(Game& game) { DrawMatchResults(game); }

bool ExtrasVariant::NextBattle(Game& game) {
    if (!MatchGoesOn(game)) return false;
    OpenShop(game);
    return true;
}

}  // namespace quadrake
