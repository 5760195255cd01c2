#include "extras/room_seat.h"

#include <cmath>

#include "aiming/human_turn.h"
#include "extras/keyboard_aim.h"
#include "extras/player_kinds.h"

namespace quadrake {

namespace {

// The countdown's row, under the shot's read-outs, as wide as they are.
constexpr int kCountdownRow = 7;
constexpr std::size_t kCountdownWidth = 32;

SeatPresence PresenceOf(const Game& game, int player) {
    return game.extras.room.presence[static_cast<std::size_t>(player)];
}

void CountdownRow(Game& game, std::string text) {
    text.resize(kCountdownWidth, ' ');
    game.screen.SetTextCursor(kCountdownRow, 1);
    game.screen.PrintText(text, true);
}

// The keys of extras mode steer; the turn ends at once when its player is no longer here.
bool SteerWhileHere(Game& game, int player, const std::string& key) {
    if (PresenceOf(game, player) != SeatPresence::Here) return true;
    return SteerByKey(game, player, key);
}

// The away player's turn waits for him, the seconds left shown, until his seat's player changes
// (he is back, or a computer player takes his turn). Reads extras.room.presence; writes
// extras.room.awaited, .awaitedSince.
void AwaitAwayPlayer(Game& game, int player) {
    RoomSeats& room = game.extras.room;
    room.awaited = player;
    room.awaitedSince = game.services.ClockSeconds();
    int shown = -1;
    while (PresenceOf(game, player) == SeatPresence::Away) {
        // Keys typed meanwhile are answers to nothing.
        game.input.PollKey();
        const float waited = game.services.ClockSeconds() - room.awaitedSince;
        const int left = std::max(0, static_cast<int>(std::ceil(kAwayWaitSeconds - waited)));
        if (left == shown) continue;
        shown = left;
        const std::string text = "PLAYER " + std::to_string(player) + " AWAY: " + std::to_string(left);
        CountdownRow(game, text);
        game.services.SetStatus("player " + std::to_string(player) + " away, " + std::to_string(left) + " s");
    }
    CountdownRow(game, "");
    room.awaited = 0;
}

}  // namespace

float PlayingType(const Game& game, int player) {
    const float type = game.settings.playerType[static_cast<std::size_t>(player)];
    if (type == kHumanType && PresenceOf(game, player) == SeatPresence::Fair) return kFairType;
    return type;
}

int LeadOfTurn(const Game& game, int player) {
    const bool human = game.settings.playerType[static_cast<std::size_t>(player)] == kHumanType;
    return human && PresenceOf(game, player) == SeatPresence::Here ? player : 0;
}

void PassLead(Game& game, int lead) {
    game.extras.room.lead = lead;
    if (game.extras.room.leadPasses) game.extras.room.leadPasses(lead);
}

SeatPresence SeatPresenceNamed(const std::string& kind) {
    return kind == "here" ? SeatPresence::Here : kind == "away" ? SeatPresence::Away : SeatPresence::Fair;
}

void ChangeSeat(Game& game, int seat, const std::string& kind) {
    game.extras.room.presence[static_cast<std::size_t>(seat)] = SeatPresenceNamed(kind);
}

void RoomSeat::TakeTurn(Game& game, int player) {
    for (;;) {
        switch (PresenceOf(game, player)) {
        case SeatPresence::Here:
            HumanTurn(game, SteerWhileHere);
            if (PresenceOf(game, player) == SeatPresence::Here) return;
            break;
        case SeatPresence::Away: AwaitAwayPlayer(game, player); break;
        case SeatPresence::Fair:
            computerPlayed_ = true;
            computer_.TurnBegins(game, player);
            computer_.TakeTurn(game, player);
            return;
        }
        PassLead(game, LeadOfTurn(game, player));
    }
}

void RoomSeat::TurnEnded() {
    if (computerPlayed_) computer_.TurnEnded();
    computerPlayed_ = false;
}

void RoomSeat::SawLanding(Game& game, int player) {
    if (computerPlayed_) computer_.SawLanding(game, player);
}

}  // namespace quadrake
