// Extras mode's ONLINE page: the fields take only what they hold, CREATE, JOIN and WATCH end the
// game with the request the fields make or say what they lack, and in a network room the page
// shows the board of its seats and takes no keys or clicks; nothing of it is in the game's state.

#include "extras/online_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "extras/menu_visit.h"
#include "extras/online_fields.h"
#include "support/golden.h"

namespace quadrake::testing {
namespace {

// Points to click, each inside one area of the menu. They have to move along with the page's
// layout, or the clicks below land on nothing or on a neighbour.
constexpr Point kOnlineTab{60, 161};
constexpr Point kServerField{200, 77};
constexpr Point kCodeField{180, 106};
constexpr Point kCreate{160, 91};
constexpr Point kJoin{220, 105};
constexpr Point kWatch{260, 105};
// The geology page's erosion arrow, under the server field.
constexpr Point kErosionUp{225, 74};

// Turns a text into one key command per character, each with a wait of its own. Letters go in as
// written, so small and capital letters reach the fields as different keys.
std::string Typed(const std::string& text) {
    std::string keys;
    for (const char c : text) keys += std::string("key ") + c + "\nwait 10\n";
    return keys;
}

const std::string kOpen = "wait 100\n" + ClickAt(kOnlineTab);

// A visit to the extras menu that opens the ONLINE page first. The base constructor plays the
// whole script, so once the object exists the menu is over and online() gives what the script left
// behind. The last wait gives the page time to act on the final key or click.
struct OnlineVisit : MenuVisit {
    explicit OnlineVisit(const std::string& script, const std::function<void(Game&)>& before = {})
        : MenuVisit(kOpen + script + "wait 100\n", true, before) {}
    const OnlineState& online() { return game().extras.online; }
};

// Given to a visit as its before function, this runs after the start-up and before the menu opens,
// so the page finds itself in a room from its first drawing. The changes count matters as much as
// the board itself, because the page goes by it when deciding whether to draw again.
void InARoom(Game& game) {
    OnlineState& online = game.extras.online;
    online.roomGame = true;
    online.board.code = "HKMWX";
    online.board.ownSeat = 2;
    online.board.seats = {BoardPresence::Open, BoardPresence::Here, BoardPresence::Here,
                          BoardPresence::Computer, BoardPresence::Away};
    online.board.spectators = 3;
    online.board.changes = 1;
}

TEST(OnlinePageTest, AFieldTakesOnlyWhatItHolds) {
    struct Case {
        OnlineField field;
        std::string text;
        std::string key;
        std::string after;
    };
    // All one letter, so that substr(1), which drops the first character, equals the text after
    // Backspace has dropped the last.
    const std::string full(kLongestServerText, 'a');
    // The server's field keeps the case of letters and refuses the slash and the space. The code's
    // field turns small letters into capitals, refuses I, L, O and 1, and stops at five. The
    // two-byte key starts with a zero byte, hence its explicit length; its second byte equals the
    // letter H and must not be typed as one. A full field ignores another character but still
    // obeys Backspace.
    const std::vector<Case> cases{
        {OnlineField::Server, "", "a", "a"},        {OnlineField::Server, "h", "Q", "hQ"},
        {OnlineField::Server, "h", ":", "h:"},      {OnlineField::Server, "", "[", "["},
        {OnlineField::Server, "h", "9", "h9"},      {OnlineField::Server, "h", "/", "h"},
        {OnlineField::Server, "h", " ", "h"},       {OnlineField::Server, "h", std::string("\0\x48", 2), "h"},
        {OnlineField::Server, full, "b", full},     {OnlineField::Server, full, "\b", full.substr(1)},
        {OnlineField::Server, "", "\b", ""},        {OnlineField::Code, "", "a", "A"},
        {OnlineField::Code, "AB", "z", "ABZ"},      {OnlineField::Code, "", "i", ""},
        {OnlineField::Code, "", "L", ""},           {OnlineField::Code, "", "o", ""},
        {OnlineField::Code, "", "1", ""},           {OnlineField::Code, "ABCDE", "F", "ABCDE"},
        {OnlineField::Code, "ABCDE", "\b", "ABCD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " + " + c.key);
        EXPECT_EQ(TypedInto(c.field, c.text, c.key), c.after);
        // Whatever TypedInto returns has to pass FieldHolds as well, so the two cannot drift apart
        // in what they allow.
        EXPECT_TRUE(FieldHolds(c.field, c.after));
    }
    EXPECT_FALSE(FieldHolds(OnlineField::Code, "ABCDI"));
    EXPECT_FALSE(FieldHolds(OnlineField::Server, full + "a"));
}

TEST(OnlinePageTest, ARequestNeedsAServerAndForARoomItsCode) {
    const std::string noServer = "TYPE THE SERVER AS HOST:PORT";
    const std::string noCode = "TYPE THE ROOM'S FIVE LETTERS";
    struct Case {
        RoomRequest request;
        std::string fault;
    };
    // An empty fault means the request can go out. The port must be a number from 1 to 65535, so
    // 65535 passes while 0, 65536 and 8a fail, and the host before it may not be empty. An address
    // in brackets may have colons of its own, as in [::1]:1. CREATE needs no code; JOIN and WATCH
    // need all five letters.
    const std::vector<Case> cases{
        {{RoomRequestKind::Create, "host:8080", ""}, ""},
        {{RoomRequestKind::Create, "[::1]:1", ""}, ""},
        {{RoomRequestKind::Create, "10.0.0.1:65535", ""}, ""},
        {{RoomRequestKind::Create, "", ""}, noServer},
        {{RoomRequestKind::Create, "host", ""}, noServer},
        {{RoomRequestKind::Create, ":8080", ""}, noServer},
        {{RoomRequestKind::Create, "host:", ""}, noServer},
        {{RoomRequestKind::Create, "host:0", ""}, noServer},
        {{RoomRequestKind::Create, "host:65536", ""}, noServer},
        {{RoomRequestKind::Create, "host:100000", ""}, noServer},
        {{RoomRequestKind::Create, "host:8a", ""}, noServer},
        {{RoomRequestKind::Join, "host:8080", "ABCDE"}, ""},
        {{RoomRequestKind::Join, "host:8080", "ABCD"}, noCode},
        {{RoomRequestKind::Watch, "host:8080", ""}, noCode},
        {{RoomRequestKind::Join, "host", "ABCDE"}, noServer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.server + " " + c.request.code);
        EXPECT_EQ(RequestFault(c.request), c.fault);
    }
}

TEST(OnlinePageTest, TheButtonsEndTheGameWithTheRequestTheFieldsMake) {
    struct Case {
        const char* name;
        std::string script;
        std::optional<RoomRequest> request;
        std::string server;
        std::string code;
    };
    const std::string server = Typed("Play.example:8080");
    // A request carries the code only for JOIN and WATCH: in the Backspace case the code's field
    // holds AB, yet the CREATE request has an empty code. Typing goes to the server's field at
    // first, and Tab or a click moves it. A refused request leaves nullopt and keeps the typed
    // text for correcting.
    const std::vector<Case> cases{
        {"CREATE", server + ClickAt(kCreate), RoomRequest{RoomRequestKind::Create, "Play.example:8080", ""},
         "Play.example:8080", ""},
        {"JOIN, the code typed after Tab in small letters",
         server + "key tab\n" + Typed("abcde") + ClickAt(kJoin),
         RoomRequest{RoomRequestKind::Join, "Play.example:8080", "ABCDE"}, "Play.example:8080", "ABCDE"},
        {"WATCH, the code's field clicked", server + ClickAt(kCodeField) + Typed("xyzzq") + ClickAt(kWatch),
         RoomRequest{RoomRequestKind::Watch, "Play.example:8080", "XYZZQ"}, "Play.example:8080", "XYZZQ"},
        {"Enter in the server's field creates", server + "key enter\n",
         RoomRequest{RoomRequestKind::Create, "Play.example:8080", ""}, "Play.example:8080", ""},
        {"Enter in the code's field joins", server + "key tab\n" + Typed("MNPQR") + "key enter\n",
         RoomRequest{RoomRequestKind::Join, "Play.example:8080", "MNPQR"}, "Play.example:8080", "MNPQR"},
        {"a code too short joins nothing", server + "key tab\n" + Typed("abcd") + ClickAt(kJoin),
         std::nullopt, "Play.example:8080", "ABCD"},
        {"no port creates nothing", Typed("host") + ClickAt(kCreate), std::nullopt, "host", ""},
        {"back to the server's field, Backspace",
         "key tab\n" + Typed("ab") + ClickAt(kServerField) + Typed("h:99") + "key backspace\nwait 10\n" +
             ClickAt(kCreate),
         RoomRequest{RoomRequestKind::Create, "h:9", ""}, "h:9", "AB"},
        {"T is the field's, not the menu's", Typed("t") + "key tab\nkey t\n", std::nullopt, "t", "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineVisit visit(c.script);
        EXPECT_EQ(visit.online().request, c.request);
        EXPECT_EQ(visit.online().server, c.server);
        EXPECT_EQ(visit.online().code, c.code);
    }
}

// While the page at home shows, the host's own letter keys (M for the sound) are the game's.
TEST(OnlinePageTest, TheHostHearsWhileThePageTakesText) {
    struct Case {
        const char* name;
        std::string clicks;
        std::function<void(Game&)> before;
        std::vector<bool> told;  // the players page, the ONLINE page, ..., the menu left
    };
    // The host is told once for each page shown and once more when the menu ends. In a room the
    // page has no use for text, so it tells false there too. None of these scripts presses a
    // button that leaves the menu; they simply run out, and the last false must come even so.
    const std::vector<Case> cases{
        {"the page at home", "", {}, {false, true, false}},
        {"another page after it", ClickAt(kPhysicsTab), {}, {false, true, false, false}},
        {"the page in a room", "", InARoom, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineVisit visit(c.clicks, c.before);
        EXPECT_EQ(visit.machine.host->textTaken, c.told);
    }
}

TEST(OnlinePageTest, KeysTypedOnAnotherPageAreNotThePages) {
    // The ONLINE page is opened first on purpose: its hold on the keyboard has to end when the
    // physics page replaces it.
    MenuVisit visit(
        "wait 100\n" + ClickAt(kOnlineTab) + ClickAt(kPhysicsTab) + Typed("host:1") + "wait 100\n", true);
    EXPECT_EQ(visit.game().extras.online.server, "");
}

TEST(OnlinePageTest, ThePageAtHome) {
    // ABC is two letters short, so JOIN makes no request and the golden screen shows the page with
    // both fields filled and the fault named.
    OnlineVisit visit(Typed("quadrake.example.org:8080") + "key tab\n" + Typed("abc") + ClickAt(kJoin));
    ExpectScreenMatchesGolden(visit.game().screen, "extras/menu_online");
}

TEST(OnlinePageTest, ItsAreasAreTakenOffTheOtherPages) {
    MenuVisit visit(
        "wait 100\n" + ClickAt(kOnlineTab) + ClickAt(kGeologyTab) + ClickAt(kErosionUp) + "wait 100\n", true);
    // The arrow lies where the server's field was. Had that area stayed active, it would have
    // taken the click and the factor would equal that of a menu where nothing was clicked.
    EXPECT_NE(visit.game().settings.erosionFactor,
              MenuVisit("wait 100\n", true).game().settings.erosionFactor);
}

TEST(OnlinePageTest, InARoomThePageShowsTheBoardAndTakesNothing) {
    // Text typed both before and after clicking a field, and all three buttons, so that any way in
    // that is still open in a room would leave a trace in the fields or the request.
    const std::string everything = Typed("host:1") + ClickAt(kServerField) + Typed("h:2") + ClickAt(kCreate) +
                                   ClickAt(kCodeField) + Typed("abcde") + ClickAt(kJoin) + ClickAt(kWatch);
    OnlineVisit visit(everything, InARoom);
    EXPECT_EQ(visit.online().request, std::nullopt);
    EXPECT_EQ(visit.online().server, "");
    EXPECT_EQ(visit.online().code, "");
    ExpectScreenMatchesGolden(visit.game().screen, "extras/menu_online_room");
}

TEST(OnlinePageTest, TheBoardIsDrawnAgainWhenTheRoomChanges) {
    // The visit's script has run out by now, so the test plays the part of the menu and calls
    // OnlineHeld on the finished screen itself.
    OnlineVisit changed("", InARoom);
    Game& game = changed.game();
    game.extras.online.board.seats[1] = BoardPresence::Away;
    game.extras.online.board.spectators = 0;
    // The same altered board, but present before the page was first drawn: this is the picture a
    // correct redraw has to reach.
    OnlineVisit fresh("", [](Game& g) {
        InARoom(g);
        g.extras.online.board.seats[1] = BoardPresence::Away;
        g.extras.online.board.spectators = 0;
    });
    // The seats and spectators differ already, but changes is still 1, so nothing is drawn and the
    // old picture stays.
    OnlineHeld(game, 0);
    EXPECT_FALSE(Differences(game.screen, fresh.game().screen).empty()) << "drawn before the room changed";
    game.extras.online.board.changes += 1;
    OnlineHeld(game, 0);
    // No pixel may differ, so the redraw must also clear what the old board showed, such as its
    // count of 3 spectators.
    EXPECT_TRUE(Differences(game.screen, fresh.game().screen).empty());
}

TEST(OnlinePageTest, NothingOfThePageIsInTheGamesState) {
    OnlineVisit home(Typed("host:1") + "key tab\n" + Typed("abcde"));
    OnlineVisit room("", InARoom);
    Game& game = home.game();
    const nlohmann::json before = ProgramState(game, home.machine.machine.inputState, true);
    // Swaps in the room's board and its empty fields, then a request, so that text, board and
    // request all differ from the first dump. If any of them were part of the dumped state, the
    // comparison below would fail.
    game.extras.online = room.online();
    game.extras.online.request = RoomRequest{RoomRequestKind::Watch, "x:1", "ABCDE"};
    EXPECT_EQ(ProgramState(game, home.machine.machine.inputState, true), before);
}

}  // namespace
}  // namespace quadrake::testing
