/*
 * Draws the ONLINE page and answers its clicks and keys, in one of two forms chosen by
 * extras.online.roomGame. At home, clicks and keys change the focus and the text of two fields,
 * and a button or Enter puts those texts through RequestFault: a fault is written on the page,
 * otherwise the request is stored and the program ended. In a room the page only shows the board,
 * which OnlineHeld draws again when its change count differs from the one last drawn.
 */
#include "extras/online_page.h"

#include <array>
#include <string_view>

#include "extras/arrow_repeat.h"
#include "extras/online_fields.h"
#include "ui/buttons.h"
#include "ui/panels.h"

namespace quadrake {

namespace {

// The menu's own tabs stay where they are, so that a recording of an earlier version clicks them
// still; ONLINE goes under START, the other way to play, the panels made longer for it.
constexpr std::array<MenuTab, 7> kExtrasTabs{{
    kMenuTabs[0],
    kMenuTabs[1],
    kMenuTabs[2],
    kMenuTabs[3],
    kMenuTabs[4],
    kMenuTabs[5],
    {"ONLINE", 156, 21, 15, kOnlineTab},
}};
constexpr TabColumn kExtrasTabColumn{kExtrasTabs, kMenuTabColumn.dividerRows, 175};

// The ids run without a gap from 30 to 34, and HideOnlineAreas clears from the first to the last
// of them. An id added outside that run would keep its area when the page is left.
constexpr int kServerFieldId = kOnlineTab + 1;
constexpr int kCodeFieldId = kOnlineTab + 2;
constexpr int kCreateId = kOnlineTab + 3;
constexpr int kJoinId = kOnlineTab + 4;
constexpr int kWatchId = kOnlineTab + 5;

constexpr int kFieldColour = 0;
constexpr int kTypedColour = 15;
constexpr int kCursorColour = kChosenColour;
constexpr int kFaultColour = 12;
constexpr int kButtonText = 15;

// A field: a sunken box holding its text, the cursor after it while the field takes the keys.
struct FieldPlace {
    OnlineField field;
    int x1;
    int y1;
    int x2;
    int id;
};
constexpr int kFieldHeight = 10;
// Text starts 2 pixels inside the box and takes 5 pixels a character: 28 characters from 141 put
// the cursor at 281, still left of the frame at 286. A longer kLongestServerText needs a wider
// box.
constexpr FieldPlace kServerPlace{OnlineField::Server, 139, 72, 286, kServerFieldId};
constexpr FieldPlace kCodePlace{OnlineField::Code, 169, 101, 200, kCodeFieldId};
constexpr std::array<FieldPlace, 2> kFields{kServerPlace, kCodePlace};

struct PageButton {
    std::string_view label;
    int x;
    int y;
    RoomRequestKind kind;
    int id;
};
constexpr int kButtonMargin = 10;
constexpr std::array<PageButton, 3> kButtons{{
    {"CREATE", 140, 86, RoomRequestKind::Create, kCreateId},
    {"JOIN", 207, 100, RoomRequestKind::Join, kJoinId},
    {"WATCH", 244, 100, RoomRequestKind::Watch, kWatchId},
}};

constexpr int kFaultRow = 120;
constexpr int kFaultRight = 289;

// The board's rows in a room, and its part of the panel, drawn afresh when it changes.
constexpr int kBoardTop = 62;
constexpr int kBoardBottom = 125;
constexpr int kCodeRow = 65;
constexpr int kSeatsRow = 75;
struct SeatPlace {
    int x;
    int y;
};
// Seats count from 1, so entry 0 is left empty and a seat's number is its index.
constexpr std::array<SeatPlace, MaxPlayers + 1> kSeatPlaces{{{}, {140, 84}, {200, 84}, {140, 93}, {200, 93}}};
constexpr int kSpectatorsRow = 105;
constexpr int kOwnRow = 115;
constexpr int kValueX = 200;

OnlineState& Online(Game& game) { return game.extras.online; }

// Hands out a reference to the stored text, through which OnlineKey changes the field.
std::string& FieldText(Game& game, OnlineField field) {
    return field == OnlineField::Server ? Online(game).server : Online(game).code;
}

void DrawField(Game& game, const FieldPlace& place) {
    const int y2 = place.y1 + kFieldHeight;
    // The inside is filled before the text is drawn, so a character taken off, or a cursor that
    // has moved on, leaves no pixels behind.
    FillPanel(game, place.x1 + 1, place.y1 + 1, place.x2 - 1, y2 - 1, kFieldColour);
    SunkenFrame(game, place.x1, place.y1, place.x2, y2);
    const std::string& text = FieldText(game, place.field);
    const int textX = place.x1 + 2;
    DrawPageText(game, text, textX, place.y1 + 2, kTypedColour);
    if (Online(game).focus == place.field)
        DrawPageText(game, "_", textX + 5 * static_cast<int>(text.size()), place.y1 + 2, kCursorColour);
}

void DrawFields(Game& game) {
    for (const FieldPlace& place : kFields) DrawField(game, place);
}

// What the fields lack for a request, or nothing.
void ShowFault(Game& game, std::string_view fault) {
    // The row is wiped first, so an empty fault simply takes the last message away.
    FillPanel(game, kLabelX, kFaultRow, kFaultRight, kFaultRow + 6, kPanelColour);
    DrawPageText(game, fault, kLabelX, kFaultRow, kFaultColour);
}

std::string_view PresenceWord(BoardPresence presence) {
    switch (presence) {
    case BoardPresence::Here: return "HERE";
    case BoardPresence::Away: return "AWAY";
    case BoardPresence::Computer: return "COMPUTER";
    case BoardPresence::Open: return "OPEN";
    }
    return "";
}

void DrawBoard(Game& game) {
    const RoomBoard& board = Online(game).board;
    FillPanel(game, kLabelX, kBoardTop, kFaultRight, kBoardBottom, kPanelColour);
    DrawPageText(game, "ROOM:", kLabelX, kCodeRow, kLabelColour);
    DrawPageText(game, board.code, kValueX, kCodeRow, kReadOnlyColour);
    DrawPageText(game, "SEATS:", kLabelX, kSeatsRow, kLabelColour);
    for (int seat = 1; seat <= MaxPlayers; ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        const std::string entry = std::to_string(seat) + " " + std::string(PresenceWord(board.seats[s]));
        const int colour = seat == board.ownSeat ? kChosenColour : kReadOnlyColour;
        DrawPageText(game, entry, kSeatPlaces[s].x, kSeatPlaces[s].y, colour);
    }
    DrawPageText(game, "SPECTATORS:", kLabelX, kSpectatorsRow, kLabelColour);
    DrawPageText(game, std::to_string(board.spectators), kValueX, kSpectatorsRow, kReadOnlyColour);
    DrawPageText(game, "YOU:", kLabelX, kOwnRow, kLabelColour);
    // Seat 0 means no seat: the program is watching, and the loop above, starting at 1, then
    // highlights no seat.
    const std::string own = board.ownSeat == 0 ? "WATCHING" : "SEAT " + std::to_string(board.ownSeat);
    DrawPageText(game, own, kValueX, kOwnRow, kChosenColour);
    // Remembers which state of the board is on the screen. Without this OnlineHeld would draw the
    // board again at every poll.
    Online(game).boardDrawn = board.changes;
}

bool PageShown(const Game& game) { return ToInt(game.menu.currentPage) == kOnlineTab; }

// The fields as the request; the game ends with it, or the page says what it lacks.
void Request(Game& game, RoomRequestKind kind) {
    OnlineState& online = Online(game);
    // A Create request carries no code, even when the CODE field holds one, and RequestFault asks
    // for none.
    RoomRequest request{kind, online.server, kind == RoomRequestKind::Create ? "" : online.code};
    const std::string fault = RequestFault(request);
    if (!fault.empty()) {
        ShowFault(game, fault);
        return;
    }
    // Stored only once the form is accepted and before the program is told to end, so a refused
    // request leaves online.request as it was.
    online.request = std::move(request);
    game.services.EndProgram();
}

void Focus(Game& game, OnlineField field) {
    Online(game).focus = field;
    // Both fields are drawn again, since the cursor leaves one and appears in the other.
    DrawFields(game);
}

}  // namespace

const TabColumn& ExtrasTabColumn() { return kExtrasTabColumn; }

void OnlinePage(Game& game) {
    DrawPageText(game, "ONLINE", 195, 45, kTitleColour);
    if (Online(game).roomGame) {
        // No field or button is drawn in a room, so areas that ids 30 to 34 may still hold are
        // emptied before the board is shown.
        HideOnlineAreas(game);
        DrawPageText(game, "UNEDITABLE", kLabelX, 55, kSectionColour);
        DrawBoard(game);
        return;
    }
    DrawPageText(game, "EDITABLE", kLabelX, 55, kSectionColour);
    DrawPageText(game, "SERVER:", kLabelX, 65, kLabelColour);
    DrawPageText(game, "CODE:", kLabelX, kCodePlace.y1 + 2, kLabelColour);
    DrawFields(game);
    for (const FieldPlace& place : kFields)
        RegisterHitArea(game, place.x1, place.y1, place.x2, place.y1 + kFieldHeight, place.id);
    for (const PageButton& button : kButtons) {
        AddButton(game, button.label, button.x, button.y, kButtonMargin, kButtonText, ButtonLook::Raised,
                  TextStyle::Shadow, button.id);
    }
}

void HideOnlineAreas(Game& game) {
    ButtonTable& table = game.buttons;
    for (int id = kServerFieldId; id <= kWatchId; ++id) {
        const auto i = static_cast<std::size_t>(id);
        // Only the rectangles are zeroed; ButtonCount stays as it is, and OnlinePage registers the
        // areas anew when the page is next drawn at home.
        table.x1[i] = table.x2[i] = table.y1[i] = table.y2[i] = 0;
    }
}

PageOutcome OnlinePageClick(Game& game, int id) {
    if (Online(game).roomGame) return PageOutcome::NotHandled;
    for (const FieldPlace& place : kFields) {
        if (place.id != id) continue;
        Focus(game, place.field);
        return PageOutcome::Handled;
    }
    for (const PageButton& button : kButtons) {
        if (button.id != id) continue;
        Request(game, button.kind);
        return PageOutcome::Handled;
    }
    return PageOutcome::NotHandled;
}

bool OnlineKey(Game& game, const std::string& key) {
    // False leaves the key to the caller. That covers Esc, keys typed on other pages, and every
    // key in a room, where there is no field to type into.
    if (!PageShown(game) || Online(game).roomGame || key == "\x1b") return false;
    const OnlineField focus = Online(game).focus;
    // The dialog shows the cursor while it waits.
    game.input.MouseHide();
    // The length 2 is given because the text begins with a zero character, which would otherwise
    // end it at once. With two fields, both keys do the same: they switch to the other one.
    if (key == "\t" || key == std::string_view("\0\x0f", 2)) {
        Focus(game, focus == OnlineField::Server ? OnlineField::Code : OnlineField::Server);
    } else if (key == "\r") {
        // Enter chooses between CREATE and JOIN only; a Watch request comes from its button alone.
        Request(game, focus == OnlineField::Server ? RoomRequestKind::Create : RoomRequestKind::Join);
    } else {
        std::string& text = FieldText(game, focus);
        std::string typed = TypedInto(focus, text, key);
        // A key that changes nothing, such as one the field does not hold or one typed when it is
        // full, redraws nothing and leaves a shown fault standing. The first real change clears
        // the fault, which spoke of the old text.
        if (typed != text) {
            text = std::move(typed);
            ShowFault(game, "");
            DrawFields(game);
        }
    }
    // Every branch above comes through here, which pairs this with the MouseHide before them; a
    // return added in between would leave the cursor hidden.
    game.input.MouseShow();
    return true;
}

bool OnlineHeld(Game& game, int heldId) {
    const OnlineState& online = Online(game);
    // The count is compared with the one DrawBoard stored, so several changes between two polls
    // cost one redraw. Changes that come while another page is shown are not drawn over it.
    if (online.roomGame && PageShown(game) && online.board.changes != online.boardDrawn) {
        game.input.MouseHide();
        DrawBoard(game);
        game.input.MouseShow();
    }
    // Asked at every poll, whether or not the board was drawn, so held arrows on other pages go on
    // repeating.
    return RepeatHeldArrow(game, heldId);
}

}  // namespace quadrake
